#pragma once
// The fish trap: fills by itself after a random catch time; a worker collects the catch, which
// drops beside the trap. Not saved: after a load every trap starts empty.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine
struct Item;

class FishTrap : public engine::Component {
public:
    static constexpr float kCatchMin = 240.0f;
    static constexpr float kCatchMax = 420.0f;

    // A fish waits to be collected (the worker brain lists the trap by it).
    bool filled = false;
    bool currentFill = false;
    // The possible catches (scene data; never empty in a built scene).
    std::vector<const Item*> fishItemsToProduce;
    int pickedFishIndex = 0;
    engine::Ref<engine::SceneObject> popupMain;
    engine::Ref<engine::Image> popupIcon;
    float catchTimer = 0.0f;
    float targetCatchTime = 0.0f;

    FishTrap() = default;
    FishTrap(const FishTrap&) = default;

    void OnSceneStart() override;
    void OnFrame() override;
    // Picks the next catch.
    void SetProduceItem();
    // A worker empties the trap of its catch.
    virtual void HarvestTrap();
    void CatchTimeSet();
};
