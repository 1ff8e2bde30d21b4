// The shipped translation table: its shape, and that it holds every key the game's code uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/core/TestWorld.h"
#include "engine/platform/App.h"
#include "game/interface/LanguageHandler.h"
#include "game/shared/LanguageType.h"

namespace {

namespace fs = std::filesystem;

fs::path ContentDir() { return fs::path(engine::App::AssetsPath()); }
fs::path TablePath() { return ContentDir() / std::string(LanguageHandler::kTableFile); }
// The game's sources are expected in a "game" directory beside the assets directory.
fs::path GameSourceDir() { return ContentDir().parent_path() / "game"; }

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps carriage returns that a text-mode read may drop on Windows, so the row
    // test can find them. A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The table's lines (the text after the last LF must be empty).
std::vector<std::string> TableLines() {
    // A text "a\nb\n" splits into "a", "b" and an empty piece, which is dropped below. The checks
    // are EXPECT because a fatal assertion cannot be used in a function that returns a value.
    std::vector<std::string> lines = engine::Split(ReadFile(TablePath()), '\n');
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
        EXPECT_EQ(lines.back(), "") << "the table must end with a line feed";
        lines.pop_back();
    }
    return lines;
}

std::set<std::string> TableKeys() {
    std::set<std::string> keys;
    for (const std::string& line : TableLines()) keys.insert(engine::Split(line, '\t').front());
    return keys;
}

// Domains of the game's translation keys. A string literal in the game's code that looks like
// a key of one of these ("error.nomoney", "ui.journal.regrowths") must be in the table.
const std::set<std::string> kKeyDomains = {
    "achievement", "animal",   "building", "cosmetic", "creature", "error",    "guy",   "hint",
    "item",        "journal",  "label",    "language", "menu",     "popup",    "progress", "settings",
    "shop",        "stat",     "tutorial", "ui",       "weed",     "plant",    "notification",
};

// A key literal with its place as "path:line", so that a failure can point to the code that uses
// it.
struct KeyUse {
    std::string key;
    std::string where;
};

std::vector<KeyUse> KeysUsedByTheCode() {
    // Matches one quoted literal within a line and captures its contents. An escaped character is
    // taken as a pair, so an escaped quote does not end the literal.
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    // A key needs a lower-case start and text on both sides of a dot: "error.nomoney" fits, while
    // a bare prefix such as "item." does not.
    static const std::regex keyShape(R"(^[a-z][a-z0-9_]*(\.[a-z0-9_]+)+$)");
    std::vector<KeyUse> uses;
    for (const auto& entry : fs::recursive_directory_iterator(GameSourceDir())) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::istringstream in(ReadFile(entry.path()));
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string trimmed = engine::Trim(line);
            // rfind with position 0 tests only the start of the line. Whole-line comments are
            // skipped because keys quoted there as examples are not uses.
            if (trimmed.rfind("//", 0) == 0 || trimmed.rfind("#include", 0) == 0) continue;
            for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
                const std::string text = (*it)[1].str();
                if (!std::regex_match(text, keyShape)) continue;
                // The part before the first dot must be a known domain, which keeps out other
                // dotted texts: "store.json" has the right shape, but "store" is no domain.
                if (!kKeyDomains.contains(text.substr(0, text.find('.')))) continue;
                uses.push_back({text, fs::relative(entry.path(), GameSourceDir()).string() + ":" + std::to_string(number)});
            }
        }
    }
    return uses;
}

}  // namespace

TEST(TranslationTable, EveryRowHasAKeyAndOneTextPerLanguage) {
    const std::vector<std::string> lines = TableLines();
    ASSERT_FALSE(lines.empty());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = engine::Split(lines[i], '\t');
        // Fatal, because the loop below indexes a cell for every language and would run past the
        // end of a short row.
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(kLanguageCount + 1))
            << "line " << i + 1 << " (" << cells.front() << ") has " << cells.size() << " cells";
        EXPECT_EQ(lines[i].find('\r'), std::string::npos) << "line " << i + 1;
        const std::string& key = cells.front();
        EXPECT_EQ(key, engine::ToLowerInvariant(key)) << "line " << i + 1;
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
        // Column 1 is the English text. One differing language is enough to count the row as
        // translated, since some words are rightly the same in several languages.
        bool allLikeEnglish = true;
        for (int c = 1; c <= kLanguageCount; ++c) {
            EXPECT_FALSE(engine::Trim(cells[static_cast<std::size_t>(c)]).empty()) << key << " language " << c;
            if (c > 1 && cells[static_cast<std::size_t>(c)] != cells[1]) allLikeEnglish = false;
        }
        EXPECT_FALSE(allLikeEnglish) << key << " is not translated";
    }
}

TEST(TranslationTable, TheFirstLineNamesEachLanguageInItsColumn) {
    const std::vector<std::string> cells = engine::Split(TableLines().front(), '\t');
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kLanguageCount + 1));
    EXPECT_EQ(cells[0], "language.name");
    // The enum value is itself the column number, column 0 being the key. Reordering the enum or
    // the columns on one side alone would show one language's texts under another's name.
    EXPECT_EQ(cells[static_cast<int>(LanguageType::English)], "English");
    EXPECT_EQ(cells[static_cast<int>(LanguageType::German)], "Deutsch");
    EXPECT_EQ(cells[static_cast<int>(LanguageType::Japanese)], "日本語");
    EXPECT_EQ(cells[static_cast<int>(LanguageType::Hungarian)], "Magyar");
}

TEST(TranslationTable, TheLanguageServiceReadsEveryRow) {
    engine::TestWorld world;
    auto& lh = world.scene().CreateObject("Language").AddComponent<LanguageHandler>();
    // The table must be loaded as soon as the component is added; no frame is stepped here.
    ASSERT_TRUE(lh.started);
    EXPECT_EQ(lh.columnCount(), kLanguageCount + 1);
    // The first line, which names the languages, counts as a row like the others.
    EXPECT_EQ(lh.rowCount(), TableLines().size());
    // The language is switched by the field alone, and the next lookup must follow it without a
    // reload.
    lh.curSelectedLanguage = LanguageType::French;
    EXPECT_EQ(lh.GetTranslation("error.nomoney"), "Pas assez d'or.");
    lh.curSelectedLanguage = LanguageType::Chinese;
    EXPECT_EQ(lh.GetTranslation("label.seed"), "种子");
}

TEST(TranslationTable, HoldsEveryKeyTheGameUses) {
    const std::set<std::string> keys = TableKeys();
    const std::vector<KeyUse> uses = KeysUsedByTheCode();
    // With no uses found, the loop below would pass without checking a single key.
    EXPECT_FALSE(uses.empty()) << "no key literal found under " << GameSourceDir();
    for (const KeyUse& use : uses) {
        // Not fatal, so one run lists all the keys that are absent from the table.
        EXPECT_TRUE(keys.contains(use.key)) << use.key << " (used at " << use.where << ") is not in the table";
    }
}
