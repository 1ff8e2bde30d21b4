/*
 * Keeps named integers in memory and moves them to and from a JSON file. Every public call except
 * Reset goes through Loaded, which reads the file on first use; changes then stay in memory until
 * Save writes the whole set.
 */
#include "engine/platform/Prefs.h"

#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

struct State {
    bool loaded = false;
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, int, std::less<>> values;
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path PrefsFile() { return std::filesystem::path(App::PersistentDataPath()) / "prefs.json"; }

State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    // Set before the read, so a missing or broken file is tried once and not again on every call.
    s.loaded = true;
    s.values.clear();
    if (App::IsHeadless()) return s;
    try {
        const std::filesystem::path file = PrefsFile();
        const auto text = Files::ReadAllText(file);
        if (!text) return s;
        const nlohmann::json json = nlohmann::json::parse(*text);
        if (!json.is_object()) throw std::runtime_error("not a JSON object");
        for (const auto& [key, value] : json.items()) {
            // Compared as long long before narrowing: 3000000000 does not fit an int, so that
            // entry is skipped with a warning and the rest still load.
            if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                value.get<long long>() <= std::numeric_limits<int>::max())
                s.values[key] = value.get<int>();
            else
                Log::Warning("Prefs: '{0}' in {1} is not an integer and was skipped", key, file.string());
        }
    } catch (const std::exception& e) {
        Log::Warning("Prefs could not be read, starting with defaults: {0}", e.what());
    }
    return s;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int fallback) {
    const State& s = Loaded();
    const auto it = s.values.find(key);
    return it == s.values.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) { Loaded().values[std::string(key)] = value; }

bool Prefs::HasKey(std::string_view key) {
    const State& s = Loaded();
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    State& s = Loaded();
    if (const auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
}

bool Prefs::Save() {
    // Loading first matters: a Save before any other call would otherwise replace the stored
    // values with an empty set.
    const State& s = Loaded();
    if (App::IsHeadless()) return true;
    try {
        // Starts as an object so that an empty set is written as {} and not null, which Loaded
        // would reject.
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : s.values) json[key] = value;
        const std::string text = json.dump(2) + "\n";
        Files::ReplaceAtomically(PrefsFile(), std::string_view(text));
        return true;
    } catch (const std::exception& e) {
        Log::Error("Prefs could not be saved: {0}", e.what());
        return false;
    }
}

void Prefs::Reset() {
    State& s = S();
    s.loaded = false;
    s.values.clear();
}

}  // namespace engine
