// Data-warehouse messages: validation texts and order, the rules kept in the store, the
// exact JSON of messages and envelopes, running numbers.

#include "KitFixture.h"
#include "KnownCommonFields.h"
#include "engine/core/PlayerPrefs.h"
#include "telemetry/analytics/DwhMessage.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneTimeUtils.h"

using Prefs = OrvanePlayerPrefUtils;

// Messages are built for real here, so each accepted one leaves its marks in the preference store.
// Lines within a test depend on those before them, and reordering them changes the expected
// answers.
class Messages : public KitTest {
protected:
    // The dispatcher comes first, so the test thread is known as the main thread and the kit
    // object exists before a message touches the store. The host is then replaced, because the
    // envelope tests expect this address in the URL; no server is started for it.
    void SetUp() override {
        StartDispatcher();
        UseHost("http://127.0.0.1:8787");
    }
    // Turns a constructor's refusal into a plain value, so refusals and successes are compared in
    // the same way. Just DwhMessageException is caught; another exception type fails the test
    // instead of passing for a refusal.
    template <class F>
    std::string Rejection(F build) {
        try {
            build();
        } catch (const DwhMessageException& e) {
            return e.what();
        }
        return "accepted";
    }
    // Uses ASCII letters, so the number of bytes, characters and sixteen-bit units is the same and
    // the length limits can be hit exactly.
    static std::string Text(int units) { return std::string(static_cast<std::size_t>(units), 'x'); }
};

constexpr const char* kErr = "Orvane Log detect error : ";

TEST_F(Messages, SessionTimeBounds) {
    struct Case {
        int seconds;
        std::string expected;
    };
    // Both ends are inclusive: 5 seconds and 172800 seconds (48 hours) pass, while one second
    // beyond either end is refused with its own text.
    for (const Case& c : {Case{4, std::string(kErr) + "Session time must be greater than 5"}, Case{5, "accepted"},
                          Case{172800, "accepted"}, Case{172801, std::string(kErr) + "Session time too large"}})
        EXPECT_EQ(Rejection([&] { DwhSessionLog(1, c.seconds, std::string("Hide")); }), c.expected) << c.seconds;
}

TEST_F(Messages, LevelDifficultyLengthAndPassedLevels) {
    const std::string tooShortOrLong = std::string(kErr) + "Level difficulty length must be between 2 and 20";
    EXPECT_EQ(Rejection([&] { DwhLevelLog(1, 10, 0, Text(1), LevelStatus::Fail); }), tooShortOrLong);
    EXPECT_EQ(Rejection([&] { DwhLevelLog(1, 10, 0, Text(21), LevelStatus::Fail); }), tooShortOrLong);
    // A missing difficulty gives the same reason as a text of the wrong length, so callers see one
    // message for both.
    EXPECT_EQ(Rejection([&] { DwhLevelLog(1, 10, 0, std::nullopt, LevelStatus::Fail); }), tooShortOrLong);
    EXPECT_EQ(Rejection([&] { DwhLevelLog(1, 10, 0, Text(2), LevelStatus::Fail); }), "accepted");
    EXPECT_EQ(Rejection([&] { DwhLevelLog(1, 10, 0, Text(20), LevelStatus::Fail); }), "accepted");
    // Sixteen-bit units: an emoji counts two.
    EXPECT_EQ(Rejection([&] { DwhLevelLog(1, 10, 0, std::string("\xF0\x9F\x98\x80"), LevelStatus::Fail); }), "accepted");

    const std::string passed = std::string(kErr) + "Already passed the level before";
    // A failed attempt leaves no mark, so the same level may be reported as failed again and again
    // before it is passed.
    EXPECT_EQ(Rejection([&] { DwhLevelLog(3, 10, 0, std::string("Hide"), LevelStatus::Fail); }), "accepted");
    EXPECT_EQ(Rejection([&] { DwhLevelLog(3, 10, 0, std::string("Hide"), LevelStatus::Fail); }), "accepted");
    // The first pass is accepted and records the key made of HasPassedLevel and the level number.
    // From then on level 3 is closed to both statuses, as the two refusals below show.
    EXPECT_EQ(Rejection([&] { DwhLevelLog(3, 10, 0, std::string("Hide"), LevelStatus::Pass); }), "accepted");
    EXPECT_TRUE(Prefs::HasKey("HasPassedLevel3"));
    EXPECT_EQ(Rejection([&] { DwhLevelLog(3, 10, 0, std::string("Hide"), LevelStatus::Pass); }), passed);
    EXPECT_EQ(Rejection([&] { DwhLevelLog(3, 10, 0, std::string("Hide"), LevelStatus::Fail); }), passed);
}

