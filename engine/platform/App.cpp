/*
 * Holds the application's process-wide state in one State object and answers the game's questions
 * from it. Folder paths are read and changed under a mutex, and the data folder is worked out
 * lazily, then cached until SetDataDir or Reset clears it. Focus, opened addresses and quit
 * filters are touched without a lock, so those calls belong on one thread. Focus flows from
 * SetFocused to TakeFocusChange, which hands out a difference once. A quit flows from RequestQuit
 * through the filters to QuitRequested.
 */
#include "engine/platform/App.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

struct QuitFilterEntry {
    int id;
    std::function<bool()> fn;
};

// The lock covers the folder strings alone; the fields from headless down are read and written
// without it.
struct State {
    std::mutex pathMutex;  // the folder paths may be read from worker threads
    std::string dataDirOverride;
    std::string dataPath;  // resolved and created; empty until first use
    std::string assetsPath = TILLFOLK_CONTENT_DIR;
    std::string generatedPath = TILLFOLK_GENERATED_CONTENT_DIR;

    bool headless = true;
    bool focused = true;
    // The value TakeFocusChange last handed out. It starts equal to focused, so the first frame
    // reports no change.
    bool reportedFocus = true;
    std::vector<std::string> openedUrls;
    std::vector<QuitFilterEntry> quitFilters;
    // Ids start at 1, so a default QuitFilterHandle, whose id is 0, matches no filter.
    int nextFilterId = 1;
    bool quitRequested = false;
    // True while RequestQuit is running the filters, so that a nested request can be recognised.
    bool deciding = false;
};

// The object is built on the first call, so code that runs during static initialisation can
// already use it.
State& S() {
    static State s;
    return s;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // getpwuid_r puts the strings that pw points to in this buffer, so pw_dir has to be copied
    // into the returned string before the buffer goes.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry gives a result of 0 with found left null, so both are checked.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    throw std::runtime_error("No home folder: set HOME, XDG_DATA_HOME or use --data-dir");
}

std::string DefaultDataFolder() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / "tillfolk").string();
    return (fs::path(HomeFolder()) / ".local" / "share" / "tillfolk").string();
}

