/*
 * Opens an OpenGL window, fits a view of fixed shape into it and draws a world there in layers.
 * Open creates the window and its context before the constructor builds the renderers, which need
 * that context current. Refit recomputes the view from the window's size, and the drawing, the
 * read-back and the screen service then take their sizes from that one viewport. A frame goes
 * through Draw into the back buffer; ReadPicture has to come before Present, because the back
 * buffer's contents are undefined after a swap.
 */
#include "platform/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "platform/EffectRenderer.h"
#include "platform/QuadBatch.h"
#include "platform/UiRenderer.h"
#include "platform/WorldRenderer.h"

namespace platform {
namespace {

constexpr const char* kTitle = "Fuzzbolt";
// The bars beside a letterboxed view, and the sky behind a scene without scenery.
const glm::vec3 kBarColor{0.07f, 0.06f, 0.1f};
const glm::vec3 kClearColor{0.55f, 0.75f, 0.95f};
// What covers the parts of a previewed phone's screen that its safe area leaves out.
const glm::vec4 kCutOutShade{0.f, 0.f, 0.f, 0.55f};
// A previewed phone fills this much of the display's usable height (or width).
constexpr float kPreviewShare = 0.9f;

// The largest window of the phone's shape within most of the display.
glm::ivec2 PreviewSize(glm::ivec2 phone) {
    // The 540x960 fallback stands in when SDL cannot tell the display's usable area. With it the
    // room is 486x864, so a 1000x2000 phone gets the smaller scale, 0.432, and a window of about
    // 432x864. Taking the smaller of the two scales keeps both sides inside the room, and no side
    // goes below 64.
    SDL_Rect usable{0, 0, 540, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = {0, 0, 540, 960};
    const glm::vec2 room = glm::vec2(usable.w, usable.h) * kPreviewShare;
    const float scale =
        std::min(room.x / static_cast<float>(phone.x), room.y / static_cast<float>(phone.y));
    return glm::max(glm::ivec2(glm::vec2(phone) * scale), glm::ivec2(64));
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // An explicit size wins; the phone's shape decides only when a device is previewed and a side
    // of the given size is zero or less.
    glm::ivec2 size = options.size;
    if (options.device && (size.x <= 0 || size.y <= 0))
        size = PreviewSize(options.device->screen);
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.x, size.y, flags);
    if (!window) {
        error = std::string("the window does not open: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The error text is taken before the window is destroyed, since further SDL calls may
        // replace it.
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // An interval of -1 asks for adaptive sync, where a late frame is shown at once instead of
    // waiting for the next refresh. Drivers may refuse it, and then plain sync is tried. Without
    // vsync a refusal is ignored.
    if (SDL_GL_SetSwapInterval(options.vsync ? -1 : 0) != 0 && options.vsync)
        SDL_GL_SetSwapInterval(1);
    // The constructor is private, so std::make_unique cannot reach it. From here on the object
    // owns both the window and the context.
    auto opened = std::unique_ptr<GameWindow>(new GameWindow(window, context, options.device));
    engine::Log::InfoF("Window {}x{} on {}", opened->viewport_.Drawable().x,
                       opened->viewport_.Drawable().y,
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return opened;
}

GameWindow::GameWindow(SDL_Window* window, SDL_GLContext context,
                       std::optional<DevicePreview> device)
    : window_(window),
      context_(context),
      world_(std::make_unique<WorldRenderer>()),
      effects_(std::make_unique<EffectRenderer>()),
      ui_(std::make_unique<UiRenderer>(kTextFont, kIconFont, *world_)),
      device_(device) {
    // The cut-out batch exists only together with a device, which is what DimCutOuts relies on
    // when it checks device_ alone. The phone's pixels are handed over before the first Refit.
    if (device_) {
        cutOuts_ = std::make_unique<QuadBatch>();
        viewport_.SetScreenPixels(device_->screen);
    }
    Refit();
}

GameWindow::~GameWindow() {
    // The renderers free their GL objects while the context is still there.
    cutOuts_.reset();
    // ui_ was built with a reference to *world_, so it goes before the world renderer. Left to the
    // automatic member destruction, all of these would go only after the context was deleted
    // below.
    ui_.reset();
    effects_.reset();
    world_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

std::uint32_t GameWindow::WindowId() const {
    return SDL_GetWindowID(window_);
}

// The window's size in points and its drawable size in pixels differ on a high-DPI display, so the
// viewport is given both. A previewed phone of 1000x2000 asks for an aspect of 0.5, width over
// height.
void GameWindow::Refit() {
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window_, &pixelsW, &pixelsH);
    const float aspect =
        device_ ? static_cast<float>(device_->screen.x) / static_cast<float>(device_->screen.y)
                : Viewport::kGameAspect;
    viewport_.Fit({pointsW, pointsH}, {pixelsW, pixelsH}, aspect);
}

// Runs at the start of each Draw, so a resize or a move to another display reaches the world's
// screen by the next frame. Size and density are written only when they changed.
void GameWindow::ApplyScreen(engine::World& world) const {
    auto& screen = world.GetService<engine::Screen>();
    const glm::ivec2 size = viewport_.ScreenSize();
    if (screen.Size() != size)
        screen.SetSize(size.x, size.y);
    screen.SetDevicePreview(device_.has_value());
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The density is the diagonal one. If SDL does not know it, the screen keeps the value it had.
    // A display of 96 per point with two pixels per point gives 192.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.f) {
        // The display's density is per point; a high-DPI window has more pixels per point.
        const float pixelDpi = dpi * viewport_.PixelsPerPoint();
        if (screen.Dpi() != pixelDpi)
            screen.SetDpi(pixelDpi);
    }
}

void GameWindow::Draw(engine::World& world) {
    ApplyScreen(world);
    const glm::ivec2 drawable = viewport_.Drawable();
    const glm::ivec2 origin = viewport_.Origin();
    const glm::ivec2 size = viewport_.Size();
    // Bars only where the view leaves room for them.
    if (size != drawable) {
        // glClear ignores the viewport but obeys the scissor test, so the test has to be off for
        // the bars to be painted across the whole drawable.
        glViewport(0, 0, drawable.x, drawable.y);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(origin.x, origin.y, size.x, size.y);
    // The scissor confines the second clear to the view; without it the sky colour would overwrite
    // the bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(origin.x, origin.y, size.x, size.y);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    list_.Collect(world);
    const engine::Camera* camera = engine::Camera::Main(world);
    // Without a camera the matrices stay identity and the world and effects are skipped, but the
    // UI is still laid out and drawn.
    glm::mat4 view(1.f), projection(1.f);
    if (camera) {
        view = camera->ViewMatrix();
        projection = camera->ProjectionMatrix();
    }
    const glm::mat4 viewProjection = projection * view;
    // The UI is laid out first: what its opaque plates will cover of the world is not drawn.
    const glm::vec2 screen(viewport_.ScreenSize());
    ui_->Lay(world, list_, screen, camera != nullptr, viewProjection, projection);
    list_.SetCovered(ui_->Covered(), screen);
    if (camera) {
        // With a perspective projection the last argument is the number of pixels one world unit
        // covers at distance one: a 90 degree vertical field of view has projection[1][1] = 1, so
        // a view 960 pixels high gives 480. The floor that comes back is passed to the effects,
        // which fixes the order of the two calls.
        const glm::vec3 eye = camera->GetTransform().Position();
        const std::optional<Floor> floor = world_->Draw(
            list_, viewProjection, eye, projection[1][1] * 0.5f * static_cast<float>(size.y));
        effects_->Draw(list_, viewProjection, view, world.GetTime().RealTime(), floor);
    }
    ui_->Draw();
    // The shade comes after the UI so that it also dims what the UI drew there.
    DimCutOuts();
    glDisable(GL_SCISSOR_TEST);
}

void GameWindow::DimCutOuts() {
    if (!device_)
        return;
    // The safe area holds a corner and an extent as fractions of the view. In a 400x800 view, (0,
    // 0.05, 1, 0.9) gives low (0, 40) and high (400, 760): two full-width strips 40 pixels high
    // and two side strips without width. The side strips span only low.y to high.y, so no corner
    // is shaded twice.
    const glm::vec2 size(viewport_.Size());
    const glm::vec4 safe = device_->safeArea;
    const glm::vec2 low = glm::vec2(safe.x, safe.y) * size;
    const glm::vec2 high = glm::vec2(safe.x + safe.z, safe.y + safe.w) * size;
    cutOuts_->Clear();
    cutOuts_->Panel({0.f, 0.f}, {size.x, low.y}, 0.f, kCutOutShade, 0.f);
    cutOuts_->Panel({0.f, high.y}, size, 0.f, kCutOutShade, 0.f);
    cutOuts_->Panel({0.f, low.y}, {low.x, high.y}, 0.f, kCutOutShade, 0.f);
    cutOuts_->Panel({high.x, low.y}, {size.x, high.y}, 0.f, kCutOutShade, 0.f);
    cutOuts_->Draw(size);
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

Picture GameWindow::ReadPicture() const {
    Picture picture;
    picture.width = viewport_.Size().x;
    picture.height = viewport_.Size().y;
    const auto rowBytes = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(picture.height));
    // Rows must arrive tightly packed, as rowBytes assumes; an alignment of 8 would pad rows of
    // odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(viewport_.Origin().x, viewport_.Origin().y, picture.width, picture.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first, while Picture wants the top one first. With a height of
    // 3, row 0 is copied from row 2.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(picture.height - 1 - y) * rowBytes,
                    rowBytes);
    return picture;
}

}  // namespace platform
