#pragma once
// The game's own pointer: it follows the farm's pointer, shrinks while a mouse button is held and
// grows back after a release, and picks its look once a physics step from the game's modes. The
// tool looks (axe, sickle) animate only over a cell where the tool would act. The held seed or
// building icon is a child that bobs above it. The hover detail panel fills in the rest.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/farm/Manager.h"
#include "game/shared/CursorType.h"

namespace engine {
class RectTransform;
class RichText;
class SpriteRenderer;
}

class CursorHandler : public engine::Component {
public:
    static engine::Ref<CursorHandler> instance;

    engine::Ref<engine::SpriteRenderer> cursorSpr;
    // A child of the pointer; the farm sets its sprite and whether it shows.
    engine::Ref<engine::SpriteRenderer> heldSpr;
    // Set by the click dispatch; the look rules do not read them.
    bool hoveringInteractible = false;
    bool holdingInteractible = false;
    // The pointer is over an interface control (set by the controls' hover feedback).
    bool hoveringUI = false;

    // The looks' sprites, in the order of CursorType from Base on.
    engine::SpritePtr baseCursor;
    engine::SpritePtr hoveringCursor;
    engine::SpritePtr holdingCursor;
    engine::SpritePtr movingCursor;
    engine::SpritePtr resizingHorizontalCursor;
    engine::SpritePtr resizingVerticalCursor;
    std::vector<engine::SpritePtr> buildMoveCursor_Anim;
    std::vector<engine::SpritePtr> destructionCursor_Anim;
    std::vector<engine::SpritePtr> expansionAxeCursor_Anim;
    std::vector<engine::SpritePtr> harvestSickleCursor_Anim;

    // One list a look, gathered on the first physics step; a look's list is at its value - 1.
    std::vector<std::vector<engine::SpritePtr>> cursorSprites;
    CursorType alreadySetType = CursorType::Empty;
    int selectedSpriteType = 0;
    // The animation frame, shared by every look.
    int usedSpriteIndex = 0;
    bool paused = false;
    engine::RoutineHandle animatedRoutine;

    float currentCursorScale = 0.75f;
    float targetCursorScale = 0.75f;
    bool mouseDown = false;
    // Growing back after a release.
    bool scalingDown = false;
    float scaleTimer = 0.0f;
    float pauseBeforeCursorScale = 0.03f;

    static constexpr float kAnimationStep = 0.04f;
    static constexpr float kAnimationFrame = 0.24f;
    static constexpr float kShrinkSpeed = 2.5f;
    static constexpr float kGrowSpeed = 35.0f;
    static constexpr float kHeldFactor = 0.84f;
    static constexpr float kRefreshEvery = 0.25f;

    void OnCreated() override;
    void OnSceneStart() override;
    // After the farm's frame has moved its pointer.
    void OnLateFrame() override;
    void OnPhysicsStep() override;

    // The look the game's modes ask for; the first rule that holds wins.
    CursorType FindCursorTypeNeeded(const Manager& m) const;
    // Chooses and shows the look, and whether its animation runs.
    void CheckCursorStuff(const Manager& m);
    // The press target: the strip's factor times the base size, smaller while a button is held.
    void CheckCursorSize(const Manager& m);
    // One step of the pointer's scale toward its target over dt seconds.
    void StepCursorScale(float dt);
    // One 0.04 s step of the animation; timer is the routine's own.
    void AnimationStep(float& timer);

    // The two translation keys of a crop's name from its plant record's name: the item key and
    // "label.tree" for trees (else empty).
    static std::pair<std::string, std::string> CropNameKeys(std::string_view plantRecordName);

    // The panel's lines in hierarchy order: 0 name, 1 stage or price, 2 time left, 3 regrowths,
    // 4 produce runs, 5 fertiliser, 6 tree tap. Missing lines are skipped.
    std::vector<engine::Ref<engine::RichText>> details;
    // The detail canvas; its first child is the panel holding the lines.
    engine::Ref<engine::SceneObject> textParent;
    bool showDetails = false;
    // The cell the refresh follows.
    std::shared_ptr<Manager::FarmTileData> continueData;
    bool continuingGrowth = false;
    engine::Ref<engine::RectTransform> resizableBackground;
    int purchasePrice = 0;

    static constexpr engine::Color kCannotAfford{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kCanAfford{1.0f, 0.942f, 0.618f, 1.0f};

    // The stage line of a cell: waiting for a seed, growing or needing water, producing, ready.
    static std::string ShowGrowthStage(const Manager::FarmTileData& data);
    // The time-left text and the whole seconds left (0 and empty without a cell or crop).
    static std::string ShowGrowthTimeLeft(const Manager::FarmTileData* data, float& currentSeconds);
    // The price line red while the player cannot pay for the land, light otherwise.
    void MoneyChangeColor();
    // The background's height from the shown lines, and the lines stacked down from its top.
    void SortDetailTexts();

    // The lines: every text under the canvas's first child, hidden ones too, in hierarchy order.
    void FindDetailTexts();
    // The fertiliser line: its label and the strength of the cell's fertiliser.
    static std::string FertiliserText(const Manager::FarmTileData& data);

    // The panel goes above its cell when the cell is in the lower half of the view and low on
    // the farm; otherwise below.
    static bool PanelAbove(float viewportY, float worldY) { return viewportY < 0.5f && worldY < 12.0f; }
    // Pivot, offset and the two edge pieces (children 0 and 2, flipped above) of the panel.
    static void PlacePanel(engine::RectTransform& panel, bool above);

    // One 0.25 s refresh of the panel for the followed cell; false once nothing about its crop can
    // change any more (or it is gone), which ends the refresh.
    bool RefreshGrowthDetails();
    // The tree tap line: shown for a tree with a tap on its cell, its fill or state.
    void TreeTapLine(const Manager::FarmTileData& data);

    // Fills and places the hover detail panel for a farm cell, or hides it for none. Built with
    // the detail panel.
    virtual void ShowDetails(const std::shared_ptr<Manager::FarmTileData>& data);
    // Retired: each only logs.
    void SetCursor(CursorType type, bool overrideSprite);
    void OverrideCursorSprite(CursorType type, bool enable);

private:
    void HideDetails();
    void ShowLine(int index, bool shown);
    engine::RichText* Line(int index) const;
    void GatherCursorSprites();
    void ShowSprite(const engine::SpritePtr& sprite);
    engine::Routine AnimatedCursor();
    engine::Routine ContinueToUpdateGrowthDetails();
    // Shows or hides a line when it differs; true when it changed.
    bool SetLineShown(int index, bool shown);
};
