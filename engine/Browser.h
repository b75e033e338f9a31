#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Opens web addresses (the store page, the privacy policy) in the system browser. Only http
// and https addresses with a host get through; anything else is refused with a warning.
//
// Opening goes through a replaceable opener. A world starts with one that launches nothing,
// so tests and headless runs never start a browser; the window installs OpenWithSystem.
// Reach it with world.GetService<Browser>(); it hooks into no frame phase.
class Browser {
public:
    // Hands an accepted address over and reports whether it was opened.
    using Opener = std::function<bool(const std::string& address)>;

    explicit Browser(World& world);

    // Opens an address; false, with a warning, when refused or when the opener fails.
    bool Open(const std::string& address);
    // Replaces the opener; an empty one restores the default that launches nothing.
    void SetOpener(Opener opener);
    // Every address opened so far, in order.
    const std::vector<std::string>& Opened() const { return opened_; }

    // True for "http://host..." or "https://host..." (scheme in any case) made only of
    // printable ASCII: no spaces, control characters or raw non-ASCII bytes.
    static bool IsOpenable(std::string_view address);
    // The window's opener: starts xdg-open with the address as its one argument (no shell
    // involved) and does not wait for it.
    static bool OpenWithSystem(const std::string& address);

private:
    Opener opener_;
    std::vector<std::string> opened_;
};

}  // namespace engine
