// Manager: the translation-key builders of items, buildings and hats, the bindings they add to
// texts, and the number texts.
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "game/farm/Manager.h"
#include "game/interface/NumberText.h"
#include "game/interface/TranslationKeys.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"

namespace {

// The text's binding: the one already on its object (so repeated calls, such as a pop-up
// counting up, never pile bindings onto one text), else a new one.
Translator& BindText(engine::RichText* textRef, std::string baseKey, std::string secondKey) {
    // The binding lives on the text's own object, so each text carries its own keys.
    engine::SceneObject& o = engine::Deref(textRef, "textRef").object();
    if (Translator* existing = o.GetComponent<Translator>()) {
        existing->Rebind(std::move(baseKey), std::move(secondKey));
        return *existing;
    }
    Translator& t = o.AddComponent<Translator>();
    // A new component gets its two keys by direct assignment; a binding that was already there
    // goes through Rebind instead.
    t.storeBaseKey = std::move(baseKey);
    t.partTwoKey = std::move(secondKey);
    return t;
}

}  // namespace

std::string Manager::ReturnItemBaseName(const Item* itemRef) {
    return TranslationKeys::ItemBaseName(engine::Deref(itemRef, "itemRef").itemName);
}

// The item's name and its planting and crafting flags all go into the key choice, and both keys
// come back through the references.
void Manager::ReturnBaseNSecondaryTranslateKeys(const Item* itemRef, std::string& baseStr, std::string& part2Str) {
    const Item& item = engine::Deref(itemRef, "itemRef");
    TranslationKeys::ItemKeys(item.itemName, item.forPlanting, item.forCrafting, baseStr, part2Str);
}

std::string Manager::BuildingNameToTranslatorString(std::string_view name) { return TranslationKeys::BuildingName(name); }

std::string Manager::BuildingDescriptionKeyFromFirstKey(const BuildingData* data, std::string_view first) {
    return TranslationKeys::BuildingDescription(engine::Deref(data, "data").description, first);
}

// A cosmetic has a one-part key, so part2Str is emptied: a string reused from an earlier item
// would otherwise keep that item's second part.
void Manager::ReturnCosmeticTranslateKeys(const CosmeticData* cosmeticRef, std::string& baseStr,
                                          std::string& part2Str) {
    baseStr = TranslationKeys::Cosmetic(engine::Deref(cosmeticRef, "cosmeticRef").cosmeticName);
    part2Str.clear();
}

// Returns the key itself, not the translated wording. The empty second part replaces the one a
// reused text may still hold from an item name.
std::string Manager::ReturnKeyTranslation(const std::string& key, engine::RichText* textRef, Translator*& translator) {
    translator = &BindText(textRef, key, std::string());
    return key;
}

std::string Manager::ReturnItem(const Item* itemRef, engine::RichText* textRef, Translator*& translator) {
    std::string baseStr;
    std::string part2Str;
    ReturnBaseNSecondaryTranslateKeys(itemRef, baseStr, part2Str);
    // The binding gets copies of both keys, because baseStr is still returned below. The second
    // key is not returned; it reaches the caller only through translator.
    translator = &BindText(textRef, baseStr, part2Str);
    return baseStr;
}

// One amount fills both strings. 1500 gives the number 1.5 with the suffix K in each, but only
// markedUpText carries the two colours.
void Manager::TextChecker(double input, std::string& markedUpText, std::string& baseStr) const {
    NumberText::Format(input, ui_costColor, ui_highlightedColor, markedUpText, baseStr);
}
