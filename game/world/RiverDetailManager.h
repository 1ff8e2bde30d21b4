#pragma once
// The river along the farm. Minimal for now: the list of its shore cells that the grid turns
// into river records. The river's own detail (shore finding, reeds, flow) comes with the living
// world; until then the list is whatever the scene puts in it.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2i.h"

class RiverDetailManager : public engine::Component {
public:
    static engine::Ref<RiverDetailManager> instance;
    // The instance, else the first one in the scene (then kept); nullptr when there is none.
    static RiverDetailManager* Instance();

    // The river's shore cells, in order; none until they are computed.
    std::optional<std::vector<engine::Vec2i>> shoreTilePositions;

    void OnCreated() override;
    // Computes the shore cells once; later calls do nothing.
    virtual void RiverShoreChecked();
};
