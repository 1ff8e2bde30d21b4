// Manager: the name pop-up of a hatched animal (one animal at a time, the rest wait their turn)
// and the animal menu's rows.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/Translator.h"
#include "game/interface/layout/UIEnhancements.h"
#include "game/shared/AnimalData.h"
#include "game/world/Animal.h"

namespace {

constexpr const char* kNameSetKey = "ui.animal.nameset";
constexpr const char* kBabyKey = "ui.animal.baby";
constexpr const char* kSpeciesKey = "animal.species";
constexpr const char* kSpeciesPrefix = "animal.";
constexpr const char* kFollowPrefix = "animal.follow.";
constexpr float kQueueWobble = 4.0f;
constexpr float kFollowHoverScale = 0.07f;
// Rows at index 0 to 3 add no scroll range; SortAnimalSlots starts extending it at index 4.
constexpr int kRowsWithoutScroll = 4;
constexpr float kScrollViewHeight = 840.0f;

// Falls back to the key itself without a LanguageHandler, so a label still shows something.
std::string Translate(const std::string& key) {
    const LanguageHandler* language = LanguageHandler::Instance();
    return language ? language->GetTranslation(key) : key;
}

std::string SpeciesOf(const Animal& animal) { return animal.data ? animal.data->Species() : std::string(); }

// Row parts are found by name, so the names used in AddAnimalSlot must match the row template; a
// missing child gives nullptr.
engine::SceneObject* RowChild(engine::SceneObject& row, const char* name) {
    engine::Transform* t = row.transform().Find(name);
    return t ? &t->object() : nullptr;
}

template <class T>
T* RowPart(engine::SceneObject& row, const char* name) {
    engine::SceneObject* child = RowChild(row, name);
    return child ? child->GetComponent<T>() : nullptr;
}

// Replaces both keys together: leaving out the second clears it, so no old second part stays. A
// null translator is ignored, which lets callers pass RowPart's result straight in.
void Rekey(Translator* translator, std::string first, std::string second = {}) {
    if (!translator) return;
    translator->storeBaseKey = std::move(first);
    translator->partTwoKey = std::move(second);
    translator->ReloadKey();
}

}  // namespace

// Either starts the naming at once or queues the animal behind currentAnimal. With A being named,
// requests for B, C and B again leave the queue as B, C; a repeat for A adds nothing.
void Manager::RequestAnimalNamePopup(Animal* data) {
    if (!data) return;
    animalNeeded = true;
    animalInputDisable = true;
    animalDeselected = false;
    // Only an animal being named makes others wait; a pop-up still sliding out opens again.
    if (Animal* naming = currentAnimal.Get()) {
        const bool waiting = std::any_of(animalNameQueue.begin(), animalNameQueue.end(),
                                         [data](const engine::Ref<Animal>& a) { return a.Get() == data; });
        if (naming != data && !waiting) animalNameQueue.emplace_back(*data);
        return;
    }
    currentAnimal = engine::Ref<Animal>(*data);
    currentAnimalData = data->data;
    engine::Log::Warning("Animal Request Recieved");
    // Animal_CloseNamePopup toggles, so it is called only while the panel is hidden; on an open
    // panel it would close it.
    if (engine::SceneObject* panel = animalNameMenuMain.Get(); panel && !panel->activeSelf()) Animal_CloseNamePopup();
    FocusInputField(animalNameMenuField.Get());
    SetAnimalNameTitle(*data);
}

// The title is reached by position, as the first child of the field's parent, so the order of
// those children matters. For a species of cow the last word is looked up as animal.cow.
void Manager::SetAnimalNameTitle(const Animal& animal) {
    engine::InputField* field = animalNameMenuField.Get();
    engine::SceneObject* parent = field ? field->object().parent() : nullptr;
    engine::SceneObject* titleOb = parent ? parent->FirstChild() : nullptr;
    engine::RichText* title = titleOb ? titleOb->GetComponent<engine::RichText>() : nullptr;
    if (!title) return;
    title->SetText(Translate(kNameSetKey) + "<br><size=50>" + Translate(kBabyKey) + " " +
                   Translate(kSpeciesPrefix + SpeciesOf(animal)));
}

