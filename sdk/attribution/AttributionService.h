#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace sdk {

class Database;

// Receives what the attribution service learns about the install.
class ConversionReceiver {
public:
    virtual ~ConversionReceiver() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// The local attribution service: records the install (once, on its first start) and the
// game's in-app events with their values in a table of its own in the data folder's
// database. The developer key and the application id identify the game to the service and are
// never written anywhere. One thread (the game's).
class AttributionService {
public:
    AttributionService();
    ~AttributionService();
    AttributionService(const AttributionService&) = delete;
    AttributionService& operator=(const AttributionService&) = delete;

    // Whether the service's own log lines are shown.
    void SetDebug(bool debug) { debug_ = debug; }
    // Identifies the game; the receiver (optional) hears of the install's conversion.
    void Init(std::string devKey, std::string appId, ConversionReceiver* receiver);
    // Opens the data folder's database and records the install on its first start; the
    // receiver then gets the conversion data. False, with one warning, when the database
    // cannot be opened: events are then dropped.
    bool Start(const std::filesystem::path& dataFolder);
    // Records an in-app event with its values; dropped before a successful Start.
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);
    // Writes a line to the service's own log (shown in debug mode only).
    void Log(const std::string& line) const;
    // A callback's text as a key-value map; empty when it is not a JSON object of scalars.
    static std::map<std::string, std::string> ParseCallbackText(const std::string& text);

    // The name of the event recorded on an install's first start.
    static constexpr const char* kInstallEvent = "install";

private:
    // Records an event in the table; false when the database refused it.
    bool Record(const std::string& name, const std::map<std::string, std::string>& values);

    bool debug_ = false;
    std::string devKey_;
    std::string appId_;
    ConversionReceiver* receiver_ = nullptr;
    std::unique_ptr<Database> db_;
};

}  // namespace sdk