void CreateDataFolder(const fs::path& path) {
    std::error_code ec;
    const bool existed = fs::is_directory(path, ec);
    // A folder that already exists keeps its permissions; just a newly made one is narrowed to its
    // owner below.
    if (existed) return;
    fs::create_directories(path, ec);
    if (ec)
        throw std::runtime_error("Cannot create the data folder '" + path.string() + "': " + ec.message());
    // Saves and the save key live here: keep them to the owner.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for bytes above 0x7f,
    // hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool WebAddress(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme) return false;
    // The unsigned cast lets UTF-8 bytes from 0x80 up pass instead of counting as negative and so
    // below 0x20. A space, 0x20, passes too.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// Starts the opener without waiting for it. The address travels as one argv entry, so characters
// such as & or ; in it are never read by a shell.
void Launch(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // argv wants writable char pointers, hence the local string copies, which must outlive the
    // spawn call.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    if (rc != 0) {
        Log::Warning("Could not open the address {0}: {1}", url, std::strerror(rc));
        return;
    }
    // Reap the opener when it finishes so it does not linger as a zombie.
    std::thread([pid] {
        // A signal can interrupt waitpid before the child ends; the loop then waits again.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

std::string App::PersistentDataPath() {
    State& s = S();
    std::lock_guard lock(s.pathMutex);
    // The lock is held while the folder is resolved and created, so two threads making the first
    // call cannot both do the work. If creation throws, dataPath stays empty and the next call
    // tries again.
    if (s.dataPath.empty()) {
        const fs::path path =
            s.dataDirOverride.empty() ? fs::path(DefaultDataFolder()) : fs::path(s.dataDirOverride);
        CreateDataFolder(path);
        // Normalising can leave a trailing slash: "/tmp/x/../a/" becomes "/tmp/a/", then "/tmp/a"
        // after the loop. The size check keeps the root folder "/" whole.
        s.dataPath = path.lexically_normal().string();
        while (s.dataPath.size() > 1 && s.dataPath.back() == '/') s.dataPath.pop_back();
    }
    return s.dataPath;
}

void App::SetDataDir(std::string_view dir) {
    State& s = S();
    std::lock_guard lock(s.pathMutex);
    // Made absolute now, so a later change of working directory does not move the data folder.
    s.dataDirOverride = dir.empty() ? std::string() : fs::absolute(fs::path(dir)).string();
    s.dataPath.clear();
}

std::string App::AssetsPath() {
    State& s = S();
    std::lock_guard lock(s.pathMutex);
    return s.assetsPath;
}

void App::SetAssetsPath(std::string_view dir) {
    State& s = S();
    std::lock_guard lock(s.pathMutex);
    // Kept as given: unlike the data folder, a relative path is not made absolute here.
    s.assetsPath = dir.empty() ? std::string(TILLFOLK_CONTENT_DIR) : std::string(dir);
}

std::string App::GeneratedContentPath() {
    State& s = S();
    std::lock_guard lock(s.pathMutex);
    return s.generatedPath;
}

void App::SetGeneratedContentPath(std::string_view dir) {
    State& s = S();
    std::lock_guard lock(s.pathMutex);
    s.generatedPath = dir.empty() ? std::string(TILLFOLK_GENERATED_CONTENT_DIR) : std::string(dir);
}

std::string_view App::Version() { return TILLFOLK_VERSION; }

SystemLanguage App::systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable with text decides, even when its language is not recognised. With
        // LC_ALL=xx and LANG=de_DE the result is Unknown, not German.
        if (const char* v = std::getenv(name); v && *v) return LanguageFromLocale(v);
    }
    return SystemLanguage::Unknown;
}

// Drops the codeset and modifier, then splits at the first separator: "pt_BR.UTF-8" becomes
// "pt_br", with lang "pt" and rest "br". The rest matters for Chinese alone; other languages
// ignore it.
SystemLanguage App::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 style "zh-Hant-TW" is read as well.
    const std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    if (text == "c" || text == "posix") return SystemLanguage::English;  // untranslated messages
    const std::size_t sep = text.find_first_of("_-");
    const std::string lang = text.substr(0, sep);
    const std::string rest = sep == std::string::npos ? std::string() : text.substr(sep + 1);

    if (lang == "zh") {
        std::size_t start = 0;
        // Looks at each part of the rest: "zh-Hant-TW" leaves "hant-tw", and "hant" already
        // decides. For "cn", end is clamped to 2 and start becomes 3, which is past the size and
        // ends the loop. A bare "zh" skips the loop and counts as simplified.
        while (start <= rest.size() && !rest.empty()) {
            const std::size_t end = std::min(rest.find_first_of("_-", start), rest.size());
            const std::string part = rest.substr(start, end - start);
            if (part == "hant" || part == "tw" || part == "hk" || part == "mo")
                return SystemLanguage::ChineseTraditional;
            start = end + 1;
        }
        return SystemLanguage::ChineseSimplified;
    }
    struct Code {
        const char* code;
        SystemLanguage language;
    };
    // Several codes may share one language, such as "he" and "iw". Whole codes are compared, so
    // "fil" does not match "fi".
    static constexpr Code kCodes[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
        {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
        {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    };
    for (const Code& c : kCodes)
        if (lang == c.code) return c.language;
    return SystemLanguage::Unknown;
}

PlatformId App::platform() {
#if defined(_WIN32)
    return PlatformId::Windows;
#elif defined(__APPLE__)
    return PlatformId::MacOS;
#elif defined(__unix__)
    return PlatformId::Unix;
#else
    return PlatformId::Other;
#endif
}

std::optional<std::string> App::GetEnv(std::string_view name) {
    // A string_view need not end in a null character, so the name is copied for getenv. A variable
    // set to nothing gives an empty string, not none.
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

bool App::IsHeadless() { return S().headless; }
void App::SetHeadless(bool headless) { S().headless = headless; }

bool App::IsFocused() { return S().focused; }
void App::SetFocused(bool focused) { S().focused = focused; }

std::optional<bool> App::TakeFocusChange() {
    State& s = S();
    // Compares states, not events: focus lost and regained between two calls reports nothing.
    if (s.focused == s.reportedFocus) return std::nullopt;
    s.reportedFocus = s.focused;
    return s.focused;
}

bool App::IsWebAddress(std::string_view url) { return WebAddress(url); }

void App::OpenURL(std::string_view url) {
    if (!WebAddress(url)) {
        Log::Warning("OpenURL refused '{0}': only http:// and https:// addresses are opened", url);
        return;
    }
    State& s = S();
    // Recorded before launching, so an address stays in the list even if the opener cannot start.
    s.openedUrls.emplace_back(url);
    if (!s.headless) Launch(s.openedUrls.back());
}

// The reference is to the live list: later OpenURL calls add to it and Reset empties it.
const std::vector<std::string>& App::OpenedUrls() { return S().openedUrls; }

QuitFilterHandle App::AddQuitFilter(std::function<bool()> wantsToQuit) {
    State& s = S();
    const int id = s.nextFilterId++;
    s.quitFilters.push_back({id, std::move(wantsToQuit)});
    return {id};
}

void App::RemoveQuitFilter(QuitFilterHandle handle) {
    // An unknown or already removed id matches nothing, so removing twice does no harm.
    std::erase_if(S().quitFilters, [&](const QuitFilterEntry& e) { return e.id == handle.id; });
}

bool App::RequestQuit() {
    State& s = S();
    // Once a quit was granted, the filters are not asked again.
    if (s.quitRequested) return true;
    if (s.deciding) return false;  // a filter asked again while the first request is decided
    s.deciding = true;
    // A filter removed during the round is still asked, and one added waits for the next request.
    // The callables are copied as well, so one that changes its own by-value captures loses that
    // change afterwards.
    const std::vector<QuitFilterEntry> filters = s.quitFilters;  // filters may add or remove filters
    bool allowed = true;
    // There is no early exit: after one refusal the remaining filters are still asked.
    for (const QuitFilterEntry& f : filters) {
        if (!f.fn) continue;
        // Nothing may escape the loop, or deciding would stay true and every later request would
        // be refused.
        try {
            if (!f.fn()) allowed = false;
        } catch (const std::exception& e) {
            Log::Error("Quit filter failed: {0}", e.what());
        } catch (...) {
            Log::Error("Quit filter failed: unknown exception");
        }
    }
    s.deciding = false;
    if (allowed) s.quitRequested = true;
    return allowed;
}

bool App::QuitRequested() { return S().quitRequested; }

void App::Reset() {
    State& s = S();
    {
        std::lock_guard lock(s.pathMutex);
        s.dataDirOverride.clear();
        s.dataPath.clear();
        s.assetsPath = TILLFOLK_CONTENT_DIR;
        s.generatedPath = TILLFOLK_GENERATED_CONTENT_DIR;
    }
    s.headless = true;
    s.focused = true;
    s.reportedFocus = true;
    s.openedUrls.clear();
    s.quitFilters.clear();
    // Ids are handed out again from 1, so a handle from before the reset could match a new filter
    // and must not be kept.
    s.nextFilterId = 1;
    s.quitRequested = false;
    s.deciding = false;
}

std::string ToText(SystemLanguage language) {
    // Indexed by the enum's value, so the names must stay in the order of SystemLanguage: Arabic
    // is 2 and so is its name here. A new language needs its entry at the same position.
    static constexpr const char* kNames[] = {
        "Unknown",
        "Afrikaans",
        "Arabic",
        "Basque",
        "Belarusian",
        "Bulgarian",
        "Catalan",
        "ChineseSimplified",
        "ChineseTraditional",
        "Czech",
        "Danish",
        "Dutch",
        "English",
        "Estonian",
        "Faroese",
        "Finnish",
        "French",
        "German",
        "Greek",
        "Hebrew",
        "Hungarian",
        "Icelandic",
        "Indonesian",
        "Italian",
        "Japanese",
        "Korean",
        "Latvian",
        "Lithuanian",
        "Norwegian",
        "Polish",
        "Portuguese",
        "Romanian",
        "Russian",
        "SerboCroatian",
        "Slovak",
        "Slovenian",
        "Spanish",
        "Swedish",
        "Thai",
        "Turkish",
        "Ukrainian",
        "Vietnamese",
    };
    // A value outside the enum, even a negative one, becomes an index past the table and reads as
    // "Unknown".
    const auto i = static_cast<std::size_t>(language);
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace engine
