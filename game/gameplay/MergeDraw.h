#pragma once

#include <list>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/MergeBase.h"

class MergeChampSlot;
namespace engine {
class LineRenderer;
}

// The draw board of a bonus level. The player presses on a champion and slides across
// neighbouring occupied slots; a line follows the path. On release every champion on the path
// flies to the centre of the path and becomes one champion whose level is the sum of theirs.
// A board serves exactly one merge: from then on it ignores all input. It shares its slots with
// a champion board on the same object, which places the champions and lists them for the fight
// (its own drag handling is switched off).
class MergeDraw : public MergeBase<Champion> {
public:
    // The highest level a merge can make.
    static constexpr int kMaxMergedLevel = 11;
    // Game seconds the path's champions fly to the merge point.
    static constexpr float kFlySeconds = 1.f;
    // Real seconds from the release to the merged champion replacing the path.
    static constexpr float kReplaceSeconds = 1.f;
    // Real seconds from the release to onMergeDone.
    static constexpr float kDoneSeconds = 1.6f;

    // Any two champions merge on a draw board.
    bool CanMerge(const Champion& fromUnit, const Champion& toUnit) const override;
    // Merges the whole path into one champion (called on release with two slots or more).
    void DoMerge();
    // True when the centres of two slots are at most neighborDistance apart.
    bool IsNeighborSlot(const Slot& a, const Slot& b) const;
    // The path from the slot pressed first to the slot drawn last.
    std::vector<MergeChampSlot*> Path() const;
    // True when the slot indices form a path a player can draw: two or more distinct occupied
    // slots, each a neighbour of the one before.
    bool IsChain(const std::vector<int>& path) const;
    // The longest path through neighbouring occupied slots (the first found of that length,
    // from the lowest slot index); empty on a board without champions.
    std::vector<int> LongestPath() const;
    // True from the release of a merge on: the board takes no more input.
    bool IsMerging() const { return merging; }

    engine::Event<> onStartDrawing;  // a press started a path
    int mergeMaxUnit = 5;            // the level's enemies are of level mergeMaxUnit - 1
    bool isDrawLine = false;         // whether the path line shows
    engine::Ref<engine::LineRenderer> drawLine;  // through the path, in drawing order
    float neighborDistance = 1.6f;               // world units between chaining slot centres

protected:
    using MergeBase<Champion>::DoMerge;

    // The drawing input: press starts a path, sliding grows or shortens it, release merges.
    void OnFrame() override;

    // The path; the front is the head (the slot drawn last), the back the slot pressed first.
    std::list<engine::Ref<MergeChampSlot>> selectingSlots;

private:
    void AddSlotToList(MergeChampSlot& slot);
    void UpdateSlotInList(MergeChampSlot& slot);
    void RemoveSlotFromList();
    void RemoveAllFromList();
    // The line shows exactly while the path holds more than one slot and the line is wanted.
    void ShowLineByPath();
    // Replaces the path's champions by one of their summed level at the merge point.
    void ReplacePath(const glm::vec3& mergePoint, int totalLevel);
    MergeChampSlot* HoveredChampSlot() const;

    bool merging = false;
    engine::Ref<Champion> merged;  // made by the merge, once the path has been replaced
};
