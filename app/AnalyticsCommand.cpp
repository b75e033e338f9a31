/*
 * Turns the stored analytics events into text or JSON, either as one summary or as one line per
 * event. Run picks between the two, and each opens its own reader on the database in the data
 * folder. Answers go to out and notices to err, so piped output holds data alone. AddOptions has
 * to run first, since the other methods ask the CLI11 objects it stores what was typed.
 */
#include "app/AnalyticsCommand.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <ostream>

#include "app/ExitCode.h"
#include "game/analytics/AnalyticsReport.h"
#include "sdk/analytics/EventReader.h"
#include "sdk/store/Database.h"
#include "sdk/store/TimeText.h"

namespace app {
namespace {

using nlohmann::ordered_json;

std::filesystem::path DatabaseFile(const AppOptions& options) {
    return options.dataDir / sdk::Database::kFileName;
}

int Broken(const std::filesystem::path& file, const std::string& why, std::ostream& err) {
    err << "fuzzbolt: analytics: " << file.string() << " is not a readable analytics database ("
        << why << ")\n";
    return kExitBrokenContent;
}

// An absent value becomes JSON null instead of a missing key, so each level object has the same
// keys.
ordered_json Optional(const std::optional<double>& value) {
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

// fmt::runtime is needed because the format is not a compile-time constant here. A format that
// does not fit a double is therefore found only when a value is present, as a thrown
// fmt::format_error.
std::string OptionalText(const std::optional<double>& value, const char* format) {
    return value ? fmt::format(fmt::runtime(format), *value) : "-";
}

void PrintJson(const Orvane::AnalyticsReport& report, std::ostream& out) {
    ordered_json levels = ordered_json::array();
    for (const auto& level : report.levels)
        levels.push_back({{"level", level.level},
                          {"starts", level.starts},
                          {"passes", level.passes},
                          {"fails", level.fails},
                          {"win_rate", Optional(level.winRate)},
                          {"median_attempts", Optional(level.medianAttempts)}});
    // Starts as an explicit object, because a default ordered_json is null: a report without ads
    // then prints {} and not null.
    ordered_json ads = ordered_json::object();
    for (const auto& kind : report.ads)
        ads[kind.kind] = {{"requests", kind.requests},
                          {"impressions", kind.impressions},
                          {"clicks", kind.clicks}};
    ordered_json sessions{{"count", report.sessions}};
    // Without sessions there are no times to show, so the object is just {"count":0}.
    if (report.sessions > 0) {
        sessions["first"] = sdk::UtcText(report.firstSessionMs);
        sessions["last"] = sdk::UtcText(report.lastSessionMs);
    }
    out << ordered_json{{"events", report.events},
                        {"sessions", sessions},
                        {"levels", levels},
                        {"ads", ads}}
               .dump()
        << "\n";
}

void PrintText(const Orvane::AnalyticsReport& report, std::ostream& out) {
    out << fmt::format("events: {}\nsessions: {}", report.events, report.sessions);
    if (report.sessions > 0)
        out << fmt::format(" (first {}, last {})", sdk::UtcText(report.firstSessionMs),
                           sdk::UtcText(report.lastSessionMs));
    out << "\n\n"
        << fmt::format("{:>6} {:>7} {:>7} {:>7} {:>9} {:>9}\n", "level", "starts", "passes",
                       "fails", "win rate", "attempts");
    // The win rate is held as a fraction, so 0.75 is scaled to 75 and shown as 75%. The number
    // becomes text first, so the column width covers the percent sign too and a dash lines up with
    // it.
    for (const auto& level : report.levels)
        out << fmt::format(
            "{:>6} {:>7} {:>7} {:>7} {:>9} {:>9}\n", level.level, level.starts, level.passes,
            level.fails,
            OptionalText(level.winRate ? std::optional(*level.winRate * 100) : std::nullopt,
                         "{:.0f}%"),
            OptionalText(level.medianAttempts, "{:g}"));
    out << "\n"
        << fmt::format("{:<13} {:>9} {:>12} {:>7}\n", "ads", "requests", "impressions", "clicks");
    for (const auto& kind : report.ads)
        out << fmt::format("{:<13} {:>9} {:>12} {:>7}\n", kind.kind, kind.requests,
                           kind.impressions, kind.clicks);
}

// Text is written as a quoted JSON string, so a space, quote or line break in it cannot be taken
// for the end of the parameter or of the event's line. The replace handler swaps invalid UTF-8 for
// U+FFFD, where the default handler would throw.
std::string ParameterText(const sdk::EventParameter& parameter) {
    if (const auto* text = std::get_if<std::string>(&parameter.value))
        return parameter.name + "=" +
               ordered_json(*text).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    if (const auto* integer = std::get_if<std::int64_t>(&parameter.value))
        return parameter.name + "=" + std::to_string(*integer);
    // Double is what remains once text and integer are ruled out; std::get would throw for a
    // further alternative, so a new value type needs its own branch above.
    return parameter.name + "=" + fmt::format("{}", std::get<double>(parameter.value));
}

}  // namespace

void AnalyticsCommand::AddOptions(CLI::App& subcommand) {
    // Exactly one action must be given. Run relies on this: when report was not parsed, it takes
    // events as the choice.
    subcommand.require_subcommand(1);
    report_ = subcommand.add_subcommand(
        "report", "Per level: starts, passes, fails, win rate, median attempts; sessions; ads");
    reportJson_ = report_->add_flag("--json")->description("Print one JSON object");
    events_ = subcommand.add_subcommand("events", "Print the stored events, one per line");
    // The range check refuses zero and negative counts while parsing, so Events can hand the
    // number on untested.
    last_ = events_->add_option("--last")
                ->description("Only the last N events")
                ->type_name("N")
                ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()));
    eventsJson_ = events_->add_flag("--json")->description("Print one JSON object per event");
}

