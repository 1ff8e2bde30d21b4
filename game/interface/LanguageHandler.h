#pragma once
// The translation service: reads the translation table once, keeps the chosen language (the
// "CurLanguageKey" preference) and answers key lookups. A change of language rewrites every
// translated text of the scene.
//
// The table is tab-separated text: a key column, then one column per language in
// LanguageType order. Cells are cut at every TAB and every LF (a CR before an LF stays in its
// cell and is dropped only when a text is looked up); the column count comes from the first
// line, and the cells are taken in rows of that many, a trailing partial row ignored.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/shared/LanguageType.h"

namespace engine {
class Image;
}

class LanguageHandler : public engine::Component {
public:
    // The preference that keeps the language number.
    static constexpr std::string_view LANGUAGE_KEY = "CurLanguageKey";
    // The table's file in the content folder, read at creation when no text was set.
    static constexpr std::string_view kTableFile = "Translations.tsv";

    // The first handler of the scene; nullptr when there is none.
    static LanguageHandler* Instance();

    // The table text. Left empty, creation reads kTableFile from the content folder.
    std::string fullTranslation;
    LanguageType curSelectedLanguage = LanguageType::English;
    engine::Ref<engine::Image> flagButtonImage;
    // One flag per language, entry i - 1 for language i.
    std::vector<engine::SpritePtr> flagSprites;
    LanguageType lastLanguageKey = LanguageType::English;
    // Set once the table has been read; lookups before that give empty text.
    bool started = false;

    LanguageType CurrentLanguageType() const { return curSelectedLanguage; }
    void SetCurrentLanguageType(LanguageType language) { curSelectedLanguage = language; }

    void OnCreated() override;
    void OnFrame() override;

    // Parses fullTranslation into the lookup table (again, when called again).
    void ReadTextFile();
    // The key's text in the current language, carriage returns removed; the key is matched in
    // any case. Empty before the table is read, for an empty key, and for a missing entry
    // (which logs a warning).
    std::string GetTranslation(std::string_view stringID) const;
    // The key of the first entry (English first, then each language in turn, rows in table
    // order) whose text is exactly `text`, in lower case. Throws std::out_of_range when none is.
    std::string GetKey(std::string_view text) const;
    // Sets the language and applies it at once.
    void ChangeLanguage(int selected);
    // Validates and stores the current language, then rewrites every translated text of the
    // scene (inactive ones too) and, once the farm has started, every worker's action label.
    void SelectLanguage();
    // Reads the stored language (anything but 1 to 15 becomes English and is written back)
    // and shows its flag.
    void CheckLanguage();
    // Diagnostic: shows every table text once in a scratch text so the font reports the
    // characters it lacks.
    void CheckForMissingCharacters();

    // The item key of a crop from its plant record's name.
    static std::string GetCropNameID(std::string_view plantRecordName);

    // The table as read: columns counted from the first line (key column included) and the
    // rows kept (duplicates dropped).
    int columnCount() const { return columns_; }
    std::size_t rowCount() const { return keys_.size(); }
    // The table's keys in lower case, in table order.
    const std::vector<std::string>& keys() const { return keys_; }
    // The raw cell of a row (0-based, in the order of keys()) and a column; empty outside.
    const std::string& Cell(std::size_t row, int column) const;

private:
    void StoreLanguage();
    void RefreshWorkerLabels();

    int columns_ = 0;
    std::vector<std::string> keys_;
    // texts_[row][column - 1]: the texts of a row, language 1 first.
    std::vector<std::vector<std::string>> texts_;
    std::unordered_map<std::string, std::size_t> rows_;
};
