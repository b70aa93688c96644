#include "app/lab/Simulation.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "app/lab/BalanceReport.h"
#include "engine/json/JsonReader.h"

extern char** environ;

namespace app::lab {

namespace fs = std::filesystem;

namespace {

// A whole game is far shorter; a worker past this many frames has hung and is stopped.
constexpr const char* kFrameLimit = "72000";

struct Task {
    std::size_t row;    // index into the report's rows
    std::size_t index;  // the game's number in the whole run
    std::string mode;
    int level;
    std::uint64_t seed;
};

struct Worker {
    Task task;
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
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

bool Spawn(const SimulationOptions& o, const fs::path& tmp, Worker& w) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    w.data = tmp / ("game" + std::to_string(w.task.index));
    const bool still = w.task.mode == "still";
    std::vector<std::string> args = {o.program, "--fast", "--autoplay", "--games", "1", "--mode", still ? "hide" : w.task.mode,
                                     "--level", std::to_string(w.task.level), "--seed", std::to_string(w.task.seed),
                                     "--data-dir", w.data.string(), "--frames", kFrameLimit, "--lab-worker"};
    if (still) args.push_back("--lab-still");
    if (!o.bot.empty()) args.insert(args.end(), {"--bot", o.bot});
    if (!o.levelFile.empty()) args.insert(args.end(), {"--level-file", o.levelFile});
    w.pid = SpawnChild(o, std::move(args), [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    });
    ::close(pipeFds[1]);
    if (w.pid < 0) {
        ::close(pipeFds[0]);
        return false;
    }
    w.fd = pipeFds[0];
    return true;
}

// Takes the complete lines out of the worker's buffer.
void TakeLines(Worker& w) {
    std::size_t end;
    while ((end = w.buffer.find('\n')) != std::string::npos) {
        const std::string line = w.buffer.substr(0, end);
        w.buffer.erase(0, end + 1);
        if (line.rfind("lab ", 0) != 0) continue;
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
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    const double rate = seconds > 0.0 ? done / seconds : 0.0;
    const double left = rate > 0.0 ? (total - done) / rate : 0.0;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\rsimulate [%s] %zu/%zu games, %.1f games/s, %.0f s left   ", bar.c_str(), done, total,
                 rate, left);
    std::fflush(stderr);
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (out) return true;
    std::fprintf(stderr, "hideandseek: --simulate: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

std::uint64_t SeedOf(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (index + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int RunSimulation(const SimulationOptions& o) {
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "hideandseek: --out: cannot create '%s': %s\n", o.out.c_str(), ec.message().c_str());
        return 2;
    }
    std::string tmpTemplate = (fs::temp_directory_path() / "hideandseek-lab-XXXXXX").string();
    if (!::mkdtemp(tmpTemplate.data())) {
        std::fprintf(stderr, "hideandseek: --simulate: cannot make a temporary folder\n");
        return 1;
    }
    const fs::path tmp = tmpTemplate;

    std::deque<Task> queue;
    std::vector<std::pair<std::string, int>> rowKeys;
    for (const std::string& mode : o.modes)
        for (int level : o.levels) {
            for (int g = 0; g < o.games; ++g) {
                const std::size_t index = queue.size();
                queue.push_back({rowKeys.size(), index, mode, level, SeedOf(o.seed, index)});
            }
            rowKeys.emplace_back(mode, level);
        }
    const std::size_t total = queue.size();
    std::vector<std::vector<GameRecord>> rowGames(rowKeys.size());
    // Results in game order whatever order the workers finish in.
    std::map<std::size_t, GameRecord> done;
    std::vector<Task> failed;

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::vector<Worker> running;
    std::size_t finished = 0;
    double cpuSeconds = 0.0, playedSeconds = 0.0;  // the workers' CPU time; the games' lengths
    if (o.progress) Progress(0, total, 0.0);
    while (!queue.empty() || !running.empty()) {
        while (!queue.empty() && static_cast<int>(running.size()) < o.jobs) {
            Worker w;
            w.task = queue.front();
            queue.pop_front();
            if (!Spawn(o, tmp, w)) {
                failed.push_back(w.task);
                ++finished;
                continue;
            }
            running.push_back(std::move(w));
        }
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char chunk[4096];
            const ssize_t n = ::read(w.fd, chunk, sizeof chunk);
            if (n > 0) {
                w.buffer.append(chunk, static_cast<std::size_t>(n));
                TakeLines(w);
                continue;
            }
            ::close(w.fd);
            int status = 0;
            rusage usage{};
            ::wait4(w.pid, &status, 0, &usage);
            cpuSeconds += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                          (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            if (w.got) playedSeconds += w.record.length;
            if (w.got) done.emplace(w.task.index, std::move(w.record));
            else failed.push_back(w.task);
            fs::remove_all(w.data, ec);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ++finished;
            if (o.progress) Progress(finished, total, elapsed());
        }
    }
    if (o.progress) std::fprintf(stderr, "\n");
    fs::remove_all(tmp, ec);

    // Tasks were numbered row by row, so game order is row order.
    std::vector<std::size_t> rowOf(total);
    {
        std::size_t index = 0;
        for (std::size_t r = 0; r < rowKeys.size(); ++r)
            for (int g = 0; g < o.games; ++g) rowOf[index++] = r;
    }
    for (auto& [index, record] : done) rowGames[rowOf[index]].push_back(std::move(record));
    std::vector<BalanceRow> rows;
    for (std::size_t r = 0; r < rowKeys.size(); ++r) {
        rows.push_back(Summarise(rowKeys[r].first, rowKeys[r].second, std::move(rowGames[r])));
        rows.back().bot = o.bot;
    }

    std::fputs(Table(rows).c_str(), stdout);
    std::fprintf(stdout, "%zu games in %.1f s on %d workers; %.3f s CPU per game (start-up included), %.0fx real time\n",
                 done.size(), elapsed(), o.jobs, done.empty() ? 0.0 : cpuSeconds / static_cast<double>(done.size()),
                 cpuSeconds > 0.0 ? playedSeconds / cpuSeconds : 0.0);
    std::fflush(stdout);
    bool ok = WriteFile(fs::path(o.out) / "balance.json", ReportJson(rows, o.seed, o.games).dump(2) + "\n");
    ok = WriteFile(fs::path(o.out) / "balance.csv", ReportCsv(rows)) && ok;
    // The pictures, one child each (a window of its own), J at a time.
    if (ok && o.pictures) {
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
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::vector<std::string> args = {o.program, "--lab-picture", std::to_string(r), "--out", o.out};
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
    }
    for (const Task& t : failed)
        std::fprintf(stderr, "hideandseek: --simulate: game %zu (%s, level %d, seed %llu) gave no result\n",
                     t.index + 1, t.mode.c_str(), t.level, static_cast<unsigned long long>(t.seed));
    return ok && failed.empty() ? 0 : 1;
}

}  // namespace app::lab