// Until the menu movers come, the pop-up shows and hides at once.
void Manager::Animal_CloseNamePopup() {
    // The new state is the opposite of the panel's present one, so this opens as well as closes.
    // Callers test activeSelf first to get the direction they want.
    engine::SceneObject* panel = animalNameMenuMain.Get();
    if (!panel) return;
    const bool open = !panel->activeSelf();
    if (open) dp_descriptionPopupActive = false;
    panel->SetActive(open);
    animalNameMenuActive = open;
}

void Manager::FocusInputField(engine::InputField* field) {
    if (!field) return;
    engine::EventSystem::Current().SetSelected(&field->object());
    field->Activate();
}

void Manager::SelectAnimalName(const std::string& /*name*/) {
    animalInputDisable = true;
    animalSelected = true;
    // The last confirm's deselect left this set: a press now must not submit what is typed.
    animalDeselected = false;
}

void Manager::DeselectAnimalName(const std::string& /*name*/) {
    engine::Log::Warning("DESELECT for animal name.");
    animalDeselected = true;
}

void Manager::SelectAnimalSidebar() { animalSideInputDisable = true; }
void Manager::DeselectAnimalSidebar() { animalSideInputDisable = false; }

// Stores the typed name for AddAnimalSlot to use at the confirm. With resetAnimalName set it also
// writes the field, once, and without raising the field's change event.
void Manager::ChangeAnimalName(const std::string& name) {
    animalName = name;
    if (!resetAnimalName) return;
    resetAnimalName = false;
    if (engine::InputField* field = animalNameMenuField.Get()) field->SetTextWithoutNotify(name);
}

// Ends the naming of currentAnimal, then moves on to the next in the queue or closes the pop-up.
// The order matters: the row has to be made before the name is cleared, and references to vanished
// animals have to leave the queue before its front is dereferenced.
void Manager::internalNameConfirm() {
    animalDeselected = false;
    animalSelected = false;
    animalInputDisable = false;
    // The empty argument makes AddAnimalSlot take animalName.
    if (Animal* named = currentAnimal.Get()) AddAnimalSlot(named, "");
    // With the flag set, the call below empties the visible field as well as animalName.
    resetAnimalName = true;
    ChangeAnimalName("");
    // The next waiting animal that still exists.
    std::erase_if(animalNameQueue, [](const engine::Ref<Animal>& a) { return !a.Get(); });
    if (!animalNameQueue.empty()) {
        engine::SceneObject* panel = animalNameMenuMain.Get();
        engine::SceneObject* body = panel ? panel->FirstChild() : nullptr;
        if (UIEnhancements* wobble = body ? body->GetComponent<UIEnhancements>() : nullptr) wobble->DoWobble(kQueueWobble);
        currentAnimal = animalNameQueue.front();
        animalNameQueue.erase(animalNameQueue.begin());
        currentAnimalData = currentAnimal->data;
        // The title names the species now being named.
        SetAnimalNameTitle(*currentAnimal);
        animalNeeded = true;
    } else {
        currentAnimal.Reset();
        currentAnimalData = nullptr;
        if (engine::SceneObject* panel = animalNameMenuMain.Get(); panel && panel->activeSelf()) Animal_CloseNamePopup();
        animalNeeded = false;
    }
    engine::EventSystem::Current().SetSelected(nullptr);
}

