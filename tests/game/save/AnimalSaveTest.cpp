// Nothing bought is lost by a save: an animal being named and an egg taken off the courier come
// back as animals that ask for their names, a pending delivery resumes with its time, and a very
// long name comes back as typed.
#include <gtest/gtest.h>

#include "SaveFarm.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "game/production/DeliveryMan.h"

namespace {

using namespace savetest;

void ClickAt(TinyFarm& farm, engine::Vec3 world) {
    const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    engine::Input::QueuePointer(engine::Vec2(s.x, s.y));
    farm.Step();
    engine::InputScript::ClickMouse(0);
    farm.Step(3);
}

}  // namespace

TEST(AnimalSave, AnimalsWithoutANameAskForItAgainAndALongNameComesBackAsTyped) {
    TempFolder folder;
    const std::string longName = "<b>" + std::string(10000, 'n') + "</b>";
    {
        TinyFarm farm({.dataDir = folder.path()});
        Manager& m = farm.manager();
        farm.Step();
        m.AddAnimalSlot(&AnimalOf(farm, "a_Goose", engine::Vec3(2.5f, 1.5f, 0.0f)), longName);
        // A chicken's egg taken off the courier, still in hand; a duck's on its way; a duckling
        // being named (asked after the click, which would confirm its name).
        m.LoadAnimal(&Purchase("00 Chicken"), 0.0f, true);
        farm.Step(2);
        DeliveryMan& courier = *farm.scene().FindAll<DeliveryMan>(true).at(0);
        ASSERT_TRUE(courier.arrived);
        const engine::Vec3 egg = courier.object().GetComponentInChildren<HatchingScript>(true)->transform().position();
        ClickAt(farm, engine::Vec3(egg.x, egg.y + 0.2f, 0.0f));
        ASSERT_TRUE(m.currentlyHeldHatchable);
        m.LoadAnimal(&Purchase("01 Duck"), 200.0f, true);
        m.RequestAnimalNamePopup(&AnimalOf(farm, "a_Duck", engine::Vec3(3.5f, 1.5f, 0.0f)));
        farm.Step();
        engine::Task<void> saved = SaveManager::DoSave(SaveManager::SaveType::Main, false);
        ASSERT_TRUE(StepUntil(farm, [&] { return saved.IsCompleted(); }));
    }
    TinyFarm restored({.dataDir = folder.path()});
    ASSERT_TRUE(StepUntil(restored, [&] { return Save(restored).loaded; }));
    Manager& m = restored.manager();
    ASSERT_EQ(m.animalSlots.size(), 1u);
    EXPECT_EQ(m.animalSlots[0].animalRef->playerSetName, longName);
    EXPECT_EQ(m.animalSlots[0].nameField->text(), longName);
    // The duckling asks first, the chicken hatched from the egg waits its turn.
    ASSERT_TRUE(m.currentAnimal);
    EXPECT_EQ(m.currentAnimal->data->Species(), "duck");
    ASSERT_EQ(m.animalNameQueue.size(), 1u);
    EXPECT_EQ(m.animalNameQueue[0]->data->Species(), "chicken");
    EXPECT_FLOAT_EQ(m.animalNameQueue[0]->animalGrowth, 0.0f);
    EXPECT_TRUE(m.animalNameMenuMain->activeSelf());
    EXPECT_TRUE(m.animalNeeded);
    for (const char* name : {"Dot", "Pip"}) {
        m.animalNameMenuField->SetText(name);
        m.animalNameMenuField->onSubmit.Invoke(m.animalNameMenuField->text());
    }
    ASSERT_EQ(m.animalSlots.size(), 3u);
    EXPECT_EQ(m.animalSlots[2].animalRef->playerSetName, "Pip");
    EXPECT_FALSE(m.animalNameMenuMain->activeSelf());
    // The duck's delivery resumes with its time; the taken one is gone.
    const auto couriers = restored.scene().FindAll<DeliveryMan>(true);
    ASSERT_EQ(couriers.size(), 1u);
    EXPECT_NEAR(couriers[0]->timer, 200.0f, 1.0f);
}
