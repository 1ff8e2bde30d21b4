#pragma once
// A tiny farm with room for a dozen crops, for the wind and shake tests: crops planted and
// half grown on owned soil, the workers sent away so nothing brushes past.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/scene/FarmScene.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/PlantShakeManager.h"
#include "tests/game/TinyFarm.h"

struct WindFarm {
    static FarmLayout Layout() {
        FarmLayout l = FarmLayout::Tiny();
        l.farm = {0, 0, 10, 8};
        l.owned = {1, 1, 8, 6};
        l.cameraSize = 5.0f;
        return l;
    }

    TinyFarm farm{{.layout = Layout()}};
    Manager& m = farm.manager();
    PlantShakeManager& wind = *PlantShakeManager::instance;

    WindFarm() {
        for (LittleGuy* guy : farm.scene().FindAll<LittleGuy>()) guy->object().SetActive(false);
    }

    static const PlantData& PlantNamed(const std::string& name) {
        return engine::Deref(engine::Content::Shared().Find<PlantData>("Plants", name), name.c_str());
    }
    // A crop at the cell, planted and half grown, with its lean from that growth.
    PlantDataHolder& Crop(int x, int y, const std::string& name = "Plant_Wheat") {
        const PlantData& plant = PlantNamed(name);
        auto cell = m.GetFarmTileAt(x, y);
        cell->isDirt = true;
        cell->locked = false;
        m.CreateSeedObject(cell, &plant, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.02f, false, nullptr);
        m.PlantSeed(cell->tilePos, cell);
        cell->growthAmount = plant.growthTimeInSeconds * 0.5f;
        PlantDataHolder& holder = *cell->objectTrans->object().GetComponent<PlantDataHolder>();
        m.CalculateTileShakes(&holder);
        return holder;
    }
    // Twelve crops over three rows.
    std::vector<PlantDataHolder*> Crops() {
        std::vector<PlantDataHolder*> crops;
        for (int y = 4; y <= 6; ++y)
            for (int x = 1; x <= 4; ++x) crops.push_back(&Crop(x, y));
        return crops;
    }
    // The position the farm's plant lists keep for the plant (the wind reads these).
    engine::Vec3 CachedPosition(const PlantDataHolder& holder) const {
        for (std::size_t i = 0; i < m.allPlants.size(); ++i)
            if (m.allPlants[i] == &holder) return m.pos_allPlants[i];
        return engine::Vec3();
    }
    static float ZAngle(const engine::Transform& t) {
        const float z = t.eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};
