#pragma once
// The tiny farm with the crop road's real operations and a spy on the hooks they call into
// later features (the harvest hint, the seed tutorial, the shop, the held-item display). The
// game's own content (content/Items, Plants, Weeds) is loaded as in play.
//
//   CropFarm farm;                    // a new farm, started at scene start
//   auto cell = farm.Cell(2, 2);      // dry soil of the tiny layout; (3, 2) too, (2, 2) is wet
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "game/farm/Manager.h"
#include "game/production/ItemTracker.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"

class SpyManager : public Manager {
public:
    // Off: idle workers get no tasks from the brain (tests that give tasks by hand).
    bool assignIdleWorkers = true;
    void Update_LittleGuyTaskAssigner() override {
        if (assignIdleWorkers) Manager::Update_LittleGuyTaskAssigner();
    }
    // The brain's decisions made, and the watering action's calls with the one that fails (0: none).
    int decisions = 0;
    int waterCalls = 0;
    int waterFailsOnCall = 0;
    bool Brain_Decide() override {
        ++decisions;
        return Manager::Brain_Decide();
    }
    bool Water(LittleGuy& littleGuy, bool focused) override {
        if (++waterCalls == waterFailsOnCall) throw std::runtime_error("the can leaks");
        return Manager::Water(littleGuy, focused);
    }
    int markForHarvestHints = 0;
    int seedTutorials = 0;
    int heldItemRefreshes = 0;
    std::vector<const Item*> addedToShop;

    void Enable_Tutorial_MarkForHarvest(bool enable) override { markForHarvestHints += enable ? 1 : 0; }
    void SeedPopupTutorial() override { ++seedTutorials; }
    void RefreshHeldItem(float /*delta*/) override { ++heldItemRefreshes; }
    void AddBuildingToShop(const BuildingData* /*data*/, const Item* item) override { addedToShop.push_back(item); }
    std::vector<std::shared_ptr<InventoryItem>> sold;
    void SellItem(const std::shared_ptr<InventoryItem>& item) override { sold.push_back(item); }
    // Makes marking an item as met fail, as any step after taking a pooled object might.
    bool failUnlock = false;
    void CheckItemForUnlocked(const Item* item) override {
        if (failUnlock) throw std::runtime_error("unlock failed");
        Manager::CheckItemForUnlocked(item);
    }

    // The later features harvesting and the forest call into, by name in call order.
    std::vector<std::string> hooks;
    int HookCount(const std::string& name) const {
        return static_cast<int>(std::count(hooks.begin(), hooks.end(), name));
    }
    std::vector<int> shakeDirections;
    void CheckTile() override { hooks.emplace_back("CheckTile"); }
    void CheckBuildMode() override { hooks.emplace_back("CheckBuildMode"); }
    void CheckDestructionMode() override { hooks.emplace_back("CheckDestructionMode"); }
    void RemoveBuildingObj(FarmTileData& data, const BuildingData* build, BuildingRef* reff, bool scan) override {
        hooks.emplace_back("RemoveBuildingObj");
        Manager::RemoveBuildingObj(data, build, reff, scan);
    }
    void CloseOtherMenus(const std::string& menuToOpen) override { hooks.emplace_back("CloseOtherMenus:" + menuToOpen); }
    void CheckMenu() override { hooks.emplace_back("CheckMenu"); }
    void Enable_Tutorial_SickleHarvest(bool enable) override {
        hooks.emplace_back(enable ? "SickleTutorial" : "SickleTutorialOff");
    }
    void Enable_Tutorial_AxeExpand(bool enable) override { hooks.emplace_back(enable ? "AxeTutorial" : "AxeTutorialOff"); }
    engine::Routine ShakePlant(engine::Ref<engine::Transform> plantToShake, int dirOverride, bool particlesEnabled,
                               bool quickShake) override {
        shakeDirections.push_back(dirOverride);
        return Manager::ShakePlant(plantToShake, dirOverride, particlesEnabled, quickShake);
    }
};

struct CropFarmOptions {
    bool startFarm = true;
    std::uint32_t seed = 4242;
    std::function<void(engine::Scene&, Manager&)> adjust{};
};

class CropFarm {
public:
    explicit CropFarm(CropFarmOptions options = {})
        : farm_(TinyFarmOptions{.startFarm = options.startFarm,
                                .addManager = [](engine::SceneObject& ob) -> Manager& {
                                    return ob.AddComponent<SpyManager>();
                                },
                                .seed = options.seed,
                                .adjust = std::move(options.adjust),
                                // The crop road's tests choose the seeds on offer themselves.
                                .emptyShop = true}) {}

    engine::TestWorld& world() { return farm_.world(); }
    engine::Scene& scene() { return farm_.scene(); }
    SpyManager& m() { return dynamic_cast<SpyManager&>(farm_.manager()); }
    std::shared_ptr<Manager::FarmTileData> Cell(int x, int y) { return m().GetFarmTileAt(x, y); }
    void Step(int frames = 1) { farm_.Step(frames); }

    // Gives the sound service a source and one clip in each array the crop road plays from;
    // the source's one-shot count then tells what played.
    engine::AudioSource& EnableSound() {
        AudioManager& audio = *scene().FindFirst<AudioManager>();
        auto& source = audio.object().AddComponent<engine::AudioSource>();
        audio.sfxSource = engine::Ref<engine::AudioSource>(source);
        for (AudioManager::ClipArray* clips : {&audio.tos, &audio.tis, &audio.coinSounds, &audio.denySounds})
            *clips = {engine::AudioClip::Create("clip", 5.0f)};
        audio.pickupItemsSound = engine::AudioClip::Create("pickup", 5.0f);
        Manager::audioManager = engine::Ref<AudioManager>(audio);
        Manager::audioManagerSet = true;
        return source;
    }

    static const Item& ItemById(const std::string& id) {
        return engine::Deref(engine::Content::Shared().FindById<Item>("Items", id), id.c_str());
    }
    static const PlantData& PlantNamed(const std::string& name) {
        return engine::Deref(engine::Content::Shared().Find<PlantData>("Plants", name), name.c_str());
    }

private:
    TinyFarm farm_;
};

// A plant record made in code: n pictures, growth time t.
inline PlantData MakePlant(const std::string& name, int pictures, float growthTime) {
    PlantData p;
    p.name = name;
    for (int i = 0; i < pictures; ++i) p.growthSprites.push_back(engine::Sprite::Placeholder(name + "_" + std::to_string(i)));
    p.growthTimeInSeconds = growthTime;
    return p;
}
