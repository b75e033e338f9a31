/*
 * Exercises the platform layer's small parts one at a time, mostly by handing plain values to a
 * function and comparing the answer with numbers worked out by hand. The tests share no fixture or
 * state, so their order does not matter. Geometry, sound and text are computed in memory, and
 * network routes are parsed from strings held in the test; the check of the live interfaces is the
 * one that asks the machine it runs on. The rumble test alone builds a headless world, because it
 * needs that world's haptics service.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <tuple>

#include "engine/Haptics.h"
#include "platform/ControllerRumble.h"
#include "platform/Floor.h"
#include "platform/FrameTimes.h"
#include "platform/GlyphAtlas.h"
#include "platform/InputSource.h"
#include "platform/MeshGeometry.h"
#include "platform/SoundBank.h"
#include "platform/SystemNetwork.h"
#include "platform/Viewport.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::Viewport;

// Fit centres the largest view of the wanted shape in the window, which is given both in points
// and in pixels. ToViewPixels then depends on that fit, so each view is fitted before a point is
// mapped.
TEST(Viewport, LetterboxesToThePortraitShapeAndMapsPointsIntoTheView) {
    struct Case {
        glm::ivec2 points, pixels, origin, size;
    };
    // The default shape is 9 to 16. At 1000x960 the height limits it: 960 * 9 / 16 = 540 wide, and
    // the 460 left over makes two bars of 230. At 540x1200 the width limits it: 540 * 16 / 9 = 960
    // high, leaving 120 above and below.
    const Case cases[] = {
        {{540, 960}, {540, 960}, {0, 0}, {540, 960}},      // exact
        {{1000, 960}, {1000, 960}, {230, 0}, {540, 960}},  // bars left and right
        {{540, 1200}, {540, 1200}, {0, 120}, {540, 960}},  // bars above and below
        {{540, 960}, {1080, 1920}, {0, 0}, {1080, 1920}},  // high-DPI: twice the pixels
    };
    for (const Case& c : cases) {
        Viewport view;
        view.Fit(c.points, c.pixels);
        EXPECT_EQ(view.Origin(), c.origin);
        EXPECT_EQ(view.Size(), c.size);
    }
    Viewport wide;
    wide.Fit({1000, 960}, {1000, 960});
    // The window's top-left corner of the view is the view's top-left pixel, y counted upwards.
    EXPECT_EQ(wide.ToViewPixels({230.f, 0.f}), glm::vec2(0.f, 960.f));
    // The left bar comes off x, 500 - 230 = 270, and y is measured from the bottom, 960 - 900 =
    // 60.
    EXPECT_EQ(wide.ToViewPixels({500.f, 900.f}), glm::vec2(270.f, 60.f));
    Viewport sharp;
    sharp.Fit({540, 960}, {1080, 1920});
    // Points go in and pixels come out: x is 100 * 2 = 200, and the window's bottom edge at 960
    // becomes row 0.
    EXPECT_EQ(sharp.ToViewPixels({100.f, 960.f}), glm::vec2(200.f, 0.f));
    // A previewed phone: the view keeps its shape and points land in the phone's pixels.
    Viewport phone;
    phone.SetScreenPixels({1125, 2436});
    phone.Fit({500, 1000}, {500, 1000}, 1125.f / 2436.f);
    // 1000 * 1125 / 2436 is 461.8, rounded to 462. The size in the window and the previewed screen
    // size stay separate values.
    EXPECT_EQ(phone.Size(), glm::ivec2(462, 1000));
    EXPECT_EQ(phone.ScreenSize(), glm::ivec2(1125, 2436));
    // The view's top right corner in window points: the bar is (500 - 462) / 2 = 19, so x is 481.
    // Those 462 points spread over 1125 pixels, and the scaling can leave a rounding error, hence
    // the tolerance below.
    const glm::vec2 corner =
        phone.ToViewPixels({static_cast<float>(phone.Origin().x) + 462.f, 0.f});
    EXPECT_NEAR(corner.x, 1125.f, 0.01f);
    EXPECT_NEAR(corner.y, 2436.f, 0.01f);
    Viewport degenerate;
    degenerate.Fit({0, 0}, {0, 0});
    // A window without area still gives a view of at least one pixel each way, so dividing by its
    // size stays possible.
    EXPECT_GE(degenerate.Size().x, 1);
    EXPECT_GE(degenerate.Size().y, 1);
}

// The rows left to a clear are only rows that show the floor all across, the lowest first.
TEST(Floor, TheBandIsTheLowRowsThatShowTheFloorAllAcross) {
    // A 40 by 40 floor centred on the origin at height 0, so its edges lie at 20 and -20 in x and
    // z.
    const platform::Floor floor{0.f, {-20.f, -20.f, 20.f, 20.f}, glm::vec3(0.4f)};
    const glm::ivec4 view{0, 0, 540, 960};
    const glm::mat4 projection = glm::perspective(glm::radians(60.f), 540.f / 960.f, 0.05f, 500.f);
    // lookAt needs a view direction that is not parallel to its up vector, so the overhead eye
    // stands 0.01 off the vertical. From 30 up, a 60 degree lens sees 30 * tan(30) = 17.3 units to
    // the top and bottom of the view, short of the edges at 20.
    const auto bandFrom = [&](glm::vec3 eye, glm::vec3 target) {
        return floor.BandTop(projection * glm::lookAt(eye, target, {0.f, 1.f, 0.f}), view);
    };
    // Looking down from high above: the floor fills the view.
    EXPECT_EQ(bandFrom({0.f, 30.f, 0.01f}, {0.f, 0.f, 0.f}), 960);
    // Towards the horizon: up to a row short of the far edge.
    const glm::vec3 eye{0.f, 3.f, -15.f};
    const glm::mat4 viewProjection =
        projection * glm::lookAt(eye, {0.f, 0.f, 0.f}, {0.f, 1.f, 0.f});
    // The camera has no roll and looks along z, so the whole far edge at z = 20 projects to one
    // level row and its middle point is enough to find it.
    const glm::vec4 far = viewProjection * glm::vec4(0.f, 0.f, 20.f, 1.f);
    // Divides by w, moves -1..1 to 0..1 and scales by the view's height. This gives about 573.4,
    // so the band should end at floor(572.4) = 572.
    const float farRow = (far.y / far.w * 0.5f + 0.5f) * 960.f;
    // With the edge outside the view, the case would no longer test a band that ends partway up.
    ASSERT_GT(farRow, 100.f);
    ASSERT_LT(farRow, 900.f);
    EXPECT_EQ(bandFrom(eye, {0.f, 0.f, 0.f}), static_cast<int>(std::floor(farRow - 1.f)));
    // Past the floor's side, the lowest row is not all floor; looking up, none is.
    EXPECT_EQ(bandFrom({25.f, 3.f, 0.f}, {25.f, 0.f, 10.f}), std::nullopt);
    EXPECT_EQ(bandFrom({0.f, 3.f, 0.f}, {0.f, 10.f, 1.f}), std::nullopt);
}

// Behind depends on the eye as well as the box, while Beneath and Buries compare the box with the
// floor's height and edges alone.
TEST(Floor, OnlyScenerySeenBeyondAnEdgeStandsBehindIt) {
    const platform::Floor floor{-0.05f, {-20.f, -20.f, 20.f, 20.f}, glm::vec3(0.4f)};
    const glm::vec3 wallLow{-40.f, -10.f, 29.9f}, wallHigh{40.f, 30.f, 30.1f};
    // The wall stands near z = 30, beyond the edge at 20, and the eye at z = -11 looks across that
    // edge to reach it.
    EXPECT_TRUE(floor.Behind(wallLow, wallHigh, {0.f, 16.f, -11.f}));
    EXPECT_TRUE(floor.Behind(wallLow, wallHigh, {0.f, 25.f, -26.f})) << "the eye off the floor";
    // From z = 35 the wall lies between the eye and the floor, so it can cover the floor and must
    // not count as behind it.
    EXPECT_FALSE(floor.Behind(wallLow, wallHigh, {0.f, 16.f, 35.f})) << "the eye past the wall";
    EXPECT_FALSE(floor.Behind({-1.f, 0.f, -1.f}, {1.f, 2.f, 1.f}, {0.f, 16.f, -11.f}));
    // A box that merely dips below the surface counts: -0.1 is under the floor's -0.05, while the
    // next box starts at 0, above it.
    EXPECT_TRUE(floor.Beneath({-1.f, -0.1f, -1.f}, {1.f, 2.f, 1.f}));
    EXPECT_FALSE(floor.Beneath({-1.f, 0.f, -1.f}, {1.f, 2.f, 1.f}));
    EXPECT_FALSE(floor.Beneath({21.f, -5.f, -1.f}, {22.f, 2.f, 1.f})) << "beside the floor";
    // Here the box's top decides, and its footprint must lie within the edges. A top of -0.1 is
    // under -0.05 but 0 is not, and x from 19 to 21 crosses the edge at 20.
    EXPECT_TRUE(floor.Buries({-1.f, -2.f, -1.f}, {1.f, -0.1f, 1.f}));
    EXPECT_FALSE(floor.Buries({-1.f, -2.f, -1.f}, {1.f, 0.f, 1.f})) << "reaching out of it";
    EXPECT_FALSE(floor.Buries({19.f, -2.f, -1.f}, {21.f, -0.1f, 1.f})) << "past its edge";
}

TEST(FrameTimes, ReportsNearestRankPercentilesInTheFixedLine) {
    platform::FrameTimes times;
    // Without samples there is no rank to pick, so the report falls back to zeros in the same
    // layout.
    EXPECT_EQ(times.Report(), "frames: 0 p50_ms: 0.00 p95_ms: 0.00 p99_ms: 0.00 max_ms: 0.00");
    for (int i = 1; i <= 100; ++i)
        times.Add(i);  // 1 ms to 100 ms
    // Nearest rank returns a recorded sample: rank 0.5 * 100 = 50 holds 50 ms, where interpolating
    // between neighbours would give 50.5.
    EXPECT_DOUBLE_EQ(times.Percentile(0.5), 50);
    EXPECT_DOUBLE_EQ(times.Percentile(0.95), 95);
    EXPECT_DOUBLE_EQ(times.Percentile(0.99), 99);
    EXPECT_EQ(times.Report(),
              "frames: 100 p50_ms: 50.00 p95_ms: 95.00 p99_ms: 99.00 max_ms: 100.00");
    // regex_match must consume the whole string, so extra text before or after the figures fails
    // too.
    EXPECT_TRUE(std::regex_match(times.Report(),
                                 std::regex("frames: [0-9]+ p50_ms: [0-9.]+ p95_ms: [0-9.]+ "
                                            "p99_ms: [0-9.]+ max_ms: [0-9.]+")));
}

TEST(SoundBank, EveryEffectSoundsAndClipNamesFindTheirEffect) {
    const platform::SoundBank bank(44100);
    // The cast relies on the effects being numbered from 0 without gaps up to kEffectCount.
    for (int i = 0; i < platform::SoundBank::kEffectCount; ++i) {
        const auto& samples = bank.Samples(static_cast<platform::SoundBank::Effect>(i));
        ASSERT_FALSE(samples.empty()) << i;
        float loudest = 0;
        for (float s : samples) {
            // Samples beyond 1 in either direction are outside the range of float audio. The
            // assertion ends the test at the first one instead of reporting thousands.
            ASSERT_LE(std::abs(s), 1.f);
            loudest = std::max(loudest, std::abs(s));
        }
        EXPECT_GT(loudest, 0.05f) << i;
        EXPECT_LT(samples.size(), 44100u * 2) << "effects are short";
    }
    using E = platform::SoundBank::Effect;
    // Clip names need not match an effect's spelling: "placed" finds Place and "sfx_fight_won"
    // finds Win.
    EXPECT_EQ(platform::SoundBank::ForClip("placed"), E::Place);
    EXPECT_EQ(platform::SoundBank::ForClip("sfx_fight_won"), E::Win);
    EXPECT_EQ(platform::SoundBank::ForClip("sfx_fight_lost"), E::Lose);
    EXPECT_EQ(platform::SoundBank::ForClip("Merge"), E::Merge);
    EXPECT_EQ(platform::SoundBank::ForClip("hit"), E::Hit);
    EXPECT_EQ(platform::SoundBank::ForClip("shot"), E::Shot);
    EXPECT_EQ(platform::SoundBank::ForClip("wheel_tick"), E::WheelTick);
    EXPECT_EQ(platform::SoundBank::ForClip("purchase"), E::Purchase);
    EXPECT_EQ(platform::SoundBank::ForClip("button"), E::Click);
    EXPECT_EQ(platform::SoundBank::ForClip(""), E::Click);
}

TEST(MeshGeometry, EveryShapeIsClosedAndFacesOutwards) {
    using S = engine::PrimitiveShape;
    for (S shape : {S::Box, S::Sphere, S::Capsule, S::Cylinder}) {
        using D = platform::MeshGeometry::Detail;
        for (D detail : {D::Fine, D::Coarse, D::Rough, D::Tiny}) {
            const auto mesh = platform::MeshGeometry::Of(shape, detail);
            // The loops below read three indices at a time, so a leftover index would send them
            // past the end.
            ASSERT_EQ(mesh.Indices().size() % 3, 0u);
            for (std::size_t i = 0; i < mesh.Indices().size(); i += 3) {
                const glm::vec3 a = mesh.Vertices()[mesh.Indices()[i]].position;
                const glm::vec3 b = mesh.Vertices()[mesh.Indices()[i + 1]].position;
                const glm::vec3 c = mesh.Vertices()[mesh.Indices()[i + 2]].position;
                // The cross product's length is twice the triangle's area, and its direction
                // follows the winding order.
                const glm::vec3 normal = glm::cross(b - a, c - a);
                if (glm::length(normal) < 1e-6f) {
                    // Only the capsule's equator band is flat, until it is stretched; any other
                    // triangle without area is work for nothing.
                    const float height = std::max({std::abs(a.y), std::abs(b.y), std::abs(c.y)});
                    EXPECT_TRUE(shape == S::Capsule && height < 1e-6f)
                        << static_cast<int>(shape) << " triangle " << i / 3 << " has no area";
                    continue;
                }
                // Counter-clockwise from outside: the face normal points away from the centre.
                EXPECT_GT(glm::dot(normal, (a + b + c) / 3.f), 0.f)
                    << static_cast<int>(shape) << " triangle " << i / 3;
            }
            // The unit box's corners are sqrt(3) / 2 = 0.86603 from its centre, so this bound is a
            // sphere through them.
            for (const auto& vertex : mesh.Vertices())
                EXPECT_LE(glm::length(vertex.position), 0.8661f);  // inside the unit box
            // Closed: every edge between two places (corners repeat with other normals along
            // seams and box edges) is crossed once each way, so no gap lets the eye in.
            const auto place = [&](std::uint16_t index) {
                // Rounding to 1/10000 merges copies of a corner that differ by float error. The
                // cap value stays in the key because the capsule's flat band has vertices at equal
                // positions, and merging those would give edges from a place to itself.
                const platform::MeshVertex& v = mesh.Vertices()[index];
                const glm::ivec3 at = glm::round(v.position * 1e4f);
                return std::tuple{at.x, at.y, at.z, static_cast<int>(v.cap)};
            };
            std::map<std::pair<decltype(place(0)), decltype(place(0))>, int> edges;
            for (std::size_t i = 0; i < mesh.Indices().size(); i += 3)
                for (std::size_t k = 0; k < 3; ++k)
                    ++edges[{place(mesh.Indices()[i + k]), place(mesh.Indices()[i + (k + 1) % 3])}];
            for (const auto& [edge, count] : edges) {
                EXPECT_EQ(count, 1) << static_cast<int>(shape) << " has an edge used twice";
                EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
                    << static_cast<int>(shape) << " has an open edge";
            }
        }
    }
}

TEST(GlyphAtlas, DecodesUtf8AndMarksBrokenSequences) {
    EXPECT_EQ(platform::GlyphAtlas::Decode("Level 1"), U"Level 1");
    // Three bytes, E2 82 AC, carry the bits of the single code point U+20AC.
    EXPECT_EQ(platform::GlyphAtlas::Decode("1.5K \xE2\x82\xAC"), U"1.5K \u20AC");
    // C3 announces one more byte, but the text ends, so the unfinished sequence becomes one
    // replacement mark.
    EXPECT_EQ(platform::GlyphAtlas::Decode("a\xC3"), U"a\uFFFD");
    // FF can never start a sequence and uses up only itself, so the b survives. The literal is
    // split because a hex escape would otherwise take the b as another digit.
    EXPECT_EQ(platform::GlyphAtlas::Decode("\xFF"
                                           "b"),
              U"\uFFFDb");
}

TEST(InputSource, EscapeIsTheBackKeyAndOnlyReadKeysMap) {
    EXPECT_EQ(platform::InputSource::KeyOf(SDLK_ESCAPE), engine::Key::Escape);
    EXPECT_EQ(platform::InputSource::KeyOf(SDLK_AC_BACK), engine::Key::Escape);
    EXPECT_EQ(platform::InputSource::KeyOf(SDLK_w), engine::Key::W);
    EXPECT_EQ(platform::InputSource::KeyOf(SDLK_F3), engine::Key::F3);
    EXPECT_EQ(platform::InputSource::KeyOf(SDLK_RCTRL), engine::Key::Control);
    EXPECT_FALSE(platform::InputSource::KeyOf(SDLK_q).has_value());
}

TEST(SystemNetwork, ReadsTheInterfacesRoutesGoThroughLeavingLoopbackOut) {
    // The lowest flag bit marks a route as up: eth0 has it in 0003, wlan0 has 0000 and drops out.
    // The lo route is up as well and must still be left out.
    const std::string ipv4 =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "wlan0\t000200C0\t00000000\t0000\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n";
    // These rows have no header and another column order: the flags come second to last, and the
    // name follows after padding spaces.
    const std::string ipv6 =
        "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000002 00000000 00000001     usb0\n"
        "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n";
    EXPECT_EQ(platform::SystemNetwork::RoutedInterfaces(ipv4, ipv6),
              (std::set<std::string>{"eth0", "usb0"}))
        << "a route that is not up counts for nothing";
    EXPECT_TRUE(platform::SystemNetwork::RoutedInterfaces("", "").empty());
    // Rows with too few columns are skipped without an error.
    EXPECT_TRUE(platform::SystemNetwork::RoutedInterfaces("garbage\nx y\n", "x y z").empty());
    // The machine's other interfaces are unknown here, so the absence of loopback is all that can
    // be checked.
    EXPECT_FALSE(platform::SystemNetwork::LiveInterfaces().contains("lo"));
}

TEST(ControllerRumble, EveryKindRumblesStopsStopAndWithoutAControllerCallsAreOnlyRecorded) {
    using engine::HapticAction;
    using engine::HapticKind;
    // None has to stay the last kind, since the loop takes each value below it as one that
    // rumbles.
    for (int k = 0; k < static_cast<int>(HapticKind::None); ++k) {
        const platform::Rumble rumble =
            platform::ControllerRumble::RumbleOf({HapticAction::Play, static_cast<HapticKind>(k)});
        EXPECT_GT(rumble.milliseconds, 0u) << k;
        EXPECT_GT(rumble.low + rumble.high, 0.f) << k;
    }
    EXPECT_GT(platform::ControllerRumble::RumbleOf({HapticAction::Vibrate}).milliseconds, 0u);
    for (HapticAction stop : {HapticAction::StopAll, HapticAction::StopContinuous})
        EXPECT_EQ(platform::ControllerRumble::RumbleOf({stop}), platform::Rumble{});

    testing_support::HeadlessWorld headless;
    auto& haptics = headless.World().GetService<engine::Haptics>();
    {
        // The inner scope destroys the rumble before the haptics service it was given, and before
        // the last call of this test.
        platform::ControllerRumble rumble(haptics);
        haptics.Play(HapticKind::HeavyImpact);
        haptics.SetEnabled(false);
        haptics.Play(HapticKind::HeavyImpact);
    }
    EXPECT_EQ(haptics.PlayCount(HapticKind::HeavyImpact), 1) << "the switch silences it";
    haptics.SetEnabled(true);
    // Had the destroyed rumble stayed registered, this call would reach a dead object.
    haptics.Vibrate();  // no rumble listens any more
}

}  // namespace
