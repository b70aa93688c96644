// The level pipeline's judgement: the band and its reasons (the novice's rates, the still
// player's, the expert's ceiling), and a candidate whose result cannot fall inside the band (a
// level that lasts 5 s: the hider outlasts it, the seeker cannot finish) measured by the real lab,
// both skills, and refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/lab/LevelPipeline.h"
#include "engine/json/JsonReader.h"

using namespace app::lab;
namespace fs = std::filesystem;

TEST(LevelPipeline, KeepsOnlyRatesInsideTheBandAndNamesEveryMiss) {
    struct Case {
        CandidateRates rates;
        std::string refusal;
    };
    const Case cases[] = {
        {{0.35, 0.60, 0.10, 100}, ""},  // the edges belong to the band
        {{0.48, 0.52, 0.0, 100}, ""},
        {{0.34, 0.50, 0.05, 100}, "hide 34 % below 35 %"},
        {{0.50, 0.98, 0.05, 100}, "seek 98 % above 60 %"},
        {{0.50, 0.50, 0.11, 100}, "still 11 % above 10 %"},
        {{0.15, 1.00, 0.20, 100}, "hide 15 % below 35 %, seek 100 % above 60 %, still 20 % above 10 %"},
        {{0.50, 0.50, 0.05, 100, 0.75, 0.75}, ""},  // the expert's ceiling belongs to the band
        {{0.50, 0.50, 0.05, 100, 0.80, 0.70}, "expert hide 80 % above 75 %"},
        {{0.60, 0.40, 0.05, 100, 0.20, 0.97}, "expert seek 97 % above 75 %"},
        {{0.30, 0.50, 0.05, 100, 0.90, 0.76}, "hide 30 % below 35 %, expert hide 90 % above 75 %, expert seek 76 % above 75 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.rates), c.refusal) << c.rates.hide << " " << c.rates.seek << " " << c.rates.still;
    Band wide;
    wide.low = 0.1;
    wide.high = 0.99;
    wide.stillHigh = 0.3;
    wide.expertHigh = 1.0;
    EXPECT_EQ(Refusal({0.15, 0.98, 0.2, 100, 1.0, 1.0}, wide), "");
}

TEST(LevelPipeline, ALevelOfFiveSecondsIsPlayedByTheLabAndRefused) {
    const fs::path dir = fs::temp_directory_path() / ("level-pipeline-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    nlohmann::json level = engine::ReadJsonFile(HS_SOURCE_DIR "/assets/levels/Level1.json");
    level["duration"] = 5;
    level.erase("name");
    std::ofstream(dir / "short.json") << level.dump(1);

    SimulationOptions lab;
    lab.games = 6;
    lab.jobs = 3;
    lab.seed = 11;
    lab.program = HS_BINARY_DIR "/src/app/hideandseek";
    lab.progress = false;
    CandidateRates rates;
    std::string why;
    ASSERT_EQ(MeasureCandidate(lab, (dir / "short.json").string(), (dir / "lab").string(), rates, why), 0) << why;
    EXPECT_EQ(rates.games, 6);
    // Five seconds, three of them the hide phase: no hunt is that short.
    EXPECT_EQ(rates.seek, 0.0);
    EXPECT_GT(rates.hide, 0.6);
    EXPECT_EQ(rates.expertSeek, 0.0);
    EXPECT_GT(rates.expertHide, 0.75);
    const std::string refusal = Refusal(rates);
    EXPECT_NE(refusal.find("seek 0 % below 35 %"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("hide"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("expert hide"), std::string::npos) << refusal;
    // The report of the measure is the lab's own, with the three rows.
    const nlohmann::json report = engine::ReadJsonFile((dir / "lab" / "balance.json").string());
    ASSERT_EQ(report.at("rows").size(), 3u);
    EXPECT_EQ(report["rows"][2]["mode"], "still");
    EXPECT_EQ(report["rows"][0]["bot"], "novice");
    // And the expert's, hide and seek, beside it.
    const nlohmann::json expert = engine::ReadJsonFile((dir / "lab" / "expert" / "balance.json").string());
    ASSERT_EQ(expert.at("rows").size(), 2u);
    EXPECT_EQ(expert["rows"][0]["bot"], "expert");
    EXPECT_EQ(expert["rows"][1]["mode"], "seek");
    fs::remove_all(dir);
}
