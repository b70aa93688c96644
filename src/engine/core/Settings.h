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
    // Loads the base file and merges the override (objects merge key by key), then checks every
    // number against its range. Throws SettingsError naming the file and the key.
    static void Load(const std::string& baseFile, const std::string& overrideFile = {});
    // The range check of Load alone: a number outside its range (or not a finite number) throws
    // SettingsError naming the key, from the override file when it sets that key.
    static void CheckRanges(const nlohmann::json& doc, const std::string& baseFile, const nlohmann::json* over = nullptr,
                            const std::string& overrideFile = {});
    // Whether the key's number has a range (every number of the shipped settings must).
    static bool HasRange(const std::string& key);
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
