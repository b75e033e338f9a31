#pragma once

namespace Orvane {

// What became of an app-open advertisement.
enum class AppOpenAdState { NONE = 0, OPENING = 1, CLOSED = 2, TIME_OUT = 3 };

// What the analytics service reports.
enum class FirebaseAction { None = 0, Initialized = 1, UpdateRemoteConfig = 2 };

// The messages that travel through the message router; each is delivered as the object itself.
namespace GameMessages {

// A shown app-open advertisement changed state (dismissed: CLOSED).
struct AppOpenAdMessage {
    // Qualified, since the field shares its type's name.
    ::Orvane::AppOpenAdState AppOpenAdState = ::Orvane::AppOpenAdState::NONE;
};

// The analytics service is ready (remote configuration fetched).
struct FirebaseMessage {
    FirebaseAction FirebaseMessageAction = FirebaseAction::None;
};

// The internet connection went away or came back.
struct InternetMessage {
    bool isConnected = true;
};

}  // namespace GameMessages
}  // namespace Orvane
