/*
 * Makes levels by trial: it generates houses from consecutive seeds, has bots play them, and keeps
 * those whose win rates fall inside a band. A candidate passes through a work folder, two
 * simulation runs whose reports are read back from disk, and a verdict that is empty when the
 * level is good. A kept one moves out of the work folder under the next level number, a refused
 * one leaves just its line in the table, and the contact sheet is drawn from the kept ones at the
 * end.
 */
#include "app/lab/LevelPipeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/lab/ContactSheet.h"
#include "app/level/HouseGenerator.h"
#include "engine/core/AtomicFile.h"
#include "engine/json/JsonReader.h"

namespace app::lab {

namespace fs = std::filesystem;

namespace {

// Rounds for display only: 0.256 reads "26 %", while the band is compared with the full rate.
std::string Percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", 100.0 * rate);
    return text;
}

// The bar of the whole run: levels kept out of those asked for, the candidate being played and
// the time left at the pace so far (the share of candidates kept and the seconds each took).
class PipelineProgress {
public:
    PipelineProgress(bool on, int levels) : _on(on), _levels(levels), _start(std::chrono::steady_clock::now()) {}

    void Show(int kept, int tried, std::size_t games, std::size_t total) const {
        if (!_on) return;
        constexpr int kWidth = 30;
        // A candidate under way counts by the share of its games done, as far as a kept level goes.
        const double share = total ? static_cast<double>(games) / static_cast<double>(total) : 0.0;
        // Three of ten levels kept fill 9 of the 30 places. The cap at kWidth matters, as a
        // negative rest would wrap when cast to size_t below.
        const int filled = std::min(kWidth, static_cast<int>(kWidth * kept / std::max(1, _levels)));
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kWidth - filled), '.');
        const double seconds = Elapsed();
        const double played = tried + share;  // candidates, the one under way in part
        std::string left = "time left unknown";
        if (kept > 0 && played > 0.0) {
            // With 2 of 10 levels kept after 5.5 candidates and 110 s, a candidate takes 20 s and
            // a level 2.75 candidates, so the 8 missing levels need 440 s.
            const double perCandidate = seconds / played;
            const double candidatesPerLevel = played / kept;
            char text[48];
            std::snprintf(text, sizeof text, "%.0f s left", perCandidate * candidatesPerLevel * (_levels - kept));
            left = text;
        }
        std::fprintf(stderr, "\rmake-levels [%s] %d/%d kept, candidate %d (%3.0f %% played), %.1f s per candidate, %s   ",
                     bar.c_str(), kept, _levels, tried + 1, 100.0 * share, played > 0.0 ? seconds / played : 0.0,
                     left.c_str());
        std::fflush(stderr);
    }
    void Line(const std::string& text) const {
        if (_on) std::fprintf(stderr, "\r%-150s\r", "");
        std::fprintf(stdout, "%s\n", text.c_str());
        std::fflush(stdout);
    }
    double Elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    bool _on;
    int _levels;
    std::chrono::steady_clock::time_point _start;
};

bool Write(const fs::path& path, const std::string& text) {
    try {
        engine::AtomicFile::Write(path.string(), text);
        return true;
    } catch (const engine::AtomicFileError& e) {
        std::fprintf(stderr, "hideandseek: --make-levels: %s\n", e.what());
        return false;
    }
}

}  // namespace

std::string Refusal(const CandidateRates& r, const Band& band) {
    std::string why;
    auto add = [&](const std::string& text) { why += (why.empty() ? "" : ", ") + text; };
    for (const auto& [mode, rate] : {std::pair<const char*, double>{"hide", r.hide}, {"seek", r.seek}}) {
        if (rate < band.low) add(std::string(mode) + " " + Percent(rate) + " below " + Percent(band.low));
        if (rate > band.high) add(std::string(mode) + " " + Percent(rate) + " above " + Percent(band.high));
    }
    if (r.still > band.stillHigh) add("still " + Percent(r.still) + " above " + Percent(band.stillHigh));
    for (const auto& [mode, rate] :
         {std::pair<const char*, double>{"expert hide", r.expertHide}, {"expert seek", r.expertSeek}})
        if (rate > band.expertHigh) add(std::string(mode) + " " + Percent(rate) + " above " + Percent(band.expertHigh));
    return why;
}

