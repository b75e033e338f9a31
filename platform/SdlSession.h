#pragma once

#include <memory>
#include <string>

namespace platform {

// SDL with its video and TrueType parts for as long as it lives, and audio when the machine has
// it. SDL turns SIGINT and SIGTERM into a quit event, so they end the game like closing the
// window does.
class SdlSession {
public:
    // Starts SDL; nullptr with the reason in `error` when there is no display to draw on.
    static std::unique_ptr<SdlSession> Start(std::string& error);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // Starts SDL's audio part; false (one information line) when there is no audio.
    bool StartAudio();

private:
    SdlSession() = default;

    bool audio_ = false;
};

}  // namespace platform
