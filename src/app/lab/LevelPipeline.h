#pragma once
// The level pipeline: houses from the generator, each measured by the balance lab (hide and
// seek games by the novice bot and by the expert, and the still player's control rows), kept
// only when the novice's chances are fair in both modes, the expert does not win nearly always
// and a player who never moves almost always loses.
// The kept levels go out as numbered level files with their lab reports and a contact sheet.

#include <cstdint>
#include <string>
#include <vector>

#include "app/lab/Simulation.h"

namespace app::lab {

// The band a kept level's novice win rates must fall in, the expert's ceiling in either mode and
// the still player's ceiling.
struct Band {
    double low = 0.35, high = 0.60;  // the novice's hide and seek
    double stillHigh = 0.10;
    double expertHigh = 0.75;        // the expert's hide and seek
};

// What the lab measured on one candidate.
struct CandidateRates {
    double hide = 0.0, seek = 0.0, still = 0.0;  // the player's win rates (novice)
    int games = 0;                               // per row
    double expertHide = 0.0, expertSeek = 0.0;   // the expert's
};

// Empty when the rates are in the band; otherwise every reason, e.g. "seek 98 % above 60 %",
// "expert hide 80 % above 75 %".
std::string Refusal(const CandidateRates& rates, const Band& band = {});

// Plays `levelFile` through the lab (the options' program, jobs, settings, seed and games per
// row; no pictures, no table): the novice's hide, seek and still rows with their report into
// `out`, then the expert's hide and seek rows with theirs into `out`/expert.
// Returns the lab's exit code (0; 1 when a game gave no result or the report does not read,
// with `why`; 128 + signal when the run was stopped).
int MeasureCandidate(const SimulationOptions& base, const std::string& levelFile, const std::string& out,
                     CandidateRates& rates, std::string& why);

struct PipelineOptions {
    int levels = 0;            // how many to keep
    std::uint64_t seed = 0;    // the first candidate's seed; the next ones count up from it
    int firstNumber = 1;       // the first kept level is Level<firstNumber>.json
    int maxCandidates = 0;     // give up after this many (0: 20 per level)
    std::string out;
    SimulationOptions lab;     // program, jobs, settings and games per row
    Band band;
    bool progress = true;
    bool contactSheet = true;  // needs a display; skipped with a message without one
};

// `--make-levels N --seed S --out DIR`. Writes DIR/LevelK.json and DIR/LevelK/balance.json per
// kept level, DIR/candidates.csv (every candidate, kept or not, with its rates and reasons) and
// DIR/contact-sheet.png. Returns 0 when N levels were kept, 1 when fewer (the candidates ran
// out, or a lab run failed), 2 when the folder cannot be used, 128 + signal when stopped.
int MakeLevels(const PipelineOptions& options);

}  // namespace app::lab
