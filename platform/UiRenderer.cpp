#include "platform/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Selectable.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "platform/SceneDrawList.h"

namespace platform {
namespace {

// World widgets are laid out in units of a hundredth of... a bit more than a metre, so a bar of
// the default 100 units spans a champion.
constexpr float kWorldUnitsPerWidgetUnit = 0.0125f;
constexpr glm::vec2 kBarSize{100.f, 13.f};

glm::vec3 Hsv(float hue, float saturation, float value) {
    const glm::vec3 k = glm::mod(glm::vec3(5.f, 3.f, 1.f) + hue * 6.f, 6.f);
    return value - value * saturation * glm::clamp(glm::min(k, 4.f - k), 0.f, 1.f);
}

float HueOf(const std::string& name) {
    return static_cast<float>(std::hash<std::string>{}(name) % 360u) / 360.f;
}

// Text over the world comes in a few sizes only: each new size opens the font anew and fills the
// glyph atlas, and the camera's dolly would otherwise ask for a new one every frame.
float SteppedTextSize(float pixels) {
    const float step = pixels < 24.f ? 2.f : 4.f;
    return std::max(step, std::round(pixels / step) * step);
}

glm::vec4 Dimmed(const glm::vec4& color) {
    const float grey = glm::dot(glm::vec3(color), glm::vec3(0.3f, 0.59f, 0.11f));
    return {glm::mix(glm::vec3(grey), glm::vec3(color), 0.25f) * 0.7f, color.a};
}

// The widget that a graphic belongs to, if any: the nearest one at or above it.
const engine::Selectable* OwnerOf(const engine::Graphic& graphic) {
    return graphic.GetSceneObject().GetComponentInParent<engine::Selectable>();
}

}  // namespace

UiRenderer::UiRenderer(const std::string& fontPath) : atlas_(fontPath), text_(atlas_, batch_) {}

void UiRenderer::Draw(engine::World& world, const SceneDrawList& list, glm::vec2 viewSize,
                      bool hasCamera, const glm::mat4& viewProjection,
                      const glm::mat4& projection) {
    atlas_.BeginFrame();
    batch_.Clear();
    viewSize_ = viewSize;
    if (hasCamera)
        DrawWorldWidgets(list, viewSize, viewProjection, projection);
    for (const engine::Canvas* canvas : world.GetService<engine::UiSystem>().CanvasesBackToFront())
        DrawCanvas(world, *canvas);
    atlas_.Bind(0);
    batch_.Draw(viewSize);
}

void UiRenderer::DrawWorldWidgets(const SceneDrawList& list, glm::vec2 viewSize,
                                  const glm::mat4& viewProjection, const glm::mat4& projection) {
    struct Placed {
        const WorldWidget* widget;
        glm::vec2 screen;
        float depth;
        float pixelsPerUnit;  // view pixels per widget unit at its distance
    };
    std::vector<Placed> placed;
    for (const WorldWidget& widget : list.Widgets()) {
        const glm::vec4 clip = viewProjection * glm::vec4(widget.position, 1.f);
        if (clip.w <= 0.01f)
            continue;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const float metresToPixels = viewSize.y * projection[1][1] / (2.f * clip.w);
        placed.push_back({&widget, (ndc * 0.5f + 0.5f) * viewSize, clip.w,
                          metresToPixels * kWorldUnitsPerWidgetUnit * widget.scale});
    }
    // Far ones first, so near ones cover them. A level label that shares its object's owner with
    // a health bar rides at the bar's left end as a badge, drawn with it: in a crowded melee each
    // number stays with its own bar instead of floating over the bar of the fighter behind.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    std::unordered_map<std::uint64_t, const Placed*> bars, labels;
    for (const Placed& item : placed)
        if (item.widget->owner != 0)
            (item.widget->kind == WorldWidget::Kind::Bar ? bars : labels)[item.widget->owner] =
                &item;
    for (const Placed& item : placed) {
        const WorldWidget& widget = *item.widget;
        if (widget.kind == WorldWidget::Kind::Label) {
            if (!bars.contains(widget.owner))
                text_.DrawOutlined(widget.text, item.screen,
                                   SteppedTextSize(widget.fontSize * item.pixelsPerUnit),
                                   widget.color);
            continue;
        }
        const glm::vec2 half = kBarSize * item.pixelsPerUnit * 0.5f;
        const glm::vec2 min = item.screen - half;
        const glm::vec2 max = item.screen + half;
        const float radius = half.y;
        batch_.Panel(min - glm::vec2(1.5f), max + glm::vec2(1.5f), radius + 1.5f,
                     {0.08f, 0.06f, 0.12f, 0.85f}, 0.f);
        const float value = std::clamp(widget.value, 0.f, 1.f);
        if (value > 0.f)
            batch_.Panel(min, {min.x + (max.x - min.x) * value, max.y}, radius, widget.color, 1.f);
        const auto label = labels.find(widget.owner);
        if (label == labels.end())
            continue;
        const WorldWidget& level = *label->second->widget;
        const float textSize =
            SteppedTextSize(level.fontSize * label->second->pixelsPerUnit * 0.8f);
        const float badge = std::max(half.y * 1.7f, textSize * 0.62f);
        const glm::vec2 centre{min.x - badge * 0.45f, item.screen.y};
        batch_.Disc(centre, badge + 1.5f, {0.08f, 0.06f, 0.12f, 0.95f});
        batch_.Disc(centre, badge, {glm::vec3(widget.color) * 0.55f, 1.f});
        text_.DrawOutlined(level.text, centre, textSize, level.color);
    }
}

void UiRenderer::DrawCanvas(engine::World& world, const engine::Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    for (const engine::Graphic* graphic :
         canvas.GetSceneObject().GetComponentsInChildren<engine::Graphic>()) {
        // A nested canvas sorts on its own and draws its graphics then.
        if (graphic->GetCanvas() != &canvas || !graphic->IsActiveAndEnabled())
            continue;
        DrawGraphic(world, *graphic, scale);
    }
}

void UiRenderer::DrawGraphic(engine::World& world, const engine::Graphic& graphic, float scale) {
    const engine::RectTransform* rect = graphic.GetRectTransform();
    if (!rect)
        return;
    engine::Rect area = rect->ScreenRect();
    glm::vec4 color = graphic.EffectiveColor();
    if (color.a <= 0.f)
        return;

    const engine::Selectable* owner = OwnerOf(graphic);
    bool pressed = false;
    if (owner) {
        if (!owner->IsInteractable()) {
            color = Dimmed(color);
        } else {
            const auto& ui = world.GetService<engine::UiSystem>();
            const auto& input = world.GetService<engine::Input>();
            const auto* ownerRect = owner->GetSceneObject().GetComponent<engine::RectTransform>();
            pressed = ui.PressedWidget() == owner && input.PointerHeld() &&
                      (!ownerRect || ownerRect->ContainsScreenPoint(input.PointerPosition()));
        }
    }
    const bool isButtonFace = owner && &owner->GetSceneObject() == &graphic.GetSceneObject() &&
                              dynamic_cast<const engine::Button*>(owner) != nullptr;
    const float lip = isButtonFace ? std::min(9.f * scale, area.Size().y * 0.12f) : 0.f;
    if (pressed) {
        // A pressed button sinks onto its lip and darkens a little.
        area.min.y -= lip * 0.7f;
        area.max.y -= lip * 0.7f;
        color = glm::vec4(glm::vec3(color) * 0.88f, color.a);
    }

    if (const auto* label = dynamic_cast<const engine::TextLabel*>(&graphic)) {
        text_.Draw(label->Text(), area.min, area.max, label->FontSize() * scale, label->Alignment(),
                   color);
        return;
    }
    const auto* image = dynamic_cast<const engine::Image*>(&graphic);
    if (!image)
        return;
    const glm::vec2 size = area.Size();
    const float radius = std::min(std::min(size.x, size.y) * 0.28f, 34.f * scale);

    if (const auto* toggle = graphic.GetSceneObject().GetComponent<engine::Toggle>()) {
        // A switch: a pill that is green when on, with the knob on that side.
        const glm::vec4 track = toggle->IsOn() ? glm::vec4(0.3f, 0.78f, 0.42f, color.a)
                                               : glm::vec4(0.55f, 0.55f, 0.62f, color.a);
        batch_.Panel(area.min, area.max, size.y * 0.5f,
                     owner->IsInteractable() ? track : Dimmed(track), 0.6f);
        const float knob = size.y * 0.42f;
        const float x = toggle->IsOn() ? area.max.x - size.y * 0.5f : area.min.x + size.y * 0.5f;
        batch_.Disc({x, area.Center().y}, knob, {1.f, 1.f, 1.f, color.a});
        return;
    }
    if (image->Sprite().empty() && !owner &&
        glm::all(glm::lessThanEqual(area.min, glm::vec2(0.f))) &&
        glm::all(glm::greaterThanEqual(area.max, viewSize_))) {
        // The dimmed cover behind a pop-up: a plain fill. Rounded and shadowed like a panel, it
        // would cost a fully shaded pass over every pixel of the view, twice.
        batch_.Fill(area.min, area.max, color);
        return;
    }
    if (size.x >= 300.f * scale && size.y >= 300.f * scale)
        batch_.Shadow(area.min + glm::vec2(0.f, -10.f * scale), area.max, radius, 18.f * scale,
                      {0.f, 0.f, 0.05f, 0.3f * color.a});
    if (isButtonFace && !pressed)
        batch_.Panel({area.min.x, area.min.y - lip}, {area.max.x, area.max.y - lip}, radius,
                     {glm::vec3(color) * 0.62f, color.a}, 0.f);
    batch_.Panel(area.min, area.max, radius, color, 1.f);
    if (!image->Sprite().empty()) {
        // No art is shipped: a named sprite shows as an emblem of its own colour.
        const float hue = HueOf(image->Sprite());
        const float r = std::min(size.x, size.y) * 0.32f;
        batch_.Disc(area.Center(), r * 1.12f, {Hsv(hue, 0.5f, 0.35f), color.a});
        batch_.Disc(area.Center(), r, {Hsv(hue, 0.55f, 0.95f), color.a});
        batch_.Disc(area.Center() + glm::vec2(-r * 0.3f, r * 0.3f), r * 0.35f,
                    {1.f, 1.f, 1.f, 0.35f * color.a});
    }
}

}  // namespace platform
