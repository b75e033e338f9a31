/*
 * Flies coin pictures from one UI point to another along bent paths and destroys each one when its
 * flight ends. Enabling the component shows the counter and lifts the coin layer's canvas one
 * order above the panel's own; disabling it puts the stored order back. An animator state starts
 * the flight through Play, which hands the motion to tweens and returns at once.
 */
#include "game/ui/UIPayoutCoins.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace {

// How far a coin bursts out of the amount before it heads for the counter, in canvas units.
constexpr float kBurst = 140.f;

// Quadratic curve: a at t = 0, c at t = 1 and a/4 + b/2 + c/4 halfway, so a coin bends towards b
// without having to reach it.
glm::vec2 Bezier(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t) {
    const float u = 1.f - t;
    return u * u * a + 2.f * u * t * b + t * t * c;
}

}  // namespace

void UIPayoutCoins::OnEnable() {
    if (counter)
        counter->SetActive(true);
    auto* own = GetSceneObject().GetComponentInParent<engine::Canvas>();
    auto* raised = layer ? layer->GetComponent<engine::Canvas>() : nullptr;
    if (!own || !raised)
        return;
    // Read before the next line overwrites it, because OnDisable needs the old order.
    restingOrder_ = raised->SortingOrder();
    raised->SetSortingOrder(own->SortingOrder() + 1);
}

void UIPayoutCoins::OnDisable() {
    if (auto* raised = layer ? layer->GetComponent<engine::Canvas>() : nullptr)
        raised->SetSortingOrder(restingOrder_);
}

void UIPayoutCoins::Play() {
    if (!from || !to || !layer || count <= 0)
        return;
    const glm::vec2 start = from->WorldRect().Center();
    const glm::vec2 end = to->WorldRect().Center();
    auto& tweens = GetWorld().GetService<engine::Tweens>();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& coin = GetWorld().CreateObject("Flying Coin", *layer);
        auto& rect = coin.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect.SetSizeDelta(coinSize);
        rect.SetAnchoredPosition(start);
        auto& image = coin.AddComponent<engine::Image>();
        image.SetSprite(sprite);
        image.SetRaycastTarget(false);
        // The coins fan out evenly over the upper half, so the burst looks the same every time.
        const float angle =
            glm::pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // With 8 coins the angles run from 11.25 to 168.75 degrees in steps of 22.5.
        const glm::vec2 via = start + kBurst * glm::vec2{std::cos(angle), std::sin(angle)};
        // The tweens call back after Play has returned, so they hold refs that can be tested
        // instead of the local references.
        engine::Ref<engine::RectTransform> moved(rect);
        engine::Ref<engine::SceneObject> flying(coin);
        // Coin i waits i staggers: with the default values the last of 8 sets off at 0.42 s and
        // lands at 1.12 s.
        tweens
            .FloatTo([] { return 0.f; },
                     [moved, start, via, end](float t) {
                         if (moved)
                             moved->SetAnchoredPosition(Bezier(start, via, end, t));
                     },
                     1.f, flightSeconds)
            .SetDelay(stagger * static_cast<float>(i))
            .SetEase(engine::Ease::SineInOut)
            .SetUpdateInRealTime()
            .SetTarget(engine::Ref<engine::Object>(coin))
            .OnComplete([flying] {
                if (flying)
                    flying->GetWorld().Destroy(*flying);
            });
    }
}

void PlayPayoutCoins::OnStateEnter(engine::Animator& animator, const engine::StateInfo& state) {
    (void)state;
    if (auto* coins = animator.GetSceneObject().GetComponent<UIPayoutCoins>())
        coins->Play();
}
