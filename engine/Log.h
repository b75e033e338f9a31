#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Severity of a log line. The game writes fixed lines at these three levels.
enum class LogLevel { Info, Warning, Error };

// Parses "info", "warning" or "error"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& level);
// The lower-case name of a level ("info", "warning", "error").
std::string_view LogLevelName(LogLevel level);
// The text with control bytes and the backslash escaped (\n, \t, \\, \x1b), so that a value
// read from a file prints on one line and cannot steer the terminal.
std::string Printable(std::string_view text);

// Receives every line that passes the log's switch and minimum level.
class LogSink {
public:
    virtual ~LogSink() = default;
    // Called once per line, on the thread that logged it.
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The process-wide log. Lines are fixed texts; sinks decide how they are shown.
class Log {
public:
    // Writes an information line.
    static void Info(std::string_view message);
    // Writes a warning line.
    static void Warning(std::string_view message);
    // Writes an error line.
    static void Error(std::string_view message);
    // Writes a line at the given level.
    static void Write(LogLevel level, std::string_view message);

    // Formatting shorthands: Log::InfoF("{} of {}", a, b).
    template <class... Args>
    static void InfoF(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void WarningF(fmt::format_string<Args...> format, Args&&... args) {
        Warning(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void ErrorF(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }

    // Switches all log output on or off as a whole (on by default).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Lines below this level are dropped (default: Info, everything passes).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    // Adds a sink; lines go to every sink in the order they were added.
    static void AddSink(std::shared_ptr<LogSink> sink);
    // Removes a sink added earlier; unknown sinks are ignored.
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Removes every sink (the console sink too).
    static void ClearSinks();

    // A sink writing "[level] message" lines to standard error.
    static std::shared_ptr<LogSink> MakeConsoleSink();
    // A sink appending "[level] message" lines to a file; an empty pointer (and a line on
    // standard error) when the file cannot be opened.
    static std::shared_ptr<LogSink> MakeFileSink(const std::filesystem::path& path);
};

// One captured line.
struct LogLine {
    LogLevel level;
    std::string message;
    bool operator==(const LogLine&) const = default;
};

// Collects every line logged while it is alive (for tests). Capturing does not stop the
// other sinks.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line captured so far, in order.
    std::vector<LogLine> Lines() const;
    // Messages of the captured lines at one level.
    std::vector<std::string> Messages(LogLevel level) const;
    // True when some captured line at this level equals the message exactly.
    bool Contains(LogLevel level, std::string_view message) const;
    // How many captured lines at this level equal the message exactly.
    int Count(LogLevel level, std::string_view message) const;
    // Forgets what was captured.
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
