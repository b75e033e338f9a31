/*
 * Records attribution events in the data folder's database and tells a receiver whether this is
 * the first launch. Init has to come before Start, which uses the app id and the receiver stored
 * there. Start opens the database, and SendEvent drops events until it has. The stored install
 * event itself marks the first start: later starts find it and do not record another.
 */
#include "sdk/attribution/AttributionService.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "sdk/store/Database.h"
#include "sdk/store/TimeText.h"

namespace sdk {

using nlohmann::json;

AttributionService::AttributionService() = default;

AttributionService::~AttributionService() = default;

void AttributionService::Init(std::string devKey, std::string appId, ConversionReceiver* receiver) {
    devKey_ = std::move(devKey);
    appId_ = std::move(appId);
    // Start calls through this pointer, so the receiver must still exist then.
    receiver_ = receiver;
}

bool AttributionService::Start(const std::filesystem::path& dataFolder) {
    Database::Opened opened =
        Database::Open(dataFolder / Database::kFileName, Database::Access::ReadWrite);
    if (!opened.db) {
        engine::Log::WarningF("Attribution events are dropped: {}", opened.error);
        return false;
    }
    db_ = std::move(opened.db);
    Statement installed = db_->Prepare("SELECT COUNT(*) FROM attribution_events WHERE name = ?");
    installed.Bind(1, std::string_view(kInstallEvent));
    // A failed query counts as not the first start, so a read error does not lead to a second
    // install event.
    const bool firstStart = installed.Next() == Statement::Step::Row && installed.Int(0) == 0;
    const std::int64_t now = NowMs();
    if (firstStart &&
        !Record(kInstallEvent, {{"app_id", appId_}, {"install_time", UtcText(now)}})) {
        engine::Log::WarningF("Attribution could not record the install: {}", db_->LastError());
        // The database is open, so the service counts as started and SendEvent works. With no
        // install row stored, the next Start tries again.
        return true;
    }
    if (receiver_)
        receiver_->onConversionDataSuccess(
            json{{"status", "organic"}, {"is_first_launch", firstStart ? "true" : "false"}}.dump());
    return true;
}

void AttributionService::SendEvent(const std::string& name,
                                   const std::map<std::string, std::string>& values) {
    if (!db_) {
        Log("event " + name + " dropped: the service has not started");
        return;
    }
    if (!Record(name, values))
        engine::Log::WarningF("Attribution event {} dropped: {}", name, db_->LastError());
}

void AttributionService::Log(const std::string& line) const {
    if (debug_)
        engine::Log::Info("[attribution] " + line);
}

std::map<std::string, std::string> AttributionService::ParseCallbackText(const std::string& text) {
    std::map<std::string, std::string> values;
    const json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_object())
        return values;
    for (const auto& [key, value] : parsed.items()) {
        // One nested object or array empties the whole result, not just its own key.
        if (value.is_structured())
            return {};
        // Strings lose their quotes and other values keep their JSON form: {"a": "x", "n": 3, "b":
        // null} gives x, 3 and null as texts.
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return values;
}

bool AttributionService::Record(const std::string& name,
                                const std::map<std::string, std::string>& values) {
    Statement insert =
        db_->Prepare("INSERT INTO attribution_events(time_ms, name, event_values) VALUES(?, ?, ?)");
    // By default dump throws on broken UTF-8; with replace the event is stored with substitute
    // characters.
    insert.Bind(1, NowMs())
        .Bind(2, name)
        .Bind(3, json(values).dump(-1, ' ', false, json::error_handler_t::replace));
    return insert.Next() == Statement::Step::Done;
}

}  // namespace sdk
