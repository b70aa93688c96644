#pragma once
// The balance report: each simulated game's record, one row of figures per mode and level
// (player win rate with its 95 % Wilson interval, length, first catch, rescues, coins, hiders
// caught) and the table, JSON and CSV the lab writes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lab/GameWatch.h"

namespace app::lab {

struct GameRecord {
    std::uint64_t seed = 0;  // replays the game: --autoplay --games 1 --mode M --level L --seed S
    std::string mode;        // "hide" or "seek"
    int level = 0;
    bool win = false;        // the player won
    int length = 0;          // seconds
    int coins = 0;           // credited by the game
    GameStats stats;

    nlohmann::ordered_json ToJson() const;
    // Throws std::runtime_error naming what is wrong.
    static GameRecord FromJson(const nlohmann::json& j);
};

struct Interval {
    double low = 0.0, high = 0.0;
};
// The 95 % Wilson score interval of `wins` out of `games` (0..1 when there are no games).
Interval Wilson(int wins, int games);

struct BalanceRow {
    std::string bot;  // the autoplay bot's skill when the run named one; the report names it then
    std::string mode;
    int level = 0;
    int games = 0;
    int wins = 0;
    double winRate = 0.0;
    Interval winInterval;
    double lengthMean = 0.0, lengthSd = 0.0;  // seconds; the spread is the sample deviation
    std::optional<double> firstCatchMean;     // over the games with a catch
    int gamesWithCatch = 0;
    double rescuesPerGame = 0.0, coinsPerGame = 0.0, caughtPerGame = 0.0;
    std::vector<GameRecord> results;
};

// Figures of the games of one mode and level, in the order given.
BalanceRow Summarise(const std::string& mode, int level, std::vector<GameRecord> games);

std::string Table(const std::vector<BalanceRow>& rows);
nlohmann::ordered_json ReportJson(const std::vector<BalanceRow>& rows, std::uint64_t seed, int gamesPerRow);
std::string ReportCsv(const std::vector<BalanceRow>& rows);

}  // namespace app::lab
