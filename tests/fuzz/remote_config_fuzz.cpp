// Feeds arbitrary bytes to the remote-configuration reader as a fetched document. Whatever the
// bytes, reading must not crash; a document it takes holds only texts and decimal integers, of
// their defaults' kinds, and reads back the same when written out again.

#include "sdk/config/ConfigService.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

namespace {

using sdk::ConfigService;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "remote_config_fuzz: %s\n", what);
        std::abort();
    }
}

bool IsDecimal(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

const std::map<std::string, ConfigService::Default>& Defaults() {
    static const std::map<std::string, ConfigService::Default> defaults = {
        {"ad_capping_time", std::int64_t{0}},
        {"inters_start_level", std::int64_t{2}},
        {"popup_rate_us_level", std::string("5,10,15")}};
    return defaults;
}

}  // namespace

extern "C" const char* const* FuzzSeeds(size_t* count) {
    static const char* const seeds[] = {
        R"({"ad_capping_time": 30, "inters_start_level": 4, "popup_rate_us_level": "3,6"})",
        R"({"popup_rate_us_level": "5,10,x,20", "other": "text", "n": -7})",
        R"({"ad_capping_time": "30"})",
        R"([1, 2, 3])",
        R"({"a": {"b": [1, 2.5, null, true]}})",
        R"({"ad_capping_time": 9223372036854775807})",
    };
    *count = std::size(seeds);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    if (!ConfigService::ParseDocument(document, Defaults(), values).empty())
        return 0;
    nlohmann::json again = nlohmann::json::object();
    for (const auto& [key, text] : values) {
        // Keys without a default keep integers as their decimal text, which reads back as text.
        const auto found = Defaults().find(key);
        const bool integer =
            found != Defaults().end() && std::holds_alternative<std::int64_t>(found->second);
        if (integer)
            Check(IsDecimal(text), "an integer key took something else");
        again[key] = integer ? nlohmann::json(std::stoll(text)) : nlohmann::json(text);
    }
    std::map<std::string, std::string> reread;
    Check(ConfigService::ParseDocument(again.dump(), Defaults(), reread).empty(),
          "a taken document written out again is refused");
    Check(reread == values, "a taken document reads back differently");
    return 0;
}