int AnalyticsCommand::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    return report_->parsed() ? Report(options, out, err) : Events(options, out, err);
}

int AnalyticsCommand::Report(const AppOptions& options, std::ostream& out,
                             std::ostream& err) const {
    const std::filesystem::path file = DatabaseFile(options);
    sdk::EventReader reader(file);
    Orvane::AnalyticsReport report;
    if (reader.GetState() == sdk::EventReader::State::Missing) {
        err << "fuzzbolt: analytics: no events recorded yet: there is no " << file.string() << "\n";
        // An empty report is still printed, so a script that asked for JSON gets one valid object
        // even before the first event.
        report = Orvane::AnalyticsReport::From({}, {});
    } else {
        const auto events = reader.Events();
        const auto sessions = reader.Sessions();
        // Both reads must succeed before anything is printed, so a failure leaves out empty.
        if (!events || !sessions)
            return Broken(file, reader.Error(), err);
        report = Orvane::AnalyticsReport::From(*events, *sessions);
    }
    if (reportJson_->count() > 0)
        PrintJson(report, out);
    else
        PrintText(report, out);
    return kExitOk;
}

int AnalyticsCommand::Events(const AppOptions& options, std::ostream& out,
                             std::ostream& err) const {
    const std::filesystem::path file = DatabaseFile(options);
    sdk::EventReader reader(file);
    if (reader.GetState() == sdk::EventReader::State::Missing) {
        err << "fuzzbolt: analytics: no events recorded yet: there is no " << file.string() << "\n";
        return kExitOk;
    }
    // Stays empty when --last was not typed, which keeps "no limit" apart from every valid count.
    std::optional<std::int64_t> last;
    if (last_->count() > 0)
        last = last_->as<std::int64_t>();
    const auto events = reader.Events(last);
    if (!events)
        return Broken(file, reader.Error(), err);
    for (const sdk::StoredEvent& event : *events) {
        if (eventsJson_->count() > 0) {
            out << sdk::EventJsonLine(event) << "\n";
            continue;
        }
        // Eight characters of the session id keep the line short; a shorter id is kept whole. The
        // JSON form above does not go through this cut.
        std::string line = fmt::format("{} {} {}", sdk::UtcText(event.timeMs),
                                       event.sessionId.substr(0, 8), event.name);
        for (const sdk::EventParameter& parameter : event.parameters)
            line += " " + ParameterText(parameter);
        out << line << "\n";
    }
    return kExitOk;
}

}  // namespace app
