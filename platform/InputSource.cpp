/*
 * Translates one SDL event at a time into pointer and key input queued on the world's
 * engine::Input service, and returns what the event asks of the caller. Mouse and finger positions
 * both go through the viewport first, so they are queued in view pixels. Focus and minimise events
 * instead change two flags kept between calls, which together decide whether the application is
 * paused.
 */
#include "platform/InputSource.h"

#include <SDL.h>

#include "engine/World.h"
#include "platform/Viewport.h"

namespace platform {
namespace {

// Other buttons, such as the middle one, give nullopt, which makes Handle drop the event.
std::optional<engine::PointerButton> ButtonOf(std::uint8_t sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT)
        return engine::PointerButton::Primary;
    if (sdlButton == SDL_BUTTON_RIGHT)
        return engine::PointerButton::Secondary;
    return std::nullopt;
}

}  // namespace

// SDLK codes follow the keyboard layout, not the place of the key: Key::W is the key that types w.
// Keys that do the same job, such as both Enter keys, share one engine key.
std::optional<engine::Key> InputSource::KeyOf(std::int32_t sdlKey) {
    using engine::Key;
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_e:
            return Key::E;
        case SDLK_s:
            return Key::S;
        case SDLK_w:
            return Key::W;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F3:
            return Key::F3;
        default:
            return std::nullopt;
    }
}

InputSource::Outcome InputSource::Handle(const SDL_Event& event, const Viewport& view) {
    auto& input = world_.GetService<engine::Input>();
    const auto windowPoint = [&](float x, float y) { return view.ToViewPixels({x, y}); };
    // A touch reaches SDL as normalised window coordinates.
    const auto touchPoint = [&](const SDL_TouchFingerEvent& touch) {
        // Scales by the size of the window touched: x = 0.5 in a window 1280 wide gives 640, the
        // same units as the mouse positions.
        int width = 0, height = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(touch.windowID), &width, &height);
        return view.ToViewPixels(
            {touch.x * static_cast<float>(width), touch.y * static_cast<float>(height)});
    };
    switch (event.type) {
        case SDL_QUIT:
            return Outcome::Quit;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. They are skipped here because the finger
            // events below already queue them; otherwise one tap would count twice.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.QueuePointerMove(windowPoint(static_cast<float>(event.motion.x),
                                                   static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = ButtonOf(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || !button)
                break;
            const glm::vec2 at =
                windowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input.QueuePointerPress(at, *button);
            else
                input.QueuePointerRelease(at, *button);
            break;
        }
        case SDL_FINGERDOWN:
            // While one finger drives the pointer, further fingers are ignored.
            if (!finger_) {
                finger_ = event.tfinger.fingerId;
                input.QueuePointerPress(touchPoint(event.tfinger));
            }
            break;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so motion without a tracked finger queues nothing.
            if (finger_ == event.tfinger.fingerId)
                input.QueuePointerMove(touchPoint(event.tfinger));
            break;
        case SDL_FINGERUP:
            if (finger_ == event.tfinger.fingerId) {
                input.QueuePointerRelease(touchPoint(event.tfinger));
                // Frees the pointer for the next touch. A second finger already resting on the
                // screen does not take over, as only a new FINGERDOWN sets finger_.
                finger_.reset();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto key = KeyOf(event.key.keysym.sym);
            // A held key sends repeated KEYDOWN events; dropping them leaves one press for each
            // hold.
            if (!key || event.key.repeat)
                break;
            if (event.type == SDL_KEYDOWN)
                input.QueueKeyPress(*key);
            else
                input.QueueKeyRelease(*key);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Outcome::Quit;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Each of these cases changes its own flag and passes the other on as it
                    // stands.
                    SetPaused(true, minimised_);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPaused(false, minimised_);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(focusLost_, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(focusLost_, false);
                    return Outcome::Resized;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    return Outcome::Resized;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return Outcome::None;
}

// Paused while either flag is set. A window that is minimised and then loses focus stays paused
// when restored, until focus returns as well. Comparing with the world's own state means
// SetAppPaused is called only on a change.
void InputSource::SetPaused(bool focusLost, bool minimised) {
    focusLost_ = focusLost;
    minimised_ = minimised;
    const bool paused = focusLost_ || minimised_;
    if (paused != world_.IsAppPaused())
        world_.SetAppPaused(paused);
}

}  // namespace platform
