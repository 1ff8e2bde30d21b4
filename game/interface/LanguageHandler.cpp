/*
 * Loads the table text at creation, cuts it into keys and per-language texts, and restores the
 * stored language. Lookups go from the lower-case key through rows_ to a row index shared by keys_
 * and texts_, then to the column of the current language. A language change arrives either through
 * ChangeLanguage, which applies it at once, or by a plain assignment that OnFrame notices; both
 * end in SelectLanguage, which stores the value before the translators and worker labels are
 * refreshed.
 */
#include "game/interface/LanguageHandler.h"

#include <exception>
#include <stdexcept>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/platform/Prefs.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/TranslationKeys.h"
#include "game/interface/Translator.h"
#include "game/farm/Manager.h"
#include "game/workers/LittleGuy.h"

namespace {

std::string WithoutCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

// Cell returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

LanguageHandler* LanguageHandler::Instance() { return engine::Service<LanguageHandler>::Get(); }

void LanguageHandler::OnCreated() {
    LanguageHandler* first = engine::Service<LanguageHandler>::instance().Get();
    if (first && first != this) {
        // Only one handler per scene: the first one stays.
        engine::Destroy(*this);
        return;
    }
    engine::Service<LanguageHandler>::Set(this);
    // A text set beforehand takes precedence over the file. If neither exists, parsing still runs
    // on empty text and leaves a table without rows.
    if (fullTranslation.empty()) {
        if (auto text = engine::Content::Shared().Text(kTableFile)) {
            fullTranslation = std::move(*text);
        } else {
            engine::Log::Error("LanguageHandler: the translation table ({0}) is missing", kTableFile);
        }
    }
    ReadTextFile();
    CheckLanguage();
}

void LanguageHandler::OnFrame() {
    if (IsPendingDestroy()) return;  // a second handler on its way out
    // SetCurrentLanguageType only assigns the field, so this comparison is what applies it. It
    // also covers start-up: with language 3 stored, the field differs from the initial English and
    // the first frame rewrites the texts.
    if (lastLanguageKey != curSelectedLanguage) SelectLanguage();
    // Copied after SelectLanguage because that call may have replaced an invalid number with 1.
    lastLanguageKey = curSelectedLanguage;
}

void LanguageHandler::ReadTextFile() {
    columns_ = 0;
    keys_.clear();
    texts_.clear();
    rows_.clear();
    started = false;

    const std::string_view text = fullTranslation;
    const std::size_t firstLf = text.find('\n');
    const std::string_view firstLine = text.substr(0, firstLf);
    int columns = 1;
    for (char c : firstLine) {
        if (c == '\t') ++columns;
    }

    // Cut at TAB and LF into cells.
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    // Runs one past the end so the last cell is closed without a final LF. For "key TAB en LF a
    // TAB b LF" this gives five cells, the fifth empty; with two columns 5 / 2 = 2 rows, and the
    // empty cell is dropped.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\t' || text[i] == '\n') {
            cells.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }

    columns_ = columns;
    if (columns >= 2) {
        // Rows are formed by counting cells, not lines, so a line with one tab more or less than
        // the first shifts every row after it. The first line becomes a row too.
        const std::size_t rows = cells.size() / static_cast<std::size_t>(columns);
        for (std::size_t r = 0; r < rows; ++r) {
            const std::size_t base = r * static_cast<std::size_t>(columns);
            std::string key = engine::ToLowerInvariant(cells[base]);
            if (rows_.contains(key)) {
                // The first row of a key wins; one bad row must not blank the whole game.
                engine::Log::Warning("ReadTextFile(): duplicate translation key ({0}) in row {1}, the first row is kept",
                                     key, r + 1);
                continue;
            }
            std::vector<std::string> texts;
            texts.reserve(static_cast<std::size_t>(columns - 1));
            for (int c = 1; c < columns; ++c) texts.emplace_back(cells[base + static_cast<std::size_t>(c)]);
            // The index is the count of rows kept so far, not r, which also counts duplicates. It
            // has to be taken before the pushes, and the key copied before it is moved.
            rows_.emplace(key, keys_.size());
            keys_.push_back(std::move(key));
            texts_.push_back(std::move(texts));
        }
    }
    started = true;
}

const std::string& LanguageHandler::Cell(std::size_t row, int column) const {
    if (row >= keys_.size() || column < 0 || column >= columns_) return kEmpty;
    if (column == 0) return keys_[row];
    return texts_[row][static_cast<std::size_t>(column - 1)];
}

