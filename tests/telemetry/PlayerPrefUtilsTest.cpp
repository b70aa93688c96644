// The kit's store over the engine's preference store: JSON texts under the kit's prefix,
// typed reads that clean up unreadable values, and hand-offs from worker threads.

#include <atomic>
#include <thread>

#include "KitFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "telemetry/core/OrvaneDeviceInfoUtils.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/ThreadException.h"

using namespace std::chrono_literals;
using Prefs = OrvanePlayerPrefUtils;

// Each test starts with the dispatcher running and the store component on the kit's scene object.
// Calls from another thread are handed to the main thread, so a worker makes progress only while
// the test runs frames.
class PlayerPrefUtils : public KitTest {
protected:
    void SetUp() override {
        StartDispatcher();
        OrvaneSceneObjectUtils::SceneObject()->AddComponent<OrvanePlayerPrefUtils>();
    }
    static std::string Raw(const std::string& key) { return engine::PlayerPrefs::GetString("Orvane_SDK_" + key, "<none>"); }
};

TEST_F(PlayerPrefUtils, ValuesAreStoredAsJsonTextUnderThePrefix) {
    Prefs::Save<std::string>("name", "abc");
    Prefs::Save<std::int32_t>("count", 42);
    Prefs::Save<std::int64_t>("when", 1'700'000'000);
    // The JSON quotes are part of the stored text: abc is kept as five characters, while numbers
    // are kept as bare digits.
    EXPECT_EQ(Raw("name"), "\"abc\"");
    EXPECT_EQ(Raw("count"), "42");
    EXPECT_EQ(Raw("when"), "1700000000");
    EXPECT_EQ(Prefs::GetOrDefault<std::string>("name", ""), "abc");
    Prefs::Delete("name");
    EXPECT_EQ(Raw("name"), "<none>");
    EXPECT_FALSE(Prefs::HasKey("name"));
}

TEST_F(PlayerPrefUtils, BlankValuesCountAsAbsent) {
    // Written through the engine because a Save of blanks would add JSON quotes, and the stored
    // text would no longer be blank.
    engine::PlayerPrefs::SetString("Orvane_SDK_blank", "   ");
    EXPECT_FALSE(Prefs::HasKey("blank"));
    EXPECT_FALSE(Prefs::HasKey("never"));
}

TEST_F(PlayerPrefUtils, GetOrSetOnAFreshInstallStoresTheValue) {
    EXPECT_EQ(Prefs::GetOrSet<std::int32_t>("Session_Count", 0), 0);
    EXPECT_EQ(Raw("Session_Count"), "0");
    Prefs::Save<std::int32_t>("Session_Count", 3);
    // The second argument counts only when nothing is stored, so the saved 3 is returned and not
    // the 0 passed here.
    EXPECT_EQ(Prefs::GetOrSet<std::int32_t>("Session_Count", 0), 3);
}

TEST_F(PlayerPrefUtils, UnreadableValuesAreLoggedAndDeleted) {
    // Without quotes, abc is not valid JSON, so it cannot be read as a number or as anything else.
    engine::PlayerPrefs::SetString("Orvane_SDK_bad", "abc");
    EXPECT_EQ(Prefs::GetOrDefault<std::int32_t>("bad", 7), 7);
    EXPECT_EQ(Raw("bad"), "<none>");
    // Checked before the next cases store further unreadable values, so the count covers the first
    // read alone.
    EXPECT_EQ(CountLogged("<color=#ecbd77>", engine::LogLevel::Error), 1);

    engine::PlayerPrefs::SetString("Orvane_SDK_bad2", "abc");
    bool absentRan = false, existRan = false;
    // An unreadable value takes the same way as a missing key: only the second callback runs, and
    // the entry is gone afterwards.
    Prefs::Compute<std::int32_t>("bad2", [&](std::int32_t) { existRan = true; }, [&] { absentRan = true; });
    EXPECT_TRUE(absentRan);
    EXPECT_FALSE(existRan);
    EXPECT_EQ(Raw("bad2"), "<none>");

    engine::PlayerPrefs::SetString("Orvane_SDK_bad3", "abc");
    EXPECT_EQ(Prefs::GetOrSet<std::int32_t>("bad3", 5), 5);  // overwritten, not deleted
    EXPECT_EQ(Raw("bad3"), "5");
}

TEST_F(PlayerPrefUtils, ComputeVariantsSeeWhatIsStored) {
    // The callbacks append to one list, so the final comparison checks both which of them ran and
    // in what order. Before the Save only "absent" is added; after it come "present 4" and "exist
    // 4", and neither "absent again" nor "ifAbsent" may appear.
    std::vector<std::string> calls;
    Prefs::ComputeIfPresent<std::int32_t>("n", [&](std::int32_t v) { calls.push_back("present " + std::to_string(v)); });
    Prefs::ComputeIfAbsent("n", [&] { calls.push_back("absent"); });
    Prefs::Save<std::int32_t>("n", 4);
    Prefs::ComputeIfPresent<std::int32_t>("n", [&](std::int32_t v) { calls.push_back("present " + std::to_string(v)); });
    Prefs::ComputeIfAbsent("n", [&] { calls.push_back("absent again"); });
    Prefs::Compute<std::int32_t>("n", [&](std::int32_t v) { calls.push_back("exist " + std::to_string(v)); },
                                 [&] { calls.push_back("ifAbsent"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"absent", "present 4", "exist 4"}));
}

TEST_F(PlayerPrefUtils, TheCacheIsNotReloadedOnceAKeyIsKnown) {
    Prefs::Save<std::int32_t>("k", 1);
    // Save has already made the key known to the cache. This write changes only the engine's copy,
    // so the read below still answers 1 and not 2.
    engine::PlayerPrefs::SetString("Orvane_SDK_k", "2");  // behind the kit's back
    EXPECT_EQ(Prefs::GetOrDefault<std::int32_t>("k", 0), 1);
}

TEST_F(PlayerPrefUtils, WorkerRequestsAreCarriedOutByTheMainThread) {
    std::atomic<bool> done{false};
    // A plain integer is enough here: the worker writes it before it ends, and the test reads it
    // only after the join.
    std::int32_t read = 0;
    std::thread worker([&] {
        Prefs::Save<std::int32_t>("w", 9);
        read = Prefs::GetOrDefault<std::int32_t>("w", 0);
        Prefs::Delete("w");
        done = true;
    });
    // The worker's calls wait for the main thread, so frames have to run until it reports that it
    // is done; joining first would leave its requests unanswered.
    ASSERT_TRUE(RunUntil([&] { return done.load(); }, 5s));
    worker.join();
    EXPECT_EQ(read, 9);
    EXPECT_EQ(Raw("w"), "<none>");
}

TEST_F(PlayerPrefUtils, AWorkerGivesUpOnABlockedMainThreadButTheRequestStillLands) {
    std::string failure;
    std::thread worker([&] {
        // The exception is raised on the worker and must be caught there, since one that leaves a
        // thread's function ends the whole process.
        try {
            Prefs::Save<std::int32_t>("late", 5);
        } catch (const ThreadException& e) {
            failure = e.what();
        }
    });
    worker.join();  // no frames while it waits
    EXPECT_EQ(failure, "Orvane Player Pref saving not responding");
    // Giving up ends only the wait. The request stays queued, and nothing reaches the engine's
    // store until the next frame carries it out.
    EXPECT_EQ(Raw("late"), "<none>");
    eng.Step();
    EXPECT_EQ(Raw("late"), "5");
}

TEST_F(PlayerPrefUtils, SavePrefDrainsAndWritesAtGameStopAfterTheOtherActions) {
    std::vector<std::string> order;
    OrvaneSceneObjectUtils::OnGameStop("Early", 2, [&] { order.push_back("kit work"); });
    eng.Step();
    std::thread worker([] {
        try {
            // The save may give up while the main thread is not running frames. That is ignored,
            // because the queued request is what the test follows.
            Prefs::Save<std::int32_t>("queued", 1);
        } catch (const ThreadException&) {
        }
    });
    // Until the worker's save waits for the main thread, however long the machine takes to run it
    // (the stop gives the kit's own threads a moment, not a thread of the test's).
    const auto until = std::chrono::steady_clock::now() + 20s;
    // The loop only sleeps and never steps a frame, because a frame would carry out the save
    // before the stop had a chance to drain it.
    while (Prefs::PendingRequests() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(Prefs::PendingRequests(), 1) << "the worker's save never asked the main thread";
    eng.NotifyFocus(false);  // the stop drains the worker's request before writing
    worker.join();
    EXPECT_EQ(order, std::vector<std::string>{"kit work"});
    EXPECT_EQ(Raw("queued"), "1");
}

TEST_F(PlayerPrefUtils, DeviceIdIsMadeOnceAndTheAccountIdFallsBackToIt) {
    const std::string id = OrvaneDeviceInfoUtils::GetDeviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(OrvaneDeviceInfoUtils::GetDeviceId(), id);
    // These keys begin with ORVANE_SDK_ in capitals, unlike the store's Orvane_SDK_, and hold bare
    // text without JSON quotes. Raw would not find them.
    EXPECT_EQ(engine::PlayerPrefs::GetString("ORVANE_SDK_device_id"), id);
    // With no account id set, the device id is returned. Once one is set below, it takes
    // precedence.
    EXPECT_EQ(OrvaneDeviceInfoUtils::GetAccountID(), id);
    OrvaneDeviceInfoUtils::SetAccountId("player-42");
    EXPECT_EQ(engine::PlayerPrefs::GetString("ORVANE_SDK_account_id"), "player-42");
    EXPECT_EQ(OrvaneDeviceInfoUtils::GetAccountID(), "player-42");
}
