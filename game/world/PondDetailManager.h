#pragma once
// The player's water cells, grouped into ponds joined by their sides, and the ponds' reeds and
// lily pads. Ponds only decorate; play never reads them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"

class PondDetailManager : public engine::Component {
public:
    enum class PlantType { reed = 0, lily = 1 };
    struct PondObject {
        PlantType type = PlantType::reed;
        std::string storedID;
        engine::Ref<engine::SceneObject> ob;
        engine::Vec3 startPos;
    };
    struct InternalPondTile {
        engine::Vec3i tilePos;
        std::vector<PondObject> allObjectsWithin;
    };
    struct Pond {
        // In the order the cells joined.
        std::vector<InternalPondTile> allTilesWithinPond;
    };

    // Shared so a queued decoration step can tell whether its pond still stands.
    std::vector<std::shared_ptr<Pond>> allPonds;
    std::vector<engine::Ref<engine::SceneObject>> allNoLongerUsedObjects;
    std::vector<engine::Ref<engine::SceneObject>> allSpawnedObjects;

    // The instance set at creation, else the first one in the scene; nullptr when none.
    static PondDetailManager* Instance();

    void OnCreated() override;

    // A cell became pond water: it joins the pond of its first side neighbour (left, right, up,
    // down), merging the others into it, or starts a pond of its own.
    virtual void CheckPondTile(engine::Vec3i cell);
    // A cell stopped being pond water: its objects retire and its pond drops or splits.
    virtual void RemovePondTile(engine::Vec3i cell);

    // The first pond of allPonds with a record at exactly the cell, or none.
    std::shared_ptr<Pond> FindConnectedPondTile(engine::Vec3i cell) const;
    void CreateNewPond(engine::Vec3i cell);
    // Side-connected groups in the order found (breadth first, x+1, x-1, y+1, y-1), so group 0
    // holds the first record.
    static std::vector<std::vector<InternalPondTile>> SplitIntoConnectedGroups(std::vector<InternalPondTile> records);

private:
    static engine::Ref<PondDetailManager> instance_;
};
