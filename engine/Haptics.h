#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.h"

namespace engine {

class World;

// The feel of a short haptic pulse.
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

// What a haptic call asked for.
enum class HapticAction { Play, Vibrate, StopAll, StopContinuous };

// One call that reached the haptics while they were switched on.
struct HapticCall {
    HapticAction action = HapticAction::Play;
    HapticKind kind = HapticKind::None;  // for Play; None for the others
    double realTime = 0;                 // real seconds at the start of the frame
    std::uint64_t frame = 0;
};

// The world's haptic feedback (merges, buttons, errors) behind the vibration setting.
// Headless it only keeps a record of the calls that got through; the platform layer listens
// to Sent to make the phone buzz. Reach it with world.GetService<Haptics>(); it hooks into
// no frame phase.
class Haptics {
public:
    explicit Haptics(World& world);

    // Plays a pulse of a kind; None plays nothing.
    void Play(HapticKind kind);
    // Plays the plain vibration.
    void Vibrate();
    // Stops every pulse and vibration.
    void StopAll();
    // Stops only a continuous vibration.
    void StopContinuous();

    // The vibration setting, on by default. While off, calls are dropped. Switching off
    // first stops everything, so nothing keeps buzzing.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    // Every call that got through, in order.
    const std::vector<HapticCall>& Calls() const { return calls_; }
    // How many pulses of a kind were played.
    int PlayCount(HapticKind kind) const;
    // Forgets the record.
    void Clear() { calls_.clear(); }

    // Raised for each call that gets through.
    Event<const HapticCall&> Sent;

private:
    void Send(HapticAction action, HapticKind kind);

    World& world_;
    bool enabled_ = true;
    std::vector<HapticCall> calls_;
};

}  // namespace engine
