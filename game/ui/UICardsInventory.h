#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

class UICardSlot;
namespace engine {
class RectTransform;
class TextLabel;
class Toggle;
}  // namespace engine

// The card collection: one tab per champion line, every level of the line's chain as a card.
// Levels the player has not merged yet show locked. Reopening shows the tab shown last.
class UICardsInventory : public engine::Behaviour {
public:
    // A tab's switch changed: colours its caption and, when it came on, shows its line.
    void OnTabValueChange(int tabID, bool status);
    // Shows the cards of a line (its index in the game data) and slides the marker under its tab.
    void Refresh(int tabID);

    std::vector<engine::Ref<UICardSlot>> cards;           // first = level 1; extra ones are hidden
    std::vector<engine::Ref<engine::Toggle>> tabToggles;  // tab index = line index
    std::vector<engine::Ref<engine::TextLabel>> tabTxt;   // the tab captions, same order
    glm::vec4 tabTxtColorEnable{1.f};
    glm::vec4 tabTxtColorDisable{0.6f, 0.6f, 0.6f, 1.f};
    engine::Ref<engine::RectTransform> focusTabBar;  // the marker under the selected tab
    int lastestTab = 0;                              // the tab shown last

protected:
    void OnCreate() override;
    void OnEnable() override;
};
