/*
 * Checks web addresses and hands accepted ones to a replaceable opener. Open and OpenWithSystem
 * both run IsOpenable first, so the system launcher applies the same test when called directly.
 * IsOpenable narrows the text in steps: characters, scheme, then the host left once path and user
 * part are cut off. Open records an address only after the opener reports success.
 */
#include "engine/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace engine {
namespace {

// Leaves out the space (0x20), which ForLog shows as it is.
bool IsPrintableAscii(unsigned char c) {
    return c > 0x20 && c < 0x7f;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// True for empty text, so "host:" with no port digits passes.
bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only `text` is folded, so `lower` must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// "[v6]" or "[v6]:port".
bool IsBracketedHost(std::string_view hostPort) {
    const auto close = hostPort.find(']');
    // "[]" puts the closing bracket at 1, so requiring at least 2 demands something between the
    // brackets.
    if (close == std::string_view::npos || close < 2)
        return false;
    const std::string_view inside = hostPort.substr(1, close - 1);
    const bool addressOk = std::all_of(inside.begin(), inside.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
    const std::string_view after = hostPort.substr(close + 1);
    return addressOk && (after.empty() || (after[0] == ':' && IsDigits(after.substr(1))));
}

// "host" or "host:port", after any "user@".
bool IsHost(std::string_view hostPort) {
    if (!hostPort.empty() && hostPort[0] == '[')
        return IsBracketedHost(hostPort);
    const auto colon = hostPort.find(':');
    const std::string_view host = hostPort.substr(0, colon);
    // A name or an IPv4 address: not empty, and more than dots and dashes.
    const bool hostOk =
        std::all_of(host.begin(), host.end(), IsHostChar) &&
        std::any_of(host.begin(), host.end(), [](char c) { return c != '.' && c != '-'; });
    // Only the first colon splits, so "a:1:2" fails because "1:2" is not all digits.
    return hostOk && (colon == std::string_view::npos || IsDigits(hostPort.substr(colon + 1)));
}

// The address as it may appear in a log line: anything unprintable shown as \xNN, so an
// address cannot forge extra lines.
std::string ForLog(std::string_view address) {
    std::string shown;
    for (char c : address) {
        // Without the cast, a byte from 0x80 up could be a negative char and format with a minus
        // sign.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            shown += c;
        else
            shown += fmt::format("\\x{:02x}", byte);
    }
    return shown;
}

void WarnRefused(std::string_view address) {
    Log::Warning("Refused to open address: " + ForLog(address));
}

bool LaunchNothing(const std::string&) {
    return true;
}

}  // namespace

Browser::Browser(World&) : opener_(LaunchNothing) {}

bool Browser::Open(const std::string& address) {
    if (!IsOpenable(address)) {
        WarnRefused(address);
        return false;
    }
    if (!opener_(address)) {
        // Logged without ForLog, since IsOpenable has already limited it to printable ASCII.
        Log::Warning("Could not open address: " + address);
        return false;
    }
    opened_.push_back(address);
    return true;
}

void Browser::SetOpener(Opener opener) {
    // Calling an empty std::function throws, so opener_ always holds something callable.
    opener_ = opener ? std::move(opener) : Opener(LaunchNothing);
}

bool Browser::IsOpenable(std::string_view address) {
    if (!std::all_of(address.begin(), address.end(),
                     [](char c) { return IsPrintableAscii(static_cast<unsigned char>(c)); }))
        return false;
    const auto separator = address.find("://");
    if (separator == std::string_view::npos)
        return false;
    const std::string_view scheme = address.substr(0, separator);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https"))
        return false;
    const std::string_view rest = address.substr(separator + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const auto at = authority.rfind('@');
    return IsHost(at == std::string_view::npos ? authority : authority.substr(at + 1));
}

bool Browser::OpenWithSystem(const std::string& address) {
    if (!IsOpenable(address)) {
        WarnRefused(address);
        return false;
    }
    std::string program = "xdg-open";
    // argv takes pointers to mutable chars, hence the local copies, which must outlive the spawn
    // call.
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so strerror gets that rather than errno.
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        Log::WarningF("Could not start xdg-open: {}", std::strerror(failed));
        return false;
    }
    // Reap the helper when it ends without holding up the frame.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    // Means only that the helper started; its exit status is dropped.
    return true;
}

}  // namespace engine
