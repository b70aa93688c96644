#pragma once
// Runs the real program (hideandseek) for a test in a scratch folder of its own: a settings file
// that points every endpoint at one base URL (the local backend, or a closed loopback port), a
// data folder, and the program's output and errors in two files. The folder goes with the object,
// and a run still going is killed.
//
//   testsupport::BackendProcess backend;
//   testsupport::GameProgram game("whole-game-hide", backend.Url());
//   ASSERT_EQ(game.Run({"--fast", "--autoplay", "--games", "2"}), 0) << game.Errors();
//   game.StoredInt("Current_level");                    // straight from the store file
//
//   game.Start({"--headless"});                         // runs until told to stop
//   ASSERT_TRUE(backend.WaitForReceived("/retention-log", 1, std::chrono::seconds(60)));
//   game.Signal(SIGTERM);
//   ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(20))) << game.Output();
//   EXPECT_EQ(game.ExitCode(), 0);

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

class GameProgram {
public:
    // Every endpoint at `endpointBase` ("http://127.0.0.1:PORT"); the probes at its "/probe".
    GameProgram(const std::string& name, const std::string& endpointBase);
    GameProgram(const std::string& name, const char* endpointBase) : GameProgram(name, std::string(endpointBase)) {}
    // A settings file of the test's own.
    GameProgram(const std::string& name, const nlohmann::json& settings);
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    static nlohmann::json EndpointsAt(const std::string& base);
    // Path of the hideandseek program this build made.
    static std::string ExecutablePath();

    const std::filesystem::path& Dir() const { return _dir; }
    std::filesystem::path DataDir() const { return _dir / "data"; }
    std::filesystem::path SettingsFile() const { return _dir / "settings.json"; }

    // Runs the program with `args` (the data folder and settings are added) to its end and
    // returns its exit code; 128 + signal when a signal ended it.
    int Run(const std::vector<std::string>& args);
    // Starts it and returns at once.
    void Start(const std::vector<std::string>& args);
    void Signal(int sig) const;
    // Waits until the run started last has ended; false when it still runs after `timeout`.
    bool WaitForExit(std::chrono::milliseconds timeout);
    bool Running() const { return _pid > 0; }
    // How the last run ended: its exit code, 128 + signal, or -1 while it runs.
    int ExitCode() const { return _exitCode; }
    bool EndedBySignal() const { return _bySignal; }

    // While it runs: each of its threads' name and what it waits on in the kernel, one a line
    // (for a failure message when a run does not end).
    std::string ThreadStates() const;

    std::string Output() const;  // what it wrote to stdout
    std::string Errors() const;  // what it wrote to stderr
    std::string Log() const;     // the data folder's log.txt

    // A preference read straight from the store file: the integer (-1 when absent) or the text
    // ("" when absent).
    long long StoredInt(const std::string& key) const;
    std::string StoredText(const std::string& key) const;

    static std::string ReadFile(const std::filesystem::path& file);

private:
    std::filesystem::path _dir;
    pid_t _pid = -1;
    int _exitCode = -1;
    bool _bySignal = false;
};

}  // namespace testsupport
