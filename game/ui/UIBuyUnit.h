#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class TextLabel;
}  // namespace engine

// One shop button of the HUD: sells level-1 champions of one line for gold, or for a rewarded
// advertisement while the player cannot afford the price. It shows the next unit's price and
// raises onBuySuccess once per unit granted; the scene and the HUD turn that into a champion on
// the board and a higher purchase count in the save record.
class UIBuyUnit : public engine::Behaviour {
public:
    enum class BuyMode : std::int32_t { ByGold = 0, ByAds = 1 };

    // Takes the purchase count and level the price depends on, and shows the new price.
    void UpdatePrice(int bought, int gameLevel);
    // Shows a price on the label (the price itself stays as it is).
    void SetPrice(std::int64_t price);
    // Gold-change listener: the advertisement mode exactly when the gold is below the price.
    void OnGoldChange(std::int64_t gold);
    // Switches the mode and its look: the gold or the advertisement group, and the background.
    void SetVisual(BuyMode mode);
    // SetVisual(ByGold), for wiring in the scene.
    void SetVisualBuyByGold();
    // SetVisual(ByAds), for wiring in the scene.
    void SetVisualBuyByAds();
    // Sets the picture of the unit sold.
    void SetIcon(const std::string& sprite);
    // Click handler: buys the way the current mode says.
    void OnClickBuyBtn();
    // Buys one unit with gold; the next price is shown before the gold is taken.
    void BuyUnitByGold();
    // Asks for a rewarded advertisement that grants up to two units, as far as the board has room.
    void BuyUnitByAds();

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::SceneObject> goldGrp;  // shown in ByGold mode: coin and price
    engine::Ref<engine::SceneObject> adsGrp;   // shown in ByAds mode: the advertisement symbol
    engine::Ref<engine::TextLabel> priceTxt;
    engine::Ref<engine::Image> bgImg;
    std::array<std::string, 2> bgFrame;  // background sprite per mode, by the mode's value
    engine::Event<> onBuySuccess;        // once per unit granted
    engine::Ref<engine::Button> btn;     // the button on the same object when not set
    BuyMode currBuyMode = BuyMode::ByGold;
    int m_bought = 0;        // units of this line bought, as last given to UpdatePrice
    int m_gameLevel = 0;     // 0-based level of the price, as last given to UpdatePrice
    std::int64_t price = 0;  // of the next unit

protected:
    void OnCreate() override;

private:
    // The rewarded advertisement's completion: up to two units, each counted as a purchase.
    void GrantAdUnits();
};
