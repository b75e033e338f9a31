#include "game/tools/ToolLogPanel.h"

#include <algorithm>
#include <mutex>
#include <regex>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/TextLabel.h"

// Lines may come from any thread; the panel takes them on its own frame.
class ToolLogPanel::Sink : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view message) override {
        std::string line(message);
        if (level != engine::LogLevel::Info)
            line = std::string(engine::LogLevelName(level)) + ": " + line;
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(line));
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(pending_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> pending_;
};

namespace {

// Some lines carry rich-text tags for consoles that colour them ("<color=yellow>"); the panel
// shows the words only.
std::string WithoutMarkup(const std::string& line) {
    static const std::regex tags(R"(</?(color|b|i|size)(=[^>]*)?>)");
    return std::regex_replace(line, tags, "");
}

}  // namespace

void ToolLogPanel::OnEnable() {
    sink = std::make_shared<Sink>();
    engine::Log::AddSink(sink);
}

void ToolLogPanel::OnDisable() {
    engine::Log::RemoveSink(sink);
    sink.reset();
}

void ToolLogPanel::OnFrame() {
    if (!sink)
        return;
    std::vector<std::string> taken = sink->Take();
    if (taken.empty())
        return;
    for (const std::string& message : taken)
        Append(message);
    if (!logText)
        return;
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    logText->SetText(std::move(text));
}

void ToolLogPanel::Append(const std::string& message) {
    const std::size_t width = static_cast<std::size_t>(std::max(wrapColumns, 8));
    // Each line of the message on its own, control bytes escaped, cut to the panel's width.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        const std::string line =
            engine::Printable(WithoutMarkup(message.substr(start, end - start)));
        std::size_t at = 0;
        do {
            lines.push_back(line.substr(at, width));
            at += width;
        } while (at < line.size());
        if (end == message.size())
            break;
        start = end + 1;
    }
    while (static_cast<int>(lines.size()) > std::max(maxLines, 1))
        lines.pop_front();
}
