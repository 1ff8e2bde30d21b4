#pragma once
// One cell of the farm grid: everything the game knows about it. Records are shared: the grid,
// the worker brain's lists, the plant holders, the hive and drone lists and the save snapshot
// all refer to the same record of a cell, so a change made through one is seen by all. River
// cells, which lie outside the grid, have records of the same type.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2i.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"

struct PlantData;

struct Manager::FarmTileData {
    // Filled by the start-up scan or by a load; the scan never overwrites such a record.
    bool valuesSet = false;
    bool currentlyClouded = false;  // kept for the save
    // A river record whose river tile is not the forest tile.
    bool riverTile = false;
    // Forest bordering owned land, buyable now.
    bool purchasable = false;
    // Forest, not owned: its tree grows without water; nothing is planted or placed on it.
    bool locked = false;
    // A worker task or a weather search has claimed the cell; watering and planting clear it.
    bool currentlyTargeted = false;
    bool isHung = false;  // kept for the save
    // A building object stands on it, or a seed is being placed; river records always are.
    bool isOccupied = false;
    // A floor or building tile lies on it; river records always are.
    bool isDetailed = false;
    // Tilled soil.
    bool isDirt = false;
    // The placed seed has been planted by a worker.
    bool isPlanted = false;
    bool isWatered = false;
    // The crop has reached full growth.
    bool isHarvestable = false;
    bool isMarkedForHarvest = false;
    // A producer crop has produce ready.
    bool isProducable = false;
    // A weed grows here, beside any crop.
    bool isWeed = false;
    // Inside a sprinkler's reach; workers are not sent to water it.
    bool isSprinkled = false;
    bool isWaterTile = false;
    bool isFertilized = false;
    // Under an overhead building: only crops that are not trees may be planted.
    bool isCovered = false;
    // Marked by the decoration drawer; workers leave its crop alone.
    bool isMarkedDecoration = false;
    engine::Vec2i tilePos;
    // Seconds until wet soil without a planted crop dries.
    float waterEvaporationTime = 0.0f;
    // Seconds of growth the crop or tree has.
    float growthAmount = 0.0f;
    // Seconds a grown producer has worked toward its next produce.
    float produceTime = 0.0f;
    float p_shakeAmount = 1.0f;
    // Watering counter of the current crop: raised by every watering and by every drying of a
    // growing crop.
    std::int32_t waterAmount = 0;
    engine::Ref<engine::SpriteRenderer> objectRef;
    engine::Ref<engine::Transform> objectTrans;
    bool hasTreeTrunk = false;
    bool hasTreeShadow = false;
    engine::Ref<engine::SpriteRenderer> treeTrunk;
    engine::Ref<engine::Transform> trunkTrans;
    engine::Ref<engine::SpriteRenderer> treeShadow;
    engine::Ref<engine::Transform> shadowTrans;
    // The crop or tree; none when the cell holds no crop.
    const PlantData* cropData = nullptr;
    engine::Ref<engine::SpriteRenderer> weedObjectRef;
    float weedGrowth = 0.0f;
    float w_shakeAmount = 1.0f;
    // Seconds until the next weed roll.
    float timeSinceWeedCheck = 2.0f;
    const PlantData* weedData = nullptr;
    // The building object standing on the cell.
    engine::Ref<engine::Transform> buildRef;
    engine::Ref<engine::SceneObject> HarvestMark;
    std::int32_t producedXTimes = 0;
    std::int32_t regrowthsLeft = 0;
    // The four layers: ground, flooring, building, fertiliser.
    std::shared_ptr<BuildingRefInTile> farmData;
    std::shared_ptr<BuildingRefInTile> floorData;
    std::shared_ptr<BuildingRefInTile> buildingData;
    std::shared_ptr<BuildingRefInTile> fertilizerData;
    // Harvests and produces taken since the fertiliser was laid.
    std::int32_t fertilizerUseCount = 0;
    // Scratch flags of the destruction list.
    bool checkedFarm = false;
    bool checkedFloor = false;
    bool checkedBuilding = false;
    float plantRandomOffset = 0.0f;  // kept for the save
    // Growth-picture index last chosen for the crop, and for the weed: each keeps its own, so a
    // cell with both never compares one plant's new picture with the other's.
    std::int32_t lastCropSpriteIndex = -1;
    std::int32_t lastWeedSpriteIndex = -1;
    // The crop was last seen at or past full growth.
    bool wasFullGrown = false;
};
