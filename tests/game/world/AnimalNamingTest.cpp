// Naming hatched animals: the pop-up, the animals waiting their turn, the focus flags, and the
// animal menu's rows with their layout.
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/shared/AnimalData.h"
#include "game/world/Animal.h"
#include "tests/game/TinyFarm.h"

using engine::Vec3;

namespace {

// Sets up a farm whose Manager names hatched animals, with shortcuts to the parts a player would
// touch. An animal goes in through RequestAnimalNamePopup and becomes currentAnimal or waits in
// animalNameQueue; a submit in the field gives it its name and a menu row, then takes up the next
// one waiting. A row stays tied to its animal, so the tests read results from both. Hatchling
// fills in data before the animal is handed to the Manager, which takes its species record from
// there.
struct NamingFarm {
    TinyFarm farm;
    Manager& m() { return farm.manager(); }

    // Points data at the shared content record rather than a copy, so comparing it with
    // currentAnimalData compares addresses.
    Animal& Hatchling(const char* species) {
        const AnimalData& d = engine::Deref(engine::Content::Shared().Find<AnimalData>("Animals", species), species);
        engine::SceneObject& ob = farm.scene().Instantiate(d.prefabAnimal, Vec3(3.5f, 3.5f, 0.0f), engine::Quaternion::identity());
        Animal& a = *ob.GetComponent<Animal>();
        a.data = &d;
        return a;
    }
    engine::SceneObject& Popup() { return *m().animalNameMenuMain; }
    engine::InputField& Field() { return *m().animalNameMenuField; }
    // Found by position: the title must stay the first child of the field's parent.
    std::string Title() { return Field().object().parent()->FirstChild()->GetComponent<engine::RichText>()->text(); }
    // What the player types into the focused field, then Enter.
    void TypeAndSubmit(const std::string& name) {
        // SetText raises the change event, which puts the text into animalName before the submit
        // arrives with the same text, as when typing.
        Field().SetText(name);
        Field().onSubmit.Invoke(Field().text());
    }
    engine::SceneObject& Row(std::size_t i) { return *m().animalSlots.at(i).slotRef; }
    template <class T>
    T& RowPart(std::size_t i, const char* child) {
        // Neither the child nor the component is checked here, so the name must match the row's
        // child exactly.
        return *Row(i).transform().Find(child)->object().GetComponent<T>();
    }
};

}  // namespace

TEST(AnimalNaming, AnimalsHatchedWhileOneIsNamedWaitTheirTurn) {
    NamingFarm f;
    Manager& m = f.m();
    Animal& chicken = f.Hatchling("a_Chicken");
    Animal& duck = f.Hatchling("a_Duck");
    m.RequestAnimalNamePopup(&chicken);
    m.RequestAnimalNamePopup(&duck);
    m.RequestAnimalNamePopup(&duck);  // asked twice, waits once
    EXPECT_TRUE(f.Popup().activeSelf());
    EXPECT_TRUE(m.animalNameMenuActive);
    EXPECT_EQ(m.currentAnimal.Get(), &chicken);
    EXPECT_EQ(m.currentAnimalData, chicken.data);
    ASSERT_EQ(m.animalNameQueue.size(), 1u);
    EXPECT_EQ(m.animalNameQueue[0].Get(), &duck);
    EXPECT_TRUE(m.animalNeeded);
    EXPECT_TRUE(m.animalInputDisable);
    EXPECT_NE(f.Title().find("Chicken"), std::string::npos) << f.Title();

    // Capturing starts before the submit, because the message is logged while the name is being
    // confirmed.
    engine::LogCapture log;
    f.TypeAndSubmit("Henrietta");
    ASSERT_EQ(m.animalSlots.size(), 1u);
    EXPECT_EQ(chicken.playerSetName, "Henrietta");
    EXPECT_EQ(f.RowPart<engine::RichText>(0, "NumberText").text(), "1");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Do Wobble with scale of 4"));
    // Both the field and the stored name are emptied, so the duck does not start out with the
    // chicken's name.
    EXPECT_EQ(f.Field().text(), "");
    EXPECT_EQ(m.animalName, "");
    EXPECT_EQ(m.currentAnimal.Get(), &duck);
    EXPECT_EQ(m.currentAnimalData, duck.data);
    EXPECT_TRUE(m.animalNameQueue.empty());
    // The flag stays up from one animal to the next and drops once nobody is waiting, as after the
    // second submit.
    EXPECT_TRUE(m.animalNeeded);
    EXPECT_TRUE(f.Popup().activeSelf());
    // The title follows the animal now being named.
    EXPECT_NE(f.Title().find("Duck"), std::string::npos) << f.Title();

    f.TypeAndSubmit("Dora");
    ASSERT_EQ(m.animalSlots.size(), 2u);
    EXPECT_EQ(f.RowPart<engine::RichText>(1, "NumberText").text(), "2");
    EXPECT_EQ(duck.playerSetName, "Dora");
    EXPECT_FALSE(f.Popup().activeSelf());
    EXPECT_FALSE(m.animalNeeded);
    EXPECT_FALSE(m.currentAnimal);
    EXPECT_FALSE(m.animalInputDisable);
}

