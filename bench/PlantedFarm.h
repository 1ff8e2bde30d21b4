#pragma once
// A 200 x 200 farm for benchmarks: a Manager over a watered farm tilemap, every cell planted,
// watered and growing, no drying within a run.
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/pathfinding/PathFinder.h"
#include "game/farm/BuildingRef.h"
#include "game/shared/BuildingData.h"
#include "engine/render/Grid.h"
#include "engine/render/Sprite.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/interface/CursorHandler.h"
#include "game/shared/PlantData.h"

struct PlantedFarm {
    static constexpr int kSide = 200;

    engine::TestWorld world;
    Manager* m = nullptr;
    PlantData crop;

    PlantedFarm() {
        engine::Random::InitState(1);
        Manager::ResetStatics();
        crop.name = "Plant_Bench";
        for (int i = 0; i < 4; ++i) crop.growthSprites.push_back(engine::Sprite::Placeholder("Plant_Bench_" + std::to_string(i)));
        // Long enough that every timed tick is a growing tick.
        crop.growthTimeInSeconds = 1.0e6f;

        engine::Scene& scene = world.scene();
        m = &scene.CreateObject("Manager").AddComponent<Manager>();
        // Planting refreshes the held sprite at the cursor; without one it searches the scene
        // for it at every seed.
        engine::SceneObject& cursorOb = scene.CreateObject("Cursor");
        auto& cursor = cursorOb.AddComponent<CursorHandler>();
        cursor.heldSpr = engine::Ref<engine::SpriteRenderer>(cursorOb.CreateChild("Held").AddComponent<engine::SpriteRenderer>());
        m->cursor = engine::Ref<CursorHandler>(cursor);
        engine::SceneObject& grid = scene.CreateObject("Grid");
        grid.AddComponent<engine::Grid>();
        auto& map = grid.CreateChild("Farm").AddComponent<engine::Tilemap>();
        m->farmTilemap = engine::Ref<engine::Tilemap>(map);
        auto watered = std::make_shared<engine::Tile>("farm_Watered", engine::Sprite::Placeholder("farm_Watered"));
        m->farm_Watered = watered;
        m->farm_Unwatered = std::make_shared<engine::Tile>("farm_Unwatered", engine::Sprite::Placeholder("farm_Unwatered"));
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) map.SetTile(engine::Vec3i(x, y, 0), watered);
        m->SetTiles();
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                const std::shared_ptr<Manager::FarmTileData>& t = m->GetFarmTileAt(x, y);
                m->CreateSeedObject(t, &crop, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
                m->PlantSeed(t->tilePos, t);
                m->WaterTile(t->tilePos);
                t->waterAmount = 1000;  // no drying within the run
            }
        }
    }

    // For the workers: the path graph over the farm, scanned, and a storage in the middle listed
    // as the farm's market (its record named "Storage").
    void AddPathsAndStorage(BuildingData& storageRecord) {
        engine::Scene& scene = world.scene();
        auto& finder = scene.CreateObject("AStar").AddComponent<engine::PathFinder>();
        finder.SetGrid(engine::Vec3(0.0f, 0.0f, 0.0f), kSide, kSide);
        m->aStarController = engine::Ref<engine::PathFinder>(finder);
        storageRecord.name = "Storage";
        engine::SceneObject& storage = scene.CreateObject("Storage");
        storage.transform().SetPosition(engine::Vec3(100.5f, 100.5f, 0.0f));
        storage.AddComponent<BuildingRef>().dataRef = &storageRecord;
        m->storage = &storageRecord;
        m->markets.emplace_back(storage);
        m->graphScannedAtStart = true;
        finder.Scan();
    }
};
