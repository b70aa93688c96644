#pragma once
// The key-value preference store: integers, floats and strings by key. Values live in memory;
// a save writes every change in one SQLite transaction (WAL, synchronous=NORMAL), so a killed
// process loses at most the changes since the last save and never leaves a broken file. The
// engine saves at the end of every frame that changed something, so the writes of one action
// (a game's coins and level, a purchase's price and skin) reach the file together, within a
// frame. Main thread only.

#include <string>

namespace engine {

class PlayerPrefs {
public:
    // Opens (or creates) the store file. Only a damaged file (SQLite says corrupt or not a
    // database, or the integrity check fails) is moved aside for a fresh store; a healthy one that
    // takes no writes (a full disk, a read-only folder, a lock) is read without writing and
    // saving is tried again. Without Open the store is memory-only (tests). With syncToDisk
    // false no save waits for the disk to have it (a store thrown away after the run: the lab's
    // games), at the price of what the last moments wrote if the machine itself goes down.
    static void Open(const std::string& path, bool syncToDisk = true);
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
    // Writes pending changes; returns false when the disk refused them. A refusal is logged
    // once until saving works again; the changes stay pending.
    static bool Save();
    // The engine's end of frame: saves this frame's changes, if any; after a refusal it tries
    // again at most once a second.
    static void EndFrame();
    // False while saves are being refused.
    static bool Saving();
};

}  // namespace engine
