#pragma once
// The player's water cells, grouped into ponds joined by their sides, and the ponds' reeds and
// lily pads. Ponds only decorate; play never reads them.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/render/Sprite.h"
#include "game/save/SaveRecords.h"

namespace engine {
class Tilemap;
}

class PondDetailManager : public engine::Component {
public:
    enum class PlantType { reed = 0, lily = 1 };
    struct PondObject {
        PlantType type = PlantType::reed;
        std::string storedID;
        engine::Ref<engine::SceneObject> ob;
        engine::Vec3 startPos;
    };
    // A decoration as the scene offers it: what a placed PondObject is made from.
    struct PondTemplate {
        PlantType type = PlantType::reed;
        std::string storedID;
        engine::Template ob;
    };
    struct InternalPondTile {
        engine::Vec3i tilePos;
        std::vector<PondObject> allObjectsWithin;
    };
    struct Pond {
        // In the order the cells joined.
        std::vector<InternalPondTile> allTilesWithinPond;
    };

    // ---- scene values ----
    // 0-2 reeds (their IDs hold "reed"), 3-5 lily pads.
    std::vector<PondTemplate> allPrefabPondDetails;
    static constexpr std::size_t kPondTemplateCount = 6;
    // What the water tile shows on a cell with water all around.
    engine::SpritePtr fullWaterPondSpriteToLookFor;
    // The farm's starting water cell, a pond of its own from the scene's start.
    engine::Vec3i startWaterCell{0, -1, 0};

    // Shared so a queued decoration step can tell whether its pond still stands.
    std::vector<std::shared_ptr<Pond>> allPonds;
    std::vector<engine::Ref<engine::SceneObject>> allNoLongerUsedObjects;
    // Every live decoration; the lily pads among them bob.
    std::vector<PondObject> allSpawnedObjects;
    bool started = false;
    // Decoration steps waiting their turn, each made when it starts; one runs at a time.
    std::deque<std::function<engine::Routine()>> coroutineQueue;
    bool isRunning = false;

    // The instance set at creation, else the first one in the scene; nullptr when none.
    static PondDetailManager* Instance();

    void OnCreated() override;
    void OnSceneStart() override;
    void OnLateFrame() override;

    // A cell became pond water: it joins the pond of its first side neighbour (left, right, up,
    // down), merging the others into it, or starts a pond of its own.
    virtual void CheckPondTile(engine::Vec3i cell);
    // A cell stopped being pond water: its objects retire and its pond drops or splits.
    virtual void RemovePondTile(engine::Vec3i cell);
    // Every pond again from a save, with its reeds and lily pads at their places. Null (a save
    // without the list) leaves no ponds and throws, for the caller's guard to log.
    void LoadPondData(const std::vector<SaveRecords::SavePondObjects>* savedPonds);
    // The save's form of allPonds: every record, bare ones too, objects at their start places.
    std::vector<SaveRecords::SavePondObjects> SavePonds() const;

    // The first pond of allPonds with a record at exactly the cell, or none.
    std::shared_ptr<Pond> FindConnectedPondTile(engine::Vec3i cell) const;
    void CreateNewPond(engine::Vec3i cell);
    // Side-connected groups in the order found (breadth first, x+1, x-1, y+1, y-1), so group 0
    // holds the first record.
    static std::vector<std::vector<InternalPondTile>> SplitIntoConnectedGroups(std::vector<InternalPondTile> records);

    void Enqueue(std::function<engine::Routine()> routine);
    engine::Routine RunQueue();
    // A frame after a cell joined: its reed or lily pad, and lily pads (in place of reeds) on
    // the neighbours now surrounded by water.
    engine::Routine CheckPondPlants(engine::Vec3i cell, std::shared_ptr<Pond> pond);
    // The farm's water tilemap (Manager's), whose pieces the steps read; none without a farm.
    virtual const engine::Tilemap* WaterTilemap() const;
    // That step's work, on the water tilemap that shows the cells' pieces.
    void DecorateJoinedCell(const engine::Tilemap& water, engine::Vec3i cell, Pond& pond);
    void TryCreateReed(Pond& pond, engine::Vec3i cell);
    void TryCreateLilyPad(Pond& pond, engine::Vec3i cell);
    void TryCreateObject(Pond& pond, engine::Vec3i cell, int templateIndex);
    void CheckStartWaterTile();

    // A lily pad's offset from its start at game time t, in 1/16 steps (halves to even).
    static engine::Vec3 BobOffset(float t, std::int64_t serial);
    // The nearest whole step, halves to even.
    static float PixelStep(float v);

private:
    static InternalPondTile* RecordAt(Pond& pond, engine::Vec3i cell);
    void Retire(const PondObject& o);
    static engine::Ref<PondDetailManager> instance_;
};