TEST(AnimalNaming, AHatchAfterTheLastConfirmOpensThePopupAgainEvenWhileItStillShows) {
    NamingFarm f;
    Manager& m = f.m();
    Animal& chicken = f.Hatchling("a_Chicken");
    m.RequestAnimalNamePopup(&chicken);
    f.TypeAndSubmit("Clucky");
    // The pop-up still on screen (as while it slides out): a new hatchling is named, not queued.
    f.Popup().SetActive(true);
    Animal& goose = f.Hatchling("a_Goose");
    m.RequestAnimalNamePopup(&goose);
    // What decides between naming and queueing is whether an animal is being named, not whether
    // the pop-up is visible.
    EXPECT_EQ(m.currentAnimal.Get(), &goose);
    EXPECT_TRUE(m.animalNameQueue.empty());
    EXPECT_TRUE(f.Popup().activeSelf());
    f.TypeAndSubmit("Gus");
    EXPECT_EQ(goose.playerSetName, "Gus");
    EXPECT_EQ(m.animalSlots.size(), 2u);
}

TEST(AnimalNaming, FocusFlagsOfThePopupAndTheRowsFields) {
    NamingFarm f;
    Manager& m = f.m();
    // After a confirm's deselect, selecting the field again must not leave a press to submit.
    m.DeselectAnimalName("");
    EXPECT_TRUE(m.animalDeselected);
    m.SelectAnimalName("");
    EXPECT_FALSE(m.animalDeselected);
    EXPECT_TRUE(m.animalSelected);
    EXPECT_TRUE(m.animalInputDisable);
    m.SelectAnimalSidebar();
    EXPECT_TRUE(m.animalSideInputDisable);
    EXPECT_TRUE(m.InputDisabled());
    m.DeselectAnimalSidebar();
    EXPECT_FALSE(m.animalSideInputDisable);
    // A pending value reset writes the field once, without its change event.
    m.animalNameMenuField->SetText("Typed");
    EXPECT_EQ(m.animalName, "Typed");
    m.resetAnimalName = true;
    // This call does the reset itself: it empties the field that still holds the typed text, then
    // lowers the flag.
    m.ChangeAnimalName("");
    EXPECT_EQ(m.animalNameMenuField->text(), "");
    EXPECT_FALSE(m.resetAnimalName);
}

