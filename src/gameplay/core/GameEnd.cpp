/*
 * Moves progress on in two independent steps: Record changes the profile's level and writes the
 * logs, while MoveModelOn and NextLevel change only the game model.
 */
#include "gameplay/core/GameEnd.h"

#include <stdexcept>

#include "engine/core/SceneManager.h"
#include "gameplay/core/GameModel.h"
#include "meta/UserData.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"

namespace Game {

int GameEnd::Record(bool isWin, int sessionTime, const std::string& mode) {
    // Clamped at the counter's limit rather than wrapping to a negative level.
    const int level = UserData::AdvanceLevel();
    // Before start-up completes the level still advances, but this game's entries are not logged
    // later.
    if (OrvaneMain::InitComplete) {
        ILog* logger = log ? log : DWHLog::Log();
        logger->LevelLog(level, sessionTime, 0, mode, isWin ? LevelStatus::Pass : LevelStatus::Fail);
        logger->SessionLog(level, sessionTime, mode);
    }
    return level;
}

void GameEnd::MoveModelOn(GameModel& model, bool isWin) {
    // A loss gives 10000 + 1 = 10001, which is saved first and then removed if the scene count is
    // no higher.
    if (!isWin) model.Level = kLostLevel;
    model.Level += 1;
    model.Save();
    if (model.Level >= engine::SceneManager::sceneCountInBuildSettings()) GameModel::Remove();
}

void GameEnd::NextLevel(GameModel& model, bool isWin) {
    MoveModelOn(model, isWin);
    if (NEXT_LEVEL.empty()) throw std::logic_error("GameEnd: nobody loads the next level");
    NEXT_LEVEL.Invoke();
}

}  // namespace Game
