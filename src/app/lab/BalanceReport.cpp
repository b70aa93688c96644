/*
 * Reduces simulated games to figures and writes them as a text table, JSON and CSV. A GameRecord
 * holds one game and can go to JSON and back; Summarise folds a list of them into a BalanceRow,
 * which keeps the records too, and the three writers format such rows. Rounding happens on output,
 * so means and intervals come from the values as the records hold them. Records read back from
 * JSON carry points and times already rounded to three decimals. The order of rows and games is
 * kept throughout, and the functions share no state.
 */
#include "app/lab/BalanceReport.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/lab/GameDigest.h"
#include "engine/json/JsonReader.h"

namespace app::lab {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Three decimals: enough for the report, and the same text on every run.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Each point becomes a two-element list; the vector's y is the floor's z.
ordered_json Points(const std::vector<glm::vec2>& points) {
    ordered_json a = ordered_json::array();
    for (const glm::vec2& p : points) a.push_back({Round3(p.x), Round3(p.y)});
    return a;
}

// One bad point rejects the whole list. `what` goes into the message as it is, so callers include
// the quotes.
std::vector<glm::vec2> ReadPoints(const json& a, const char* what) {
    if (!a.is_array()) throw std::runtime_error(std::string(what) + " is not a list");
    std::vector<glm::vec2> out;
    for (const json& p : a) {
        if (!p.is_array() || p.size() != 2 || !engine::JsonIsFiniteNumber(p[0]) || !engine::JsonIsFiniteNumber(p[1]))
            throw std::runtime_error(std::string(what) + " holds a point that is not [x, z]");
        out.emplace_back(p[0].get<float>(), p[1].get<float>());
    }
    return out;
}

// A missing key and a wrong type give the same message. The presence test must come first, since
// [] on a const json requires the key.
int Int(const json& j, const char* key) {
    if (!j.contains(key) || !engine::JsonFitsInt(j[key])) throw std::runtime_error(std::string("'") + key + "' is not a whole number");
    return j[key].get<int>();
}

double Number(const json& j, const char* key) {
    if (!j.contains(key) || !engine::JsonIsFiniteNumber(j[key])) throw std::runtime_error(std::string("'") + key + "' is not a number");
    return j[key].get<double>();
}

std::string Fixed(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// A run that named the bot's skill gets a first column with it; one that did not reads as before.
bool NamesBot(const std::vector<BalanceRow>& rows) {
    // One named row is enough to give the column to the whole output, so the header and the lines
    // keep the same columns; unnamed rows leave it blank.
    for (const BalanceRow& r : rows)
        if (!r.bot.empty()) return true;
    return false;
}

}  // namespace

ordered_json GameRecord::ToJson() const {
    ordered_json j;
    j["seed"] = seed;
    j["mode"] = mode;
    j["level"] = level;
    j["win"] = win;
    j["length"] = length;
    j["coins"] = coins;
    // Written for readers of the file; FromJson ignores it and relies on the list of catches.
    j["caught"] = stats.catches.size();
    j["rescues"] = stats.rescues;
    // A negative time means that nobody was caught. It is stored as null, and FromJson turns null
    // back into -1.
    j["firstCatch"] = stats.firstCatch < 0.0 ? ordered_json(nullptr) : ordered_json(Round3(stats.firstCatch));
    j["timeLeft"] = Round3(stats.timeLeft);
    // Not the same as "coins" above, which is the record's own figure; this one comes from the
    // game's stats.
    j["levelCoins"] = stats.coins;
    j["digest"] = DigestHex(stats.digest);
    j["catches"] = Points(stats.catches);
    j["still"] = Points(stats.stillSpots);
    return j;
}

GameRecord GameRecord::FromJson(const json& j) {
    if (!j.is_object()) throw std::runtime_error("a game record is not an object");
    GameRecord r;
    // Refuses negative and fractional numbers, so the full 64-bit seed is read back exactly.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned()) throw std::runtime_error("'seed' is not a seed");
    r.seed = j["seed"].get<std::uint64_t>();
    if (!j.contains("mode") || (j["mode"] != "hide" && j["mode"] != "seek")) throw std::runtime_error("'mode' is not hide or seek");
    r.mode = j["mode"].get<std::string>();
    r.level = Int(j, "level");
    if (!j.contains("win") || !j["win"].is_boolean()) throw std::runtime_error("'win' is not true or false");
    r.win = j["win"].get<bool>();
    r.length = Int(j, "length");
    r.coins = Int(j, "coins");
    r.stats.rescues = Int(j, "rescues");
    r.stats.coins = Int(j, "levelCoins");
    // Only an explicit null means no catch; a missing key goes to Number, which throws.
    r.stats.firstCatch = j.contains("firstCatch") && j["firstCatch"].is_null() ? -1.0 : Number(j, "firstCatch");
    r.stats.timeLeft = Number(j, "timeLeft");
    if (!j.contains("digest") || !j["digest"].is_string()) throw std::runtime_error("'digest' is not text");
    r.stats.digest = std::stoull(j["digest"].get<std::string>(), nullptr, 16);
    // The default is null, not an empty list, so a record without the key is refused by
    // ReadPoints.
    r.stats.catches = ReadPoints(j.value("catches", json()), "'catches'");
    r.stats.stillSpots = ReadPoints(j.value("still", json()), "'still'");
    return r;
}

// `wins` must lie in 0..games, or the root below can get a negative argument. 5 wins of 10 give
// about 0.237 to 0.763. 10 of 10 still give 0.722 to 1, where the plain normal interval would
// shrink to a single point.
Interval Wilson(int wins, int games) {
    if (games <= 0) return {0.0, 1.0};
    // z is the 97.5 % point of the standard normal distribution, leaving 2.5 % on each side. n is
    // a double, so wins / n is not an integer division.
    const double z = 1.959963984540054, n = games, p = wins / n;
    const double denominator = 1.0 + z * z / n;
    const double centre = (p + z * z / (2.0 * n)) / denominator;
    const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / denominator;
    // Rounding can push a bound a hair outside 0..1, at 0 wins or at all wins for instance.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// The games are taken as they come: their own mode and level are not compared with the arguments.
// An empty list leaves the figures at zero, the first catch unset and the interval at 0..1.
BalanceRow Summarise(const std::string& mode, int level, std::vector<GameRecord> games) {
    BalanceRow row;
    row.mode = mode;
    row.level = level;
    row.games = static_cast<int>(games.size());
    double length = 0.0, firstCatch = 0.0, rescues = 0.0, coins = 0.0, caught = 0.0;
    for (const GameRecord& g : games) {
        row.wins += g.win ? 1 : 0;
        length += g.length;
        rescues += g.stats.rescues;
        coins += g.coins;
        caught += static_cast<double>(g.stats.catches.size());
        // Games without a catch carry a negative time and must stay out of both the sum and the
        // count; a catch at 0 seconds belongs in.
        if (g.stats.firstCatch >= 0.0) firstCatch += g.stats.firstCatch, ++row.gamesWithCatch;
    }
    if (row.games > 0) {
        const double n = row.games;
        row.winRate = row.wins / n;
        row.lengthMean = length / n;
        row.rescuesPerGame = rescues / n;
        row.coinsPerGame = coins / n;
        row.caughtPerGame = caught / n;
        double squares = 0.0;
        // Needs a second pass because the mean has to be known first. Lengths of 60, 80 and 100
        // have squares summing to 800, and 800 / 2 gives a deviation of 20. A single game would
        // divide by zero, so it gets 0.
        for (const GameRecord& g : games) squares += (g.length - row.lengthMean) * (g.length - row.lengthMean);
        row.lengthSd = row.games > 1 ? std::sqrt(squares / (n - 1.0)) : 0.0;
    }
    if (row.gamesWithCatch > 0) row.firstCatchMean = firstCatch / row.gamesWithCatch;
    row.winInterval = Wilson(row.wins, row.games);
    // Must stay after the loops, as `games` no longer holds the records once it is moved.
    row.results = std::move(games);
    return row;
}

std::string Table(const std::vector<BalanceRow>& rows) {
    std::string out;
    char line[256];
    const bool named = NamesBot(rows);
    // Seven characters, matching the "%-6s " that the rows use.
    if (named) out += "bot    ";
    std::snprintf(line, sizeof line, "%-5s %-6s %6s  %-22s %-14s %11s %8s %7s %7s\n", "mode", "level", "games",
                  "player wins (95% CI)", "length s", "1st catch s", "rescues", "coins", "caught");
    out += line;
    for (const BalanceRow& r : rows) {
        const std::string wins = Fixed(100.0 * r.winRate, 1) + "% (" + Fixed(100.0 * r.winInterval.low, 1) + "-" +
                                 Fixed(100.0 * r.winInterval.high, 1) + ")";
        const std::string length = Fixed(r.lengthMean, 1) + " ± " + Fixed(r.lengthSd, 1);
        const std::string first = r.firstCatchMean ? Fixed(*r.firstCatchMean, 1) : std::string("-");
        if (named) {
            std::snprintf(line, sizeof line, "%-6s ", r.bot.c_str());
            out += line;
        }
        // The length column is 15 wide here but 14 in the header: printf counts bytes, and "±"
        // takes two in UTF-8, so both come out 14 characters wide.
        std::snprintf(line, sizeof line, "%-5s %-6d %6d  %-22s %-15s %11s %8.2f %7.1f %7.2f\n", r.mode.c_str(),
                      r.level, r.games, wins.c_str(), length.c_str(), first.c_str(), r.rescuesPerGame,
                      r.coinsPerGame, r.caughtPerGame);
        out += line;
    }
    return out;
}

ordered_json ReportJson(const std::vector<BalanceRow>& rows, std::uint64_t seed, int gamesPerRow) {
    ordered_json report;
    report["seed"] = seed;
    report["gamesPerRow"] = gamesPerRow;
    ordered_json list = ordered_json::array();
    for (const BalanceRow& r : rows) {
        ordered_json j;
        // Decided per row, unlike the column in the table and the CSV, so an unnamed row has no
        // such key.
        if (!r.bot.empty()) j["bot"] = r.bot;
        j["mode"] = r.mode;
        j["level"] = r.level;
        j["games"] = r.games;
        j["wins"] = r.wins;
        // The balance picture's CheckRow looks these figures up by name and refuses a row that
        // lacks one, so a key renamed here has to be renamed there.
        j["winRate"] = Round3(r.winRate);
        j["winLow"] = Round3(r.winInterval.low);
        j["winHigh"] = Round3(r.winInterval.high);
        j["lengthMean"] = Round3(r.lengthMean);
        j["lengthSd"] = Round3(r.lengthSd);
        j["firstCatchMean"] = r.firstCatchMean ? ordered_json(Round3(*r.firstCatchMean)) : ordered_json(nullptr);
        j["gamesWithCatch"] = r.gamesWithCatch;
        j["rescuesPerGame"] = Round3(r.rescuesPerGame);
        j["coinsPerGame"] = Round3(r.coinsPerGame);
        j["caughtPerGame"] = Round3(r.caughtPerGame);
        ordered_json games = ordered_json::array();
        for (const GameRecord& g : r.results) games.push_back(g.ToJson());
        j["results"] = std::move(games);
        list.push_back(std::move(j));
    }
    report["rows"] = std::move(list);
    return report;
}

std::string ReportCsv(const std::vector<BalanceRow>& rows) {
    const bool named = NamesBot(rows);
    std::string out = std::string(named ? "bot," : "") +
        "mode,level,games,wins,win_rate,win_low,win_high,length_mean,length_sd,first_catch_mean,rescues_per_game,"
        "coins_per_game,caught_per_game\n";
    // Rates stay fractions here, 0.473 where the table shows 47.3%. A row without a catch leaves
    // its field empty, which keeps the later columns in place.
    for (const BalanceRow& r : rows) {
        if (named) out += r.bot + ",";
        out += r.mode + "," + std::to_string(r.level) + "," + std::to_string(r.games) + "," + std::to_string(r.wins) +
               "," + Fixed(r.winRate, 3) + "," + Fixed(r.winInterval.low, 3) + "," + Fixed(r.winInterval.high, 3) +
               "," + Fixed(r.lengthMean, 3) + "," + Fixed(r.lengthSd, 3) + "," +
               (r.firstCatchMean ? Fixed(*r.firstCatchMean, 3) : std::string()) + "," + Fixed(r.rescuesPerGame, 3) +
               "," + Fixed(r.coinsPerGame, 3) + "," + Fixed(r.caughtPerGame, 3) + "\n";
    }
    return out;
}

}  // namespace app::lab