TEST(AnimalNaming, RowsStackDownTheMenuAndTheScrollRangeGrowsFromTheFifth) {
    NamingFarm f;
    Manager& m = f.m();
    // Four rows leave the limit alone; from the fifth on each row adds its spacing of 210, so five
    // give 490.89 + 210 = 700.89 and six 910.89. The rows themselves start at -490.89 and step
    // down by the same 210, which puts the sixth at -1540.89.
    const float maxima[] = {490.89f, 490.89f, 490.89f, 490.89f, 700.89f, 910.89f};
    for (int i = 0; i < 6; ++i) {
        Animal& a = f.Hatchling(i % 2 == 0 ? "a_Chicken" : "a_Duck");
        ASSERT_TRUE(m.AddAnimalSlot(&a, "Animal " + std::to_string(i + 1)));
        // Refused before the layout is read, so the checks below also show that a refused row
        // shifts nothing.
        EXPECT_FALSE(m.AddAnimalSlot(&a, "again")) << "a second row for one animal";
        const auto& rect = static_cast<const engine::RectTransform&>(f.Row(static_cast<std::size_t>(i)).transform());
        EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 539.5f);
        EXPECT_NEAR(rect.anchoredPosition().y, -490.89f - 210.0f * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(m.animalMenuScrollbar.maxHeight, maxima[i], 1e-3f) << i;
        EXPECT_FLOAT_EQ(m.animalMenuScrollbar.minHeight, 0.0f);
        EXPECT_EQ(m.animalMenuScrollbar.scrollbar.Get(), m.animalMenuScrollSet.Get());
    }
    EXPECT_EQ(m.animalSlots.size(), 6u);
    // A null animal is turned down with false and gets no row.
    EXPECT_FALSE(m.AddAnimalSlot(nullptr, "nobody"));
}

TEST(AnimalNaming, ARowShowsItsAnimalAndItsFieldRenamesIt) {
    NamingFarm f;
    Manager& m = f.m();
    Animal& duck = f.Hatchling("a_Duck");
    duck.animalGrowth = 0.5f;
    // Typed markup is a name like any other.
    const std::string name = "<color=red>Quackers</color>";
    // This text plays two parts: the duck's given name must win over it, and the chicken further
    // down falls back on it.
    m.animalName = "typed so far";
    ASSERT_TRUE(m.AddAnimalSlot(&duck, name));
    EXPECT_EQ(duck.playerSetName, name);
    engine::InputField& field = f.RowPart<engine::InputField>(0, "NameField");
    EXPECT_EQ(field.text(), name);
    // With rich text off, the tags are shown as letters and do not colour the name.
    EXPECT_FALSE(field.textComponent()->richText());
    EXPECT_EQ(f.RowPart<Translator>(0, "SpeciesText").storeBaseKey, "animal.species");
    EXPECT_EQ(f.RowPart<Translator>(0, "SpeciesText").partTwoKey, "animal.duck");
    EXPECT_EQ(f.RowPart<Translator>(0, "GrowthStageText").storeBaseKey, "ui.animal.baby");
    EXPECT_EQ(f.RowPart<Translator>(0, "Image").storeBaseKey, "animal.follow.duck");
    EXPECT_FLOAT_EQ(f.RowPart<ButtonHover>(0, "Image").scaleTarget, 0.07f);
    // Half grown fills half the bar, while the stage text above still says baby.
    EXPECT_FLOAT_EQ(f.RowPart<engine::Slider>(0, "GrowthBar").value(), 0.5f);
    // The link runs both ways: the animal refers to the sliders of its own row.
    EXPECT_EQ(duck.growthSlider.Get(), &f.RowPart<engine::Slider>(0, "GrowthBar"));
    EXPECT_EQ(duck.hungerSlider.Get(), &f.RowPart<engine::Slider>(0, "HungerBar"));
    EXPECT_TRUE(f.Row(0).activeSelf());

    // Changing the text is enough to rename the animal; no submit is needed.
    field.SetText("Sir Quacks");
    EXPECT_EQ(duck.playerSetName, "Sir Quacks");
    // Without a name given, the row takes what was typed in the pop-up.
    Animal& chicken = f.Hatchling("a_Chicken");
    ASSERT_TRUE(m.AddAnimalSlot(&chicken, ""));
    EXPECT_EQ(chicken.playerSetName, "typed so far");
    // The picture's click makes the camera follow the animal.
    f.RowPart<engine::Button>(0, "Image").onClick.Invoke();
    // The chicken's row was added in between, yet row 0 still leads to the duck: the click is
    // bound to its own row's animal.
    EXPECT_EQ(m.cameraFollowOb.Get(), &duck.transform());
}
