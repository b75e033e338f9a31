/*
 * Turns one pointer stroke over the board into one merge. OnFrame collects the touched slots in
 * selectingSlots, newest at the front, and the add and remove helpers keep champion outlines and
 * line points in step with that list. A release with two or more slots runs DoMerge, which sets
 * merging, starts the flights and schedules two delayed calls: ReplacePath swaps the path for one
 * champion and stores it in merged, then the later call announces it. IsChain and LongestPath use
 * the same neighbour test on slot indices and leave the drawn path alone.
 */
#include "game/gameplay/MergeDraw.h"

#include <algorithm>

#include "engine/Ease.h"
#include "engine/Input.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/MergeChampSlot.h"

namespace {

constexpr float kGrowFromScale = 0.25f;
constexpr float kGrowSeconds = 0.5f;

}  // namespace

bool MergeDraw::CanMerge(const Champion& fromUnit, const Champion& toUnit) const {
    (void)fromUnit;
    (void)toUnit;
    return true;
}

bool MergeDraw::IsNeighborSlot(const Slot& a, const Slot& b) const {
    const glm::vec3 offset = a.GetTransform().Position() - b.GetTransform().Position();
    // Compares squared lengths: with a limit of 1.6 the bound is 2.56, so slots 1.5 apart pass
    // (2.25), while a diagonal of 1.5 by 1.5 fails (4.5). A slot counts as its own neighbour, so
    // callers must rule out repeats themselves.
    return glm::dot(offset, offset) <= neighborDistance * neighborDistance;
}

std::vector<MergeChampSlot*> MergeDraw::Path() const {
    std::vector<MergeChampSlot*> path;
    // The list runs newest first, so it is walked backwards to give drawing order.
    for (auto slot = selectingSlots.rbegin(); slot != selectingSlots.rend(); ++slot)
        if (*slot)
            path.push_back(slot->Get());
    return path;
}

bool MergeDraw::IsChain(const std::vector<int>& path) const {
    const int count = static_cast<int>(slots.size());
    std::vector<bool> used(slots.size(), false);
    for (std::size_t k = 0; k < path.size(); ++k) {
        const int i = path[k];
        // The range tests must come first, as they guard the indexing of used and slots. A repeat
        // such as 3, 4, 3 fails on its third entry because used[3] is already set.
        if (i < 0 || i >= count || used[i] || !slots[i] || !slots[i]->HasUnit())
            return false;
        if (k > 0 && !IsNeighborSlot(*slots[path[k - 1]], *slots[i]))
            return false;
        used[i] = true;
    }
    return path.size() >= 2;
}

std::vector<int> MergeDraw::LongestPath() const {
    const int count = static_cast<int>(slots.size());
    std::vector<int> best;
    std::vector<int> path;
    std::vector<bool> used(slots.size(), false);
    // Depth first over the occupied slots; a board holds 15 slots, so the search stays small.
    auto extend = [&](auto& self, int at) -> void {
        used[at] = true;
        path.push_back(at);
        // Strictly longer, so among paths of equal length the first one found stays.
        if (path.size() > best.size())
            best = path;
        for (int next = 0; next < count; ++next)
            if (!used[next] && slots[next] && slots[next]->HasUnit() &&
                IsNeighborSlot(*slots[at], *slots[next]))
                self(self, next);
        // Undone on the way back, so that other branches can pass through this slot again.
        path.pop_back();
        used[at] = false;
    };
    for (int start = 0; start < count; ++start)
        if (slots[start] && slots[start]->HasUnit() &&
            best.size() < static_cast<std::size_t>(count))
            extend(extend, start);
    return best;
}

MergeChampSlot* MergeDraw::HoveredChampSlot() const {
    // Gives nullptr both when no slot is hovered and when the hovered one is of another type.
    return dynamic_cast<MergeChampSlot*>(GetHoveringSlot());
}

void MergeDraw::OnFrame() {
    if (merging)
        return;
    engine::Input& input = GetWorld().GetService<engine::Input>();
    if (input.PointerDown()) {
        if (MergeChampSlot* slot = HoveredChampSlot()) {
            onStartDrawing.Raise();
            AddSlotToList(*slot);
        }
    } else if (input.PointerUp() && !selectingSlots.empty()) {
        // A press without a slide merges nothing: the champion only loses its outline and the
        // board stays open for another stroke.
        if (selectingSlots.size() == 1) {
            if (Champion* only = selectingSlots.front() ? selectingSlots.front()->Unit() : nullptr)
                only->SetActiveOutline(false);
            selectingSlots.clear();
        } else {
            DoMerge();
        }
        if (drawLine)
            drawLine->GetSceneObject().SetActive(false);
    }
    // Tests merging again because DoMerge may have set it earlier in this same frame, and the path
    // must not change after that.
    if (!merging && input.PointerHeld() && !selectingSlots.empty())
        if (MergeChampSlot* slot = HoveredChampSlot())
            UpdateSlotInList(*slot);
}

void MergeDraw::AddSlotToList(MergeChampSlot& slot) {
    if (Champion* champion = slot.Unit())
        champion->SetActiveOutline(true);
    if (drawLine) {
        // Counted before the slot joins the list, hence the extra one: the first slot becomes
        // point 0, the third point 2.
        const int count = static_cast<int>(selectingSlots.size()) + 1;
        drawLine->SetPositionCount(count);
        drawLine->SetPosition(count - 1, slot.GetTransform().Position() + draggingOffset);
    }
    selectingSlots.emplace_front(slot);
}

