/*
 * Talks to an X server directly through Xlib, apart from the game's own connection. One function
 * copies the root window's pixels into a picture, the other sends a window the close request that
 * a window manager would send. Each call opens a connection by display name and closes it again
 * before it returns.
 */
#include "platform/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

namespace window_testing {

platform::Picture XServer::ScreenShot(const std::string& display, glm::ivec2 size) {
    platform::Picture picture;
    Display* x = XOpenDisplay(display.c_str());
    // Without a connection or an image the caller gets a picture with no pixels.
    if (!x)
        return picture;
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(size.x),
                              static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
    if (image) {
        picture.width = size.x;
        picture.height = size.y;
        for (int y = 0; y < size.y; ++y)
            for (int xPos = 0; xPos < size.x; ++xPos) {
                // Takes the pixel as 0xRRGGBB, the usual layout of a 24-bit screen: 0x336699
                // becomes 51, 102, 153. Alpha is always full.
                const unsigned long pixel = XGetPixel(image, xPos, y);
                picture.rgba.insert(picture.rgba.end(),
                                    {static_cast<std::uint8_t>((pixel >> 16) & 0xFF),
                                     static_cast<std::uint8_t>((pixel >> 8) & 0xFF),
                                     static_cast<std::uint8_t>(pixel & 0xFF), 255});
            }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return picture;
}

bool XServer::CloseWindow(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // True means that the event was handed to Xlib for sending, not that the window has closed;
    // the program behind it decides that.
    const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

}  // namespace window_testing
