/*
 * Runs the analytics service on a real folder and judges it by what reached the disk: events go in
 * through the service, a flush writes them, and a separate reader opens the database file to get
 * them back. An event is kept once the store check has reported Available, so the tests run that
 * check first. Each test works in a temporary folder of its own. Faults are provoked on purpose,
 * and a log capture counts the warnings to show that a lasting fault is reported once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SdkTestSupport.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/EventReader.h"
#include "sdk/store/Database.h"
#include "support/TempDir.h"

namespace {

using sdk::AnalyticsService;
using sdk::DependencyStatus;
using sdk::EventParameter;
using sdk::EventReader;
using testing_support::TempDir;

AnalyticsService::Options Local(const std::filesystem::path& folder) {
    AnalyticsService::Options options;
    options.dataFolder = folder;
    options.installId = "install-1";
    return options;
}

// A reader that yields no list counts as no events, so callers assert the size before they index
// the result.
std::vector<sdk::StoredEvent> Stored(const std::filesystem::path& folder) {
    EventReader reader(folder / sdk::Database::kFileName);
    return reader.Events().value_or(std::vector<sdk::StoredEvent>{});
}

TEST(AnalyticsService, KeepsEachEventWithItsKindsInOrderAndNothingFromBeforeItsCheck) {
    TempDir folder;
    std::string session;
    {
        AnalyticsService service(Local(folder.Path()));
        session = service.SessionId();
        service.LogEvent("before_check", {});
        ASSERT_EQ(sdk_tests::Check(service), DependencyStatus::Available);
        // One parameter each of integer, text and double, with the integer's type spelled out so
        // that it is stored as a 64-bit integer.
        const std::vector<EventParameter> parameters = {
            {"Level", std::int64_t{7}}, {"Result", std::string("Lose")}, {"value", 0.25}};
        service.LogEvent("level_engage", parameters);
        service.LogEvent("level_start", {{"Level", std::int64_t{-3}}});
        service.SetUserProperty("tier", "gold");
        // Has to come before the read, because Stored opens the file by itself and sees just what
        // has been written.
        service.Flush();

        const auto events = Stored(folder.Path());
        ASSERT_EQ(events.size(), 2u) << "the event before the check is lost, not queued";
        EXPECT_EQ(events[0].name, "level_engage");
        EXPECT_EQ(events[0].parameters, parameters);
        EXPECT_EQ(events[1].parameters, (std::vector<EventParameter>{{"Level", std::int64_t{-3}}}));
        for (const auto& event : events) {
            EXPECT_EQ(event.sessionId, session);
            EXPECT_EQ(event.installId, "install-1");
            EXPECT_FALSE(event.sent);
        }
    }
    // A new start is a new session of the same install.
    AnalyticsService again(Local(folder.Path()));
    // The first service ended with the block above, so the two do not hold the same store at once.
    ASSERT_EQ(sdk_tests::Check(again), DependencyStatus::Available);
    EXPECT_NE(again.SessionId(), session);
    EventReader reader(folder / sdk::Database::kFileName);
    const auto sessions = reader.Sessions();
    ASSERT_TRUE(sessions);
    ASSERT_EQ(sessions->size(), 2u);
    EXPECT_EQ((*sessions)[0].sessionId, session);
}

TEST(AnalyticsService, AFileThatIsNoDatabaseIsSetAsideWithOneWarningAndANewOneIsMade) {
    // The first text is wrong from its first byte. The second starts with the 16 bytes that open a
    // real SQLite file and goes wrong after them; the zero byte is added apart because a literal
    // would end at it.
    for (const std::string& garbage :
         {std::string("not a database at all"),
          std::string("SQLite format 3") + std::string(1, '\0') + std::string(4000, 'x')}) {
        TempDir folder;
        const auto file = folder / sdk::Database::kFileName;
        engine::Files::WriteAtomic(file, garbage);
        // The reader has to look before the service is checked, since the check moves the broken
        // file away.
        EXPECT_EQ(EventReader(file).GetState(), EventReader::State::Broken);
        EXPECT_EQ(engine::Files::Read(file), garbage) << "a reader never changes the file";

        engine::LogCapture log;
        AnalyticsService service(Local(folder.Path()));
        ASSERT_EQ(sdk_tests::Check(service), DependencyStatus::Available);
        EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
        EXPECT_EQ(engine::Files::Read(folder / "analytics.db.corrupt"), garbage);
        service.LogEvent("level_start", {});
        service.Flush();
        EXPECT_EQ(Stored(folder.Path()).size(), 1u);
    }
}

TEST(AnalyticsService, AFolderThatCannotBeWrittenFailsTheCheckWithOneWarning) {
    TempDir folder;
    // A plain file stands where a parent folder is needed, so creating the data folder fails
    // whatever rights the test runs with.
    engine::Files::WriteAtomic(folder / "file", "in the way");
    engine::LogCapture log;
    AnalyticsService service(Local(folder / "file" / "data"));
    EXPECT_EQ(sdk_tests::Check(service), DependencyStatus::FolderNotWritable);
    service.LogEvent("level_start", {});
    service.Flush();
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
}

TEST(AnalyticsService, AFullDiskDropsEventsWithOneWarningAndTheServiceGoesOn) {
    TempDir folder;
    AnalyticsService service(Local(folder.Path()));
    ASSERT_EQ(sdk_tests::Check(service), DependencyStatus::Available);
    service.LimitStoreForTests(1);  // no page more than the file has now
    engine::LogCapture log;
    // Large enough that an event cannot fit into the room left in the pages the file already has.
    const std::string text(8000, 'x');
    for (int frame = 0; frame < 3; ++frame) {
        service.LogEvent("level_start", {{"padding", text}});
        service.Flush();
    }
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(Stored(folder.Path()).empty());

    // With room again the same service writes without a new check. The single event found below
    // shows that the three dropped ones were not held back for later.
    service.LimitStoreForTests(1'000'000);
    service.LogEvent("level_passed", {});
    service.Flush();
    const auto events = Stored(folder.Path());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_passed");
}

}  // namespace
