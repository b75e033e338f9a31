#include "platform/UiRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Selectable.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "platform/SceneDrawList.h"
#include "platform/SpriteCatalog.h"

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

// A turn about the viewing axis, in radians (counter-clockwise on screen).
float TurnOf(const engine::SceneObject& object) {
    const glm::quat q = object.GetTransform().LocalRotation();
    return 2.f * std::atan2(q.z, q.w);
}

// How a graphic is placed on screen by the turns of its object and of the UI objects above it:
// each turns what lies below it about its own pivot.
glm::mat3 PlacementOf(const engine::Graphic& graphic) {
    glm::mat3 placement(1.f);
    for (const engine::SceneObject* object = &graphic.GetSceneObject(); object;
         object = object->Parent()) {
        const auto* rect = object->GetComponent<engine::RectTransform>();
        if (!rect)
            break;
        const float angle = TurnOf(*object);
        if (std::abs(angle) < 1e-5f)
            continue;
        const engine::Rect area = rect->ScreenRect();
        const glm::vec2 pivot = area.min + area.Size() * rect->Pivot();
        const float c = std::cos(angle), s = std::sin(angle);
        // Column-major: about the pivot, p' = pivot + R (p - pivot).
        const glm::mat3 turn(c, s, 0.f, -s, c, 0.f, pivot.x - c * pivot.x + s * pivot.y,
                             pivot.y - s * pivot.x - c * pivot.y, 1.f);
        placement = turn * placement;
    }
    return placement;
}

// A sprite name without art draws a ball of its own colour, and says so once.
void DrawFallback(QuadBatch& batch, const std::string& sprite, const engine::Rect& area,
                  const glm::vec4& color) {
    static std::set<std::string> told;
    if (told.insert(sprite).second)
        engine::Log::WarningF("Sprite {} has no picture", sprite);
    const glm::vec2 size = area.Size();
    const float hue = HueOf(sprite);
    const float r = std::min(size.x, size.y) * 0.32f;
    batch.Disc(area.Center(), r * 1.12f, {Hsv(hue, 0.5f, 0.35f), color.a});
    batch.Disc(area.Center(), r, {Hsv(hue, 0.55f, 0.95f), color.a});
}

}  // namespace

UiRenderer::UiRenderer(const std::string& textFont, const std::string& iconFont,
                       WorldRenderer& world)
    : atlas_(textFont, iconFont), text_(atlas_, batch_), pictures_(world) {}

void UiRenderer::Lay(engine::World& world, const SceneDrawList& list, glm::vec2 viewSize,
                     bool hasCamera, const glm::mat4& viewProjection, const glm::mat4& projection) {
    atlas_.BeginFrame();
    pictures_.BeginFrame();
    batch_.Clear();
    viewSize_ = viewSize;
    if (hasCamera)
        DrawWorldWidgets(list, viewSize, viewProjection, projection);
    for (const engine::Canvas* canvas : world.GetService<engine::UiSystem>().CanvasesBackToFront())
        DrawCanvas(world, *canvas);
}

void UiRenderer::Draw() {
    pictures_.Bind(1);
    atlas_.Bind(0);
    batch_.Draw(viewSize_);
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
        batch_.Gauge(min, max, widget.value, widget.color);
        const auto label = labels.find(widget.owner);
        if (label == labels.end())
            continue;
        const WorldWidget& level = *label->second->widget;
        const float textSize =
            SteppedTextSize(level.fontSize * label->second->pixelsPerUnit * 0.8f);
        const float badge = std::max(half.y * 1.7f, textSize * 0.62f);
        const glm::vec2 centre{min.x - badge * 0.45f, item.screen.y};
        batch_.Badge(centre, badge, {glm::vec3(widget.color) * 0.55f, 1.f});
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

    batch_.SetTurn(PlacementOf(graphic));
    if (const auto* label = dynamic_cast<const engine::TextLabel*>(&graphic))
        text_.Draw(label->Text(), area.min, area.max, label->FontSize() * scale, label->Alignment(),
                   color);
    else if (const auto* image = dynamic_cast<const engine::Image*>(&graphic))
        DrawImage(world, *image, area, color, isButtonFace && !pressed ? lip : 0.f, scale);
    batch_.SetTurn(glm::mat3(1.f));
}

