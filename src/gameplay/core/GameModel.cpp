/*
 * Converts the model to and from JSON and keeps that text under one preference key. Load is the
 * tolerant way in: it catches what FromJson throws and falls back to defaults, so a damaged record
 * costs the stored level but does not stop the game.
 */
#include "gameplay/core/GameModel.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/PlayerPrefs.h"
#include "engine/json/JsonReader.h"
#include "gameplay/core/framework/Log.h"

namespace Game {

std::string GameModel::ToJson() const {
    nlohmann::ordered_json j;
    // Written as null only; FromJson does not read it, and subscribers are not stored.
    j["Changed"] = nullptr;
    j["Level"] = Level;
    j["IsTimeOut"] = IsTimeOut;
    j["LevelBounds"] = {
        {"x", LevelBounds.x}, {"y", LevelBounds.y}, {"z", LevelBounds.z}, {"w", LevelBounds.w}};
    return j.dump();
}

GameModel GameModel::FromJson(const std::string& text) {
    const nlohmann::json j = engine::ReadJson(text, "the stored model");
    if (!j.is_object()) throw std::invalid_argument("GameModel: the stored model is not a JSON object");
    GameModel model;
    if (auto it = j.find("Level"); it != j.end() && !it->is_null()) {
        // Checked before get<int>, which would otherwise convert a fraction or an oversized number
        // without complaint.
        if (!engine::JsonFitsInt(*it)) throw std::invalid_argument("GameModel: the stored \"Level\" is not a whole number");
        model.Level = it->get<int>();
    }
    if (auto it = j.find("IsTimeOut"); it != j.end() && !it->is_null()) model.IsTimeOut = it->get<bool>();
    if (auto it = j.find("LevelBounds"); it != j.end() && !it->is_null()) {
        // A missing component reads as 0, while bounds that are not an object make value() throw.
        model.LevelBounds =
            glm::vec4(it->value("x", 0.0f), it->value("y", 0.0f), it->value("z", 0.0f), it->value("w", 0.0f));
    }
    return model;
}

GameModel GameModel::Load() {
    GameModel model;
    const std::string text = engine::PlayerPrefs::GetString(Key, "");
    if (!text.empty()) {
        try {
            model = FromJson(text);
        } catch (const std::exception& e) {
            Log::Exception(e);
            model = GameModel{};
        }
    }
    // Overrides the stored flag, even after a successful read.
    model.IsTimeOut = false;
    return model;
}

void GameModel::Save() const {
    engine::PlayerPrefs::SetString(Key, ToJson());
    engine::PlayerPrefs::Save();
}

void GameModel::Remove() {
    engine::PlayerPrefs::DeleteKey(Key);
    engine::PlayerPrefs::Save();
}

}  // namespace Game
