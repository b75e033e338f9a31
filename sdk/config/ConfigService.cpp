/*
 * Keeps configuration values in layers, fetched ones over in-app defaults. FetchAsync starts a
 * worker thread that reads the source, checks the document against the defaults and leaves the
 * result in fetched_, where GetValue does not look until Activate copies it to active_.
 * Completions wait in finished_ and run only when Poll is called. One non-recursive mutex guards
 * the state shared with the workers, so code that holds it must not call a method that locks it
 * again.
 */
#include "sdk/config/ConfigService.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"
#include "sdk/net/Http.h"
#include "sdk/store/TimeText.h"

namespace sdk {
namespace {

using nlohmann::json;

constexpr std::string_view kFileScheme = "file://";
constexpr const char* kFetchTimeKey = "lastFetchTimeMs";

}  // namespace

// from_chars skips no spaces and the whole text must be used up: "42" gives 42, while "42x", an
// empty text or a number beyond 64 bits gives 0.
std::int64_t ConfigValue::LongValue() const {
    std::int64_t value = 0;
    const char* end = text_.data() + text_.size();
    const auto [last, error] = std::from_chars(text_.data(), end, value);
    return error == std::errc() && last == end ? value : 0;
}

ConfigService::ConfigService(std::string source, std::filesystem::path dataFolder)
    : source_(std::move(source)), stateFile_(std::move(dataFolder) / kStateFileName) {
    if (!source_.empty() && !IsSupportedSource(source_)) {
        // Only the scheme is named: the address may carry a token.
        engine::Log::Warning(
            "Remote configuration source refused: only file://, http:// and https:// addresses "
            "are read");
        // With the source empty, ReadSource fails every later read with "no source is set".
        source_.clear();
    }
    const std::optional<std::string> state = engine::Files::Read(stateFile_);
    if (!state)
        return;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so takes the same path as a wrong shape.
    const json stored = json::parse(*state, nullptr, false);
    if (!stored.is_object() || !stored.contains(kFetchTimeKey) ||
        !stored[kFetchTimeKey].is_number_integer()) {
        if (const auto moved = engine::Files::SetAside(stateFile_))
            engine::Log::WarningF("Remote configuration state {} is unreadable: set aside as {}",
                                  stateFile_.string(), moved->string());
        return;
    }
    // A time still to come was not written by this clock; it must not hold fetches back.
    const std::int64_t fetchTime = stored[kFetchTimeKey].get<std::int64_t>();
    if (fetchTime > 0 && fetchTime <= NowMs())
        info_.fetchTimeMs = fetchTime;
}

ConfigService::~ConfigService() {
    // Set before the joins, so that a running HTTP transfer sees it and ends early instead of
    // lasting until its timeout. The joins keep workers from using members that are already
    // destroyed.
    stop_ = true;
    for (std::thread& worker : workers_)
        worker.join();
}

bool ConfigService::IsSupportedSource(std::string_view source) {
    return source.starts_with(kFileScheme) || Http::IsHttpAddress(source);
}

void ConfigService::SetDefaults(std::map<std::string, Default> defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

std::map<std::string, ConfigService::Default> ConfigService::Defaults() const {
    std::lock_guard lock(mutex_);
    return defaults_;
}

ConfigSettings ConfigService::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void ConfigService::SetSettings(const ConfigSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

// The cached path queues its completion too, so a caller never gets it from inside this call. With
// a cacheExpiry of 60000, values fetched 20000 ms ago complete without a worker; at 60000 ms, or
// with an expiry of 0, a worker starts. Fetch still applies the minimum interval, so a zero expiry
// does not get past the throttle.
void ConfigService::FetchAsync(std::chrono::milliseconds cacheExpiry,
                               std::function<void(TaskStatus)> completion) {
    std::lock_guard lock(mutex_);
    if (fetched_ && cacheExpiry.count() > 0 && NowMs() - fetchedInRunMs_ < cacheExpiry.count()) {
        info_.lastFetchStatus = FetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::None;
        finished_.push_back(
            [completion = std::move(completion)] { completion(TaskStatus::Completed); });
        return;
    }
    // Raised before the worker exists, so Info reports Pending from here until Finish lowers it.
    ++inFlight_;
    workers_.emplace_back([this, completion = std::move(completion)]() mutable {
        const TaskStatus status = Fetch();
        Finish(status, std::move(completion));
    });
}

void ConfigService::FetchAndActivateAsync(std::function<void(TaskStatus)> completion) {
    const auto cacheExpiry = Settings().minimumFetchInterval;
    // Activation is part of the wrapped completion, so it happens inside Poll, and the caller's
    // completion already sees the new values.
    FetchAsync(cacheExpiry, [this, completion = std::move(completion)](TaskStatus status) {
        if (status == TaskStatus::Completed)
            Activate();
        completion(status);
    });
}

TaskStatus ConfigService::Fetch() {
    const std::int64_t now = NowMs();
    // Takes the mutex itself, so it may be called only without it; the throttle branch below holds
    // the lock and sets the fields directly.
    auto fail = [&](FetchFailureReason reason) {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = FetchStatus::Failure;
        info_.lastFetchFailureReason = reason;
        return TaskStatus::Faulted;
    };
    {
        std::lock_guard lock(mutex_);
        const std::int64_t interval = settings_.minimumFetchInterval.count();
        // After a success at 1000000 with an interval of 43200000, requests are refused until
        // 44200000. A failed fetch leaves fetchTimeMs alone and so delays nothing; 0 means no
        // fetch is known.
        if (info_.fetchTimeMs > 0 && now - info_.fetchTimeMs < interval) {
            info_.throttledEndMs = info_.fetchTimeMs + interval;
            info_.lastFetchStatus = FetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            return TaskStatus::Faulted;
        }
    }
    std::string failure;
    bool tooLarge = false;
    const std::optional<std::string> document = ReadSource(failure, tooLarge);
    // Tested ahead of the outcome, so a read cut short by the destructor is neither logged nor
    // recorded as a failure.
    if (stop_)
        return TaskStatus::Canceled;
    // An oversized document can also come back empty, so this test has to precede the one for a
    // failed read.
    if (tooLarge) {
        engine::Log::Warning("Remote configuration refused: the document is larger than 64 KiB");
        return fail(FetchFailureReason::Invalid);
    }
    if (!document) {
        engine::Log::WarningF("Remote configuration fetch failed: {}", failure);
        return fail(FetchFailureReason::Error);
    }
    std::map<std::string, std::string> values;
    // Defaults() hands over a copy, so parsing runs without the lock, and a refused document
    // leaves fetched_ as it was.
    const std::string refusal = ParseDocument(*document, Defaults(), values);
    if (!refusal.empty()) {
        engine::Log::WarningF("Remote configuration refused: {}", refusal);
        return fail(FetchFailureReason::Invalid);
    }
    std::lock_guard lock(mutex_);
    fetched_ = std::move(values);
    fetchedInRunMs_ = now;
    info_.lastFetchStatus = FetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::None;
    info_.fetchTimeMs = now;
    info_.throttledEndMs = now + settings_.minimumFetchInterval.count();
    // Written with the lock still held, so two workers cannot write the state file at once.
    SaveFetchTime(now);
    return TaskStatus::Completed;
}

std::optional<std::string> ConfigService::ReadSource(std::string& failure, bool& tooLarge) const {
    if (source_.empty()) {
        failure = "no source is set";
        return std::nullopt;
    }
    if (Http::IsHttpAddress(source_)) {
        const HttpResult answer =
            Http::Get(source_, Settings().fetchTimeout, kMaxDocumentBytes, stop_);
        tooLarge = answer.tooLarge;
        if (!answer.error.empty()) {
            failure = answer.error;
            return std::nullopt;
        }
        if (!answer.Ok()) {
            failure = "the source answered HTTP " + std::to_string(answer.status);
            return std::nullopt;
        }
        return answer.body;
    }
    const std::filesystem::path file = source_.substr(kFileScheme.size());
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Asking for the size first avoids loading an oversized file. If the size cannot be had, the
    // read below decides.
    if (!ec && size > kMaxDocumentBytes) {
        tooLarge = true;
        return std::nullopt;
    }
    std::optional<std::string> text = engine::Files::Read(file);
    if (!text)
        failure = "cannot read " + file.string();
    return text;
}

// Stops at the first bad entry, with earlier ones already in values, so a caller must drop the map
// on refusal.
std::string ConfigService::ParseDocument(const std::string& document,
                                         const std::map<std::string, Default>& defaults,
                                         std::map<std::string, std::string>& values) {
    const json parsed = json::parse(document, nullptr, false);
    if (!parsed.is_object())
        return "the document is not a JSON object";
    for (const auto& [key, value] : parsed.items()) {
        const auto found = defaults.find(key);
        const bool wantsInteger =
            found != defaults.end() && std::holds_alternative<std::int64_t>(found->second);
        const bool wantsText =
            found != defaults.end() && std::holds_alternative<std::string>(found->second);
        // For a key whose default is an integer, 7 is stored as "7", while the text "7" and 7.5
        // are refused. A key without a default takes either kind. 9223372036854775808 is refused
        // because it does not fit a signed 64-bit integer.
        if (value.is_string() && !wantsInteger)
            values[key] = value.get<std::string>();
        else if (value.is_number_integer() && !wantsText &&
                 (!value.is_number_unsigned() ||
                  value.get<std::uint64_t>() <= std::uint64_t(INT64_MAX)))
            values[key] = std::to_string(value.get<std::int64_t>());
        else
            return "\"" + key + "\" must be " +
                   (wantsInteger ? "an integer"
                    : wantsText  ? "a text"
                                 : "a text or an integer");
    }
    return {};
}

// The count and the queue change under one lock, so no one sees the fetch finished without its
// completion queued.
void ConfigService::Finish(TaskStatus status, std::function<void(TaskStatus)> completion) {
    std::lock_guard lock(mutex_);
    --inFlight_;
    finished_.push_back([status, completion = std::move(completion)] { completion(status); });
}

bool ConfigService::Activate() {
    std::lock_guard lock(mutex_);
    if (!fetched_ || *fetched_ == active_)
        return false;
    // Copied, not moved: FetchAsync needs fetched_ to judge the cache. The whole map is replaced,
    // so a key absent from the new document falls back to its default.
    active_ = *fetched_;
    return true;
}

FetchInfo ConfigService::Info() const {
    std::lock_guard lock(mutex_);
    FetchInfo info = info_;
    // Only the copy is marked Pending; the stored outcome of the previous fetch stays.
    if (inFlight_ > 0)
        info.lastFetchStatus = FetchStatus::Pending;
    return info;
}

ConfigValue ConfigService::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (const auto active = active_.find(key); active != active_.end())
        return ConfigValue(active->second);
    const auto found = defaults_.find(key);
    if (found == defaults_.end())
        return {};
    if (const auto* integer = std::get_if<std::int64_t>(&found->second))
        return ConfigValue(std::to_string(*integer));
    return ConfigValue(std::get<std::string>(found->second));
}

void ConfigService::Poll() {
    std::vector<std::function<void()>> finished;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that completions run unlocked; they may call Activate or start another
        // fetch, which lock the mutex. What they queue waits for the next Poll.
        finished.swap(finished_);
    }
    for (const auto& completion : finished)
        completion();
}

void ConfigService::SaveFetchTime(std::int64_t ms) const {
    engine::Files::WriteAtomic(stateFile_, json{{kFetchTimeKey, ms}}.dump());
}

}  // namespace sdk