void UiRenderer::DrawImage(engine::World& world, const engine::Image& image,
                           const engine::Rect& area, glm::vec4 color, float lip, float scale) {
    const glm::vec2 size = area.Size();
    const float radius = std::min(std::min(size.x, size.y) * 0.28f, 34.f * scale);

    if (const auto* toggle = image.GetSceneObject().GetComponent<engine::Toggle>()) {
        // A switch: a pill that is green when on, with the knob on that side.
        const glm::vec4 track = toggle->IsOn() ? glm::vec4(0.3f, 0.78f, 0.42f, color.a)
                                               : glm::vec4(0.55f, 0.55f, 0.62f, color.a);
        batch_.Panel(area.min, area.max, size.y * 0.5f,
                     toggle->IsInteractable() ? track : Dimmed(track), 0.6f);
        const float knob = size.y * 0.42f;
        const float x = toggle->IsOn() ? area.max.x - size.y * 0.5f : area.min.x + size.y * 0.5f;
        batch_.Disc({x, area.Center().y}, knob, {1.f, 1.f, 1.f, color.a});
        return;
    }
    const std::string& sprite = image.Sprite();
    if (sprite.empty() && !OwnerOf(image) &&
        glm::all(glm::lessThanEqual(area.min, glm::vec2(0.f))) &&
        glm::all(glm::greaterThanEqual(area.max, viewSize_))) {
        // The dimmed cover behind a pop-up: a plain fill. Rounded and shadowed like a panel, it
        // would cost a fully shaded pass over every pixel of the view, twice.
        batch_.Fill(area.min, area.max, color);
        return;
    }
    const SpriteLook* look = sprite.empty() ? nullptr : SpriteCatalog::Find(sprite);
    const bool plate = sprite.empty() || (look && look->kind == SpriteLook::Kind::Plate);
    if (plate) {
        if (look)
            color *= look->color;
        if (size.x >= 300.f * scale && size.y >= 300.f * scale)
            batch_.Shadow(area.min + glm::vec2(0.f, -10.f * scale), area.max, radius, 18.f * scale,
                          {0.f, 0.f, 0.05f, 0.3f * color.a});
        if (lip > 0.f)
            batch_.Panel({area.min.x, area.min.y - lip}, {area.max.x, area.max.y - lip}, radius,
                         {glm::vec3(color) * 0.62f, color.a}, 0.f);
        batch_.Panel(area.min, area.max, radius, color, 1.f);
        return;
    }
    if (!look) {
        if (const PictureBook::Cell* cell = pictures_.Find(world, sprite))
            batch_.Picture(area.min, area.max, cell->uvMin, cell->uvMax, color);
        else
            DrawFallback(batch_, sprite, area, color);
        return;
    }
    if (look->kind == SpriteLook::Kind::Disc) {
        const float r = std::min(size.x, size.y) * 0.5f;
        batch_.Wedge(area.Center(), r, image.RadialFill(), color * look->color);
        return;
    }
    DrawIcon(*look, area, color * look->color);
}

void UiRenderer::DrawIcon(const SpriteLook& look, const engine::Rect& area,
                          const glm::vec4& color) {
    const glm::vec2 size = area.Size();
    const float count = static_cast<float>(std::max(look.repeat, 1));
    const float side = std::min(size.x / count, size.y) * look.span;
    const int pixels = static_cast<int>(std::lround(side));
    const GlyphAtlas::Glyph* glyph = atlas_.Find(pixels, look.glyph, GlyphAtlas::Face::Icons);
    if (!glyph)
        return;
    // The outline: the icon moved a whole number of pixels each way (the nearest to 4.5 % of
    // its side), made once in the atlas, so one dark quad lies under each icon instead of four.
    const int width = std::max(1, static_cast<int>(std::lround(side * 0.045f)));
    const GlyphAtlas::Glyph* ring = atlas_.Find(pixels, look.glyph, GlyphAtlas::Face::Icons, width);
    const glm::vec4 dark{0.08f, 0.06f, 0.12f, 0.9f * color.a};
    const float step = size.x / count;
    for (int i = 0; i < look.repeat; ++i) {
        const glm::vec2 centre{area.min.x + step * (static_cast<float>(i) + 0.5f), area.Center().y};
        const glm::vec2 min = glm::round(centre - glyph->size * 0.5f);
        if (ring)
            batch_.Glyph(min + ring->inkMin, min + ring->inkMax, ring->uvMin, ring->uvMax, dark);
        batch_.Glyph(min + glyph->inkMin, min + glyph->inkMax, glyph->uvMin, glyph->uvMax, color);
    }
}

}  // namespace platform
