#pragma once
// The application as the game sees it: where its data lives, its version and language, focus,
// opening a web page and quitting. Main thread only, except the read-only queries
// (PersistentDataPath, AssetsPath, Version, GetEnv), which are safe once set up.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace engine {

enum class SystemLanguage {
    Unknown,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

enum class PlatformId { Unix, Windows, MacOS, Other };

// Handle of a registered quit filter, for removing it again.
struct QuitFilterHandle {
    int id = 0;
    friend bool operator==(QuitFilterHandle, QuitFilterHandle) = default;
};

class App {
public:
    // ---- Folders ----
    // The persistent data folder (saves, settings, prefs): the --data-dir folder when set, else
    // $XDG_DATA_HOME/tillfolk, else ~/.local/share/tillfolk. Created on first use.
    // Throws std::runtime_error when it cannot be created.
    static std::string PersistentDataPath();
    // Chooses the data folder (from --data-dir); takes effect at the next PersistentDataPath().
    // An empty text goes back to the default.
    static void SetDataDir(std::string_view dir);
    // The read-only content folder (TILLFOLK_CONTENT_DIR unless overridden, e.g. by tests).
    static std::string AssetsPath();
    static void SetAssetsPath(std::string_view dir);
    // The read-only folder of what the build makes from the content, such as the sprite atlases
    // (TILLFOLK_GENERATED_CONTENT_DIR unless overridden). An empty text goes back to the default.
    static std::string GeneratedContentPath();
    static void SetGeneratedContentPath(std::string_view dir);

    // ---- Facts ----
    static std::string_view Version();
    // From LC_ALL, else LC_MESSAGES, else LANG (the first that is set and not empty).
    static SystemLanguage systemLanguage();
    // Parses a locale name such as "pt_BR.UTF-8" or "zh_TW"; Unknown when not recognised.
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    static PlatformId platform();
    // An environment variable; none when unset.
    static std::optional<std::string> GetEnv(std::string_view name);

    // ---- Mode ----
    // Headless (the default until a window back end says otherwise): URLs are recorded, not
    // opened; Prefs stay in memory.
    static bool IsHeadless();
    static void SetHeadless(bool headless);

    // ---- Focus ----
    static bool IsFocused();
    // Called by Input::NewFrame with the queued focus events.
    static void SetFocused(bool focused);
    // For the frame loop, after Input::NewFrame(): the new focus state when it changed since the
    // last call, else none. The loop then sends OnFocusChanged(value) to every component.
    static std::optional<bool> TakeFocusChange();

    // ---- Web pages ----
    // Opens an http:// or https:// address in the browser (xdg-open, no shell). Other schemes
    // are refused with a warning. Headless: only recorded.
    static void OpenURL(std::string_view url);
    // What OpenURL opens: an http:// or https:// address without control characters.
    static bool IsWebAddress(std::string_view url);
    // Every address OpenURL accepted (opened, or recorded when headless), oldest first.
    static const std::vector<std::string>& OpenedUrls();

    // ---- Quitting ----
    // Filters are asked in registration order whether the application may quit; any false
    // refuses that request (the game asks again later). A filter that throws is logged and
    // counts as allowing, so a broken filter cannot keep the game from closing.
    static QuitFilterHandle AddQuitFilter(std::function<bool()> wantsToQuit);
    static void RemoveQuitFilter(QuitFilterHandle handle);
    // Asks to quit (the game's quit control, or the window's close button): runs the filters;
    // when all allow, QuitRequested() becomes true and stays true. Returns whether it did.
    static bool RequestQuit();
    // The same request as RequestQuit, named for the game's own quit calls.
    static bool Quit() { return RequestQuit(); }
    // Read by the frame loop after each frame: true once a quit was allowed. The loop then
    // sends OnQuitting to every component and stops.
    static bool QuitRequested();

    // Back to the starting state: no filters, no quit request, focused, URLs forgotten, the
    // data, assets and generated content folders back to their defaults, headless. For a fresh test world.
    static void Reset();
};

std::string ToText(SystemLanguage language);

}  // namespace engine
