/*
 * Converts event parameters to and from the JSON text kept in the database, and whole events to
 * lines of JSON. Each parameter is an object with its name as the only key, holding an object
 * whose only key is text, int or double; that inner key tells the parser which type to restore.
 * Parsing is strict: one entry of another shape fails the whole list.
 */
#include "sdk/analytics/StoredEvent.h"

#include <nlohmann/json.hpp>

#include "sdk/store/TimeText.h"

namespace sdk {
namespace {

using nlohmann::json;

// A list of one-key objects, unlike a single object, keeps the logged order and allows a name to
// appear twice.
json ParametersValue(const std::vector<EventParameter>& parameters) {
    json list = json::array();
    for (const EventParameter& parameter : parameters) {
        json kind;
        if (const auto* text = std::get_if<std::string>(&parameter.value))
            kind["text"] = *text;
        else if (const auto* integer = std::get_if<std::int64_t>(&parameter.value))
            kind["int"] = *integer;
        else
            kind["double"] = std::get<double>(parameter.value);
        list.push_back(json{{parameter.name, kind}});
    }
    return list;
}

bool ParseParameter(const json& entry, EventParameter& parameter) {
    if (!entry.is_object() || entry.size() != 1)
        return false;
    const auto& [name, kind] = *entry.items().begin();
    if (!kind.is_object() || kind.size() != 1)
        return false;
    parameter.name = name;
    // The key and the type of the value must agree: {"int": 3.5} is refused, while {"double": 3}
    // is accepted and becomes 3.0.
    if (kind.contains("text") && kind["text"].is_string())
        parameter.value = kind["text"].get<std::string>();
    else if (kind.contains("int") && kind["int"].is_number_integer())
        parameter.value = kind["int"].get<std::int64_t>();
    else if (kind.contains("double") && kind["double"].is_number())
        parameter.value = kind["double"].get<double>();
    else
        return false;
    return true;
}

}  // namespace

std::string ParametersJson(const std::vector<EventParameter>& parameters) {
    // Replace rather than throw on broken UTF-8: an event is never lost to its text.
    return ParametersValue(parameters).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool ParseParametersJson(const std::string& text, std::vector<EventParameter>& parameters) {
    // With exceptions turned off, broken text gives a discarded value, which is not an array and
    // so fails the next test.
    const json list = json::parse(text, nullptr, false);
    if (!list.is_array())
        return false;
    // Text that is not a list leaves the caller's parameters as they were; a bad entry further on
    // leaves those read before it.
    parameters.clear();
    for (const json& entry : list) {
        EventParameter parameter;
        if (!ParseParameter(entry, parameter))
            return false;
        parameters.push_back(std::move(parameter));
    }
    return true;
}

std::string EventJsonLine(const StoredEvent& event) {
    // ordered_json keeps the keys in the order written here, where plain json would sort them by
    // name.
    const nlohmann::ordered_json line{{"id", event.id},
                                      {"time", UtcText(event.timeMs)},
                                      {"install_id", event.installId},
                                      {"session_id", event.sessionId},
                                      {"name", event.name},
                                      {"params", ParametersValue(event.parameters)},
                                      {"sent", event.sent}};
    // An indent of -1 gives the compact form, and line breaks inside strings are escaped, so an
    // event stays on one line, as the uploader's newline-separated body needs.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace sdk
