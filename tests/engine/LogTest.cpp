/*
 * Checks which log lines a capture receives as the minimum level and the on-off switch change, and
 * how level names are parsed.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Log, CaptureSeesLinesAtOrAboveTheMinimumLevelWhileEnabled) {
    LogCapture capture;
    Log::Info("one");
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("dropped");
    Log::WarningF("two {}", 2);
    Log::SetMinimumLevel(LogLevel::Info);
    Log::SetEnabled(false);
    Log::Error("also dropped");
    Log::SetEnabled(true);
    Log::Error("three");
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Info, "one"},
                                                     {LogLevel::Warning, "two 2"},
                                                     {LogLevel::Error, "three"}}));
}

TEST(Log, ParsesLevelNames) {
    LogLevel level = LogLevel::Info;
    EXPECT_TRUE(ParseLogLevel("warning", level));
    EXPECT_EQ(level, LogLevel::Warning);
    // An unknown name returns false and leaves the output as it was, here at Warning from the
    // parse before.
    EXPECT_FALSE(ParseLogLevel("loud", level));
    EXPECT_EQ(level, LogLevel::Warning);
}

}  // namespace
}  // namespace engine
