/*
 * Turns the program's arguments into an Options value, or throws UsageError at the first problem
 * found. A first pass reads the arguments from left to right, converting numbers and checking the
 * range of each value by itself. Rules between flags wait until that pass is over, so flags may
 * come in any order. The second pass then splits by job: the two level-making jobs are checked and
 * returned early, while simulating, merging and everything else go through their own rules and
 * then a shared set at the end. Many of these rules read a field's default as "not given", so
 * defaults and range checks have to agree.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "gameplay/core/framework/LevelList.h"

namespace app {
namespace {

// Converts the whole of text to T, or throws a UsageError naming the flag. from_chars ignores the
// locale and skips no spaces, so " 5" and "+5" are refused, as are an empty text and a number too
// large for T. For an unsigned T, "-1" is refused too instead of wrapping around.
template <class T>
T Number(const std::string& flag, const std::string& text) {
    T value{};
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops without an error at the first character it cannot use: "12x" gives 12 with
    // ptr at the x. Comparing ptr with end is what refuses such a tail.
    if (ec != std::errc{} || ptr != end) throw UsageError(flag + ": '" + text + "' is not a valid number");
    return value;
}

}  // namespace

// Returns a string literal, so the caller has nothing to free. The --lab-picture, --lab-still,
// --lab-steps, --lab-worker and --lab-queue flags are parsed below but not listed here.
const char* Usage() {
    return "usage: hideandseek [--headless | --fast] [--frames N] [--seconds S] [--data-dir DIR]\n"
           "                   [--settings FILE] [--seed N] [--screenshot FILE.png] [--draw-every N]\n"
           "                   [--autoplay] [--bot novice|expert] [--mode hide|seek] [--level N] [--games N]\n"
           "                   [--demo NAME] [--view-level NAME] [--check-levels [FILE...]] [--record FILE]\n"
           "                   [--replay FILE] [--help]\n"
           "       hideandseek --simulate N [--mode hide|seek|both] [--level N|all]   [--jobs J]\n"
           "                   [--seed S] [--out DIR] [--still] [--bot novice|expert] [--settings FILE]\n"
           "                   [--level-file FILE] [--shard K/N]\n"
           "       hideandseek --merge DIR... [--out DIR] [--jobs J]\n"
           "       hideandseek --generate-level --seed S --out FILE\n"
           "       hideandseek --make-levels N --seed S --out DIR [--level K] [--lab-games G] [--jobs J]\n"
           "--check-levels checks the game's levels, or the files given; --level-file has the lab play a\n"
           "level file that is not shipped (as level 1); --generate-level writes a new house from a seed;\n"
           "--make-levels generates houses from seed S on and keeps N whose win rates (G games of hide,\n"
           "seek and a still player each by the novice, hide and seek by the expert) are fair, as\n"
           "LevelK.json on (K: after the game's levels).\n"
           "--bot sets the autoplay bot's skill; both play from what the screen and its HUD show: expert\n"
           "(the default) at once, straight and without wasted moves; novice a reaction time late, with a\n"
           "wobbly stick and now and then a walk for nothing.\n"
           "--record FILE writes the run's first game to FILE, whoever plays it (you from the home screen,\n"
           "or the bot with --autoplay); one game per file, so --games above 1 is refused. --replay FILE\n"
           "plays it again, headless (--fast) or in a window, and prints whether its digest matches.\n";
}

// Expects args without the program's name, since the first element is already read as a flag. A
// single-value flag given twice keeps its last value, whereas the lists of --merge, --check-levels
// and --lab-steps grow with each use.
Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the flag and moves i on to it, so the loop does not read it
        // again as a flag. Call it once per value: a second call would consume one more argument.
        // The next argument is taken whatever it looks like, even if it begins with a dash.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            // Setting headless here lets the window checks at the end test headless alone and
            // still cover --fast.
            o.fast = o.headless = true;
        } else if (a == "--frames") {
            o.frames = Number<std::uint64_t>(a, value());
            // Zero already means "until quit" in Options, so a typed 0 is refused rather than read
            // as no limit. --games, --simulate and --jobs refuse it in the same way.
            if (o.frames == 0) throw UsageError("--frames: must be at least 1");
        } else if (a == "--seconds") {
            o.seconds = Number<double>(a, value());
            // from_chars accepts "nan" and "inf" for a double. The negated comparison catches NaN,
            // for which every ordering test is false, and isfinite catches infinity.
            if (!(o.seconds > 0.0) || !std::isfinite(o.seconds)) throw UsageError("--seconds: must be above 0");
        } else if (a == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir.empty()) throw UsageError("--data-dir: the path is empty");
        } else if (a == "--settings") {
            o.settingsFile = value();
            if (o.settingsFile.empty()) throw UsageError("--settings: the path is empty");
        } else if (a == "--seed") {
            // Every 64-bit value is a usable seed, 0 included, so an optional records whether one
            // was given.
            o.seed = Number<std::uint64_t>(a, value());
        } else if (a == "--screenshot") {
            o.screenshot = value();
        } else if (a == "--draw-every") {
            o.drawEvery = Number<int>(a, value());
            if (o.drawEvery < 1) throw UsageError("--draw-every: must be 1 or more");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--bot") {
            o.bot = value();
            if (o.bot != "novice" && o.bot != "expert") throw UsageError("--bot: '" + o.bot + "' is not novice or expert");
        } else if (a == "--mode") {
            o.mode = value();
            // "both" passes here because --simulate may come later on the line; without it, the
            // second pass refuses the word.
            if (o.mode != "hide" && o.mode != "seek" && o.mode != "both")
                throw UsageError("--mode: '" + o.mode + "' is not hide or seek");
        } else if (a == "--level") {
            // Each branch undoes the other's field, so the last --level wins and a number and
            // "all" are never both set. Only the lower bound is checked here; the upper one is
            // checked for --simulate further down.
            const std::string& text = value();
            if (text == "all") {
                o.allLevels = true;
                o.level.reset();
            } else {
                o.level = Number<int>(a, text);
                o.allLevels = false;
                if (*o.level < 1) throw UsageError("--level: must be 1 or more");
            }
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
        } else if (a == "--simulate") {
            o.simulate = Number<int>(a, value());
            if (o.simulate < 1) throw UsageError("--simulate: must be 1 or more games");
        } else if (a == "--jobs") {
            o.jobs = Number<int>(a, value());
            if (o.jobs < 1 || o.jobs > 256) throw UsageError("--jobs: must be 1 to 256");
        } else if (a == "--out") {
            o.out = value();
            if (o.out.empty()) throw UsageError("--out: the path is empty");
        } else if (a == "--lab-picture") {
            o.labPicture = Number<int>(a, value());
            // Row 0 is a real row, so -1 is the "not given" value, and the later checks test for
            // labPicture below 0.
            if (o.labPicture < 0) throw UsageError("--lab-picture: not a row");
        } else if (a == "--still") {
            o.still = true;
        } else if (a == "--lab-still") {
            o.labStill = true;
        } else if (a == "--lab-steps") {
            // Frame steps in microseconds, taken in turn instead of the real clock's (tests).
            const std::string& list = value();
            // The bound is <= so that an empty piece at the end is still read, and refused by
            // Number. With "16000,17000" (11 characters), at goes 0, 6, 12 and two steps are
            // stored; with "16000," it reaches 6, equal to the size, and the empty piece throws.
            for (std::size_t at = 0; at <= list.size();) {
                // find gives npos when no comma is left; min turns that into the end of the list,
                // so the last piece needs no special case and comma + 1 cannot wrap to 0.
                const std::size_t comma = std::min(list.find(',', at), list.size());
                const auto step = Number<std::uint32_t>(a, list.substr(at, comma - at));
                if (step == 0 || step > 1'000'000) throw UsageError("--lab-steps: a step must be 1 to 1000000 microseconds");
                o.labSteps.push_back(step);
                at = comma + 1;
            }
        } else if (a == "--shard") {
            const std::string& text = value();
            const std::size_t slash = text.find('/');
            if (slash == std::string::npos) throw UsageError("--shard: expected K/N, such as 2/8");
            // "2/8" splits at index 1 into 2 and 8. Only the first slash splits, so "2/8/3" leaves
            // "8/3" for N, which Number refuses.
            o.shard = Number<int>(a, text.substr(0, slash));
            o.shards = Number<int>(a, text.substr(slash + 1));
            if (o.shards < 1 || o.shards > 100000) throw UsageError("--shard: N must be 1 to 100000");
            // N is checked before K, because K's range depends on it. K counts from 1, and shards
            // stays 0 when the flag is absent.
            if (o.shard < 1 || o.shard > o.shards) throw UsageError("--shard: K must be 1 to N");
        } else if (a == "--merge") {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.merge.push_back(args[++i]);
            // The loop above stops at the next argument starting with "--" (rfind at position 0 is
            // a prefix test), so the list is empty when a flag or the end of the line follows
            // directly.
            if (o.merge.empty()) throw UsageError("--merge: give the shards' folders");
        } else if (a == "--lab-worker") {
            o.labWorker = true;
        } else if (a == "--lab-queue") {
            o.labQueue = true;
        } else if (a == "--check-levels") {
            // Unlike --merge, an empty list is allowed: it selects the game's own levels.
            o.checkLevels = true;
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkFiles.push_back(args[++i]);
        } else if (a == "--generate-level") {
            o.generateLevel = true;
        } else if (a == "--make-levels") {
            o.makeLevels = Number<int>(a, value());
            if (o.makeLevels < 1 || o.makeLevels > 1000) throw UsageError("--make-levels: must be 1 to 1000 levels");
        } else if (a == "--lab-games") {
            o.labGames = Number<int>(a, value());
            if (o.labGames < 1 || o.labGames > 10000) throw UsageError("--lab-games: must be 1 to 10000 games");
        } else if (a == "--level-file") {
            o.levelFile = value();
            if (o.levelFile.empty()) throw UsageError("--level-file: the path is empty");
        } else if (a == "--help" || a == "-h") {
            // Only sets the flag. The rest of the line is still parsed and checked, so a bad
            // argument after it still throws.
            o.help = true;
        } else {
            throw UsageError("unknown argument '" + a + "'");
        }
    }
    if (o.generateLevel) {
        if (!o.seed) throw UsageError("--generate-level: give --seed S");
        if (o.out.empty()) throw UsageError("--generate-level: give --out FILE");
        if (o.simulate > 0 || o.checkLevels || !o.viewLevel.empty() || !o.demo.empty() || o.autoplay)
            throw UsageError("--generate-level: runs on its own (drop --simulate/--check-levels/--view-level/--demo/--autoplay)");
        // Returns before the general rules, which would refuse --out without --simulate.
        return o;
    }
    if (o.makeLevels > 0) {
        if (!o.seed) throw UsageError("--make-levels: give --seed S");
        if (o.out.empty()) throw UsageError("--make-levels: give --out DIR");
        // The first true entry is the one named, so the order of the table decides the message:
        // with both --games and --still given, --games is reported. A numeric --level is left out
        // because it is allowed here as the number of the first level written.
        const std::pair<bool, const char*> clashes[] = {
            {o.simulate > 0, "--simulate"}, {o.autoplay, "--autoplay"}, {o.games > 0, "--games"},
            {!o.record.empty(), "--record"}, {!o.replay.empty(), "--replay"}, {!o.demo.empty(), "--demo"},
            {!o.viewLevel.empty(), "--view-level"}, {!o.screenshot.empty(), "--screenshot"},
            {o.checkLevels, "--check-levels"}, {o.frames > 0, "--frames"}, {o.seconds > 0.0, "--seconds"},
            {o.labWorker, "--lab-worker"}, {!o.merge.empty(), "--merge"}, {!o.mode.empty(), "--mode"},
            {o.still, "--still"}, {o.shards > 0, "--shard"}, {!o.levelFile.empty(), "--level-file"},
            {o.allLevels, "--level all"}, {!o.bot.empty(), "--bot"}};
        for (const auto& [given, flag] : clashes)
            if (given) throw UsageError(std::string("--make-levels: cannot be combined with ") + flag);
        // Leaves early because the rules below refuse --jobs, --out and a changed --lab-games
        // outside their own jobs.
        return o;
    }
    // The default in Options, 100, doubles as "not given" here, so changing it there means
    // changing it here.
    if (o.labGames != 100) throw UsageError("--lab-games: needs --make-levels");
    // The workers that play games or draw pictures may carry the flag without --simulate itself.
    if (!o.levelFile.empty() && o.simulate == 0 && !o.labWorker && o.labPicture < 0)
        throw UsageError("--level-file: needs --simulate");
    if (o.simulate > 0) {
        // An explicit --level 1 is accepted, since it agrees with how the file is played.
        if (!o.levelFile.empty() && (o.allLevels || (o.level && *o.level != 1)))
            throw UsageError("--level-file: the lab plays the file as level 1; drop --level");
        const int kLevels = LevelList::Count();
        if (o.level && *o.level > kLevels)
            throw UsageError("--level: " + std::to_string(*o.level) + " is not a level (1.." + std::to_string(kLevels) + " or all)");
        const std::pair<bool, const char*> clashes[] = {
            {o.autoplay, "--autoplay"}, {o.games > 0, "--games"}, {!o.record.empty(), "--record"},
            {!o.replay.empty(), "--replay"}, {!o.demo.empty(), "--demo"}, {!o.viewLevel.empty(), "--view-level"},
            {!o.screenshot.empty(), "--screenshot"}, {o.checkLevels, "--check-levels"}, {o.frames > 0, "--frames"},
            {o.seconds > 0.0, "--seconds"}, {o.labWorker, "--lab-worker"}, {!o.merge.empty(), "--merge"}};
        // --mode, --level, --seed, --still, --shard, --bot, --jobs and --out are missing from the
        // table because they shape a simulation.
        for (const auto& [given, flag] : clashes)
            if (given) throw UsageError(std::string("--simulate: cannot be combined with ") + flag);
    } else if (!o.merge.empty()) {
        // Everything about the games comes from the shards.
        const std::pair<bool, const char*> clashes[] = {
            {o.autoplay, "--autoplay"}, {o.games > 0, "--games"}, {!o.record.empty(), "--record"},
            {!o.replay.empty(), "--replay"}, {!o.demo.empty(), "--demo"}, {!o.viewLevel.empty(), "--view-level"},
            {!o.screenshot.empty(), "--screenshot"}, {o.checkLevels, "--check-levels"}, {o.frames > 0, "--frames"},
            {o.seconds > 0.0, "--seconds"}, {o.labWorker, "--lab-worker"}, {!o.mode.empty(), "--mode"},
            {o.level.has_value() || o.allLevels, "--level"}, {o.seed.has_value(), "--seed"}, {o.still, "--still"},
            {o.shards > 0, "--shard"}};
        // --out and --jobs stay allowed, as they concern the report and not the games.
        for (const auto& [given, flag] : clashes)
            if (given) throw UsageError(std::string("--merge: cannot be combined with ") + flag);
    } else {
        // Reached when neither --simulate nor --merge is given, so ordinary play, replays, level
        // checks and lab workers all obey these rules. A worker therefore cannot be passed
        // --still, and has --lab-still instead.
        if (o.shards > 0) throw UsageError("--shard: needs --simulate");
        if (o.mode == "both") throw UsageError("--mode: 'both' needs --simulate");
        if (o.still) throw UsageError("--still: needs --simulate");
        if (!o.bot.empty() && !o.autoplay) throw UsageError("--bot: needs --autoplay or --simulate");
        if (o.allLevels) throw UsageError("--level: 'all' needs --simulate");
        // A picture worker is exempt here and in the next check: it reads its rows from --out and
        // uses --jobs as the stride between them.
        if (o.jobs > 0 && o.labPicture < 0) throw UsageError("--jobs: needs --simulate");
        if (!o.out.empty() && o.labPicture < 0) throw UsageError("--out: needs --simulate");
    }
    // From here on the rules apply to every job that did not return early.
    if (!o.record.empty() && !o.replay.empty()) throw UsageError("--record: cannot record while replaying");
    // A later game starts from what the ones before it left in the profile: one game per file.
    if (!o.record.empty() && o.games > 1) throw UsageError("--record: records one game; drop --games or give --games 1");
    if (!o.labSteps.empty() && o.record.empty()) throw UsageError("--lab-steps: needs --record");
    if (o.labQueue && !o.labWorker) throw UsageError("--lab-queue: needs --lab-worker");
    // level and seed are tested for presence, not value, so even --seed 0 is refused.
    if (!o.replay.empty() && (o.autoplay || !o.mode.empty() || o.level || o.games > 0 || o.seed))
        throw UsageError("--replay: the file gives the mode, level and seed; drop --autoplay/--mode/--level/--games/--seed");
    if (!o.screenshot.empty() && o.headless) throw UsageError("--screenshot: needs a window (drop --headless/--fast)");
    // --seconds does not satisfy this: the shot is placed by a frame count.
    if (!o.screenshot.empty() && o.frames == 0) throw UsageError("--screenshot: give --frames N to say when");
    if (o.drawEvery > 0 && o.headless) throw UsageError("--draw-every: needs a window (drop --headless/--fast)");
    return o;
}

}  // namespace app
