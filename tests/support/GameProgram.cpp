/*
 * Launches the game as a child process in a scratch folder and lets a test inspect what it leaves
 * there: output files, log and the SQLite preference store. The constructor writes the settings
 * file, Start forks and redirects the output, and Run or WaitForExit collects the exit status.
 * Only that collection ends a run as far as this object knows, so it has to happen before the next
 * Start. Data and settings stay in place between runs of one object.
 */
#include "support/GameProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#ifndef HS_GAME_EXE
#error "HS_GAME_EXE must name the hideandseek program"
#endif

namespace fs = std::filesystem;

namespace testsupport {
namespace {

// The process id keeps test programs running side by side apart. Within one process, two live
// objects need different names, because the second would wipe the first one's folder.
fs::path ScratchDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The statement's first column for `key`, read-only; false when the store or the key is absent.
template <typename Read>
bool ReadPref(const fs::path& store, const char* sql, const std::string& key, Read read) {
    sqlite3* db = nullptr;
    bool found = false;
    // Read-only without the create flag: a missing store makes the open fail instead of leaving an
    // empty file behind.
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) found = read(st);
            sqlite3_finalize(st);
        }
    }
    // Runs after a failed open too, since SQLite may hand back a handle even then; closing null
    // does nothing.
    sqlite3_close(db);
    return found;
}

}  // namespace

std::string GameProgram::ExecutablePath() { return HS_GAME_EXE; }

nlohmann::json GameProgram::EndpointsAt(const std::string& base) {
    return {{"endpoints",
             {{"dataWarehouse", base},
              {"configGateway", base},
              {"developerServer", base},
              {"probe", {{"default", base + "/probe"}, {"fa", base + "/probe"}, {"zh", base + "/probe"}}}}}};
}

GameProgram::GameProgram(const std::string& name, const std::string& endpointBase)
    : GameProgram(name, EndpointsAt(endpointBase)) {}

GameProgram::GameProgram(const std::string& name, const nlohmann::json& settings) : _dir(ScratchDir(name)) {
    // The temporary stream is closed at the end of this statement, so the settings are fully
    // written before any Start.
    std::ofstream(SettingsFile()) << settings;
}

GameProgram::~GameProgram() {
    if (Running()) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(_dir, ignored);
}

void GameProgram::Start(const std::vector<std::string>& args) {
    // A program that has already exited still counts as running until Run or WaitForExit has
    // collected it.
    if (Running()) throw std::logic_error("GameProgram: a run is still going");
    std::vector<std::string> all = {ExecutablePath()};
    all.insert(all.end(), args.begin(), args.end());
    for (const std::string& a : {std::string("--data-dir"), DataDir().string(), std::string("--settings"),
                                 SettingsFile().string()})
        all.push_back(a);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Made before the fork, because building strings in the child could allocate.
    const std::string out = (_dir / "out.txt").string(), err = (_dir / "err.txt").string();

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("GameProgram: fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 means the output files could not be opened, 127 below that the program could not be
        // executed.
        if (o < 0 || e < 0) _exit(126);
        ::dup2(o, STDOUT_FILENO);
        ::dup2(e, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    _pid = pid;
    _exitCode = -1;
    _bySignal = false;
}

int GameProgram::Run(const std::vector<std::string>& args) {
    Start(args);
    int status = 0;
    // Waits without a time limit; a signal that merely interrupts the call starts it again.
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _pid = -1;
    _bySignal = WIFSIGNALED(status);
    // A run ended by SIGTERM gives 128 + 15 = 143.
    _exitCode = _bySignal ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return _exitCode;
}

void GameProgram::Signal(int sig) const {
    // The check is essential: _pid is -1 between runs, and kill with -1 signals every process the
    // user may signal.
    if (Running()) ::kill(_pid, sig);
}

bool GameProgram::WaitForExit(std::chrono::milliseconds timeout) {
    if (!Running()) return true;
    const auto until = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // 0 means still running. On a time-out _pid is kept, so the test can signal the program and
    // wait again.
    while (::waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _pid = -1;
    _bySignal = WIFSIGNALED(status);
    _exitCode = _bySignal ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
}

// A file that can't be opened reads as an empty string.
std::string GameProgram::ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string GameProgram::ThreadStates() const {
    if (!Running()) return "(not running)";
    std::string out;
    std::error_code ec;
    // With the error code, a process directory that can't be opened gives an empty listing instead
    // of an exception.
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(_pid) / "task", ec)) {
        std::string name = ReadFile(task.path() / "comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        out += task.path().filename().string() + " " + name + ": " + ReadFile(task.path() / "wchan") + "\n";
    }
    return out;
}

// The child writes straight to these files, so they can be read during a run and hold what it has
// flushed so far. Each Start truncates out.txt and err.txt.
std::string GameProgram::Output() const { return ReadFile(_dir / "out.txt"); }
std::string GameProgram::Errors() const { return ReadFile(_dir / "err.txt"); }
std::string GameProgram::Log() const { return ReadFile(DataDir() / "log.txt"); }

long long GameProgram::StoredInt(const std::string& key) const {
    // Stays -1 when ReadPref finds nothing, so a stored -1 looks the same as an absent key.
    long long value = -1;
    ReadPref(DataDir() / "prefs.sqlite", "SELECT ival FROM prefs WHERE key = ?1;", key, [&](sqlite3_stmt* st) {
        value = sqlite3_column_int64(st, 0);
        return true;
    });
    return value;
}

std::string GameProgram::StoredText(const std::string& key) const {
    std::string value;
    ReadPref(DataDir() / "prefs.sqlite", "SELECT sval FROM prefs WHERE key = ?1;", key, [&](sqlite3_stmt* st) {
        // An SQL NULL comes back as a null pointer, which a string can't be built from. The text
        // belongs to the statement, so it is copied before ReadPref finalizes it.
        if (const unsigned char* text = sqlite3_column_text(st, 0)) value = reinterpret_cast<const char*>(text);
        return true;
    });
    return value;
}

}  // namespace testsupport