TEST_F(Messages, FunnelStepsInOrderOncePerDevice) {
    const std::string outOfOrder = std::string(kErr) + "Funnel not created in order in this device instance";
    const std::string joined = std::string(kErr) + "This device already joined the funnel";
    // Step 1 is refused while step 0 of the same funnel is not in the store. Step 0 needs no
    // predecessor, so it is accepted next, and step 1 passes after it.
    EXPECT_EQ(Rejection([&] { DwhFunnelLog(std::string("tutorial"), std::string("open"), 1, 1); }), outOfOrder);
    EXPECT_EQ(Rejection([&] { DwhFunnelLog(std::string("tutorial"), std::string("open"), 0, 1); }), "accepted");
    EXPECT_EQ(Rejection([&] { DwhFunnelLog(std::string("tutorial"), std::string("open"), 0, 1); }), joined);
    EXPECT_EQ(Rejection([&] { DwhFunnelLog(std::string("tutorial"), std::string("move"), 1, 1); }), "accepted");
    // The key is the funnel name followed directly by the priority: tutorial and 1 give tutorial1.
    EXPECT_TRUE(Prefs::HasKey("tutorial1"));
    EXPECT_EQ(Rejection([&] { DwhFunnelLog(std::string("tutorial"), std::string("move"), -1, 1); }),
              std::string(kErr) + "Funnel priority must not be negative");
    EXPECT_EQ(Rejection([&] { DwhFunnelLog(std::string("t"), std::string("move"), 0, 1); }),
              std::string(kErr) + "Funnel Log funnelName length must be between 2 and 200");
    // Step 0 of this funnel was already joined above, yet the length is what gets reported. The
    // length check therefore runs before the check for a repeated step.
    EXPECT_EQ(Rejection([&] { DwhFunnelLog(std::string("tutorial"), Text(201), 0, 1); }),
              std::string(kErr) + "Funnel Log action length must be between 2 and 200");

    // Another funnel name has its own sequence, so priority 0 is accepted although tutorial has
    // moved on.
    DwhFunnelLog step(std::string("shop"), std::string("open"), 0, 4);
    EXPECT_EQ(step.FunnelDay, OrvaneTimeUtils::DateToString(OrvaneDateTime::Today()));
}

TEST_F(Messages, ResourceChecksInOrder) {
    // Keeps level and flow fixed, so a refusal can come just from the four values that vary.
    auto resource = [&](OptText type, OptText id, OptText currency, int amount) {
        return Rejection([&] { DwhResourceLog(1, FlowType::Sink, type, id, currency, amount); });
    };
    EXPECT_EQ(resource("BuySKin", "skin_1", "Gold", 0), std::string(kErr) + "Amount must not be negative");
    // Both the one-letter type and the amount of 0 would be refused; the type's text comes back,
    // so lengths are checked before the amount. The line above shows the amount's own text once
    // the lengths are right.
    EXPECT_EQ(resource("B", "skin_1", "Gold", 0), std::string(kErr) + "InApp Log itemType length must be between 2 and 20");
    EXPECT_EQ(resource("BuySKin", "s", "Gold", 5), std::string(kErr) + "InApp Log itemId length must be between 2 and 50");
    EXPECT_EQ(resource("BuySKin", std::nullopt, "Gold", 5),
              std::string(kErr) + "InApp Log itemId length must be between 2 and 50");
    EXPECT_EQ(resource("BuySKin", Text(50), "Gold", 5), "accepted");
    EXPECT_EQ(resource("BuySKin", Text(51), "Gold", 5),
              std::string(kErr) + "InApp Log itemId length must be between 2 and 50");
    EXPECT_EQ(resource("BuySKin", "skin_1", Text(21), 5),
              std::string(kErr) + "InApp Log currency length must be between 2 and 20");
    EXPECT_EQ(resource("BuySKin", "skin_1", "Gold", 1), "accepted");
}

