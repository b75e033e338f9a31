/*
 * Checks which addresses the browser service passes to its opener, and what it records and logs
 * for the rest. Opener functions supplied by the tests stand in for a real launch and decide
 * whether an open succeeds. An address is first checked, then handed to the opener, and is added
 * to the opened list when the opener reports success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Browser.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

TEST(Browser, OnlyWebAddressesWithAHostAreOpened) {
    struct Case {
        std::string address;
        bool opened;
        std::string shown;  // how a refused address appears in the warning
    };
    // The scheme matches in either case, and a real host is required: a port, a user name or dots
    // alone do not count. In warnings, control and non-ASCII bytes become \x and two hex digits,
    // so a newline shows as \x0a and cannot start a false log line. The address with a null byte
    // gives its length, 21, because a plain literal would end after 19 characters.
    const std::vector<Case> cases = {
        {"https://play.example.com/store/apps/details?id=com.fuzzbolt", true, ""},
        {"http://example.com", true, ""},
        {"HTTPS://Example.com/Privacy", true, ""},
        {"hTTp://user@example.com:8080/#top", true, ""},
        {"https://[2001:db8::1]:443/policy", true, ""},
        {"ftp://example.com/file", false, "ftp://example.com/file"},
        {"javascript:alert('http://example.com')", false, "javascript:alert('http://example.com')"},
        {"file:///etc/passwd", false, "file:///etc/passwd"},
        {"mailto:support@example.com", false, "mailto:support@example.com"},
        {"", false, ""},
        {"http://", false, "http://"},
        {"https:///path", false, "https:///path"},
        {"http://:80/", false, "http://:80/"},
        {"http://user@/", false, "http://user@/"},
        {"http://../", false, "http://../"},
        {"http:example.com", false, "http:example.com"},
        {"httpx://example.com", false, "httpx://example.com"},
        {" http://example.com", false, " http://example.com"},
        {"http://example.com/a b", false, "http://example.com/a b"},
        {"http://example.com/\nfake line", false, "http://example.com/\\x0afake line"},
        {"http://example.com/\t", false, "http://example.com/\\x09"},
        {std::string("http://example.com/\0x", 21), false, "http://example.com/\\x00x"},
        {"http://ex\xc3\xa4mple.com", false, "http://ex\\xc3\\xa4mple.com"},
        {"http://example.com:8o/", false, "http://example.com:8o/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.empty() ? c.address : c.shown);
        // A new world for each case keeps the warnings and the opened list free of earlier cases,
        // so both can be compared as a whole.
        HeadlessWorld headless;
        Browser& browser = headless.World().GetService<Browser>();
        std::vector<std::string> handed;
        browser.SetOpener([&](const std::string& address) {
            handed.push_back(address);
            return true;
        });

        EXPECT_EQ(browser.Open(c.address), c.opened);
        EXPECT_EQ(Browser::IsOpenable(c.address), c.opened);
        if (c.opened) {
            EXPECT_EQ(handed, std::vector<std::string>{c.address}) << "handed over unchanged";
            EXPECT_EQ(browser.Opened(), handed);
            EXPECT_TRUE(headless.LogLines().Messages(LogLevel::Warning).empty());
        } else {
            EXPECT_TRUE(handed.empty());
            EXPECT_TRUE(browser.Opened().empty());
            EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning),
                      std::vector<std::string>{"Refused to open address: " + c.shown});
            // Called just for refused addresses, since an accepted one could start a real browser.
            EXPECT_FALSE(Browser::OpenWithSystem(c.address)) << "refused before anything starts";
        }
    }
}

TEST(Browser, TheDefaultOpenerLaunchesNothingAndAFailedOpenIsNotRecorded) {
    HeadlessWorld headless;
    Browser& browser = headless.World().GetService<Browser>();
    EXPECT_TRUE(browser.Open("https://example.com/privacy"));
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://example.com/privacy"});

    browser.SetOpener([](const std::string&) { return false; });
    EXPECT_FALSE(browser.Open("https://example.com/store"));
    EXPECT_TRUE(headless.LogLines().Contains(LogLevel::Warning,
                                             "Could not open address: https://example.com/store"));

    // A null opener brings back the default one, which reports success.
    browser.SetOpener(nullptr);
    EXPECT_TRUE(browser.Open("https://example.com/store"));
    // The two successful opens are listed; the failed one between them left no entry.
    EXPECT_EQ(browser.Opened().size(), 2u);
}

}  // namespace
}  // namespace engine
