/*
 * Specialises the drag-and-merge board for champions. The base class turns pointer input into the
 * drag hooks, which here add highlights, outlines, haptics, a landing slide and the building of
 * the merged champion. Outside a drag, the adding methods all end in one AddChampionAtSlot
 * overload and the removing ones in one RemoveChampionAtSlot overload, and both of these raise
 * onBoardChange. The same two paths serve the text form of a board, which holds one
 * three-character group per slot in slot order.
 */
#include "game/gameplay/MergeChamp.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstddef>
#include <vector>

#include "engine/Ease.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChampSlot.h"

namespace {

constexpr std::size_t kGroupSize = 3;
constexpr char kEmptyGroup[] = "000";
constexpr float kLandSeconds = 0.15f;

// Gives nullptr for a null slot as well as for one of another type, so callers test the result
// once.
MergeChampSlot* AsChampSlot(MergeSlot<Champion>* slot) {
    return dynamic_cast<MergeChampSlot*>(slot);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What one group of a positioning string asks for: a level's template, an empty slot (no
// template, no problem) or a problem that leaves the slot empty.
struct GroupReading {
    const engine::Template<Champion>* champ = nullptr;
    std::string problem;
};

GroupReading ReadGroup(std::string_view group) {
    if (!IsDigit(group[1]) || !IsDigit(group[2]))
        return {nullptr, "its level is not a number"};
    const int level = (group[1] - '0') * 10 + (group[2] - '0');
    if (level <= 0)
        return {};
    const GameDatabase* db = GameDatabase::Instance();
    const int line = IsDigit(group[0]) ? group[0] - '0' : -1;
    if (!db || line < 0 || line >= static_cast<int>(db->championOrigins.size()) ||
        !db->championOrigins[line])
        return {nullptr, "its line is unknown"};
    const std::vector<engine::Ref<ChampionData>>& tree = db->championOrigins[line]->upgradeTree;
    if (level > static_cast<int>(tree.size()) || !tree[level - 1])
        return {nullptr, fmt::format("its line tops out at level {}", tree.size())};
    return {&tree[level - 1]->champTemplate, {}};
}

}  // namespace

bool MergeChamp::CanMerge(const Champion& fromUnit, const Champion& toUnit) const {
    return Champion::IsSameOriginAndLevel(fromUnit, toUnit) && !fromUnit.CanUpgrade();
}

// A null slot, which the empty-slot searches return on a full board, is turned away before
// anything is instantiated, so no champion is created without a place. The new champion's object
// is created under the board's own.
void MergeChamp::AddChampionAtSlot(const ChampTemplate& champ, Slot* slot) {
    if (!slot)
        return;
    Champion* added = champ.Instantiate(&GetSceneObject());
    if (!added)
        return;
    slot->SetUnit(added);
    if (playAppearVFX)
        if (MergeChampSlot* champSlot = AsChampSlot(slot))
            champSlot->PlayAppearVFX();
    added->SetActiveLevelLabel(showLevelLabel);
    ShowHPBarOnActivate(*added);
    onBoardChange.Raise();
}

void MergeChamp::AddChampionAtSlot(const ChampTemplate& champ, int slotID) {
    if (Slot* slot = SlotAt(slotID, "AddChampionAtSlot"))
        AddChampionAtSlot(champ, slot);
}

void MergeChamp::AddChampionAtFirstEmptySlot(const ChampTemplate& champ) {
    AddChampionAtSlot(champ, GetFirstEmptySlot());
}

void MergeChamp::AddChampionAtLastEmptySlot(const ChampTemplate& champ) {
    AddChampionAtSlot(champ, GetLastEmptySlot());
}

void MergeChamp::AddChampionAtFirstEmptySlot(int champID) {
    if (const ChampTemplate* champ = InitTemplateOf(champID))
        AddChampionAtFirstEmptySlot(*champ);
}

void MergeChamp::AddChampionAtLastEmptySlot(int champID) {
    if (const ChampTemplate* champ = InitTemplateOf(champID))
        AddChampionAtLastEmptySlot(*champ);
}

void MergeChamp::AddFuzzle() {
    AddChampionAtLastEmptySlot(0);
}

void MergeChamp::AddTinbolt() {
    AddChampionAtFirstEmptySlot(1);
}

void MergeChamp::RemoveChampionAtSlot(Slot* slot) {
    if (!slot)
        return;
    if (Champion* occupant = slot->Unit())
        occupant->GetSceneObject().Destroy();
    slot->SetUnit(nullptr);
    // Raised even when the slot was already empty, so ClearAllChampion raises it once for each
    // slot that exists.
    onBoardChange.Raise();
}

void MergeChamp::RemoveChampionAtSlot(int slotID) {
    if (Slot* slot = SlotAt(slotID, "RemoveChampionAtSlot"))
        RemoveChampionAtSlot(slot);
}

void MergeChamp::RemoveChampionFirstSlot() {
    RemoveChampionAtSlot(0);
}

void MergeChamp::ClearAllChampion() {
    for (const engine::Ref<Slot>& slot : slots)
        RemoveChampionAtSlot(slot.Get());
}

// Each slot writes exactly three characters, even a missing one, so that group k always belongs to
// slot k. The reader uses the first digit as an index into championOrigins, so a line's uid has to
// equal its position there.
std::string MergeChamp::SerializePositioning() const {
    std::string pos;
    for (const engine::Ref<Slot>& slot : slots) {
        const Champion* champ = slot ? slot->Unit() : nullptr;
        if (!champ) {
            pos += kEmptyGroup;
            continue;
        }
        const ChampionData* data = champ->soData.Get();
        const ChampionOrigin* line = data ? data->origin.Get() : nullptr;
        std::string group = line ? fmt::format("{}{:02d}", line->uid, champ->Level()) : "";
        if (group.size() != kGroupSize) {
            engine::Log::WarningF("Board positioning: {} cannot be written, its slot reads empty",
                                  champ->GetName());
            group = kEmptyGroup;
        }
        pos += group;
    }
    return pos;
}

void MergeChamp::SerializePositioningWithLog() const {
    engine::Log::Info(SerializePositioning());
}

// Replaces the whole board. Bad groups leave their slot empty and are gathered into a single
// warning, while the remaining groups are still read. Slots past the end of a short string stay
// empty.
void MergeChamp::DeserializePositioning(const std::string& pos) {
    ClearAllChampion();
    const bool appear = playAppearVFX;
    // AddChampionAtSlot looks at this flag, so it is off while the board is rebuilt and gets its
    // former value back after the loop.
    playAppearVFX = false;
    std::vector<std::string> problems;
    // Whole groups only: 46 characters make 15 groups and the last character is ignored.
    const std::size_t groups = pos.size() / kGroupSize;
    for (std::size_t k = 0; k < groups && k < slots.size(); ++k) {
        const std::string_view group = std::string_view(pos).substr(k * kGroupSize, kGroupSize);
        const GroupReading reading = ReadGroup(group);
        if (!reading.problem.empty())
            problems.push_back(fmt::format("group {} \"{}\": {}", k, group, reading.problem));
        if (reading.champ)
            AddChampionAtSlot(*reading.champ, static_cast<int>(k));
    }
    if (groups > slots.size())
        problems.push_back(fmt::format("{} groups past the last of the {} slots ignored",
                                       groups - slots.size(), slots.size()));
    playAppearVFX = appear;
    if (!problems.empty())
        engine::Log::WarningF("Board positioning \"{}\" read with empty slots for: {}", pos,
                              fmt::join(problems, "; "));
}

void MergeChamp::SetActiveGround(bool status) {
    for (const engine::Ref<Slot>& slot : slots)
        if (MergeChampSlot* champSlot = AsChampSlot(slot.Get()))
            champSlot->SetActiveGround(status);
}

void MergeChamp::DoMerge(Slot& fromSlot, Slot& toSlot) {
    Champion* from = fromSlot.Unit();
    const ChampionData* next = from && from->soData ? from->soData->nextUpgrade.Get() : nullptr;
    // The new champion is built before either old one is destroyed, so a failure here can still
    // leave both on the board.
    Champion* merged = next ? next->champTemplate.Instantiate(&GetSceneObject()) : nullptr;
    if (!merged) {
        engine::Log::ErrorF("Merge onto {} failed: no next level could be built; nothing merged",
                            toSlot.GetName());
        // Swapping the slot with itself sends the dragged champion back home.
        fromSlot.SwapUnitWith(fromSlot);
        return;
    }
    from->GetSceneObject().Destroy();
    if (Champion* to = toSlot.Unit())
        to->GetSceneObject().Destroy();
    // The slot must hold the new champion before the base DoMerge runs, because that reports
    // whatever unit it finds in toSlot through onMergeDone.
    toSlot.SetUnit(merged);
    if (MergeChampSlot* champSlot = AsChampSlot(&toSlot))
        champSlot->PlayMergeVFX();
    PlayHaptic(engine::HapticKind::HeavyImpact);
    merged->DoLand();
    ShowHPBarOnActivate(*merged);
    MergeBase<Champion>::DoMerge(fromSlot, toSlot);
}

void MergeChamp::OnStartDragging(Champion& target) {
    // A champion still sliding into its slot follows the pointer from now on, not the slide.
    if (auto landing = landings.find(&target); landing != landings.end()) {
        landing->second.Kill();
        landings.erase(landing);
    }
    MergeBase<Champion>::OnStartDragging(target);
    target.DoDrag(true);
    target.SetActiveOutline(true);
    PlayHaptic(engine::HapticKind::Warning);
}

// The slot nearest to the champion is lit every frame, but haptics and onHoverWithoutMerge come
// only on the frame where the nearest slot changes from one lit earlier.
void MergeChamp::OnDragging(Champion& target) {
    MergeBase<Champion>::OnDragging(target);
    MergeChampSlot* nearest = AsChampSlot(GetNearestSlot());
    if (nearest)
        nearest->SetActiveHighlight(true);
    if (lastHighlightSlot && lastHighlightSlot != nearest) {
        lastHighlightSlot->SetActiveHighlight(false);
        const Champion* there = nearest ? nearest->Unit() : nullptr;
        // The dragged champion still belongs to its start slot until the drop, so without the last
        // test it would be compared with itself there.
        if (there && CanMerge(*there, target) && draggingUnitFromSlot != nearest)
            PlayHaptic(engine::HapticKind::HeavyImpact);
        else
            onHoverWithoutMerge.Raise();
    }
    lastHighlightSlot = nearest;
}

// The base call comes first and raises onBoardChange, so listeners run before the landing slide
// begins, and the slot's unit is looked up only afterwards. A drop with no target slot just clears
// the highlight and plays the haptic.
void MergeChamp::OnEndDragging(Slot* targetSlot) {
    MergeBase<Champion>::OnEndDragging(targetSlot);
    if (lastHighlightSlot)
        lastHighlightSlot->SetActiveHighlight(false);
    // After a trade this is the dragged champion, after a merge the newly built one.
    if (Champion* landed = targetSlot ? targetSlot->Unit() : nullptr) {
        engine::Transform& body = landed->GetTransform();
        // The resting place is read before the offset is added; the slide then starts from the
        // shifted position and ends here.
        const glm::vec3 end = body.LocalPosition();
        body.Translate(draggingOffset);
        // Finished slides are dropped at each landing, so the map does not grow with every
        // champion ever placed.
        std::erase_if(landings, [](const auto& each) { return !each.second.IsActive(); });
        landings[landed] = GetWorld()
                               .GetService<engine::Tweens>()
                               .MoveLocalTo(body, end, kLandSeconds)
                               .SetEase(engine::Ease::CubicIn);
        if (MergeChampSlot* champSlot = AsChampSlot(targetSlot)) {
            champSlot->PlayPlacedSmokeVFX();
            champSlot->PlayPlacedSFX();
        }
        landed->SetActiveOutline(false);
        landed->DoDrag(false);
    }
    PlayHaptic(engine::HapticKind::Warning);
}

void MergeChamp::OnFrame() {
    // Runs first so that draggingUnit is up to date: a press that picks up a champion already
    // stops the hover highlight in the same frame.
    MergeBase<Champion>::OnFrame();
    // The highlight is only for the eye: a world nobody draws does not look for the slot under
    // the pointer.
    if (highlightOnHover && !draggingUnit && GetWorld().IsDrawn())
        HighlightHoveredSlot();
}

// The listener reads showHPBar when the champion activates, not when it is added, so later changes
// to the setting still count. It holds a checked reference because the champion may activate after
// the board is gone.
void MergeChamp::ShowHPBarOnActivate(Champion& champ) {
    champ.onActivate.AddListener([board = engine::Ref<MergeChamp>(this)](Champion& activated) {
        if (board)
            activated.SetActiveHPBar(board->showHPBar);
    });
}

// The returned pointer leads into the database's own data and is not a copy. An unknown line gives
// a warning and nullptr, and the callers then add nothing.
const MergeChamp::ChampTemplate* MergeChamp::InitTemplateOf(int champID) const {
    const GameDatabase* db = GameDatabase::Instance();
    if (!db || champID < 0 || champID >= static_cast<int>(db->championOrigins.size()) ||
        !db->championOrigins[champID] || !db->championOrigins[champID]->init_champion) {
        engine::Log::WarningF("No champion line {} to add a champion from", champID);
        return nullptr;
    }
    return &db->championOrigins[champID]->init_champion->champTemplate;
}

MergeChamp::Slot* MergeChamp::SlotAt(int slotID, const char* caller) const {
    if (slotID < 0 || slotID >= static_cast<int>(slots.size()) || !slots[slotID]) {
        engine::Log::WarningF("{}: no slot {} on {}", caller, slotID, GetName());
        return nullptr;
    }
    return slots[slotID].Get();
}

void MergeChamp::HighlightHoveredSlot() {
    hoveringSlot = AsChampSlot(GetHoveringSlot());
    if (hoveringSlot) {
        hoveringSlot->SetActiveHighlight(true);
        // Only a different slot is switched off; on the same slot this would undo the highlight
        // just set. lastHighlightSlot is shared with the drag code, so a highlight left by either
        // is cleared here.
        if (lastHighlightSlot && lastHighlightSlot != hoveringSlot)
            lastHighlightSlot->SetActiveHighlight(false);
        lastHighlightSlot = hoveringSlot;
    } else if (lastHighlightSlot) {
        lastHighlightSlot->SetActiveHighlight(false);
    }
}

void MergeChamp::PlayHaptic(engine::HapticKind kind) {
    GetWorld().GetService<engine::Haptics>().Play(kind);
}