// Returns 0, 1 when a report cannot be read, or the simulation's own code. On failure `why` says
// what went wrong, and the rates may be only partly filled.
int MeasureCandidate(const SimulationOptions& base, const std::string& levelFile, const std::string& out,
                     CandidateRates& rates, std::string& why) {
    rates = {};
    // The novice's rows and the still player's, then the expert's; the runs' progress adds up.
    const std::size_t novicePart = 3, expertPart = 2;
    for (const bool expert : {false, true}) {
        SimulationOptions o = base;
        o.modes = expert ? std::vector<std::string>{"hide", "seek"} : std::vector<std::string>{"hide", "seek", "still"};
        o.levels = {1};
        o.bot = expert ? "expert" : "novice";
        o.levelFile = fs::absolute(levelFile).string();
        // A folder of its own keeps the expert's balance.json from replacing the novice's.
        o.out = expert ? (fs::path(out) / "expert").string() : out;
        o.pictures = false;
        o.table = false;
        o.shard = o.shards = 1;
        if (base.onProgress)
            o.onProgress = [&base, expert, novicePart, expertPart](std::size_t done, std::size_t total) {
                // At 20 games a mode the novice's run has a total of 60 and shows 0 to 60 of 100;
                // the expert's has 40 and shows 60 to 100.
                const std::size_t perRow = total / (expert ? expertPart : novicePart);
                base.onProgress(done + (expert ? novicePart * perRow : 0), (novicePart + expertPart) * perRow);
            };
        const int rc = RunSimulation(o);
        if (rc != 0) {
            // Codes from 128 up mean the run was stopped, and MakeLevels ends its loop on them;
            // other failures cost only this candidate.
            why = rc >= 128 ? "stopped" : "a game gave no result";
            return rc;
        }
        try {
            const nlohmann::json report = engine::ReadJsonFile((fs::path(o.out) / "balance.json").string());
            for (const auto& row : report.at("rows")) {
                const std::string mode = row.at("mode").get<std::string>();
                const double rate = row.at("winRate").get<double>();
                if (mode == "hide") (expert ? rates.expertHide : rates.hide) = rate;
                else if (mode == "seek") (expert ? rates.expertSeek : rates.seek) = rate;
                else if (mode == "still") rates.still = rate;
                rates.games = row.at("games").get<int>();
            }
        } catch (const std::exception& e) {
            why = std::string("the report does not read: ") + e.what();
            return 1;
        }
    }
    return 0;
}

