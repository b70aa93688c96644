#include "app/lab/Simulation.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "app/lab/BalanceReport.h"
#include "engine/core/AtomicFile.h"
#include "engine/json/JsonReader.h"

extern char** environ;

namespace app::lab {

namespace fs = std::filesystem;

namespace {

// A whole game is far shorter; a worker past this many frames has hung and is stopped.
constexpr const char* kFrameLimit = "72000";
// The games of one run: days of machine time, and the report's records held in memory.
constexpr long long kMaxGames = 100'000;

// Set by SIGINT and SIGTERM while the games run: the lab stops its workers and keeps the games
// finished so far as a partial report.
volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int sig) { g_stopSignal = sig; }

// The two stop signals, caught while the games run (poll is woken, not restarted); SIGPIPE is
// ignored meanwhile, so that a worker gone before it read its next game fails that write only.
class StopSignals {
public:
    StopSignals() {
        g_stopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &_oldInt);
        sigaction(SIGTERM, &sa, &_oldTerm);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &_oldPipe);
    }
    ~StopSignals() {
        sigaction(SIGINT, &_oldInt, nullptr);
        sigaction(SIGTERM, &_oldTerm, nullptr);
        sigaction(SIGPIPE, &_oldPipe, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction _oldInt {}, _oldTerm {}, _oldPipe {};
};

struct Task {
    std::size_t row;    // index into the report's rows
    std::size_t index;  // the game's number in the whole run
    std::string mode;
    int level;
    std::uint64_t seed;
};

// A worker process plays one game after another from the queue: the lab writes it a game's
// arguments when it is free and closes its input when the queue is empty.
struct Worker {
    pid_t pid = -1;
    int fd = -1;   // its standard output
    int in = -1;   // its standard input, -1 once closed
    std::string buffer;
    bool busy = false;  // playing `task`
    Task task;
    bool got = false;
    GameRecord record;
    fs::path data;
};

// Starts the program again as a child with `args` (the settings file added), its output set up by
// `redirect`; -1 when it could not be started.
pid_t SpawnChild(const SimulationOptions& o, std::vector<std::string> args,
                 const std::function<void(posix_spawn_file_actions_t&)>& redirect) {
    if (!o.settingsFile.empty()) args.insert(args.end(), {"--settings", o.settingsFile});
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so they are taken after the last insert.
    // Adding to the list later could move the strings and leave argv dangling.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    redirect(actions);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, o.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Starts a worker; false when it could not be started.
bool Spawn(const SimulationOptions& o, Worker& w) {
    int out[2], in[2];
    // Close-on-exec: a worker started later must not hold another's pipes open.
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    if (::pipe2(in, O_CLOEXEC) != 0) {
        ::close(out[0]), ::close(out[1]);
        return false;
    }
    std::vector<std::string> args = {o.program, "--fast", "--autoplay", "--games", "1", "--frames", kFrameLimit,
                                     "--lab-worker", "--lab-queue"};
    if (!o.bot.empty()) args.insert(args.end(), {"--bot", o.bot});
    if (!o.levelFile.empty()) args.insert(args.end(), {"--level-file", o.levelFile});
    w.pid = SpawnChild(o, std::move(args), [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    });
    ::close(out[1]);
    ::close(in[0]);
    if (w.pid < 0) {
        ::close(out[0]);
        ::close(in[1]);
        return false;
    }
    w.fd = out[0];
    w.in = in[1];
    return true;
}

// Hands the worker its next game (false when it could not be written: the worker has gone).
bool Assign(const fs::path& tmp, Worker& w, const Task& task) {
    w.task = task;
    w.busy = true;
    w.got = false;
    w.data = tmp / ("game" + std::to_string(task.index));
    const bool still = task.mode == "still";
    std::string line = "--mode\t" + std::string(still ? "hide" : task.mode) + "\t--level\t" + std::to_string(task.level) +
                       "\t--seed\t" + std::to_string(task.seed) + "\t--data-dir\t" + w.data.string();
    if (still) line += "\t--lab-still";
    line += "\n";
    for (std::size_t at = 0; at < line.size();) {
        const ssize_t n = ::write(w.in, line.data() + at, line.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// Takes the complete lines out of the worker's buffer; `next` runs at the end of each game.
void TakeLines(Worker& w, const std::function<void()>& next) {
    std::size_t end;
    while ((end = w.buffer.find('\n')) != std::string::npos) {
        const std::string line = w.buffer.substr(0, end);
        w.buffer.erase(0, end + 1);
        if (line == "lab-next" && w.busy) {
            next();
            continue;
        }
        if (line.rfind("lab ", 0) != 0 || !w.busy) continue;
        try {
            w.record = GameRecord::FromJson(engine::ReadJson(line.substr(4), "worker"));
            w.record.seed = w.task.seed;
            w.got = true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "\nhideandseek: --simulate: game %zu: unreadable result: %s\n", w.task.index + 1,
                         e.what());
        }
    }
}

void Progress(std::size_t done, std::size_t total, double seconds) {
    constexpr int kWidth = 30;
    // With 15 of 60 games done after 5 seconds, 30 * 15 / 60 fills 7 places, the rate is 3 games a
    // second and 45 / 3 = 15 seconds are left. A total of 0 shows a full bar.
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    const double left = rate > 0.0 ? (total - done) / rate : 0.0;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\rsimulate [%s] %zu/%zu games, %.1f games/s, %.0f s left   ", bar.c_str(), done, total,
                 rate, left);
    std::fflush(stderr);
}

// Through a temporary file: a failed write keeps the previous report whole.
bool WriteFile(const fs::path& path, const std::string& text) {
    try {
        engine::AtomicFile::Write(path.string(), text);
        return true;
    } catch (const engine::AtomicFileError& e) {
        std::fprintf(stderr, "hideandseek: --simulate: cannot write the report: %s\n", e.what());
        return false;
    }
}

// Stops the workers still playing and waits for them; their data folders go with the lab's.
void StopWorkers(std::vector<Worker>& running) {
    for (Worker& w : running) {
        ::kill(w.pid, SIGTERM);
        if (w.in >= 0) ::close(w.in);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (Worker& w : running) {
        int status = 0;
        while (::waitpid(w.pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(w.pid, SIGKILL);
                ::waitpid(w.pid, &status, 0);
                break;
            }
            ::usleep(10'000);
        }
        ::close(w.fd);
    }
    running.clear();
}

// The rows of the run in its order (mode by mode, level by level), from the results by game
// number; the table goes to stdout.
std::vector<BalanceRow> RowsOf(const SimulationOptions& o, const std::vector<std::pair<std::string, int>>& rowKeys,
                               std::size_t runGames, std::map<std::size_t, GameRecord> done) {
    std::vector<std::vector<GameRecord>> rowGames(rowKeys.size());
    for (auto& [index, record] : done)
        if (index < runGames) rowGames[index / static_cast<std::size_t>(o.games)].push_back(std::move(record));
    std::vector<BalanceRow> rows;
    for (std::size_t r = 0; r < rowKeys.size(); ++r) {
        rows.push_back(Summarise(rowKeys[r].first, rowKeys[r].second, std::move(rowGames[r])));
        rows.back().bot = o.bot;
    }
    if (o.table) {
        std::fputs(Table(rows).c_str(), stdout);
        std::fflush(stdout);
    }
    return rows;
}

// balance.json and .csv into the folder, then the pictures, drawn by J children side by side
// (each its every J-th row, one window after another). A partial report (the run was stopped) is marked so and gets no pictures.
bool WriteReport(const SimulationOptions& o, const std::vector<BalanceRow>& rows, bool partial = false) {
    auto report = ReportJson(rows, o.seed, o.games);
    if (partial) report["partial"] = true;
    bool ok = WriteFile(fs::path(o.out) / "balance.json", report.dump(2) + "\n");
    ok = WriteFile(fs::path(o.out) / "balance.csv", ReportCsv(rows)) && ok;
    if (!ok || !o.pictures || partial) return ok;
    std::vector<pid_t> drawing;
    auto reap = [&](pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Without a display the report stands on its own; any other failure is one.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
            std::fprintf(stderr, "hideandseek: --simulate: no display, so no pictures\n");
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "hideandseek: --simulate: a picture could not be drawn\n");
            ok = false;
        }
    };
    // Each child draws every J-th row, one picture after another: a process's start-up and its
    // window's once, not per picture.
    const std::size_t children = std::min(rows.size(), static_cast<std::size_t>(std::max(1, o.jobs)));
    for (std::size_t r = 0; r < children; ++r) {
        std::vector<std::string> args = {o.program, "--lab-picture", std::to_string(r), "--jobs",
                                         std::to_string(children), "--out", o.out};
        if (!o.levelFile.empty()) args.insert(args.end(), {"--level-file", o.levelFile});
        const pid_t pid = SpawnChild(o, std::move(args),
                                     [](posix_spawn_file_actions_t& actions) {
                                         posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                                                          O_WRONLY, 0);
                                     });
        if (pid > 0) drawing.push_back(pid);
        if (static_cast<int>(drawing.size()) >= o.jobs) {
            reap(drawing.front());
            drawing.erase(drawing.begin());
        }
    }
    for (pid_t pid : drawing) reap(pid);
    return ok;
}

// What a shard played: the run it belongs to and its games' records by number.
bool WriteShard(const SimulationOptions& o, const std::map<std::size_t, GameRecord>& done,
                const std::vector<std::size_t>& failed) {
    nlohmann::ordered_json j;
    j["shard"] = o.shard;
    j["shards"] = o.shards;
    j["seed"] = o.seed;
    j["gamesPerRow"] = o.games;
    j["modes"] = o.modes;
    j["levels"] = o.levels;
    if (!o.bot.empty()) j["bot"] = o.bot;
    if (!o.levelFile.empty()) j["levelFile"] = o.levelFile;
    nlohmann::ordered_json games = nlohmann::ordered_json::array();
    for (const auto& [index, record] : done) games.push_back({{"index", index}, {"game", record.ToJson()}});
    j["games"] = std::move(games);
    j["failed"] = failed;
    return WriteFile(fs::path(o.out) / ShardFileName(o.shard, o.shards), j.dump(1) + "\n");
}

}  // namespace

std::string ShardFileName(int shard, int shards) {
    return "shard-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".json";
}

int MergeShards(const std::vector<std::string>& dirs, const SimulationOptions& base) {
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "hideandseek: --merge: %s\n", why.c_str());
        return 2;
    };
    SimulationOptions o = base;
    std::map<std::size_t, GameRecord> done;
    std::set<std::size_t> failed;
    std::set<int> seen;
    bool first = true;
    for (const std::string& dir : dirs) {
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(ec) && name.rfind("shard-", 0) == 0 && entry.path().extension() == ".json")
                files.push_back(entry.path());
        }
        if (ec) return refuse("cannot read the folder '" + dir + "': " + ec.message());
        if (files.empty()) return refuse("no shard file in '" + dir + "'");
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            try {
                const nlohmann::json j = engine::ReadJsonFile(file.string());
                const int k = j.at("shard").get<int>(), n = j.at("shards").get<int>();
                const auto seed = j.at("seed").get<std::uint64_t>();
                const int games = j.at("gamesPerRow").get<int>();
                const auto modes = j.at("modes").get<std::vector<std::string>>();
                const auto levels = j.at("levels").get<std::vector<int>>();
                const std::string bot = j.value("bot", std::string());
                const std::string levelFile = j.value("levelFile", std::string());
                if (n < 2 || k < 1 || k > n || games < 1 || modes.empty() || levels.empty())
                    return refuse(file.string() + ": not a shard of a run");
                if (first) {
                    o.shards = n;
                    o.seed = seed;
                    o.games = games;
                    o.modes = modes;
                    o.levels = levels;
                    o.bot = bot;
                    o.levelFile = levelFile;
                    first = false;
                } else if (n != o.shards || seed != o.seed || games != o.games || modes != o.modes ||
                           levels != o.levels || bot != o.bot || levelFile != o.levelFile) {
                    return refuse(file.string() +
                                  ": a shard of another run (seed, games, modes, levels, bot or N differ)");
                }
                if (!seen.insert(k).second) return refuse(file.string() + ": shard " + std::to_string(k) + " given twice");
                for (const auto& g : j.at("games")) {
                    const auto index = g.at("index").get<std::size_t>();
                    if (index % static_cast<std::size_t>(n) != static_cast<std::size_t>(k - 1))
                        return refuse(file.string() + ": game " + std::to_string(index + 1) + " is not in this shard");
                    done.emplace(index, GameRecord::FromJson(g.at("game")));
                }
                for (const auto& f : j.at("failed")) failed.insert(f.get<std::size_t>());
            } catch (const std::exception& e) {
                return refuse(file.string() + ": " + e.what());
            }
        }
    }
    if (static_cast<int>(seen.size()) != o.shards) {
        std::string missing;
        for (int k = 1; k <= o.shards; ++k)
            if (!seen.count(k)) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
        return refuse("shard(s) " + missing + " of " + std::to_string(o.shards) + " missing");
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) return refuse("cannot create '" + o.out + "': " + ec.message());
    std::vector<std::pair<std::string, int>> rowKeys;
    for (const std::string& mode : o.modes)
        for (int level : o.levels) rowKeys.emplace_back(mode, level);
    const std::size_t runGames = rowKeys.size() * static_cast<std::size_t>(o.games);
    for (std::size_t i = 0; i < runGames; ++i)
        if (!done.count(i) && !failed.count(i)) failed.insert(i);
    for (std::size_t i : failed)
        std::fprintf(stderr, "hideandseek: --merge: game %zu gave no result in its shard\n", i + 1);
    o.shard = o.shards = 1;
    const bool ok = WriteReport(o, RowsOf(o, rowKeys, runGames, std::move(done)));
    return ok && failed.empty() ? 0 : 1;
}