// Builds one menu row for the animal and links the two. Returns false, with nothing made, for a
// null animal, an animal that already has a row, or a missing template.
bool Manager::AddAnimalSlot(Animal* animal, const std::string& passInName) {
    if (!animal) return false;
    const bool hasRow = std::any_of(animalSlots.begin(), animalSlots.end(),
                                    [animal](const AnimalSlots& s) { return s.animalRef.Get() == animal; });
    if (hasRow) return false;
    const std::string name = passInName.empty() ? animalName : passInName;
    if (!prefabAnimalSlotObject.IsValid()) {
        engine::Log::Error("AddAnimalSlot() : no row template");
        return false;
    }
    engine::Transform* list = animalMenuScrollable.Get();
    engine::SceneObject& row = scene().Instantiate(prefabAnimalSlotObject, list ? &list->object() : nullptr);
    AnimalSlots slot;
    slot.slotRef = engine::Ref<engine::SceneObject>(row);
    slot.animalRef = engine::Ref<Animal>(*animal);
    animalSlots.push_back(slot);
    // Index and shown number differ by one: the third row gets index 2 and shows 3.
    animal->animalSlotIndex = static_cast<int>(animalSlots.size()) - 1;
    SortAnimalSlots(dynamic_cast<engine::RectTransform*>(&row.transform()), animal->animalSlotIndex);

    const std::string species = SpeciesOf(*animal);
    if (auto* number = RowPart<engine::RichText>(row, "NumberText")) number->SetText(std::to_string(animalSlots.size()));
    if (engine::SceneObject* image = RowChild(row, "Image")) {
        if (auto* picture = image->GetComponent<engine::Image>(); picture && animal->spriteRenderer)
            picture->SetSprite(animal->spriteRenderer->sprite());
        // The listener holds a Ref and asks it at each press, so a row whose animal is gone does
        // nothing instead of using a dangling pointer.
        engine::Ref<Animal> follow(*animal);
        if (auto* button = image->GetComponent<engine::Button>()) {
            button->onClick.AddListener([this, follow] {
                if (Animal* a = follow.Get()) FollowObject(&a->transform());
            });
        }
        auto* hover = image->GetComponent<ButtonHover>();
        if (!hover) hover = &image->AddComponent<ButtonHover>();
        hover->scaleTarget = kFollowHoverScale;
        if (auto* translator = image->GetComponent<Translator>()) {
            translator->GetReference();
            Rekey(translator, kFollowPrefix + species);
        }
    }
    Rekey(RowPart<Translator>(row, "GrowthStageText"), kBabyKey);
    if (auto* field = RowPart<engine::InputField>(row, "NameField")) {
        // The slot was copied into the vector above, so the field goes to the stored copy; setting
        // it on the local one would be lost.
        animalSlots.back().nameField = engine::Ref<engine::InputField>(*field);
        field->onValueChanged.AddPersistentListener(*animal, "ChangeName");
        // Filled without notifying, so the ChangeName listener just added does not run;
        // playerSetName is set directly below.
        field->SetTextWithoutNotify(name);
    }
    animal->playerSetName = name;
    Rekey(RowPart<Translator>(row, "SpeciesText"), kSpeciesKey, kSpeciesPrefix + species);
    animal->growthSlider = engine::Ref<engine::Slider>(RowPart<engine::Slider>(row, "GrowthBar"));
    animal->hungerSlider = engine::Ref<engine::Slider>(RowPart<engine::Slider>(row, "HungerBar"));
    if (engine::Slider* growth = animal->growthSlider.Get()) growth->SetValue(animal->animalGrowth);
    animal->CheckGrowth();
    row.SetActive(true);
    // The list lays itself out again through its scrollbar (rows beyond its view hide).
    if (engine::Scrollbar* bar = animalMenuScrollSet.Get()) bar->onValueChanged.Invoke(bar->value());
    return true;
}

// The scroll range is computed from index alone, as if that row were the last, so when several
// rows are placed the highest index has to come last.
void Manager::SortAnimalSlots(engine::RectTransform* rect, int index) {
    if (rect) rect->SetAnchoredPosition(engine::Vec2(kAnimalRowX, kAnimalRowTop - kAnimalRowStep * static_cast<float>(index)));
    if (!animalMenuScrollbar.scrollbar) animalMenuScrollbar.scrollbar = animalMenuScrollSet;
    animalMenuScrollbar.minHeight = 0.0f;
    // For index 4 this is five row steps less the 840 of the view, shifted by kAnimalRowTop like
    // the short list; each further row adds one step.
    animalMenuScrollbar.maxHeight =
        index < kRowsWithoutScroll
            ? -kAnimalRowTop
            : kAnimalRowStep * static_cast<float>(index + 1) - kScrollViewHeight - kAnimalRowTop;
}
