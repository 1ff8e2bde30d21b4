#pragma once
// The tiny farm for the workers' own life: frames of 0.02 s, the path graph scanned, the brain off
// unless a test turns it on, a journal that records statistics, and a Manager that records the
// calls of features built later (sprite particles, the worker list's rows and toggles).
//
//   LifeFarm f;
//   f.guy().Squish();
//   f.Step(7);
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/farm/BuildingRef.h"
#include "game/production/ItemTracker.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"
#include "tests/game/farm/CropFarm.h"
#include "tests/game/farm/HarvestFarm.h"

class LifeManager : public SpyManager {
public:
    struct Spawn {
        int count;
        engine::Vec3 pos;
        float height, radius, velocity;
        const PlantData* plant;
    };
    std::vector<Spawn> spawns;
    // What the worker list's toggles read for every worker.
    std::array<bool, 4> focusForAll{true, false, true, false};
    std::vector<int> slotsAdded;

    void MassSpawnParticles(int particleAmount, engine::Vec3 pos, float height, float radius, float velocity,
                            const PlantData* dataRef) override {
        spawns.push_back({particleAmount, pos, height, radius, velocity, dataRef});
    }
    std::array<bool, 4> LGH_CheckButtonStuff(GuyType type) override {
        return type == GuyType::Undefined ? focusForAll : std::array<bool, 4>{};
    }
    void AddLittleGuySlot(LittleGuy& /*guy*/, int index) override { slotsAdded.push_back(index); }
};

class LifeFarm {
public:
    explicit LifeFarm(std::function<void(engine::Scene&, Manager&)> adjust = {})
        : farm_(TinyFarmOptions{.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<LifeManager>(); },
                                .seed = 2108,
                                .adjust = std::move(adjust),
                                .emptyShop = true}) {
        auto& j = scene().CreateObject("StatJournal").AddComponent<StatJournal>();
        Journal::instance = engine::Ref<Journal>(j);
        journal = &j;
        world().SetFrameSeconds(0.02);
        m().assignIdleWorkers = false;
        RunUntil([this] { return m().graphScannedAtStart; }, 20);
    }

    StatJournal* journal = nullptr;

    engine::TestWorld& world() { return farm_.world(); }
    engine::Scene& scene() { return farm_.scene(); }
    LifeManager& m() { return dynamic_cast<LifeManager&>(farm_.manager()); }
    LittleGuy& guy() { return *m().littleGuys.front(); }
    std::shared_ptr<Manager::FarmTileData> Cell(int x, int y) { return m().GetFarmTileAt(x, y); }
    void Step(int frames = 1) { farm_.Step(frames); }
    int RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    static const Item* ItemOf(const char* id) { return &CropFarm::ItemById(id); }
    int Stock(const char* id) {
        auto stack = m().FindStack(ItemOf(id));
        return stack ? stack->amountInStack : 0;
    }
    void Stock(const char* id, int amount) { m().AddItems({{ItemOf(id), {}}}, true, amount); }
    // Dropped items lying on the farm (pooled objects in use) of that Id.
    int Dropped(const std::string& id) {
        int n = 0;
        for (const ItemTracker::ItemTracked& t : scene().FindFirst<ItemTracker>(true)->allTrackedItems)
            if (t.ob->activeSelf() && t.itemRef->itemRef && t.itemRef->itemRef->Id == id) ++n;
        return n;
    }
    // A crop of that record planted on (x, y), grown to `growth` seconds.
    std::shared_ptr<Manager::FarmTileData> Crop(int x, int y, const PlantData& plant, bool ripe) {
        auto cell = Cell(x, y);
        cell->isDirt = true;
        m().CreateSeedObject(cell, &plant, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.02f, false, nullptr);
        m().PlantSeed(cell->tilePos, cell);
        cell->isWatered = true;
        if (ripe) {
            cell->growthAmount = plant.growthTimeInSeconds;
            cell->isHarvestable = true;
        }
        return cell;
    }
    // A sound service with one clip in each array the workers play from; the source's one-shot
    // count then tells what played.
    engine::AudioSource& EnableSound() {
        AudioManager& audio = *scene().FindFirst<AudioManager>();
        auto& source = audio.object().AddComponent<engine::AudioSource>();
        audio.sfxSource = engine::Ref<engine::AudioSource>(source);
        for (AudioManager::ClipArray* clips : {&audio.personSqueek, &audio.footstep_Dirt, &audio.footstep_Water,
                                               &audio.footstep_Concrete, &audio.gibberishSounds})
            *clips = {engine::AudioClip::Create("clip", 5.0f)};
        audio.personCreator_Finish = engine::AudioClip::Create("finish", 5.0f);
        audio.personCreator_Steam = engine::AudioClip::Create("steam", 5.0f);
        Manager::audioManager = engine::Ref<AudioManager>(audio);
        Manager::audioManagerSet = true;
        // Past the start-up fade: the volume groups stand at their levels.
        audio.timer = 5.0f;
        audio.AudioSliderOverTimeFade();
        return source;
    }

private:
    TinyFarm farm_;
};

// A crop record made in code with that pollen.
inline PlantData LifeCrop(const std::string& name, PollenType pollen) {
    PlantData p = MakePlant(name, 3, 10.0f);
    p.pollenType = pollen;
    return p;
}