std::uint64_t SeedOf(std::uint64_t seed, std::uint64_t index) {
    // This is the SplitMix64 generator, moved straight to its output number `index`, so a game's
    // seed does not depend on the games before it. The sums wrap around as unsigned numbers do.
    // With index + 1, seed 0 and index 0 do not produce a plain 0.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (index + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int RunSimulation(const SimulationOptions& o) {
    const long long planned = static_cast<long long>(o.games) * static_cast<long long>(o.modes.size()) *
                              static_cast<long long>(o.levels.size());
    if (planned > kMaxGames) {
        std::fprintf(stderr, "hideandseek: --simulate: %lld games in one run (%d for each of %zu rows), at most %lld\n",
                     planned, o.games, o.modes.size() * o.levels.size(), kMaxGames);
        return 2;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "hideandseek: --out: cannot create '%s': %s\n", o.out.c_str(), ec.message().c_str());
        return 2;
    }
    if (const std::string why = engine::AtomicFile::CannotWrite((fs::path(o.out) / "balance.json").string()); !why.empty()) {
        std::fprintf(stderr, "hideandseek: --out: %s: %s\n", o.out.c_str(), why.c_str());
        return 2;
    }
    const fs::path tmpRoot = fs::temp_directory_path(ec);
    if (ec) {
        const char* env = std::getenv("TMPDIR");
        std::fprintf(stderr, "hideandseek: --simulate: no temporary folder (TMPDIR=%s: %s)\n", env ? env : "",
                     ec.message().c_str());
        return 2;
    }
    // The games' folders lie in it and reach the workers on lines of tab-separated arguments.
    if (tmpRoot.string().find_first_of("\t\n") != std::string::npos) {
        std::fprintf(stderr, "hideandseek: --simulate: the temporary folder's path has a tab or a line break (TMPDIR)\n");
        return 2;
    }
    std::string tmpTemplate = (tmpRoot / "hideandseek-lab-XXXXXX").string();
    if (!::mkdtemp(tmpTemplate.data())) {
        std::fprintf(stderr, "hideandseek: --simulate: cannot make a temporary folder in %s: %s\n",
                     tmpRoot.string().c_str(), std::strerror(errno));
        return 2;
    }
    const fs::path tmp = tmpTemplate;
    StopSignals stopSignals;

    std::deque<Task> queue;
    std::vector<std::pair<std::string, int>> rowKeys;
    for (const std::string& mode : o.modes)
        for (int level : o.levels) {
            for (int g = 0; g < o.games; ++g) {
                const std::size_t index = rowKeys.size() * static_cast<std::size_t>(o.games) + static_cast<std::size_t>(g);
                if (o.shards > 1 && index % static_cast<std::size_t>(o.shards) != static_cast<std::size_t>(o.shard - 1))
                    continue;
                queue.push_back({rowKeys.size(), index, mode, level, SeedOf(o.seed, index)});
            }
            rowKeys.emplace_back(mode, level);
        }
    const std::size_t total = queue.size();
    const std::size_t runGames = rowKeys.size() * static_cast<std::size_t>(o.games);
    // Results in game order whatever order the workers finish in.
    std::map<std::size_t, GameRecord> done;
    std::vector<Task> failed;

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::vector<Worker> running;
    std::size_t finished = 0;
    double cpuSeconds = 0.0, playedSeconds = 0.0;  // the workers' CPU time; the games' lengths
    auto progress = [&](std::size_t doneGames) {
        if (o.onProgress) o.onProgress(doneGames, total);
        else if (o.progress) Progress(doneGames, total, elapsed());
    };
    progress(0);
    // A game is over (with or without its result): its folder goes, the worker gets the next one
    // or, with the queue empty, the end of its input.
    auto gameOver = [&](Worker& w) {
        w.busy = false;
        if (w.got) playedSeconds += w.record.length;
        if (w.got) done.emplace(w.task.index, std::move(w.record));
        else failed.push_back(w.task);
        fs::remove_all(w.data, ec);
        ++finished;
        progress(finished);
    };
    auto feed = [&](Worker& w) {
        while (!queue.empty() && w.in >= 0) {
            const Task task = queue.front();
            queue.pop_front();
            if (Assign(tmp, w, task)) return;
            w.busy = false;
            failed.push_back(task);
            ++finished;
            ::close(w.in), w.in = -1;
        }
        if (w.in >= 0) ::close(w.in), w.in = -1;
    };
    while ((!queue.empty() || !running.empty()) && !g_stopSignal) {
        while (!queue.empty() && static_cast<int>(running.size()) < o.jobs) {
            Worker w;
            if (!Spawn(o, w)) {
                failed.push_back(queue.front());
                queue.pop_front();
                ++finished;
                continue;
            }
            feed(w);
            running.push_back(std::move(w));
        }
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 1000) < 0 || g_stopSignal) continue;
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char chunk[4096];
            const ssize_t n = ::read(w.fd, chunk, sizeof chunk);
            if (n > 0) {
                w.buffer.append(chunk, static_cast<std::size_t>(n));
                TakeLines(w, [&] {
                    gameOver(w);
                    feed(w);
                });
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The worker has ended: at the end of its input, or during a game (which gave no result).
            ::close(w.fd);
            if (w.in >= 0) ::close(w.in);
            int status = 0;
            rusage usage{};
            ::wait4(w.pid, &status, 0, &usage);
            cpuSeconds += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                          (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            if (w.busy) gameOver(w);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const int stoppedBy = g_stopSignal;
    if (stoppedBy) StopWorkers(running);
    if (o.progress && !o.onProgress) std::fprintf(stderr, "\n");
    fs::remove_all(tmp, ec);

    const std::size_t played = done.size();
    auto figures = [&] {
        if (!o.table) return;
        std::fprintf(stdout, "%zu games in %.1f s on %d workers; %.3f s CPU per game (start-up included), %.0fx real time\n",
                     played, elapsed(), o.jobs, played == 0 ? 0.0 : cpuSeconds / static_cast<double>(played),
                     cpuSeconds > 0.0 ? playedSeconds / cpuSeconds : 0.0);
        std::fflush(stdout);
    };
    bool ok = true;
    if (o.shards > 1) {
        figures();
        std::vector<std::size_t> failedGames;
        for (const Task& t : failed) failedGames.push_back(t.index);
        ok = WriteShard(o, done, failedGames);
    } else {
        const std::vector<BalanceRow> rows = RowsOf(o, rowKeys, runGames, std::move(done));
        figures();
        if (stoppedBy)
            std::fprintf(stderr, "hideandseek: --simulate: stopped by %s after %zu of %zu games; the report is partial\n",
                         stoppedBy == SIGINT ? "SIGINT" : "SIGTERM", played, total);
        ok = WriteReport(o, rows, stoppedBy != 0);
    }
    if (stoppedBy) return 128 + stoppedBy;
    for (const Task& t : failed)
        std::fprintf(stderr, "hideandseek: --simulate: game %zu (%s, level %d, seed %llu) gave no result\n",
                     t.index + 1, t.mode.c_str(), t.level, static_cast<unsigned long long>(t.seed));
    return ok && failed.empty() ? 0 : 1;
}

}  // namespace app::lab
