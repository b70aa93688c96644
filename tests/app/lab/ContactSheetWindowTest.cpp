// The pipeline's contact sheet in a real window: every level from above in one picture, each
// with its caption.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/lab/BalancePicture.h"
#include "app/lab/ContactSheet.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include "support/Screenshot.h"

TEST(ContactSheetWindow, DrawsEveryLevelWithItsCaption) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    const std::string shot = HS_BINARY_DIR "/tests/app/lab/contact-sheet.png";
    std::filesystem::remove(shot);
    std::vector<app::lab::SheetEntry> entries;
    for (int n = 1; n <= 3; ++n)
        entries.push_back({HS_SOURCE_DIR "/assets/levels/Level" + std::to_string(n) + ".json", n, 0.4, 0.5});
    const int rc = app::lab::DrawContactSheet(entries, shot);
    if (rc == 2) GTEST_SKIP() << "no display";
    ASSERT_EQ(rc, 0);
    const testsupport::Screenshot s(shot);
    ASSERT_TRUE(s.ok());
    // Three houses side by side: the walls' white in each third of the picture, and the
    // captions' white text above them.
    int white[3] = {0, 0, 0};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const testsupport::Pixel p = s.Px(x, y);
            if (p.r > 235 && p.g > 235 && p.b > 235) ++white[x * 3 / s.width()];
        }
    for (int third = 0; third < 3; ++third) EXPECT_GT(white[third], 500) << "third " << third;
    EXPECT_GT(s.Colours(), 50u);

    EXPECT_EQ(app::lab::DrawContactSheet({{"/no/such/level.json", 4, 0.5, 0.5}}, shot), 1);
}

// A balance picture that cannot be written fails its run, as the contact sheet does; the lab
// counts the run's failure.
TEST(ContactSheetWindow, ABalancePictureThatCannotBeWrittenFails) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    const std::string report = HS_BINARY_DIR "/tests/app/lab/picture-report.json";
    std::ofstream(report, std::ios::trunc)
        << R"({"rows":[{"mode":"hide","level":1,"games":1,"winRate":0,"winLow":0,"winHigh":1,"lengthMean":1,)"
           R"("lengthSd":0,"rescuesPerGame":0,"coinsPerGame":0,"caughtPerGame":0,"results":[{"catches":[[1,2]]}]}]})";
    const std::string shot = HS_BINARY_DIR "/tests/app/lab/balance-picture.png";
    std::filesystem::remove(shot);
    const int rc = app::lab::DrawBalancePicture(report, 0, shot);
    if (rc == 2) GTEST_SKIP() << "no display";
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(app::lab::DrawBalancePicture(report, 0, HS_BINARY_DIR "/tests/app/lab/no-such-folder/balance.png"), 1);
    std::filesystem::remove(shot);
    std::filesystem::remove(report);
}
