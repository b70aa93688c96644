// The kit's building blocks that need no engine frames: bounded queue and wait, date-times
// and their text forms, the JSON forms of stored values, colour-tagged log lines.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"
#include "telemetry/core/AggregateException.h"
#include "telemetry/core/LimitQueue.h"
#include "telemetry/core/OrvaneDateTime.h"
#include "telemetry/core/OrvaneFreezePreventor.h"
#include "telemetry/core/OrvaneJson.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvaneNetUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/OrvaneTimeUtils.h"
#include "telemetry/core/ThreadException.h"

// The bound is the length at which the queue still accepts an item without dropping one. With a
// bound of 2, a, b and c all stay, and d as the fourth pushes out a. Code that sizes a buffer from
// the bound has to allow for one more.
TEST(LimitQueue, KeepsOneMoreThanItsBoundAndDropsTheOldest) {
    LimitQueue<std::string> q(2);
    for (auto s : {"a", "b", "c", "d"}) q.Enqueue(s);
    EXPECT_EQ(q.ToListInstance(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(q.Count(), 3);
    EXPECT_EQ(q.Dequeue(), "b");
    EXPECT_EQ(q.Count(), 2);
}

TEST(LimitQueue, DequeueOnEmptyReturnsEmptyAtOnce) {
    LimitQueue<int> q(5);
    const auto start = std::chrono::steady_clock::now();
    // The result is an optional, so an empty queue can be told from a stored 0.
    EXPECT_FALSE(q.Dequeue().has_value());
    EXPECT_TRUE(q.IsEmpty());
    // A waiting dequeue would hold for good; half a second only allows for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(FreezePreventor, GivesUpAfterAboutOneSecondWithTheLabel) {
    int polls = 0;
    const auto start = std::chrono::steady_clock::now();
    try {
        // The condition counts its calls and, through the comma operator, always answers false, so
        // Wait can end only by throwing. The last argument is the pause between polls in
        // milliseconds.
        OrvaneFreezePreventor::Wait([&] { return ++polls, false; }, "Orvane Player Pref saving", 10);
        FAIL() << "no exception";
    } catch (const ThreadException& e) {
        // The label passed to Wait becomes the start of the message, so changing a label at a call
        // site changes what is logged.
        EXPECT_STREQ(e.what(), "Orvane Player Pref saving not responding");
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // 101 polls 10 ms apart: at least a second; a loaded machine may stretch each sleep, so the
    // upper bound only catches a wait of a different order.
    EXPECT_EQ(polls, 101);
    EXPECT_GE(elapsed, std::chrono::milliseconds(1000));
    EXPECT_LT(elapsed, std::chrono::milliseconds(6000));
}

TEST(FreezePreventor, StopsWaitingOnceTheKitIsShuttingDown) {
    // At app quit the main thread no longer serves hand-offs: a waiting kit thread gives up
    // at its first poll instead of holding the exit for a second. The engine's stop ends it.
    engine::Engine eng;
    // Shutdown affects every later Wait in the process, not just this one. `eng` is declared first
    // and lives to the end of the body so that its stop clears that state before the next test.
    OrvaneThreadUtils::Shutdown();
    int polls = 0;
    try {
        OrvaneFreezePreventor::Wait([&] { return ++polls, false; }, "Orvane Player Pref loading", 10);
        FAIL() << "no exception";
    } catch (const ThreadException& e) {
        EXPECT_STREQ(e.what(), "Orvane Player Pref loading stopped: the app is quitting");
    }
    // The condition is still tried once, so a wait whose condition already holds need not fail
    // because of the shutdown.
    EXPECT_EQ(polls, 1);
}

TEST(FreezePreventor, ReturnsAsSoonAsTheConditionHolds) {
    int polls = 0;
    // False twice and true at the third call: no further poll may follow the one that succeeds.
    OrvaneFreezePreventor::Wait([&] { return ++polls == 3; }, "x", 10);
    EXPECT_EQ(polls, 3);
}

// Month and day are padded to two digits but the year is not, so 987 stays three digits long. Such
// texts do not sort by date across years of different length. The time of day is dropped, not
// rounded, even one second before midnight.
TEST(TimeUtils, DateTextHasNoLeadingZerosInTheYear) {
    EXPECT_EQ(OrvaneTimeUtils::DateToString(OrvaneDateTime(2024, 1, 5)), "2024-01-05");
    EXPECT_EQ(OrvaneTimeUtils::DateToString(OrvaneDateTime(987, 12, 9)), "987-12-09");
    EXPECT_EQ(OrvaneTimeUtils::DateToString(OrvaneDateTime(2024, 3, 7, 23, 59, 59)), "2024-03-07");
}

TEST(TimeUtils, ClocksAgreeWithTheSystemClock) {
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    // The clocks are read at slightly different moments, so a difference of up to two seconds is
    // accepted.
    EXPECT_NEAR(static_cast<double>(OrvaneTimeUtils::CurrentTimeSec()), static_cast<double>(now), 2.0);
    EXPECT_NEAR(static_cast<double>(OrvaneTimeUtils::CurrentTimeMillis() / 1000), static_cast<double>(now), 2.0);
    EXPECT_EQ(OrvaneDateTime::UtcNow().ToUnixSeconds() / 10, now / 10);
}

// Local times depend on the zone of the machine. The fixture fixes the zone to +07:00 for the
// whole process, so the expected texts can be written out, and puts the old one back afterwards.
class DateTimeText : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        _oldTz = old ? old : "";
        // An unset TZ and an empty one mean different zones, so it is remembered whether the
        // variable existed at all.
        _hadTz = old != nullptr;
        setenv("TZ", "Asia/Bangkok", 1);  // +07:00, no daylight saving
        // The C library has to be told to read TZ again; the same goes for the restored value in
        // TearDown.
        tzset();
    }
    void TearDown() override {
        if (_hadTz)
            setenv("TZ", _oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string _oldTz;
    bool _hadTz = false;
};

TEST_F(DateTimeText, RoundTripFormByKind) {
    // A tick is 100 nanoseconds, ten million to the second, so 1,230,000 ticks are 0.123 s.
    // Trailing zeros of the fraction are left out in the text.
    const auto utc = OrvaneDateTime::FromTicks(OrvaneDateTime(2024, 3, 7, 10, 5, 9, DateTimeKind::Utc).Ticks() + 1'230'000,
                                               DateTimeKind::Utc);
    EXPECT_EQ(utc.ToRoundTripString(), "2024-03-07T10:05:09.123Z");
    // Takes the 0.123 s off again and adds 1,234,567 ticks, which needs all seven fraction digits.
    const auto seven = OrvaneDateTime::FromTicks(utc.Ticks() - 1'230'000 + 1'234'567, DateTimeKind::Utc);
    EXPECT_EQ(seven.ToRoundTripString(), "2024-03-07T10:05:09.1234567Z");
    // The suffix carries the kind: an offset for local, Z for UTC and nothing for unspecified.
    // ParseRoundTrip depends on that to restore the kind.
    EXPECT_EQ(OrvaneDateTime(2024, 3, 7, 0, 0, 0, DateTimeKind::Local).ToRoundTripString(), "2024-03-07T00:00:00+07:00");
    EXPECT_EQ(OrvaneDateTime(2024, 3, 7, 1, 2, 3).ToRoundTripString(), "2024-03-07T01:02:03");
    EXPECT_EQ(utc.ToLocalTime().ToRoundTripString(), "2024-03-07T17:05:09.123+07:00");
}

TEST_F(DateTimeText, ParsesEachKindBack) {
    auto utc = OrvaneDateTime::ParseRoundTrip("2024-03-07T10:05:09.1234567Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc->ToRoundTripString(), "2024-03-07T10:05:09.1234567Z");

    // An offset gives the local time of that instant.
    auto local = OrvaneDateTime::ParseRoundTrip("2024-03-07T00:00:00+01:00");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->Kind(), DateTimeKind::Local);
    EXPECT_EQ(local->ToRoundTripString(), "2024-03-07T06:00:00+07:00");

    // 2024 is a leap year, so 29 February is valid, while 30 February is among the refused texts
    // below.
    auto plain = OrvaneDateTime::ParseRoundTrip("2024-02-29T23:59:59");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Kind(), DateTimeKind::Unspecified);

    // Refused in turn: no text, a day that does not exist, a space in place of the T, eight
    // fraction digits, an offset of a single digit, and no date at all. Each gives an empty result
    // instead of an exception.
    for (auto bad : {"", "2024-02-30T00:00:00", "2024-03-07 10:00:00", "2024-03-07T10:00:00.12345678Z",
                     "2024-03-07T10:00:00+7", "abc"})
        EXPECT_FALSE(OrvaneDateTime::ParseRoundTrip(bad)) << bad;
}

TEST_F(DateTimeText, LocalCalendarDatesFollowTheZone) {
    // 20:00 UTC is already the next day in Bangkok.
    const auto utc = OrvaneDateTime(2024, 12, 31, 20, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(OrvaneTimeUtils::DateToString(utc.ToLocalTime()), "2025-01-01");
    // Converting to local time and back must give the same instant. The zone has no clock changes,
    // so no local hour occurs twice.
    EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
}

TEST(JsonForms, StoredTextsOfEachType) {
    EXPECT_EQ(OrvaneJson<std::int32_t>::Write(42), "42");
    EXPECT_EQ(OrvaneJson<std::int64_t>::Write(1'700'000'000'123), "1700000000123");
    EXPECT_EQ(OrvaneJson<std::string>::Write("abc"), "\"abc\"");
    // The value is a, quote, b, backslash. Both special characters gain a backslash, and the whole
    // is put in quotes.
    EXPECT_EQ(OrvaneJson<std::string>::Write("a\"b\\"), "\"a\\\"b\\\\\"");
    EXPECT_EQ(OrvaneJson<OrvaneDateTime>::Write(OrvaneDateTime(2024, 1, 5, 0, 0, 0, DateTimeKind::Utc)),
              "\"2024-01-05T00:00:00Z\"");

    EXPECT_EQ(OrvaneJson<std::int32_t>::Read("42"), 42);
    EXPECT_EQ(OrvaneJson<std::string>::Read("\"abc\""), "abc");
    EXPECT_THROW(OrvaneJson<std::int32_t>::Read("abc"), std::runtime_error);
    // This is 2 to the power of 32, whose low 32 bits are zero: a plain cast would quietly read it
    // as 0.
    EXPECT_THROW(OrvaneJson<std::int32_t>::Read("4294967296"), std::runtime_error);
    // Reading is strict about the JSON type. A number in quotes is refused here, whereas the
    // remote configuration's Convert accepts numbers given as text.
    EXPECT_THROW(OrvaneJson<std::int32_t>::Read("\"42\""), std::runtime_error);
    EXPECT_THROW(OrvaneJson<OrvaneDateTime>::Read("\"yesterday\""), std::runtime_error);
}

TEST(LogUtils, ColourTagAroundTheText) {
    EXPECT_EQ(OrvaneLogUtils::Format("abc", "#35adcf"), "<color=#35adcf> abc </color>");
    // Without a colour there is no tag, and no added spaces either.
    EXPECT_EQ(OrvaneLogUtils::Format("abc", ""), "abc");

    testsupport::LogCapture log;
    engine::Log::SetStderrLevel(engine::LogLevel::Exception);
    OrvaneLogUtils::Info("abc", "#35adcf");
    OrvaneLogUtils::Warning("careful", "#ecbd77");
    OrvaneLogUtils::Error("plain");
    // One call with an aggregate writes a line for each inner exception, in their order, and each
    // line has the colour tag.
    OrvaneLogUtils::Error(AggregateException({std::make_exception_ptr(std::runtime_error("first")),
                                              std::make_exception_ptr(std::runtime_error("second"))}),
                          "#35adcf");
    OrvaneLogUtils::EnableLog = false;
    OrvaneLogUtils::Error("hidden", "#ecbd77");
    // The switch is static and shared by all tests of the process, so it has to be turned on again
    // here.
    OrvaneLogUtils::EnableLog = true;
    const auto lines = log.Lines();
    // Three plain calls and two inner exceptions make five. "hidden" must not appear among them.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3].text, "<color=#35adcf> first </color>");
    EXPECT_EQ(lines[4].text, "<color=#35adcf> second </color>");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].text, "<color=#35adcf> abc </color>");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "<color=#ecbd77> careful </color>");
    EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[2].text, "plain");
}

