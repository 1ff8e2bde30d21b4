#pragma once
// The player's preferences: a few named integers (the chosen language). Kept in prefs.json in
// the data folder and replaced atomically on Save; headless runs keep them in memory only.
// Main thread only.
#include <string_view>

namespace engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Writes the file (a no-op headless). A failure is logged at error level and returns false;
    // the values stay in memory.
    static bool Save();
    // Forgets the values in memory; the next use reads the file again (headless: starts empty).
    static void Reset();
};

}  // namespace engine
