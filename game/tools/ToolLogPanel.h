#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class TextLabel;
}

// Shows the last lines of the log on screen while it is enabled, so a designer reads what the
// tools report without a console: a warning or an error is marked as such, and long lines
// are wrapped to the panel's width.
class ToolLogPanel : public engine::Behaviour {
public:
    // The lines shown, oldest first.
    const std::deque<std::string>& Lines() const { return lines; }

    engine::Ref<engine::TextLabel> logText;
    int maxLines = 8;      // lines kept on screen
    int wrapColumns = 56;  // characters a line holds before it wraps

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    class Sink;
    // Adds one logged message, wrapped, dropping the oldest lines past maxLines.
    void Append(const std::string& message);

    std::shared_ptr<Sink> sink;
    std::deque<std::string> lines;
};
