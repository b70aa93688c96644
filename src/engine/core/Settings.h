#pragma once
// The game's settings: assets/settings.json, merged with an optional override file
// (--settings FILE). Keys are read by dotted path, e.g. "endpoints.dataWarehouse".

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// A settings file that cannot be read or parsed; the message names the file and position.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    // Loads the base file and merges the override (objects merge key by key). Throws SettingsError.
    static void Load(const std::string& baseFile, const std::string& overrideFile = {});
    // Replaces the settings with a document (tests).
    static void SetDocument(nlohmann::json doc);
    // Sets one value by dotted path (tests, command-line overrides).
    static void Set(const std::string& path, nlohmann::json value);
    static const nlohmann::json& Document();

    static const nlohmann::json* Find(const std::string& path);
    static std::string GetString(const std::string& path, const std::string& def = "");
    static int GetInt(const std::string& path, int def = 0);
    static double GetDouble(const std::string& path, double def = 0.0);
    static bool GetBool(const std::string& path, bool def = false);

    // Parses one file, throwing SettingsError "FILE:LINE:COLUMN: reason" when malformed.
    static nlohmann::json ParseFile(const std::string& file);
};

}  // namespace engine
