// Animals on the farm drawn off-screen as `tillfolk --screenshot` draws it: the three species at
// their stages beside a coop and bug food, a courier holding out its egg with the delivery list
// up, an egg put down and the name pop-up asking; then the animal menu with its tiles and rows.
// The start logs no missing picture or clip for any of it, and the pictures are kept for a look
// (TILLFOLK_ANIMALS_SHOT names the first; the menu's gets "-menu" before its extension).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/InputField.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "game/shared/AnimalData.h"
#include "game/shared/AnimalPurchaseData.h"
#include "game/shared/BuildingData.h"
#include "game/world/Animal.h"
#include "game/world/HatchingScript.h"

namespace {

namespace fs = std::filesystem;

// Spawns a species from its prefab and sets its data and growth directly. The species must be in
// the loaded content and its prefab must carry an Animal; neither lookup is checked.
Animal& Put(engine::Scene& scene, const char* species, float growth, float x, float y) {
    const AnimalData* d = engine::Content::Shared().Find<AnimalData>("Animals", species);
    engine::SceneObject& ob = scene.Instantiate(d->prefabAnimal, engine::Vec3(x, y, 0.0f), engine::Quaternion::identity());
    Animal& a = *ob.GetComponent<Animal>();
    a.data = d;
    a.animalGrowth = growth;
    return a;
}

TEST(AnimalsScreenshot, AnimalsTheCourierAndTheNamePopupWithTheirPicturesAndSounds) {
    // The process id keeps test runs side by side out of each other's files, and whatever an
    // earlier process with the same id left is removed first.
    const fs::path dir = fs::temp_directory_path() / ("tillfolk-animalshot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::App::SetDataDir((dir / "data").string());
    // Content and sprites are shared by the whole process, so both are emptied before the atlases
    // load; what an earlier test left there cannot stand in for a missing picture.
    engine::Content::Shared().Clear();
    engine::SpriteRegistry::Global().Clear();
    ASSERT_GT(GameArt::LoadAtlases(), 0);
    Manager::ResetStatics();
    SaveManager::saving = false;
    // A fixed seed, so that chance plays out alike from run to run.
    engine::Random::InitState(2027);
    const char* env = std::getenv("TILLFOLK_ANIMALS_SHOT");
    const fs::path shot = env ? fs::path(env) : dir / "animals.png";
    // For shots/farm.png this gives shots/farm-menu.png, in the same directory.
    const fs::path menuShot = shot.parent_path() / (shot.stem().string() + "-menu" + shot.extension().string());
    {
        // Opened before the scene loads, so that warnings from the start are caught too. Being
        // declared first it is also destroyed last, after the world and then the session.
        engine::LogCapture log;
        engine::SdlSession session(engine::SdlSession::Mode::Offscreen);
        engine::World world;
        // Attached before the scene loads, so its objects start with the session already in place.
        session.Attach(world);
        world.LoadScene(FarmSceneDefinition());
        engine::HeadlessDriver(world).RunFor(3.0);  // past the opening splash
        engine::Scene& scene = world.scene();
        Manager& m = *scene.FindFirst<Manager>();
        m.CreateBuilding(m.GetFarmTileAt(-4, 2), engine::Content::Shared().Find<BuildingData>("Buildings", "Coop"));
        // Growth 1, 0.4 and 0 across the animals put grown and young ones in the same picture.
        m.AddAnimalSlot(&Put(scene, "a_Chicken", 1.0f, -3.0f, 1.5f), "Henrietta");
        m.AddAnimalSlot(&Put(scene, "a_Chicken", 0.4f, -2.2f, 0.8f), "Pip");
        m.AddAnimalSlot(&Put(scene, "a_Duck", 1.0f, 2.5f, -1.5f), "Dora");
        m.AddAnimalSlot(&Put(scene, "a_Goose", 1.0f, 3.6f, -0.6f), "Gus");
        m.AddAnimalSlot(&Put(scene, "a_Goose", 0.0f, 4.2f, -1.8f), "Gosling");
        // These are tile corners; adding 0.5 centres the food, so tile (-1, -2) puts it at (-0.5,
        // -1.5).
        for (const auto& [x, y] : {std::pair{-1, -2}, std::pair{0, -3}, std::pair{1, -2}}) {
            engine::SceneObject& food = scene.Instantiate(m.prefabBugFood, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f),
                                                          engine::Quaternion::identity());
            (void)food;
        }
        const AnimalPurchaseData* duck = engine::Content::Shared().Find<AnimalPurchaseData>("AnimalPurchases", "01 Duck");
        m.LoadAnimal(duck, 0.0f, true);
        m.LoadAnimal(engine::Content::Shared().Find<AnimalPurchaseData>("AnimalPurchases", "02 Goose"), 200.0f, true);
        engine::SceneObject& egg = scene.Instantiate(duck->prefabToSpawn, engine::Vec3(-1.5f, 2.5f, 0.0f),
                                                     engine::Quaternion::identity());
        egg.GetComponent<HatchingScript>()->SetStart(1e6f, duck->prefabAnimal);
        egg.GetComponent<HatchingScript>()->PlaceEgg();
        m.RequestAnimalNamePopup(&Put(scene, "a_Duck", 0.0f, -0.5f, 2.2f));
        // Gives the new objects and the pop-up a second of game time before the picture. Render
        // has to come before WriteScreenshot, or the file would not show this state.
        engine::HeadlessDriver(world).RunFor(1.0);
        session.renderer().Render(world);
        session.WriteScreenshot(shot);

        m.animalNameMenuField->SetText("Quackers");
        // Setting the text does not stand for submitting it here, so the event is raised by hand
        // with the field's text. This answers the name request before the menu opens.
        m.animalNameMenuField->onSubmit.Invoke(m.animalNameMenuField->text());
        m.unlockedAnimals = {engine::Content::Shared().Find<AnimalData>("Animals", "a_Chicken"),
                             engine::Content::Shared().Find<AnimalData>("Animals", "a_Duck")};
        // The unlocked list was assigned directly, so the tiles are refreshed from it before the
        // menu is shown.
        m.RefreshAnimalTiles();
        m.OpenAnimalMenu();
        engine::HeadlessDriver(world).RunFor(0.5);
        session.renderer().Render(world);
        session.WriteScreenshot(menuShot);
        // Checked after both pictures, while the capture is still open, so the start, the farm and
        // the menu are all covered.
        EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "was not found"));
        EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "no clip"));
        EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "does not exist"));
    }
    // Expectations and not assertions, so a missing picture still lets the clean-up below run.
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_TRUE(fs::exists(menuShot));
    // Cleared only after the world is gone, because animals point at their AnimalData in the
    // content.
    engine::Content::Shared().Clear();
    // Without the variable the pictures lie in this directory and go with it.
    if (!env) fs::remove_all(dir);
    // Comes after the block, when the session has already been destroyed.
    SDL_Quit();
}

}  // namespace