void MergeDraw::UpdateSlotInList(MergeChampSlot& slot) {
    const bool onPath =
        std::find(selectingSlots.begin(), selectingSlots.end(), &slot) != selectingSlots.end();
    if (selectingSlots.front() == &slot) {
        // the pointer is still on the head: nothing changes
    } else if (onPath) {
        // Sliding back shortens the path to the slot under the pointer: on A, B, C, D a return to
        // B drops D, then C.
        while (!selectingSlots.empty() && selectingSlots.front() != &slot)
            RemoveSlotFromList();
    } else if (selectingSlots.front() && IsNeighborSlot(*selectingSlots.front(), slot)) {
        AddSlotToList(slot);
    }
    ShowLineByPath();
}

void MergeDraw::RemoveSlotFromList() {
    if (selectingSlots.empty())
        return;
    if (Champion* champion = selectingSlots.front() ? selectingSlots.front()->Unit() : nullptr)
        champion->SetActiveOutline(false);
    selectingSlots.pop_front();
    if (drawLine)
        drawLine->SetPositionCount(static_cast<int>(selectingSlots.size()));
}

void MergeDraw::RemoveAllFromList() {
    while (!selectingSlots.empty())
        RemoveSlotFromList();
}

void MergeDraw::ShowLineByPath() {
    if (drawLine)
        drawLine->GetSceneObject().SetActive(selectingSlots.size() > 1 && isDrawLine);
}

void MergeDraw::DoMerge() {
    merging = true;
    glm::vec3 sum{0.f};
    int totalLevel = 0;
    for (const engine::Ref<MergeChampSlot>& slot : selectingSlots) {
        if (!slot)
            continue;
        sum += slot->GetTransform().Position();
        if (const Champion* champion = slot->Unit())
            totalLevel += champion->Level();
    }
    // The average of the slot positions: slots at x 0, 1.5 and 3 meet at 1.5. The lower bound of
    // one keeps an empty path from dividing by zero.
    const glm::vec3 mergePoint =
        sum / static_cast<float>(std::max<std::size_t>(1, selectingSlots.size()));
    engine::Tweens& tweens = GetWorld().GetService<engine::Tweens>();
    for (const engine::Ref<MergeChampSlot>& slot : selectingSlots)
        if (Champion* champion = slot ? slot->Unit() : nullptr)
            tweens.MoveTo(champion->GetTransform(), mergePoint, kFlySeconds)
                .SetEase(engine::Ease::SineInOut);
    // Checked again inside both calls, as the board may be gone by the time they run.
    const engine::Ref<MergeDraw> self(*this);
    tweens
        .DelayedCall(kReplaceSeconds,
                     [self, mergePoint, totalLevel] {
                         if (self)
                             self->ReplacePath(mergePoint, totalLevel);
                     })
        .SetUpdateInRealTime()
        .SetTarget(engine::Ref<engine::Object>(*this));
    tweens
        .DelayedCall(kDoneSeconds,
                     [self] {
                         // Set by ReplacePath, which runs 0.6 seconds earlier; if that returned
                         // early, merged is empty and onMergeDone is not raised.
                         Champion* champion = self ? self->merged.Get() : nullptr;
                         if (!champion)
                             return;
                         self->onMergeDone.Raise(*champion);
                         champion->SetActiveHPBar(true);
                     })
        .SetUpdateInRealTime()
        .SetTarget(engine::Ref<engine::Object>(*this));
}

void MergeDraw::ReplacePath(const glm::vec3& mergePoint, int totalLevel) {
    MergeChampSlot* head = selectingSlots.empty() ? nullptr : selectingSlots.front().Get();
    // The drawn path may mix lines; the champion drawn last decides which line the result belongs
    // to.
    const Champion* headChampion = head ? head->Unit() : nullptr;
    const ChampionData* headData = headChampion ? headChampion->soData.Get() : nullptr;
    const ChampionOrigin* origin = headData ? headData->origin.Get() : nullptr;
    if (!origin || origin->upgradeTree.empty()) {
        engine::Log::Error("Draw merge failed: the path's last champion has no line");
        return;
    }
    // The content guarantees the levels a full path needs; a shorter line tops out.
    const int top = std::min<int>(kMaxMergedLevel, static_cast<int>(origin->upgradeTree.size()));
    // Tree entry 0 is level 1. Levels 1, 1 and 3 add up to 5 and pick index 4; a total of 14 on a
    // tree of 11 or more stops at index 10, level 11.
    const int index = std::clamp(totalLevel - 1, 0, top - 1);
    const ChampionData* data = origin->upgradeTree[index].Get();
    Champion* champion = data ? data->champTemplate.Instantiate(&GetSceneObject()) : nullptr;
    // The new champion is built before the old ones are destroyed, so a failure here leaves the
    // path's champions in their slots.
    if (!champion) {
        engine::Log::ErrorF("Draw merge failed: level {} of {} could not be built", index + 1,
                            origin->GetName());
        return;
    }
    for (const engine::Ref<MergeChampSlot>& slot : selectingSlots) {
        if (!slot)
            continue;
        if (Champion* old = slot->Unit())
            old->GetSceneObject().Destroy();
        slot->SetUnit(nullptr);
    }
    // Drops the list and the line points; head was fetched beforehand and stays usable.
    RemoveAllFromList();
    head->SetUnit(champion);
    engine::Transform& body = champion->GetTransform();
    // Must follow SetUnit, which places the champion on the head slot's own position.
    body.SetPosition(mergePoint);
    // Read before shrinking, because the tween grows back to this scale from a quarter of it.
    const glm::vec3 fullScale = body.LocalScale();
    body.SetLocalScale(fullScale * kGrowFromScale);
    GetWorld()
        .GetService<engine::Tweens>()
        .ScaleTo(body, fullScale, kGrowSeconds)
        .SetEase(engine::Ease::SineOut);
    champion->SetActiveLevelLabel(true);
    head->PlayMergeVFX();
    merged = champion;
}