std::string LanguageHandler::GetTranslation(std::string_view stringID) const {
    if (!started || stringID.empty()) return {};
    try {
        const std::string key = engine::ToLowerInvariant(stringID);
        const int language = static_cast<int>(curSelectedLanguage);
        const auto it = rows_.find(key);
        // Language n sits at texts index n - 1, so a table of 3 columns serves languages 1 and 2.
        if (it != rows_.end() && language >= 1 && language < columns_) {
            return WithoutCarriageReturns(texts_[it->second][static_cast<std::size_t>(language - 1)]);
        }
        // The language number is appended to the key: "shop" in language 2 is logged as "shop2".
        engine::Log::Warning("GetTranslation(): missing translation for key, ({0})", key + std::to_string(language));
    } catch (const std::exception& e) {
        engine::Log::Error("GetTranslation(): failed to get it, ({0})", e.what());
    }
    return {};
}

std::string LanguageHandler::GetKey(std::string_view text) const {
    for (int c = 1; c < columns_; ++c) {
        for (std::size_t r = 0; r < keys_.size(); ++r) {
            if (texts_[r][static_cast<std::size_t>(c - 1)] == text) {
                engine::Log::Warning("Key given from string({0}) = {1}", text, keys_[r]);
                return keys_[r];
            }
        }
    }
    throw std::out_of_range("GetKey(): no translation holds the text (" + std::string(text) + ")");
}

void LanguageHandler::ChangeLanguage(int selected) {
    // The number is cast unchecked; StoreLanguage, called first by SelectLanguage, turns one
    // outside the valid range into 1.
    curSelectedLanguage = static_cast<LanguageType>(selected);
    SelectLanguage();
}

void LanguageHandler::StoreLanguage() {
    const int value = static_cast<int>(curSelectedLanguage);
    // Null (0) is no language: storing it would blank every text until the next start.
    engine::Prefs::SetInt(LANGUAGE_KEY, IsLanguageValue(value) ? value : 1);
    // Read back so that the field and the preference agree.
    curSelectedLanguage = static_cast<LanguageType>(engine::Prefs::GetInt(LANGUAGE_KEY, 1));
}

void LanguageHandler::SelectLanguage() {
    StoreLanguage();
    for (Translator* t : scene().FindAll<Translator>(true)) {
        if (t->ignore) continue;
        // A translator that has no text reference yet fetches it here, before its reload. An empty
        // base key is only logged, and the reload still runs.
        if (!t->textText) {
            t->GetReference();
            if (t->storeBaseKey.empty()) engine::Log::Warning("BaseKey null on obj: {0}", t->object().name());
        }
        t->ReloadKey();
    }
    RefreshWorkerLabels();
}

void LanguageHandler::RefreshWorkerLabels() {
    Manager* manager = Manager::Find();
    if (!manager || !manager->started) return;
    for (const engine::Ref<LittleGuy>& guy : manager->littleGuys) {
        LittleGuy* g = guy.Get();
        // Workers that are inactive or disabled are skipped.
        if (g && g->isActiveAndEnabled()) g->SetCurrentTask();
    }
}

void LanguageHandler::CheckLanguage() {
    int stored = engine::Prefs::GetInt(LANGUAGE_KEY, 1);
    if (!IsLanguageValue(stored)) stored = 1;
    engine::Prefs::SetInt(LANGUAGE_KEY, stored);
    curSelectedLanguage = static_cast<LanguageType>(engine::Prefs::GetInt(LANGUAGE_KEY, 1));

    if (flagSprites.empty()) return;
    engine::Image* flag = flagButtonImage.Get();
    if (!flag) return;
    // Language 1 maps to flag 0. An index past the list, or an empty entry, falls back to the
    // first flag.
    const std::size_t index = static_cast<std::size_t>(static_cast<int>(curSelectedLanguage) - 1);
    engine::SpritePtr sprite = index < flagSprites.size() ? flagSprites[index] : nullptr;
    flag->SetSprite(sprite ? sprite : flagSprites.front());
}

void LanguageHandler::CheckForMissingCharacters() {
    engine::Log::Info("Check All texts");
    engine::Canvas* canvas = scene().FindFirst<engine::Canvas>();
    if (!canvas) {
        engine::Log::Error("Cant Find A Canvas, Exited Early");
        return;
    }
    engine::SceneObject& probe = canvas->object().CreateChild<engine::RectTransform>("TextCheck");
    auto& text = probe.AddComponent<engine::RichText>();
    std::string checked;
    for (std::size_t r = 0; r < texts_.size(); ++r) {
        for (const std::string& cell : texts_[r]) {
            text.SetText(cell);
            // Each text must be laid out now, because the next pass of the loop replaces it within
            // the same call.
            text.ForceLayout();
            if (!checked.empty()) checked += ", ";
            checked += cell;
        }
    }
    engine::Log::Info("Strings Checked = {0}", checked);
    // The scratch object exists only for this check and must not stay on the canvas.
    engine::Destroy(probe);
    engine::Log::Info("FinishedCheckingTexts");
}

std::string LanguageHandler::GetCropNameID(std::string_view plantRecordName) {
    return TranslationKeys::CropName(plantRecordName);
}
