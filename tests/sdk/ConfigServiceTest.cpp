/*
 * Takes the remote config service through fetch, activation and lookup, with documents from a
 * local file or a loopback HTTP server. Completions are delivered on the test's thread by Poll, so
 * the Fetch helper keeps polling until the callback has run. A fetched document waits beside the
 * defaults until it is activated, and the time of the last successful fetch, kept in the data
 * folder, throttles the next request. Tests that need several requests in a row therefore set the
 * minimum interval to zero or use separate folders.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "SdkTestSupport.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "sdk/config/ConfigService.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

using sdk::ConfigService;
using sdk::FetchFailureReason;
using sdk::FetchStatus;
using sdk::TaskStatus;
using testing_support::LocalHttpServer;
using testing_support::TempDir;

// The types matter as much as the values: one default is an integer and one a text, and a document
// that gives either key another type is refused.
std::map<std::string, ConfigService::Default> Defaults() {
    return {{"ad_capping_time", std::int64_t{0}}, {"popup_rate_us_level", std::string("5,10")}};
}

// Fetches and waits for the completion, which runs on this thread through Poll.
TaskStatus Fetch(ConfigService& service,
                 std::chrono::milliseconds cacheExpiry = std::chrono::milliseconds::zero()) {
    std::optional<TaskStatus> outcome;
    service.FetchAsync(cacheExpiry, [&](TaskStatus status) { outcome = status; });
    sdk_tests::WaitUntil([&] {
        service.Poll();
        return outcome.has_value();
    });
    // No test expects Canceled, so a completion that does not come within the wait limit shows up
    // as a failed comparison.
    return outcome.value_or(TaskStatus::Canceled);
}

// A service over a file source holding `document`.
struct FileSource {
    explicit FileSource(const std::string& document) {
        // Members are built before this body runs, so the document appears after the service
        // exists but before the first fetch.
        engine::Files::WriteAtomic(folder / "remote.json", document);
        service.SetDefaults(Defaults());
    }
    // Must stay above the service: the service's initializer uses this path, and the folder is
    // then removed after the service has ended.
    TempDir folder;
    ConfigService service{"file://" + (folder / "remote.json").string(), folder / "data"};
};

TEST(ConfigService, AFetchedValueBecomesActiveOnlyOnActivationAndDefaultsStandUntilThen) {
    FileSource source(R"({"ad_capping_time": 30, "popup_rate_us_level": "3,6", "extra": "x"})");
    EXPECT_EQ(source.service.GetValue("ad_capping_time").LongValue(), 0);
    ASSERT_EQ(Fetch(source.service), TaskStatus::Completed);
    EXPECT_EQ(source.service.Info().lastFetchStatus, FetchStatus::Success);
    EXPECT_GT(source.service.Info().fetchTimeMs, 0);
    // The fetch has succeeded, yet the default of 0 still answers; 30 shows up after Activate.
    EXPECT_EQ(source.service.GetValue("ad_capping_time").LongValue(), 0);
    EXPECT_TRUE(source.service.Activate());
    EXPECT_FALSE(source.service.Activate()) << "nothing new the second time";
    EXPECT_EQ(source.service.GetValue("ad_capping_time").LongValue(), 30);
    EXPECT_EQ(source.service.GetValue("popup_rate_us_level").StringValue(), "3,6");
    EXPECT_EQ(source.service.GetValue("unknown").StringValue(), "");
}

TEST(ConfigService, ASecondRequestWithinTheMinimumIntervalIsThrottledAlsoAfterARestart) {
    FileSource source(R"({"ad_capping_time": 30})");
    ASSERT_EQ(Fetch(source.service), TaskStatus::Completed);
    // Taken before the refused attempt, because the throttle runs from the last successful fetch:
    // 12 * 3600 * 1000 = 43,200,000 ms, or twelve hours, after it.
    const std::int64_t fetched = source.service.Info().fetchTimeMs;
    ASSERT_EQ(Fetch(source.service), TaskStatus::Faulted);
    EXPECT_EQ(source.service.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(source.service.Info().throttledEndMs, fetched + 12 * 3600 * 1000);

    // Shares the data folder with the first service, which is how it learns of a fetch it did not
    // make itself.
    ConfigService restarted("file://" + (source.folder / "remote.json").string(),
                            source.folder / "data");
    ASSERT_EQ(Fetch(restarted), TaskStatus::Faulted) << "the last fetch time is kept";
    EXPECT_EQ(restarted.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // Within the cache expiry the values fetched in this run answer without a request.
    EXPECT_EQ(Fetch(source.service, std::chrono::hours(1)), TaskStatus::Completed);

    // Two limits could stop a request here: the cache expiry, which Fetch passes as zero, and the
    // minimum interval, which is zeroed now.
    sdk::ConfigSettings eager = restarted.Settings();
    eager.minimumFetchInterval = std::chrono::milliseconds::zero();
    restarted.SetSettings(eager);
    EXPECT_EQ(Fetch(restarted), TaskStatus::Completed);
}

TEST(ConfigService, ADocumentItCannotTakeIsAFailedFetchWithOneWarningAndChangesNothing) {
    // Each document breaks one rule. The nested value sits under a key without a default, so such
    // keys are checked too. The large integer is 2^64 - 1, which still fits an unsigned 64-bit
    // number but not the signed one the service hands out. The last document holds 70 * 1024 =
    // 71,680 characters of padding against a limit of 65,536.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not JSON", "{\"ad_capping_time\": "},
        {"not an object", "[1, 2]"},
        {"a text where an integer belongs", R"({"ad_capping_time": "30"})"},
        {"an integer where a text belongs", R"({"popup_rate_us_level": 5})"},
        {"a double", R"({"ad_capping_time": 1.5})"},
        {"a nested value", R"({"other": {"a": 1}})"},
        {"an integer past 64 bits", R"({"ad_capping_time": 18446744073709551615})"},
        {"larger than 64 KiB", "{\"pad\": \"" + std::string(70 * 1024, 'x') + "\"}"},
    };
    for (const auto& [what, document] : cases) {
        // A new folder for each case, so that no state of one case reaches the next.
        FileSource source(document);
        engine::LogCapture log;
        EXPECT_EQ(Fetch(source.service), TaskStatus::Faulted) << what;
        EXPECT_EQ(source.service.Info().lastFetchFailureReason, FetchFailureReason::Invalid)
            << what;
        EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u) << what;
        // False means that nothing of the refused document was kept for activation.
        EXPECT_FALSE(source.service.Activate()) << what;
        EXPECT_EQ(source.service.GetValue("ad_capping_time").LongValue(), 0) << what;
    }
}

TEST(ConfigService, FetchesOverHttpAndTellsAServerErrorFromARefusedDocument) {
    TempDir folder;
    // Paths choose the outcome: a good document, a 200 whose body is one byte over the size limit,
    // and a 500 for anything else.
    LocalHttpServer server([](const LocalHttpServer::Request& request) {
        if (request.path == "/config")
            return LocalHttpServer::Response{200, R"({"ad_capping_time": 45})"};
        if (request.path == "/huge")
            return LocalHttpServer::Response{
                200, std::string(ConfigService::kMaxDocumentBytes + 1, ' ')};
        return LocalHttpServer::Response{500, "broken"};
    });
    // Each service has its own data folder; in a shared one, the successful fetch here would
    // throttle those that follow.
    ConfigService good(server.Address("/config"), folder / "good");
    good.SetDefaults(Defaults());
    ASSERT_EQ(Fetch(good), TaskStatus::Completed);
    good.Activate();
    EXPECT_EQ(good.GetValue("ad_capping_time").LongValue(), 45);

    ConfigService failing(server.Address("/fail"), folder / "failing");
    EXPECT_EQ(Fetch(failing), TaskStatus::Faulted);
    EXPECT_EQ(failing.Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(failing.Info().fetchTimeMs, 0)
        << "a failed fetch does not count against the interval";

    // The server answered with 200 this time, so the reason is Invalid, about the document, where
    // the 500 above gave Error.
    ConfigService huge(server.Address("/huge"), folder / "huge");
    EXPECT_EQ(Fetch(huge), TaskStatus::Faulted);
    EXPECT_EQ(huge.Info().lastFetchFailureReason, FetchFailureReason::Invalid);
}

TEST(ConfigService, ASourceOfAnotherSchemeIsRefusedAtStartWithOneLine) {
    TempDir folder;
    engine::LogCapture log;
    ConfigService service("ftp://example.invalid/config?key=secret", folder.Path());
    // Counted before any fetch, so the warning comes from construction. The size is asserted
    // because the next line indexes the list.
    ASSERT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
    // The query part of an address can carry a key, so the address must not be copied into the
    // log.
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning)[0].find("secret"), std::string::npos);
    EXPECT_EQ(Fetch(service), TaskStatus::Faulted);
    EXPECT_EQ(service.Info().lastFetchFailureReason, FetchFailureReason::Error);
}

TEST(ConfigService, AFetchIsPendingWhileAnotherIsInFlight) {
    TempDir folder;
    std::promise<void> release;
    // Declared before the server so that it outlives the handler waiting on it. That wait is
    // bounded, so a test that ends early without releasing it does not hang when the server is
    // joined.
    std::shared_future<void> released = release.get_future().share();
    int requests = 0;
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        // One request at a time: the third is held, after the second has been answered.
        if (++requests == 3)
            released.wait_for(std::chrono::seconds(10));
        return LocalHttpServer::Response{200, "{}"};
    });
    ConfigService service(server.Address(), folder.Path());
    // Without a zero interval the second and third fetch would be throttled and never reach the
    // server.
    sdk::ConfigSettings eager = service.Settings();
    eager.minimumFetchInterval = std::chrono::milliseconds::zero();
    service.SetSettings(eager);
    // This is request one, so the two fetches below are requests two and three, and the third is
    // the one held.
    ASSERT_EQ(Fetch(service), TaskStatus::Completed);

    int finished = 0;
    service.FetchAsync({}, [&](TaskStatus) { ++finished; });
    service.FetchAsync({}, [&](TaskStatus) { ++finished; });
    // One completion means that the second request is done while the third is still open, the
    // moment at which Pending has to show.
    ASSERT_TRUE(sdk_tests::WaitUntil([&] {
        service.Poll();
        return finished == 1;
    }));
    EXPECT_EQ(service.Info().lastFetchStatus, FetchStatus::Pending);
    release.set_value();
    // Poll is not called here: the status leaves Pending when the fetch ends, without its callback
    // having been delivered.
    ASSERT_TRUE(sdk_tests::WaitUntil(
        [&] { return service.Info().lastFetchStatus != FetchStatus::Pending; }));
}

}  // namespace
