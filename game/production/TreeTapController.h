#pragma once
// The tree tap on a tree: idle and faded while its tree grows, then fills with the tree's sap
// over tapFillTime, dripping now and then; a worker collects it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
class SceneObject;
class SpriteRenderer;
}  // namespace engine
struct Item;

class TreeTapController : public engine::Component {
public:
    static inline float tapFillTime = 900.0f;
    static constexpr float kDripMin = 5.0f;
    static constexpr float kDripMax = 45.0f;

    // The tap's tree has not fully grown yet, so the tap does not fill.
    bool waitingForTreeToGrow = false;
    // The tap is full (the worker brain lists it by it).
    bool filled = false;
    bool currentFill = false;
    float timer = 0.0f;
    float dripTimer = 0.0f;
    float targetDripTime = 0.0f;
    float targetWaitingAlpha = 0.65f;
    // What the tap fills with: its tree's sap.
    const Item* produceItem = nullptr;
    engine::Ref<engine::SpriteRenderer> spriteRenderer, dripRenderer, filledRenderer;
    engine::Ref<engine::Animator> dripAnim;
    engine::Ref<engine::SceneObject> popupMain;
    engine::Ref<engine::Image> popupIcon;

    TreeTapController() = default;
    TreeTapController(const TreeTapController&) = default;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;

    bool Filled() const { return filled; }
    // The load's write: shows the full bucket, or the drip.
    void SetFilled(bool value);
    // Called when the tap is placed on a growing tree (true), when its tree becomes full grown
    // (false) and by the load. fromStart has no effect.
    virtual void SetWaitingForTree(bool waiting, bool fromStart);
    // Empties the tap (a collecting worker, or the tap taken off a felled tree): one product,
    // full or not.
    virtual void HarvestTap();
    virtual void SetProduceItem(const Item* item);
    void SetColorOfTapRenderer();
    void DripTimeSet();
};