TEST_F(Messages, AdsInAppAndPropertyChecks) {
    EXPECT_EQ(Rejection([&] { DwhAdsLog(1, AdType::Reward, Text(51)); }),
              std::string(kErr) + "Ad Log where length must be between 2 and 50");
    EXPECT_EQ(Rejection([&] { DwhAdsLog(1, AdType::Reward, Text(50)); }), "accepted");
    EXPECT_EQ(Rejection([&] { DwhInAppLog(1, "p", "USD", "1", "t", std::nullopt, Text(1)); }),
              std::string(kErr) + "InApp Log where length must be between 2 and 200");
    // A missing purchase token is kept as an empty text, so it is not written as null.
    DwhInAppLog inApp(1, "p", "USD", "1", "t", std::nullopt, "shop");
    EXPECT_EQ(inApp.PurchaseToken, "");
    // Property messages have no length rule for these fields: a missing name and an empty type are
    // both taken.
    EXPECT_EQ(Rejection([&] { DwhPropertyLog(std::nullopt, std::string("")); }), "accepted");
}

TEST_F(Messages, ExactJsonWithTheCommonFieldsLast) {
    // Without fixed values the device id, platform and dates would differ between machines, and
    // whole texts could not be compared.
    SetKnownCommonFields(2);

    DwhLevelLog level(4, 20, 3, std::string("HARD"), LevelStatus::Fail);
    const DataWrapper envelope = level.Wrap();
    // Ends with a comma because apiId follows it in each message. The three messages below share
    // this block, which shows that the common fields keep one order whatever the type.
    const std::string common =
        R"("gameId":"com.hideandseek.game","gameName":"hide & seek","platform":"linux","appVersion":"1.0.0",)"
        R"("deviceId":"dev-1","abTestingVariable":"","abTestingValue":"","accountId":"dev-1","retentionDay":2,)"
        R"("sdkVersion":"2.0.6","installDay":"2024-01-05",)";
    EXPECT_EQ(envelope.Data,
              R"({"level":4,"duration":20,"wave":3,"difficulty":"HARD","status":"Fail",)" + common + R"("apiId":0})");
    EXPECT_EQ(envelope.URL, "http://127.0.0.1:8787/level-log");
    // The message travels as a text inside the envelope, so its quotes are escaped and a receiver
    // has to parse twice: first the envelope, then its data. The message object itself is not
    // written.
    EXPECT_EQ(OrvaneDump(envelope.ToJson()),
              R"({"data":")" + std::string(R"({\"level\":4,\"duration\":20,\"wave\":3,\"difficulty\":\"HARD\",)") +
                  R"(\"status\":\"Fail\",\"gameId\":\"com.hideandseek.game\",\"gameName\":\"hide & seek\",)" +
                  R"(\"platform\":\"linux\",\"appVersion\":\"1.0.0\",\"deviceId\":\"dev-1\",)" +
                  R"(\"abTestingVariable\":\"\",\"abTestingValue\":\"\",\"accountId\":\"dev-1\",\"retentionDay\":2,)" +
                  R"(\"sdkVersion\":\"2.0.6\",\"installDay\":\"2024-01-05\",\"apiId\":0}","URL":")" +
                  "http://127.0.0.1:8787/level-log" + R"(","FailCount":0})");
    EXPECT_TRUE(Logged("<color=#35adcf> Message created : " + envelope.Data + " </color>"));

    // The constructor takes the level first, but the JSON starts with sessionTime and gameMode.
    // The session id is 1 because this is the first session counted in the store.
    DwhSessionLog session(7, 90, std::string("Hide"));
    EXPECT_EQ(session.Wrap().Data, R"({"sessionTime":90,"gameMode":"Hide","level":7,"sessionId":1,)" + common +
                                       R"("apiId":0})");
    DwhRetentionLog retention(3, OrvaneDateTime(2024, 1, 5, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(retention.Wrap().Data, R"({"day":3,"localDate":"2024-01-05",)" + common + R"("apiId":0})");
}

TEST_F(Messages, TextsMissingBeforeStartUpAreNull) {
    // SetKnownCommonFields is not called here, so the common texts are written as null and stay
    // present as members. The integers have no null form and appear as 0.
    DwhPropertyLog p(std::string("n"), std::nullopt);
    EXPECT_EQ(OrvaneDump(p.ToJson()),
              R"({"name":"n","type":null,"gameId":null,"gameName":null,"platform":null,"appVersion":null,)"
              R"("deviceId":null,"abTestingVariable":null,"abTestingValue":null,"accountId":null,"retentionDay":0,)"
              R"("sdkVersion":null,"installDay":null,"apiId":0})");
}

TEST_F(Messages, RunningNumbersPerTypeOverTheInstallation) {
    DwhLevelLog first(1, 5, 0, std::string("Hide"), LevelStatus::Fail);
    EXPECT_EQ(first.Wrap().Message->ApiId, 0);
    // The stored value is the next number to hand out, so after the first message took 0 it reads
    // 1. The type's name is part of the key, which is why the ad message below starts at 0 again.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_DwhLevelLogapp_id"), "1");
    DwhLevelLog second(1, 5, 0, std::string("Hide"), LevelStatus::Fail);
    EXPECT_EQ(second.Wrap().Message->ApiId, 1);
    DwhAdsLog ad(1, AdType::Interstitial, std::string("home"));
    EXPECT_EQ(ad.Wrap().Message->ApiId, 0);
}

TEST_F(Messages, SessionIdsGrowAcrossRuns) {
    EXPECT_EQ(DwhSessionLog(1, 10, std::string("Hide")).SessionIdValue, 1);
    EXPECT_EQ(DwhSessionLog(1, 10, std::string("Hide")).SessionIdValue, 1);  // same run
    EXPECT_EQ(engine::PlayerPrefs::GetString("Orvane_SDK_Session_Count"), "1");
    // The id is held in a static member for the whole run, and -1 stands for none taken yet.
    // Resetting it makes the next message read the stored count of 1 and continue with 2.
    DwhSessionLog::SessionId = -1;  // the next run
    EXPECT_EQ(DwhSessionLog(1, 10, std::string("Hide")).SessionIdValue, 2);
}

TEST_F(Messages, EnvelopesReadBackWithoutTheirMessage) {
    DwhSessionLog session(1, 10, std::string("Hide"));
    DataWrapper envelope = session.Wrap();
    EXPECT_TRUE(envelope.IsLegal());
    envelope.OnSendFail();
    envelope.OnSendFail();
    EXPECT_TRUE(envelope.IsLegal());  // session messages are never dropped

    // The envelope's JSON carries data, URL and FailCount but no message, so Message is null after
    // reading. The failure count survives the trip.
    const DataWrapper back = OrvaneJson<DataWrapper>::Read(OrvaneJson<DataWrapper>::Write(envelope));
    EXPECT_EQ(back.Data, envelope.Data);
    EXPECT_EQ(back.URL, envelope.URL);
    EXPECT_EQ(back.FailCount, 2);
    EXPECT_EQ(back.Message, nullptr);
    // The same envelope was legal before with two failures. Legality is decided by the message, so
    // an envelope read back without one is not legal.
    EXPECT_FALSE(back.IsLegal());

    // A level message is the counterpart to the session one: it stays legal after one failure and
    // stops being legal at the second.
    DataWrapper level = DwhLevelLog(1, 5, 0, std::string("Hide"), LevelStatus::Fail).Wrap();
    level.OnSendFail();
    EXPECT_TRUE(level.IsLegal());
    level.OnSendFail();
    EXPECT_FALSE(level.IsLegal());
}