// Returns 0 when all the levels asked for were kept and no step failed, 1 when levels are short or
// something failed along the way, 2 when the output cannot be written, and the lab's code of 128
// or more when it was stopped.
int MakeLevels(const PipelineOptions& po) {
    std::error_code ec;
    fs::create_directories(po.out, ec);
    if (ec) {
        std::fprintf(stderr, "hideandseek: --out: cannot create '%s': %s\n", po.out.c_str(), ec.message().c_str());
        return 2;
    }
    // Checked now, because the table is written only after all the games are played.
    if (const std::string why = engine::AtomicFile::CannotWrite((fs::path(po.out) / "candidates.csv").string());
        !why.empty()) {
        std::fprintf(stderr, "hideandseek: --out: %s: %s\n", po.out.c_str(), why.c_str());
        return 2;
    }
    const fs::path work = fs::path(po.out) / "candidate";
    const int maxCandidates = po.maxCandidates > 0 ? po.maxCandidates : 20 * po.levels;
    PipelineProgress bar(po.progress, po.levels);
    std::string csv = "seed,subSeed,level,hide,seek,still,expertHide,expertSeek,kept,reason\n";
    std::vector<SheetEntry> sheet;
    int kept = 0, tried = 0, rc = 0;
    // A continue still counts the candidate, while the break on a stop does not, so `tried` holds
    // the finished ones.
    for (; kept < po.levels && tried < maxCandidates; ++tried) {
        // Starting from seed 100 the fourth candidate has seed 103, so it can be generated again
        // from the seed in its table line.
        const std::uint64_t seed = po.seed + static_cast<std::uint64_t>(tried);
        const std::string seedText = std::to_string(seed);
        bar.Show(kept, tried, 0, 1);
        const level::HouseGenerator::Result house = level::HouseGenerator::Generate(seed);
        if (house.text.empty()) {
            bar.Line("seed " + seedText + ": no valid house in " + std::to_string(level::HouseGenerator::kAttempts) +
                     " sub-seeds");
            csv += seedText + ",,,,,,,,no,no valid house\n";
            continue;
        }
        // Emptied for each candidate so that no report of an earlier one is read as this one's.
        // Errors are not looked at here: without the folder the write below fails.
        fs::remove_all(work, ec);
        fs::create_directories(work, ec);
        const fs::path file = work / "house.json";
        if (!Write(file, house.text)) return 2;
        SimulationOptions lab = po.lab;
        lab.seed = seed;
        lab.onProgress = [&](std::size_t done, std::size_t total) { bar.Show(kept, tried, done, total); };
        CandidateRates rates;
        std::string why;
        const int labRc = MeasureCandidate(lab, file.string(), (work / "lab").string(), rates, why);
        if (labRc >= 128) {
            // Breaks instead of returning, so that the work folder is still removed and the table
            // written for the candidates before.
            rc = labRc;
            break;
        }
        if (labRc != 0) {
            bar.Line("seed " + seedText + ": the lab failed (" + why + ")");
            csv += seedText + "," + std::to_string(house.attempt) + ",,,,,,,no," + why + "\n";
            // The loop goes on, but the run can no longer return 0.
            rc = 1;
            continue;
        }
        const std::string refusal = Refusal(rates, po.band);
        char figures[128];
        std::snprintf(figures, sizeof figures, "%.3f,%.3f,%.3f,%.3f,%.3f", rates.hide, rates.seek, rates.still,
                      rates.expertHide, rates.expertSeek);
        const std::string rateText = "hide " + Percent(rates.hide) + ", seek " + Percent(rates.seek) + ", still " +
                                     Percent(rates.still) + "; expert hide " + Percent(rates.expertHide) +
                                     ", seek " + Percent(rates.expertSeek);
        if (!refusal.empty()) {
            bar.Line("seed " + seedText + ": " + rateText + ": refused (" + refusal + ")");
            csv += seedText + "," + std::to_string(house.attempt) + ",," + figures + ",no," + refusal + "\n";
            continue;
        }
        // Counts kept levels, not candidates, so the numbers have no gaps: a first number of 13
        // with 2 already kept gives Level15.
        const int number = po.firstNumber + kept;
        const std::string name = "Level" + std::to_string(number);
        const fs::path levelOut = fs::path(po.out) / (name + ".json");
        const fs::path reportOut = fs::path(po.out) / name;
        // A report left by an earlier run has to go first, as a rename does not replace a folder
        // that has files in it.
        fs::remove_all(reportOut, ec);
        fs::rename(work / "lab", reportOut, ec);
        // The level is written only once its report has moved, and counted only once both are in
        // place.
        if (ec || !Write(levelOut, house.text)) {
            std::fprintf(stderr, "hideandseek: --make-levels: cannot write %s\n", name.c_str());
            return 2;
        }
        ++kept;
        bar.Line("seed " + seedText + ": " + rateText + ": kept as " + name);
        csv += seedText + "," + std::to_string(house.attempt) + "," + name + "," + figures + ",yes,\n";
        sheet.push_back({levelOut.string(), number, rates.hide, rates.seek});
    }
    fs::remove_all(work, ec);
    bool ok = Write(fs::path(po.out) / "candidates.csv", csv);
    char summary[160];
    std::snprintf(summary, sizeof summary, "%d of %d candidates kept (%.0f %%) in %.0f s, %.1f s per candidate",
                  kept, tried, tried ? 100.0 * kept / tried : 0.0, bar.Elapsed(), tried ? bar.Elapsed() / tried : 0.0);
    bar.Line(summary);
    if (rc >= 128) {
        std::fprintf(stderr, "hideandseek: --make-levels: stopped; the levels kept so far are written\n");
        return rc;
    }
    if (po.contactSheet && !sheet.empty()) {
        const int drawn = DrawContactSheet(sheet, (fs::path(po.out) / "contact-sheet.png").string());
        // A missing display is only mentioned and does not change the result; a picture that fails
        // for another reason does.
        if (drawn == 2) std::fprintf(stderr, "hideandseek: --make-levels: no display, so no contact sheet\n");
        else if (drawn != 0) ok = false;
    }
    if (kept < po.levels)
        std::fprintf(stderr, "hideandseek: --make-levels: only %d of %d levels after %d candidates\n", kept, po.levels,
                     tried);
    return ok && kept == po.levels && rc == 0 ? 0 : 1;
}

}  // namespace app::lab
