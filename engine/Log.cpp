/*
 * Passes each log line through a switch and a minimum level, then to every registered sink in
 * turn. All of this state sits in one LogState: the switch and level are atomics read without
 * locking, while the sink list is used only under the mutex. LogCapture is built on the same path,
 * as a sink that registers itself on construction and leaves on destruction.
 */
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

// Lines may come from the analytics thread too, so the sink list is guarded.
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks{Log::MakeConsoleSink()};
    std::atomic<bool> enabled{true};
    std::atomic<LogLevel> minimum{LogLevel::Info};
};

// Built on first use, so logging already works during static initialisation elsewhere, and the
// language makes that first call thread-safe.
LogState& State() {
    static LogState state;
    return state;
}

std::string FormatLine(LogLevel level, std::string_view message) {
    return fmt::format("[{}] {}\n", LogLevelName(level), message);
}

// Standard error may be closed or full; a line that cannot be written is dropped, the game
// goes on.
void WriteToStandardError(const std::string& line) {
    if (std::fwrite(line.data(), 1, line.size(), stderr) != line.size())
        std::clearerr(stderr);
}

class ConsoleSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        WriteToStandardError(FormatLine(level, message));
    }
};

// The same for a file on a disk that fills up: the stream is cleared so that later lines
// are tried again once there is room.
class FileSink : public LogSink {
public:
    explicit FileSink(std::ofstream file) : file_(std::move(file)) {}
    void Write(LogLevel level, std::string_view message) override {
        file_ << FormatLine(level, message);
        // Flushing per line hands the text to the system at once, so a later crash of the game
        // does not lose it, and a failed write shows up before the clear below.
        file_.flush();
        file_.clear();
    }

private:
    std::ofstream file_;
};

}  // namespace

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    // Matching is exact and case-sensitive, and level stays untouched on failure. A new level has
    // to be added to this list as well as to LogLevelName.
    for (LogLevel candidate : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (text == LogLevelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the < 0x20 test; as
        // unsigned they are copied unchanged, which keeps UTF-8 text readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (byte < 0x20 || byte == 0x7F)
            out += fmt::format("\\x{:02x}", byte);
        else
            out += c;
    }
    return out;
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // The comparison relies on the enum's order, Info < Warning < Error: with a minimum of
    // Warning, Info lines stop here.
    if (!state.enabled || level < state.minimum)
        return;
    // Held while the sinks run, so lines from different threads do not interleave. The mutex is
    // not recursive: a sink must not log, or add or remove sinks, from its own Write.
    std::lock_guard lock(state.mutex);
    for (const auto& sink : state.sinks) {
        // Logging is never a reason to stop the game, whatever a sink runs into.
        try {
            sink->Write(level, message);
        } catch (const std::exception&) {
        }
    }
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::IsEnabled() {
    return State().enabled;
}
void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}
LogLevel Log::MinimumLevel() {
    return State().minimum;
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    // An empty pointer, such as MakeFileSink returns on failure, must not enter the list, because
    // Write calls through each entry unchecked.
    if (!sink)
        return;
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    // Drops every entry for this sink, so one that was added twice is gone after a single call.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() {
    std::lock_guard lock(State().mutex);
    State().sinks.clear();
}

std::shared_ptr<LogSink> Log::MakeConsoleSink() {
    return std::make_shared<ConsoleSink>();
}

std::shared_ptr<LogSink> Log::MakeFileSink(const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::app);
    if (!file) {
        // Goes directly to standard error, so the message appears whatever the log's switch, level
        // and sinks are.
        WriteToStandardError(
            FormatLine(LogLevel::Error, "Cannot open the log file " + path.string()));
        return nullptr;
    }
    return std::make_shared<FileSink>(std::move(file));
}

// Has its own mutex because a test may read the lines while another thread logs; the log's mutex
// does not cover those reads.
class LogCapture::Sink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        std::lock_guard lock(mutex);
        // The view need not outlive the call, so the text is copied.
        lines.push_back({level, std::string(message)});
    }
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

// The log and the capture share ownership of the sink. Only lines that pass the switch and minimum
// level arrive here.
LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    Log::AddSink(sink_);
}
LogCapture::~LogCapture() {
    // Waits for the log's mutex, so no line is still being written to this sink afterwards.
    Log::RemoveSink(sink_);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(sink_->mutex);
    // Returns a copy made under the lock, which lets Messages and Count loop over it without
    // blocking threads that log.
    return sink_->lines;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& line : Lines())
        if (line.level == level)
            out.push_back(line.message);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return Count(level, message) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view message) const {
    int count = 0;
    for (const LogLine& line : Lines())
        if (line.level == level && line.message == message)
            ++count;
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->lines.clear();
}

}  // namespace engine
