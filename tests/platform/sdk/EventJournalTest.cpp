/*
 * Checks that events sent through the attribution service or appended directly reach both the
 * journal's file and its record in memory. The journal is shared by the whole process, so the
 * fixture points it at an empty folder named after the test and clears it before each run. The
 * file is compared as exact text, the memory record through its query methods.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "platform/sdk/attribution/AttributionStandIn.h"

namespace {

class EventJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hs-journal-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        // Entries from an earlier test would otherwise still be in memory and upset the exact
        // counts and name lists below.
        platform::EventJournal::Shared().Clear();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::string> FileLines() const {
        std::ifstream in(dir / platform::EventJournal::FileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path dir;
};

TEST_F(EventJournalTest, AttributionEventsAreJsonLinesWithTheirParametersInOrder) {
    auto& attribution = platform::Attribution::Get();
    attribution.SendEvent("HideModeStarted");
    // "zeta" comes before "alpha" on purpose: a JSON object that sorts its keys would swap them
    // and fail the text comparison below.
    attribution.SendEvent("custom", {{"zeta", "last-alphabetically"}, {"alpha", 2}});
    attribution.LogAdRevenue("NetworkA", 3, 0.5, "USD");

    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               R"({"service":"attribution","event":"HideModeStarted","params":{}})",
                               R"({"service":"attribution","event":"custom","params":{"zeta":"last-alphabetically","alpha":2}})",
                               R"({"service":"attribution","event":"ad_revenue","params":{"network":"NetworkA","mediationNetworkType":3,"revenue":0.5,"currency":"USD"}})",
                           }));
    auto entries = platform::EventJournal::Shared().Entries("attribution");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].params[0].name, "zeta");
    EXPECT_EQ(entries[2].Param("mediationNetworkType"), 3);
    // Asking for a parameter that was not sent gives a null value, not an error.
    EXPECT_TRUE(entries[0].Param("absent").is_null());
}

TEST_F(EventJournalTest, AnotherDataFolderGetsItsOwnFileAndTheMemoryRecordFiltersByService) {
    auto& journal = platform::EventJournal::Shared();
    journal.Append("analytics", "first");
    const auto firstDir = dir;
    // From here FileLines() reads the second folder and TearDown() deletes it, which is why the
    // first path is kept and removed by hand at the end.
    dir = dir.string() + "-second";
    engine::Application::SetPersistentDataPath(dir.string());
    journal.Append("attribution", "second");

    // The new file holds just the event appended after the switch, while the memory record still
    // has both.
    EXPECT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(journal.Names("analytics"), std::vector<std::string>{"first"});
    std::filesystem::remove_all(firstDir);
}

}  // namespace
