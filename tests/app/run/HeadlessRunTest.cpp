// The real program, headless and in real time, against the real local backend: the start-up
// scene starts the telemetry kit, which reports the first run's retention to the warehouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/BackendProcess.h"

namespace fs = std::filesystem;

TEST(HeadlessRun, KitStartsAndTheFirstRetentionMessageReachesTheBackend) {
    testsupport::BackendProcess backend;
    const fs::path dir = fs::temp_directory_path() / ("headless-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string url = backend.Url();
    std::ofstream(dir / "settings.json") << nlohmann::json{
        {"endpoints",
         {{"dataWarehouse", url},
          {"configGateway", url},
          {"developerServer", url},
          {"probe", {{"default", url + "/probe"}, {"fa", url + "/probe"}, {"zh", url + "/probe"}}}}}};

    const std::string cmd = std::string(HS_BINARY_DIR) + "/src/app/hideandseek --headless --seconds 8 --seed 3" +
                            " --data-dir " + (dir / "data").string() + " --settings " +
                            (dir / "settings.json").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    ASSERT_TRUE(backend.WaitForReceived("/retention-log", 1, std::chrono::seconds(5)));
    const auto retention = backend.Received("/retention-log");
    const auto data = nlohmann::json::parse(retention.at(0)["data"].get<std::string>());
    EXPECT_TRUE(data.is_object());
    // The program's log shows the kit finished starting (InitComplete).
    std::ifstream log(dir / "data" / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Initialize complete"), std::string::npos) << text;
    fs::remove_all(dir);
}
