/*
 * Checks the process-wide App functions: quit requests and their filters, data and content
 * folders, language lookup, environment reads and the opening of web addresses. App keeps its
 * settings in static state, so the fixture resets it around each test, while environment changes
 * go through a guard object that undoes them at scope end. Tests that touch the disk work in a
 * temporary folder, and those that expect warnings or errors read them from a log capture created
 * before the call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/LogCapture.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/TestTempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvOverride {
public:
    // A name that was unset before is unset again rather than set to an empty string, since the
    // two can read differently.
    ~EnvOverride() {
        for (const auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // A null value unsets the variable; an empty string sets it to empty.
    void Set(const std::string& name, const char* value) {
        // Only the first change of a name records the old value. Setting LC_ALL to a locale and
        // then to "" must still restore what was there before the test.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string because a later setenv may invalidate the pointer getenv
            // returned.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    // nullopt marks a variable that did not exist before the test.
    std::map<std::string, std::optional<std::string>> saved_;
};

class AppTest : public ::testing::Test {
protected:
    // Reset on both sides, so filters or folders left by earlier code don't leak in and this
    // test's lambdas, which capture its locals, don't outlive it.
    void SetUp() override { App::Reset(); }
    void TearDown() override { App::Reset(); }
};

TEST_F(AppTest, ARefusingQuitFilterKeepsTheAppRunningUntilItAllows) {
    int asked = 0;
    bool saveFinished = false;
    App::AddQuitFilter([&] {
        ++asked;
        return saveFinished;
    });
    EXPECT_FALSE(App::RequestQuit());
    EXPECT_FALSE(App::Quit());
    EXPECT_FALSE(App::QuitRequested());
    // One call from RequestQuit and one from Quit: a refusal is not remembered, so each new
    // request asks again.
    EXPECT_EQ(asked, 2);

    saveFinished = true;
    EXPECT_TRUE(App::Quit());
    EXPECT_TRUE(App::QuitRequested());
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(App::RequestQuit());  // already quitting: not asked again
    EXPECT_EQ(asked, 3);
}

TEST_F(AppTest, EveryFilterIsAskedAndAnyRefusalWins) {
    std::string order;
    // The comma operator appends the letter, then returns the verdict.
    App::AddQuitFilter([&] { return order += "a", true; });
    App::AddQuitFilter([&] { return order += "b", false; });
    App::AddQuitFilter([&] { return order += "c", true; });
    EXPECT_FALSE(App::RequestQuit());
    // Stopping at the first refusal would leave "ab" here.
    EXPECT_EQ(order, "abc");
}

TEST_F(AppTest, ARemovedFilterIsNoLongerAsked) {
    const QuitFilterHandle refuse = App::AddQuitFilter([] { return false; });
    EXPECT_FALSE(App::RequestQuit());
    App::RemoveQuitFilter(refuse);
    App::RemoveQuitFilter(refuse);  // twice is harmless
    EXPECT_TRUE(App::RequestQuit());
}

TEST_F(AppTest, NoFiltersMeansTheQuitProceeds) {
    EXPECT_FALSE(App::QuitRequested());
    EXPECT_TRUE(App::RequestQuit());
    EXPECT_TRUE(App::QuitRequested());
}

TEST_F(AppTest, AThrowingFilterIsLoggedAndDoesNotBlockTheQuit) {
    LogCapture log;
    App::AddQuitFilter([]() -> bool { throw std::runtime_error("boom"); });
    // An exception counts as consent, so a broken filter can't keep the app open forever.
    EXPECT_TRUE(App::RequestQuit());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quit filter failed: boom"));
}

TEST_F(AppTest, AFilterThatAsksAgainWhileDecidingDoesNotRecurse) {
    int asked = 0;
    // Starts true so that the false at the end can only come from the nested request.
    bool inner = true;
    App::AddQuitFilter([&] {
        ++asked;
        inner = App::RequestQuit();
        return false;
    });
    EXPECT_FALSE(App::RequestQuit());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(inner);
}

TEST_F(AppTest, FiltersMayRemoveThemselvesWhileAsked) {
    // Declared before the lambda, which captures it by reference and reads it only when asked,
    // after the assignment below is done.
    QuitFilterHandle self{};
    int asked = 0;
    self = App::AddQuitFilter([&] {
        ++asked;
        App::RemoveQuitFilter(self);
        return false;
    });
    // The refusal still counts although the filter removed itself during the call; the second
    // request then finds no filter and passes.
    EXPECT_FALSE(App::RequestQuit());
    EXPECT_TRUE(App::RequestQuit());
    EXPECT_EQ(asked, 1);
}

TEST_F(AppTest, DataFolderFollowsDataDirThenXdgDataHomeThenHome) {
    test::TestTempDir tmp;
    EnvOverride env;

    env.Set("XDG_DATA_HOME", (tmp / "xdg").c_str());
    env.Set("HOME", (tmp / "home").c_str());
    EXPECT_EQ(App::PersistentDataPath(), (tmp / "xdg" / "tillfolk").string());
    EXPECT_TRUE(fs::is_directory(tmp / "xdg" / "tillfolk"));  // created on first use
    struct stat st {};
    ASSERT_EQ(::stat((tmp / "xdg" / "tillfolk").c_str(), &st), 0);
    // The mask drops the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // An explicit folder wins over both variables and is used as given, with no application
    // subfolder added.
    App::SetDataDir((tmp / "chosen").string());
    EXPECT_EQ(App::PersistentDataPath(), (tmp / "chosen").string());
    EXPECT_TRUE(fs::is_directory(tmp / "chosen"));

    App::SetDataDir("");
    env.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(App::PersistentDataPath(), (tmp / "home" / ".local" / "share" / "tillfolk").string());

    App::SetDataDir("");
    // A relative XDG_DATA_HOME is passed over, so the path falls back to the one under HOME.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(App::PersistentDataPath(), (tmp / "home" / ".local" / "share" / "tillfolk").string());
}

TEST_F(AppTest, ARelativeDataDirIsTakenFromTheWorkingFolder) {
    test::TestTempDir tmp;
    const fs::path before = fs::current_path();
    fs::current_path(tmp.path());
    App::SetDataDir("saves");
    // Going back before the path is read shows that "saves" was resolved when it was set;
    // resolving on read would give a folder under the old working folder.
    fs::current_path(before);
    EXPECT_EQ(App::PersistentDataPath(), (tmp / "saves").string());
}

TEST_F(AppTest, ContentFoldersAreTheBuildsUnlessOverridden) {
    struct Root {
        std::string (*get)();
        void (*set)(std::string_view);
        std::string builtIn;
    };
    const Root roots[] = {{App::AssetsPath, App::SetAssetsPath, TILLFOLK_CONTENT_DIR},
                          {App::GeneratedContentPath, App::SetGeneratedContentPath, TILLFOLK_GENERATED_CONTENT_DIR}};
    EXPECT_NE(roots[0].builtIn, roots[1].builtIn) << "the authored and the generated content live apart";
    for (const Root& r : roots) {
        EXPECT_EQ(r.get(), r.builtIn);
        r.set("/tmp/other-content");
        EXPECT_EQ(r.get(), "/tmp/other-content");
        r.set("");
        EXPECT_EQ(r.get(), r.builtIn) << "an empty folder goes back to the default";
        // Overridden once more so that Reset has something to undo.
        r.set("/tmp/other-content");
        App::Reset();
        EXPECT_EQ(r.get(), r.builtIn);
    }
}

TEST_F(AppTest, VersionAndPlatform) {
    EXPECT_EQ(App::Version(), TILLFOLK_VERSION);
    EXPECT_EQ(App::platform(), PlatformId::Unix);
}

TEST_F(AppTest, LocaleNamesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Encoding and modifier suffixes don't affect the result. For Chinese the region picks the
    // script, but an explicit Hant outranks the CN region.
    const Case cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"pt_PT", SystemLanguage::Portuguese},
        {"de_DE.UTF-8@euro", SystemLanguage::German},
        {"fr_CA", SystemLanguage::French},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ko_KR", SystemLanguage::Korean},
        {"ru_RU", SystemLanguage::Russian},
        {"pl_PL", SystemLanguage::Polish},
        {"uk_UA", SystemLanguage::Ukrainian},
        {"tr_TR", SystemLanguage::Turkish},
        {"it_IT", SystemLanguage::Italian},
        {"hu_HU", SystemLanguage::Hungarian},
        {"es_ES", SystemLanguage::Spanish},
        {"nb_NO", SystemLanguage::Norwegian},
        {"en_US.UTF-8", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(App::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(AppTest, SystemLanguageReadsLcAllThenLcMessagesThenLang) {
    EnvOverride env;
    env.Set("LC_ALL", "fr_FR.UTF-8");
    env.Set("LC_MESSAGES", "de_DE.UTF-8");
    env.Set("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(App::systemLanguage(), SystemLanguage::French);
    // An empty LC_ALL counts as unset, so the lookup moves on to LC_MESSAGES.
    env.Set("LC_ALL", "");
    EXPECT_EQ(App::systemLanguage(), SystemLanguage::German);
    env.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(App::systemLanguage(), SystemLanguage::Japanese);
    env.Set("LANG", nullptr);
    EXPECT_EQ(App::systemLanguage(), SystemLanguage::Unknown);
}

TEST_F(AppTest, GetEnvTellsUnsetFromEmpty) {
    EnvOverride env;
    env.Set("STEAM_DECK", "1");
    EXPECT_EQ(App::GetEnv("STEAM_DECK"), "1");
    env.Set("STEAM_DECK", "");
    EXPECT_EQ(App::GetEnv("STEAM_DECK"), "");
    env.Set("STEAM_DECK", nullptr);
    EXPECT_FALSE(App::GetEnv("STEAM_DECK").has_value());
}

TEST_F(AppTest, HeadlessOpenUrlRecordsWebAddressesAndRefusesOthers) {
    LogCapture log;
    // Stops the test here if App is not headless, before any address could reach a real opener.
    ASSERT_TRUE(App::IsHeadless());
    App::OpenURL("https://store.example.com/app/1?x=1&y=2");
    App::OpenURL("HTTP://example.com");
    App::OpenURL("file:///etc/passwd");
    App::OpenURL("--help");
    // The scheme is accepted, but the line break gets the address refused; with the file address
    // and the bare option that makes three warnings.
    App::OpenURL("https://example.com/\nsecond line");
    EXPECT_EQ(App::OpenedUrls(),
              (std::vector<std::string>{"https://store.example.com/app/1?x=1&y=2", "HTTP://example.com"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(AppTest, OpenUrlHandsTheAddressToTheOpenerAsOneArgumentWithoutAShell) {
    test::TestTempDir tmp;
    EnvOverride env;
    const fs::path opener = tmp / "xdg-open";
    {
        std::ofstream script(opener);
        // Writes the argument count and the first argument to a side file, then renames it, so the
        // polling loop below never sees a half-written result.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$OPENER_OUT.part\"\nmv \"$OPENER_OUT.part\" "
                  "\"$OPENER_OUT\"\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    const std::string path = App::GetEnv("PATH").value_or("/usr/bin:/bin");
    // The temporary folder goes first so this xdg-open is found before an installed one; the old
    // PATH stays so the script can find mv.
    env.Set("PATH", (tmp.path().string() + ":" + path).c_str());
    env.Set("OPENER_OUT", (tmp / "out").c_str());

    // Holds a semicolon, an ampersand, a command substitution, quotes and spaces, all of which a
    // shell would interpret.
    const std::string url = "https://example.com/?a=1;touch pwned&b=$(id) 'x'";
    App::SetHeadless(false);
    App::OpenURL(url);
    // The opener's output may appear after OpenURL returns, so this polls for up to about 10
    // seconds (1000 waits of 10 ms).
    for (int i = 0; i < 1000 && !Files::Exists(tmp / "out"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A count of 1 and the unchanged text prove the address was neither split nor expanded.
    EXPECT_EQ(Files::ReadAllText(tmp / "out"), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_FALSE(fs::exists(tmp / "pwned"));
    EXPECT_EQ(App::OpenedUrls(), std::vector<std::string>{url});
}

}  // namespace
}  // namespace engine
