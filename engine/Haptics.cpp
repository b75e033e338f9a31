/*
 * Passes requests through Send, which drops them while the setting is off and otherwise stamps
 * them with the frame's time, records them and raises Sent.
 */
#include "engine/Haptics.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

Haptics::Haptics(World& world) : world_(world) {}

void Haptics::Play(HapticKind kind) {
    if (kind != HapticKind::None)
        Send(HapticAction::Play, kind);
}

void Haptics::Vibrate() {
    Send(HapticAction::Vibrate, HapticKind::None);
}

void Haptics::StopAll() {
    Send(HapticAction::StopAll, HapticKind::None);
}

void Haptics::StopContinuous() {
    Send(HapticAction::StopContinuous, HapticKind::None);
}

void Haptics::SetEnabled(bool enabled) {
    // The stop must go out before the flag clears, since Send would drop it afterwards. Switching
    // off twice sends only one stop.
    if (enabled_ && !enabled)
        StopAll();
    enabled_ = enabled;
}

int Haptics::PlayCount(HapticKind kind) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const HapticCall& call) {
            return call.action == HapticAction::Play && call.kind == kind;
        }));
}

void Haptics::Send(HapticAction action, HapticKind kind) {
    if (!enabled_)
        return;
    const Time& time = world_.GetTime();
    // A copy, since a listener may add calls while it runs.
    const HapticCall call{action, kind, time.RealTime(), time.FrameCount()};
    // Recorded before raising, so a listener already finds this call in the record.
    calls_.push_back(call);
    Sent.Raise(call);
}

}  // namespace engine
