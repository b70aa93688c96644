#pragma once
// The key-value preference store: integers, floats and strings by key. Values live in memory;
// Save() writes every change in one SQLite transaction, so a killed process loses at most the
// changes since the last save and never leaves a broken file. Main thread only.

#include <string>

namespace engine {

class PlayerPrefs {
public:
    // Opens (or creates) the store file; an unreadable file is moved aside and a fresh store
    // starts. Without Open the store is memory-only (tests).
    static void Open(const std::string& path);
    static void Close();  // saves first
    static const std::string& path();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes; returns false (and logs) when the disk refused them.
    static bool Save();
};

}  // namespace engine
