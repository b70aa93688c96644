#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

template <class T>
T Number(const std::string& flag, const std::string& text) {
    T value{};
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) throw UsageError(flag + ": '" + text + "' is not a valid number");
    return value;
}

}  // namespace

const char* Usage() {
    return "usage: hideandseek [--headless | --fast] [--frames N] [--seconds S] [--data-dir DIR]\n"
           "                   [--settings FILE] [--seed N] [--screenshot FILE.png] [--autoplay]\n"
           "                   [--mode hide|seek] [--level N] [--games N] [--demo NAME]\n"
           "                   [--view-level NAME] [--check-levels] [--record FILE] [--replay FILE]\n"
           "                   [--help]\n";
}

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            o.fast = o.headless = true;
        } else if (a == "--frames") {
            o.frames = Number<std::uint64_t>(a, value());
            if (o.frames == 0) throw UsageError("--frames: must be at least 1");
        } else if (a == "--seconds") {
            o.seconds = Number<double>(a, value());
            if (!(o.seconds > 0.0) || !std::isfinite(o.seconds)) throw UsageError("--seconds: must be above 0");
        } else if (a == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir.empty()) throw UsageError("--data-dir: the path is empty");
        } else if (a == "--settings") {
            o.settingsFile = value();
            if (o.settingsFile.empty()) throw UsageError("--settings: the path is empty");
        } else if (a == "--seed") {
            o.seed = Number<std::uint64_t>(a, value());
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--mode") {
            o.mode = value();
            if (o.mode != "hide" && o.mode != "seek") throw UsageError("--mode: '" + o.mode + "' is not hide or seek");
        } else if (a == "--level") {
            o.level = Number<int>(a, value());
            if (*o.level < 1) throw UsageError("--level: must be 1 or more");
        } else if (a == "--games") {
            o.games = Number<int>(a, value());
            if (o.games < 1) throw UsageError("--games: must be 1 or more");
        } else if (a == "--demo") {
            o.demo = value();
        } else if (a == "--view-level") {
            o.viewLevel = value();
        } else if (a == "--record") {
            o.record = value();
            if (o.record.empty()) throw UsageError("--record: the path is empty");
        } else if (a == "--replay") {
            o.replay = value();
            if (o.replay.empty()) throw UsageError("--replay: the path is empty");
        } else if (a == "--check-levels") {
            o.checkLevels = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            throw UsageError("unknown argument '" + a + "'");
        }
    }
    if (!o.record.empty() && !o.replay.empty()) throw UsageError("--record: cannot record while replaying");
    if (!o.replay.empty() && (o.autoplay || !o.mode.empty() || o.level || o.games > 0 || o.seed))
        throw UsageError("--replay: the file gives the mode, level and seed; drop --autoplay/--mode/--level/--games/--seed");
    if (!o.screenshot.empty() && o.headless) throw UsageError("--screenshot: needs a window (drop --headless/--fast)");
    if (!o.screenshot.empty() && o.frames == 0) throw UsageError("--screenshot: give --frames N to say when");
    return o;
}

}  // namespace app
