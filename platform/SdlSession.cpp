#include "platform/SdlSession.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"

namespace platform {
namespace {

// Mesa's software renderer shades with one thread per core the game may run on. When the system
// sets one of them aside for a moment, the frame waits for that thread's last tiles; one thread
// more keeps the cores busy and takes most of the frame-time spikes away on a machine of two
// cores. A player's own setting stays; other drivers ignore it.
void ShareSoftwareRendering() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0)
        return;
    setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&cores) + 1).c_str(), 0);
}

}  // namespace

std::unique_ptr<SdlSession> SdlSession::Start(std::string& error) {
    // Mouse events that SDL makes up from touches would press twice: touches are read as such.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    ShareSoftwareRendering();
    // Nothing to show on without a window system (SDL would fall back to drawing off screen).
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") &&
        !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // Without a display SDL falls back to drawing off screen; a player would see nothing, so that
    // counts as no display unless it was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
        error = "no window system found";
        SDL_Quit();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("the font library does not start: ") + TTF_GetError();
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlSession>(new SdlSession());
}

SdlSession::~SdlSession() {
    TTF_Quit();
    SDL_Quit();
}

bool SdlSession::StartAudio() {
    if (audio_)
        return true;
    // ALSA needs sound cards; without any, asking it only prints its complaints.
    std::error_code ec;
    if (!SDL_getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd", ec))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,jack");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::InfoF("No audio ({}): the game plays without sound", SDL_GetError());
        return false;
    }
    audio_ = true;
    return true;
}

}  // namespace platform