// Work a normal quit cuts short (a hand-off given up, a request cancelled) is said as info, not
// as an error; the same failures while the game runs stay errors.
TEST(LogUtils, WhatAQuitCutsShortIsNoError) {
    testsupport::LogCapture log;
    engine::Log::SetStderrLevel(engine::LogLevel::Exception);
    // The trailing `true` here and in the next call marks a failure caused by quitting. The last
    // two calls leave it out and therefore stay errors.
    OrvaneLogUtils::Error(ThreadException("Orvane Player Pref loading stopped: the app is quitting", true), "#35adcf");
    // Handed over as an exception pointer, to show that the flag is still found once the
    // exception's type is hidden behind it.
    OrvaneLogUtils::Error(std::make_exception_ptr(OrvaneConnectionException("Request cancelled", false, true)), "#35adcf");
    OrvaneLogUtils::Error(ThreadException("Orvane Player Pref loading not responding"), "#35adcf");
    OrvaneLogUtils::Error(OrvaneConnectionException("Failed to connect", false), "#35adcf");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[1].level, engine::LogLevel::Info);
    // Only the level is lowered; text and colour tag stay the same as for an error.
    EXPECT_EQ(lines[1].text, "<color=#35adcf> Request cancelled </color>");
    EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[3].level, engine::LogLevel::Error);
}
