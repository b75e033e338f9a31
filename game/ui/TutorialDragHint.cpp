/*
 * Picks two slots when the hint is enabled and glides the hand between them until it is disabled.
 * The pair is chosen once per showing, so a merge or move on the board meanwhile does not redirect
 * the hand.
 */
#include "game/ui/TutorialDragHint.h"

#include <utility>

#include "engine/Ease.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/gameplay/MergeChamp.h"

namespace {

// The slot of another champion that can merge with the one at `from`, or -1.
int TwinOf(const MergeChamp& board, int from) {
    // `from` is not checked here and must be a valid index; both calls in Ends see to that.
    const auto& slots = board.slots;
    const Champion* champion = slots[from] ? slots[from]->Unit() : nullptr;
    if (!champion)
        return -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (i != from && slots[i] && slots[i]->HasUnit() &&
            board.CanMerge(*champion, *slots[i]->Unit()))
            return i;
    return -1;
}

}  // namespace

std::pair<int, int> TutorialDragHint::Ends() const {
    const int count = static_cast<int>(board->slots.size());
    if (fromSlot >= 0 && fromSlot < count)
        if (const int twin = TwinOf(*board, fromSlot); twin >= 0)
            return {fromSlot, twin};
    for (int i = 0; i < count; ++i)
        if (const int twin = TwinOf(*board, i); twin >= 0)
            return {i, twin};
    // These come straight from the fields, unchecked, which is why OnEnable tests the range and
    // the slots before using them.
    return {fromSlot, toSlot};
}

void TutorialDragHint::OnEnable() {
    if (!board)
        return;
    const auto [from, to] = Ends();
    const int count = static_cast<int>(board->slots.size());
    if (from < 0 || from >= count || to < 0 || to >= count || !board->slots[from] ||
        !board->slots[to])
        return;
    engine::Transform& hand = GetTransform();
    // Placed first, because MoveTo is given only the goal.
    hand.SetPosition(board->slots[from]->GetTransform().Position() + offset);
    glide = GetWorld()
                .GetService<engine::Tweens>()
                .MoveTo(hand, board->slots[to]->GetTransform().Position() + offset, seconds)
                .SetEase(engine::Ease::SineInOut)
                .SetLoops(-1)
                .SetUpdateInRealTime()
                .SetTarget(engine::Ref<engine::Object>(*this));
}

void TutorialDragHint::OnDisable() {
    // The glide loops without end, so it has to be stopped here.
    glide.Kill();
}
