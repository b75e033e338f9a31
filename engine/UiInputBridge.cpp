#include "engine/Input.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

namespace engine {

void UiSystem::FollowInput() {
    // Asked for first, so its Begin hook (which applies the queued events) runs before ours.
    Input& input = world_.GetService<Input>();
    world_.AddFrameHook(FramePhase::Begin, [this, &input] {
        ProcessPointer(PointerSample{input.PointerPosition(), input.PointerDown(),
                                     input.PointerUp(), input.PointerHeld()});
    });
}

}  // namespace engine
