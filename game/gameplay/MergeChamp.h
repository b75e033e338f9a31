#pragma once

#include <map>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/MergeBase.h"

class MergeChampSlot;
namespace engine {
enum class HapticKind;
}

// The champion board: two equal champions dropped on each other become one of the next level.
// It adds and removes champions by slot, gives feedback while dragging (highlight, haptics,
// landing, effects, sound) and reads and writes the board as a positioning string of one
// three-character group per slot: "000" for an empty slot, else the line's digit and the level
// in two digits ("001" is a level-1 melee champion, "112" a level-12 ranged one).
class MergeChamp : public MergeBase<Champion> {
public:
    using ChampTemplate = engine::Template<Champion>;

    // Same data, and that data has a next level; top-level champions never merge.
    bool CanMerge(const Champion& fromUnit, const Champion& toUnit) const override;

    // Builds a champion from a template into a slot (expected empty); nothing for no slot.
    void AddChampionAtSlot(const ChampTemplate& champ, Slot* slot);
    // The same for slots[slotID].
    void AddChampionAtSlot(const ChampTemplate& champ, int slotID);
    // The same for the first empty slot; nothing on a full board.
    void AddChampionAtFirstEmptySlot(const ChampTemplate& champ);
    // The same for the last empty slot; nothing on a full board.
    void AddChampionAtLastEmptySlot(const ChampTemplate& champ);
    // A level-1 champion of line champID into the first empty slot.
    void AddChampionAtFirstEmptySlot(int champID);
    // A level-1 champion of line champID into the last empty slot.
    void AddChampionAtLastEmptySlot(int champID);
    // A level-1 melee champion, filled from the row of slots 10 to 14 first.
    void AddFuzzle();
    // A level-1 ranged champion, filled from the row of slots 0 to 4 first.
    void AddTinbolt();

    // Destroys the champion in a slot and empties it; reports a change even if it was empty.
    void RemoveChampionAtSlot(Slot* slot);
    // The same for slots[slotID].
    void RemoveChampionAtSlot(int slotID);
    // The same for slots[0].
    void RemoveChampionFirstSlot();
    // Empties every slot in list order, one change reported per slot.
    void ClearAllChampion();

    // The board as a positioning string.
    std::string SerializePositioning() const;
    // Logs the positioning string.
    void SerializePositioningWithLog() const;
    // Clears the board and fills it from a positioning string, without appear effects.
    void DeserializePositioning(const std::string& pos);

    // Shows or hides every slot's ground marker.
    void SetActiveGround(bool status);

    bool showLevelLabel = false;    // placed champions show their level label
    bool showHPBar = true;          // champions show their health bar once the fight starts
    bool highlightOnHover = false;  // highlight the occupied slot under the pointer when idle
    bool playAppearVFX = true;      // added champions get the slot's appear effect
    engine::Ref<MergeChampSlot> hoveringSlot;  // under the pointer while hover highlighting
    // The targeted slot changed during a drag to one that offers no merge: the scene wires the
    // hovering haptic to it.
    engine::Event<> onHoverWithoutMerge;

protected:
    void DoMerge(Slot& fromSlot, Slot& toSlot) override;
    void OnStartDragging(Champion& target) override;
    void OnDragging(Champion& target) override;
    void OnEndDragging(Slot* targetSlot) override;
    void OnFrame() override;

private:
    // Shows the health bar of a champion by this board's setting once the fight activates it.
    void ShowHPBarOnActivate(Champion& champ);
    // The level-1 template of a line, or nullptr (warning logged).
    const ChampTemplate* InitTemplateOf(int champID) const;
    // slots[slotID], or nullptr (warning logged) for an index off the board.
    Slot* SlotAt(int slotID, const char* caller) const;
    // Follows the pointer with the highlight while nothing is dragged.
    void HighlightHoveredSlot();
    void PlayHaptic(engine::HapticKind kind);

    engine::Ref<MergeChampSlot> lastHighlightSlot;
    // The landing slide of each champion dropped lately; picking one up stops its slide.
    std::map<const Champion*, engine::Tween> landings;
};
