/*
 * Draws the game's own pointer in place of the system one and fills the details panel that floats
 * over a farm cell. OnLateFrame follows the mouse, scales the pointer and shows or hides the
 * panel, while OnPhysicsStep picks the look from the Manager's modes and a routine steps its
 * animation. ShowDetails fills the panel and stores the cell in continueData, which a second
 * routine rereads until RefreshGrowthDetails reports nothing left to follow. The panel's texts are
 * addressed by index in details: name, stage or price, time, regrowths, produce, fertiliser and
 * tree tap, from 0 to 6.
 */
#include "game/interface/CursorHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Tilemap.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/FarmTileData.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/interface/TranslationKeys.h"
#include "game/shared/PlantData.h"
#include "game/production/TreeTapController.h"
#include "game/shared/FarmTypes.h"

using engine::Input;

engine::Ref<CursorHandler> CursorHandler::instance;

namespace {

constexpr int kLeftButton = 0;
constexpr int kMiddleButton = 2;

bool Pressed() { return Input::GetMouseButtonDown(kLeftButton) || Input::GetMouseButtonDown(kMiddleButton); }
bool Released() { return Input::GetMouseButtonUp(kLeftButton) || Input::GetMouseButtonUp(kMiddleButton); }

// The search starts over after each erase, so a match formed by joining the remaining pieces goes
// too. The text to remove must not be empty, as an empty one is found at 0 every time and the loop
// would not end.
void RemoveAll(std::string& s, std::string_view what) {
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what)) s.erase(at, what.size());
}

// Without a LanguageHandler the key itself is shown.
std::string Tr(std::string_view key) {
    const LanguageHandler* language = LanguageHandler::Instance();
    return language ? language->GetTranslation(key) : std::string(key);
}

bool Shown(const engine::RichText* line) { return line && line->object().activeSelf(); }

// The cast relies on each line being a UI text whose transform is a RectTransform.
float HeightOf(const engine::RichText& line) {
    return static_cast<const engine::RectTransform&>(line.transform()).sizeDelta().y;
}

}  // namespace

void CursorHandler::OnCreated() {
    instance = engine::Ref<CursorHandler>(this);
    SetCursor(CursorType::Empty, false);
    // ShowDetails starts and stops the repeated recolouring by this name.
    RegisterOperation("MoneyChangeColor", &CursorHandler::MoneyChangeColor);
    if (textParent) FindDetailTexts();
}

void CursorHandler::OnSceneStart() {
    engine::Screen::SetCursorVisible(false);
    if (engine::SpriteRenderer* spr = cursorSpr.Get()) {
        spr->transform().SetLocalScale(engine::Vec3(currentCursorScale, currentCursorScale, currentCursorScale));
    }
}

void CursorHandler::OnLateFrame() {
    Manager* m = Manager::Find();
    if (!m) return;
    if (!textParent) {
        // Takes the Manager's canvas when none was set. The rest of the work begins on the next
        // frame, with the texts already found.
        textParent = m->mainCursorCanvas;
        FindDetailTexts();
        return;
    }
    // Without focus the pointer stays where it was, and presses and scaling wait too.
    if (!Manager::applicationFocused) return;
    transform().SetPosition(m->mousePos);

    engine::SceneObject* canvas = textParent.Get();
    if (showDetails && canvas) {
        // Interface that stands in the world does not hide the panel; only screen interface and
        // the pause menu do.
        const bool overScreenUI = m->mouseOverUI && !m->inWorldHoveredUI;
        const bool visible = !m->pauseMenuActive && !overScreenUI;
        if (canvas->activeSelf() != visible) canvas->SetActive(visible);
    }

    if (Pressed()) {
        mouseDown = true;
        // Must follow the change of mouseDown, which decides the target size.
        CheckCursorSize(*m);
        scalingDown = false;
    } else if (Released()) {
        mouseDown = false;
        CheckCursorSize(*m);
        // Marks the way back after a release, despite its name: StepCursorScale then waits
        // pauseBeforeCursorScale, counted from the zeroed timer, and uses kGrowSpeed.
        scalingDown = true;
        scaleTimer = 0.0f;
    }
    StepCursorScale(engine::Time::delta());
    if (canvas) {
        // The panel follows the pointer's size only in part. A pointer scale of 1 gives 0.00905
        // and 0.8 gives 0.00849, so a pointer 20% smaller shrinks the panel by about 6%.
        const float scale = currentCursorScale * 0.0028f + 0.00625f;
        const engine::Vec3 uniform(scale, scale, scale);
        if (canvas->transform().localScale() != uniform) canvas->transform().SetLocalScale(uniform);
    }

    if (engine::SpriteRenderer* held = heldSpr.Get(); held && held->object().activeSelf() && held->enabled()) {
        const float t = engine::Time::time();
        // The held sprite bobs between 0.86 and 1.14 above the pointer, one full swing taking
        // about 5.7 seconds.
        held->transform().SetLocalPosition(engine::Vec3(0.0f, 1.0f + 0.14f * std::sin(1.1f * t), 0.0f));
    }
}

void CursorHandler::OnPhysicsStep() {
    if (const Manager* m = Manager::Find()) CheckCursorStuff(*m);
}

// The order of the tests is the priority: hovered interface beats tools and modes, and these beat
// the window borders. Where the move and resize borders overlap, moving wins.
CursorType CursorHandler::FindCursorTypeNeeded(const Manager& m) const {
    if (hoveringUI) return CursorType::Hovering;
    if (m.sickleTool) return CursorType::SickleHarvest;
    if (m.axeTool) return CursorType::AxeExpand;
    if (m.buildMode) return CursorType::BuildMove;
    if (m.destructionMode) return CursorType::Destruction;
    if (m.mouseOverWindowBorder_Resize) {
        if (m.mouseOverWindowBorder_Move) return CursorType::Moving;
        const bool vertical = m.resizeSideGrabbed == SideGrabbed::Top || m.resizeSideGrabbed == SideGrabbed::Bottom;
        return vertical ? CursorType::ResizeVertical : CursorType::ResizeHorizontal;
    }
    if (m.mouseOverWindowBorder_Move) return CursorType::Moving;
    return CursorType::Base;
}

// The order of the lists must match the CursorType values less one, because CheckCursorStuff
// indexes them that way. A still look becomes a list with a single frame, so both kinds go through
// the same code.
void CursorHandler::GatherCursorSprites() {
    cursorSprites.clear();
    for (const engine::SpritePtr* one : {&baseCursor, &hoveringCursor, &holdingCursor, &movingCursor,
                                         &resizingHorizontalCursor, &resizingVerticalCursor}) {
        cursorSprites.push_back({*one});
    }
    for (const auto* list : {&buildMoveCursor_Anim, &destructionCursor_Anim, &expansionAxeCursor_Anim,
                             &harvestSickleCursor_Anim}) {
        cursorSprites.push_back(*list);
    }
}

void CursorHandler::ShowSprite(const engine::SpritePtr& sprite) {
    engine::SpriteRenderer* spr = cursorSpr.Get();
    // A look without art keeps the pointer it has rather than vanishing.
    if (!spr || !sprite || spr->sprite() == sprite) return;
    spr->SetSprite(sprite);
}

void CursorHandler::CheckCursorStuff(const Manager& m) {
    if (cursorSprites.empty()) GatherCursorSprites();
    const CursorType needed = FindCursorTypeNeeded(m);

    const Manager::FarmTileData* tile = m.hoveredData.get();
    // Judges the look set by an earlier step, not the one just found. The axe moves only over
    // locked land that can be bought, and the sickle only over a planted cell with something to
    // take. With no cell under the pointer these two keep their last state; the other looks stand
    // still.
    switch (alreadySetType) {
        case CursorType::Empty:
            break;
        case CursorType::AxeExpand:
            if (tile) paused = !(tile->purchasable && tile->locked);
            break;
        case CursorType::SickleHarvest:
            if (tile) paused = !(tile->isPlanted && (tile->isHarvestable || tile->isProducable));
            break;
        default:
            paused = true;
            break;
    }

    if (needed == alreadySetType) return;
    alreadySetType = needed;
    // A type of value 1 uses list 0. FindCursorTypeNeeded never returns Empty, which has no list
    // of its own.
    selectedSpriteType = static_cast<int>(needed) - 1;
    const auto& list = cursorSprites[static_cast<std::size_t>(selectedSpriteType)];
    if (!list.empty()) ShowSprite(list.front());
    // One routine serves all looks: it reads selectedSpriteType at each frame change, so a new
    // look needs no restart.
    if (!animatedRoutine.IsRunning()) animatedRoutine = StartRoutine(AnimatedCursor());
}

// While paused neither the timer nor the index moves, so the animation resumes from the frame it
// stopped on.
void CursorHandler::AnimationStep(float& timer) {
    if (paused) return;
    timer += kAnimationStep;
    if (timer < kAnimationFrame) return;
    timer = 0.0f;
    ++usedSpriteIndex;
    if (selectedSpriteType < 0 || selectedSpriteType >= static_cast<int>(cursorSprites.size())) return;
    const auto& list = cursorSprites[static_cast<std::size_t>(selectedSpriteType)];
    // Also covers a change of look, since the index is not reset then: index 5 carried into a list
    // of 4 frames starts again at 0.
    if (usedSpriteIndex >= static_cast<int>(list.size())) usedSpriteIndex = 0;
    if (!list.empty()) ShowSprite(list[static_cast<std::size_t>(usedSpriteIndex)]);
}

engine::Routine CursorHandler::AnimatedCursor() {
    float timer = 0.0f;
    for (;;) {
        co_await engine::Wait(kAnimationStep);
        AnimationStep(timer);
    }
}

// The target is the Manager's base size, times 0.8 unless the strip is horizontal, times
// kHeldFactor while a button is down. It is worked out only on a press or release, so other
// changes to these inputs show at the next click.
void CursorHandler::CheckCursorSize(const Manager& m) {
    const float strip = m.currentStripType == StripType::Horizontal ? 1.0f : 0.8f;
    targetCursorScale = strip * m.baseCursorSize * (mouseDown ? kHeldFactor : 1.0f);
}

void CursorHandler::StepCursorScale(float dt) {
    if (currentCursorScale == targetCursorScale) return;
    scaleTimer += dt;
    float speed = kShrinkSpeed;
    if (scalingDown) {
        if (scaleTimer < pauseBeforeCursorScale) return;
        speed = kGrowSpeed;
    }
    const float step = speed * dt;
    const float gap = targetCursorScale - currentCursorScale;
    // The last step lands exactly on the target. Without that the scale would swing around it and
    // the equality test at the top would never end the work.
    currentCursorScale = std::abs(gap) <= step ? targetCursorScale : currentCursorScale + (gap > 0 ? step : -step);
    if (engine::SpriteRenderer* spr = cursorSpr.Get()) {
        spr->transform().SetLocalScale(engine::Vec3(currentCursorScale, currentCursorScale, currentCursorScale));
    }
}

// Returns the key of the crop's name and a second key for trees. Only the part between the first
// two underscores is searched: "a_AppleTree_b" gives "appletree", which contains "tree" and so
// adds "label.tree". The name key is still built from the full record name, and for habanero the
// word "pepper" is cut from it.
std::pair<std::string, std::string> CursorHandler::CropNameKeys(std::string_view plantRecordName) {
    std::string_view s = plantRecordName;
    if (const auto u = s.find('_'); u != std::string_view::npos) s = s.substr(u + 1);
    if (const auto u = s.find('_'); u != std::string_view::npos) s = s.substr(0, u);
    const std::string lower = engine::ToLowerInvariant(s);
    std::string key = TranslationKeys::CropName(plantRecordName);
    if (lower.find("habanero") != std::string::npos) RemoveAll(key, "pepper");
    return {std::move(key), lower.find("tree") != std::string::npos ? "label.tree" : ""};
}

std::string CursorHandler::ShowGrowthStage(const Manager::FarmTileData& data) {
    if (!data.isPlanted) return Tr("ui.inworld.waitingplant");
    const PlantData* crop = data.cropData;
    if (data.isHarvestable) {
        // A grown producer still working on its next product. With a produceTime of 30 out of 120
        // seconds the ratio is 0.25, so the text says producing, or asks for water if dry; from 1
        // upwards it says harvest.
        const bool recharging = crop && crop->producer && !data.isProducable &&
                                data.produceTime / crop->produceTimeInSeconds < 1.0f;
        if (!recharging) return Tr("ui.inworld.harvest");
        return Tr(data.isWatered ? "ui.inworld.producing" : "ui.inworld.water");
    }
    return Tr(data.isWatered ? "ui.inworld.growing" : "ui.inworld.water");
}

// Counts the production time for a recharging producer and the growth time otherwise, rounded up:
// 60 seconds in total with 12.3 elapsed gives 48. The seconds also go out through currentSeconds,
// which can be zero or negative once the time has passed; callers show the line only above zero.
// Without a crop the result is empty text and 0.
std::string CursorHandler::ShowGrowthTimeLeft(const Manager::FarmTileData* data, float& currentSeconds) {
    currentSeconds = 0.0f;
    if (!data || !data->cropData) return "";
    const PlantData& crop = *data->cropData;
    const bool recharging = data->isHarvestable && crop.producer && !data->isProducable;
    const float total = recharging ? crop.produceTimeInSeconds : crop.growthTimeInSeconds;
    const float elapsed = recharging ? data->produceTime : data->growthAmount;
    currentSeconds = std::ceil(total - elapsed);
    return Manager::TimeFromSeconds(currentSeconds);
}

// Repeated while a land price is shown, so the colour follows the balance. Gold equal to the price
// counts as enough.
void CursorHandler::MoneyChangeColor() {
    if (details.size() < 2 || !details[1]) return;
    const Manager* m = Manager::Find();
    const int gold = m ? m->GoldCurrency() : 0;
    details[1]->SetColor(gold < purchasePrice ? kCannotAfford : kCanAfford);
}

// Sizes the background to the visible lines and stacks them from the top; hidden ones take no
// room. Two lines of height 40 give a total of 50 + 50 + 50 = 150, so y starts at 125 and the
// lines land at 75 and 25.
void CursorHandler::SortDetailTexts() {
    float total = 50.0f;
    for (const auto& line : details) {
        if (Shown(line.Get())) total += HeightOf(*line) + 10.0f;
    }
    if (engine::RectTransform* back = resizableBackground.Get()) {
        back->SetSizeDelta(engine::Vec2(back->sizeDelta().x, total));
    }
    float y = total - 25.0f;
    for (const auto& line : details) {
        if (!Shown(line.Get())) continue;
        y -= HeightOf(*line) + 10.0f;
        static_cast<engine::RectTransform&>(line->transform()).SetAnchoredPosition(engine::Vec2(0.0f, y));
    }
}

// The pivot sits on the edge facing the cell, so the panel grows away from it as lines are added.
void CursorHandler::PlacePanel(engine::RectTransform& panel, bool above) {
    const engine::Vec2 edge(0.5f, above ? 0.0f : 1.0f);
    panel.SetPivot(edge);
    panel.SetLocalPosition(engine::Vec3(0.0f, above ? 185.0f : -185.0f, 0.0f));
    const engine::Vec2 places[2] = {above ? engine::Vec2(0.0f, -42.34f) : engine::Vec2(0.0f, 30.5f),
                                    above ? engine::Vec2(0.0f, -36.34f) : engine::Vec2(0.0f, 36.5f)};
    for (int piece = 0; piece < 2; ++piece) {
        // The pieces to move are children 0 and 2; child 1 is left alone. Panels with fewer
        // children stop early.
        const int index = piece * 2;
        if (index >= panel.childCount()) break;
        auto* rect = dynamic_cast<engine::RectTransform*>(&panel.GetChild(index));
        if (!rect) continue;
        rect->SetAnchors(edge, edge);
        // The negative y scale turns the piece upside down when the panel is above the cell.
        rect->SetLocalScale(engine::Vec3(1.0f, above ? -1.0f : 1.0f, 1.0f));
        rect->SetAnchoredPosition(places[piece]);
    }
}

void CursorHandler::FindDetailTexts() {
    details.clear();
    engine::SceneObject* canvas = textParent.Get();
    engine::SceneObject* panel = canvas ? canvas->FirstChild() : nullptr;
    if (!panel) return;
    // The order in which the texts are found sets the line numbers used throughout, so rearranging
    // the panel's texts would put contents on the wrong lines.
    for (engine::RichText* t : panel->GetComponentsInChildren<engine::RichText>(true)) details.emplace_back(t);
    SortDetailTexts();
}

// An index past the end gives null, so a panel with fewer texts simply lacks those lines. The
// index must not be negative.
engine::RichText* CursorHandler::Line(int index) const {
    return index < static_cast<int>(details.size()) ? details[static_cast<std::size_t>(index)].Get() : nullptr;
}

void CursorHandler::ShowLine(int index, bool shown) {
    if (engine::RichText* line = Line(index)) line->object().SetActive(shown);
}

void CursorHandler::HideDetails() {
    // Cleared so that OnLateFrame does not switch the canvas on again. continueData stays, so a
    // running refresh goes on with its cell while the panel is hidden.
    showDetails = false;
    if (engine::SceneObject* canvas = textParent.Get()) canvas->SetActive(false);
    if (IsInvoking("MoneyChangeColor")) CancelInvoke("MoneyChangeColor");
}

std::string CursorHandler::FertiliserText(const Manager::FarmTileData& data) {
    const BuildingData* layer = data.fertilizerData ? data.fertilizerData->data : nullptr;
    const Item* fertiliser = layer ? layer->linkedItem.get() : nullptr;
    // A missing layer, building record or linked item ends up as none, which shares the 1.16x text
    // with the remaining types.
    const FertilizerType type = fertiliser ? fertiliser->fertilizerType : FertilizerType::none;
    const char* strength = type == FertilizerType::highQuality     ? "2x"
                           : type == FertilizerType::mediumQuality ? "1.5x"
                                                                   : "1.16x";
    return Tr("cursor.hover.fertilized") + " " + strength;
}

void CursorHandler::ShowDetails(const std::shared_ptr<Manager::FarmTileData>& data) {
    Manager* m = Manager::Find();
    const bool forSale = data && data->locked && data->purchasable && m && m->axeTool;
    // Land for sale has no crop: the nothing-to-tell rule is for owned cells, or the price would
    // never show.
    if (!data || Input::GetMouseButton(kMiddleButton) || (data->locked && !forSale) ||
        (!forSale && !data->cropData && !data->isFertilized) || (m && m->holdingAnimalOrGuy)) {
        HideDetails();
        return;
    }
    engine::SceneObject* canvas = textParent.Get();
    if (!m || !canvas) return;

    // The panel floats over the centre of the cell under the pointer.
    engine::Vec3 centre = m->mousePos;
    if (const engine::Tilemap* map = m->farmTilemap.Get()) {
        const engine::Vec3i cell = map->WorldToCell(m->mousePos);
        // Cell (3, -2) gives the centre (3.5, -1.5); the pointer's z is kept.
        centre = engine::Vec3(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, m->mousePos.z);
    }
    canvas->transform().SetPosition(centre);
    showDetails = true;

    if (engine::SceneObject* panelOb = canvas->FirstChild()) {
        const engine::Camera* camera = engine::Camera::Main();
        const float viewportY = camera ? camera->WorldToViewportPoint(centre).y : 1.0f;
        if (auto* panel = dynamic_cast<engine::RectTransform*>(&panelOb->transform())) {
            PlacePanel(*panel, PanelAbove(viewportY, centre.y));
        }
    }

    // Locked land gets this far only when it is for sale and the axe is in hand, as the check at
    // the top turned the rest away.
    if (data->locked && data->purchasable) {
        // Makes the refresh routine stop at its next turn instead of writing growth text over the
        // price.
        continueData.reset();
        if (engine::RichText* name = Line(0)) {
            name->SetText(Tr("ui.inworld.purchaseland"));
            name->object().SetActive(true);
        }
        // Kept in a member because MoneyChangeColor compares the gold with it on each repeat.
        purchasePrice = m->GetLandPurchasePrice();
        if (engine::RichText* price = Line(1)) {
            price->SetText(std::to_string(purchasePrice) + " <sprite name=Money>");
            price->object().SetActive(true);
        }
        if (!IsInvoking("MoneyChangeColor")) InvokeRepeating("MoneyChangeColor", 0.0f, 0.02f);
        if (engine::RichText* time = Line(2)) time->SetText("");
        for (int i = 2; i <= 6; ++i) ShowLine(i, false);
    } else {
        if (IsInvoking("MoneyChangeColor")) CancelInvoke("MoneyChangeColor");
        // Shares ownership of the cell's data, so it stays alive for the refresh routine after
        // this call.
        continueData = data;
        const PlantData* crop = data->cropData;
        if (engine::RichText* name = Line(0); name && crop) {
            // The name goes through a Translator holding its keys, added at first use, rather than
            // being set as finished text.
            Translator* binding = name->object().GetComponent<Translator>();
            if (!binding) binding = &name->object().AddComponent<Translator>();
            auto [base, second] = CropNameKeys(crop->name);
            binding->storeBaseKey = std::move(base);
            binding->partTwoKey = std::move(second);
            binding->ReloadKey();
            name->object().SetActive(true);
        } else if (name) {
            // Fertilised soil without a crop: nothing to name.
            name->object().SetActive(false);
        }
        if (engine::RichText* stage = Line(1)) {
            stage->SetText(ShowGrowthStage(*data));
            // Puts back the normal colour, since MoneyChangeColor may have tinted this line for a
            // price.
            stage->SetColor(m->ui_shadowColor);
            stage->object().SetActive(true);
        }
        if (data->isPlanted) {
            float seconds = 0.0f;
            const std::string left = ShowGrowthTimeLeft(data.get(), seconds);
            if (engine::RichText* time = Line(2)) time->SetText(left);
            ShowLine(2, seconds > 0.0f);
            if (crop) {
                if (engine::RichText* regrow = Line(3)) {
                    regrow->SetText(Tr("ui.journal.regrowths") + std::to_string(data->regrowthsLeft));
                }
                ShowLine(3, data->regrowthsLeft > 0);
                if (engine::RichText* runs = Line(4)) {
                    runs->SetText(Tr("cursor.hover.produces") + " " + std::to_string(crop->produceAmount));
                }
                ShowLine(4, !crop->infiniteRegrow && crop->producer && crop->produceAmount > 0);
            }
            if (engine::RichText* fert = Line(5); fert && data->isFertilized) fert->SetText(FertiliserText(*data));
            ShowLine(5, data->isFertilized);
            TreeTapLine(*data);
        } else {
            // Fertilised soil without a plant hides the fertiliser line as well; only the stage
            // text remains.
            for (int i = 2; i <= 6; ++i) ShowLine(i, false);
        }
        canvas->SetActive(true);
        // A routine already running picks up the new continueData by itself; a second one would
        // only repeat its work.
        if (!continuingGrowth) StartRoutine(ContinueToUpdateGrowthDetails());
    }
    SortDetailTexts();
}

// Shows the line only for a tree crop with a tree tap built on its cell. The state is ready when
// filled, a percentage while a tree that was full grown fills it, and waiting otherwise.
void CursorHandler::TreeTapLine(const Manager::FarmTileData& data) {
    const BuildingData* building = data.buildingData ? data.buildingData->data : nullptr;
    const bool tapped = data.cropData && data.cropData->IsTree() && building &&
                        building->specialBuildingType == SpecialBuildingType::TreeTap;
    engine::Transform* tapObject = tapped ? data.buildRef.Get() : nullptr;
    const TreeTapController* tap = tapObject ? tapObject->object().GetComponent<TreeTapController>() : nullptr;
    // Without the tap's own component there is no fill to tell.
    ShowLine(6, tap != nullptr);
    engine::RichText* line = Line(6);
    if (!tap || !line) return;
    std::string state;
    if (tap->filled) {
        state = Tr("cursor.hover.treetapready");
    } else if (data.wasFullGrown) {
        // Rounded down, so a timer at 0.257 of the fill time reads 25%.
        state = std::to_string(static_cast<int>(std::floor(tap->timer / TreeTapController::tapFillTime * 100.0f))) + "%";
    } else {
        state = Tr("cursor.hover.treetapwaiting");
    }
    line->SetText(Tr("building.treetap.title") + ": " + state);
}

// Returns true only when the visibility really changed; a missing line or one already in the
// wanted state gives false.
bool CursorHandler::SetLineShown(int index, bool shown) {
    engine::RichText* line = Line(index);
    if (!line || line->object().activeSelf() == shown) return false;
    line->object().SetActive(shown);
    return true;
}

// Rewrites the open panel from the stored cell. The result tells the routine whether to go on:
// false when there is no crop or when nothing more can change, true for a crop that is not planted
// yet.
bool CursorHandler::RefreshGrowthDetails() {
    const Manager::FarmTileData* data = continueData.get();
    const PlantData* crop = data ? data->cropData : nullptr;
    if (!crop) return false;
    if (engine::RichText* stage = Line(1)) stage->SetText(ShowGrowthStage(*data));
    if (!data->isPlanted) return true;

    float seconds = 0.0f;
    const std::string left = ShowGrowthTimeLeft(data, seconds);
    SetLineShown(2, seconds > 0.0f);
    if (engine::RichText* time = Line(2)) time->SetText(left);

    if (SetLineShown(3, data->regrowthsLeft > 0)) {
        if (engine::RichText* regrow = Line(3)) {
            regrow->SetText(Tr("cursor.hover.regrowths") + " " + std::to_string(data->regrowthsLeft));
        }
    }
    // The runs a producer has left of its own amount.
    const int runsLeft = crop->produceAmount - data->producedXTimes;
    // With a produceAmount of 5 and 3 runs done, 2 are left and the line stays; at 5 done it goes.
    const bool producing = crop->producer && runsLeft > 0;
    if (!crop->infiniteRegrow && SetLineShown(4, producing)) {
        if (engine::RichText* runs = Line(4)) runs->SetText(Tr("cursor.hover.produces") + " " + std::to_string(runsLeft));
    }
    if (engine::RichText* fert = Line(5); fert && data->isFertilized) fert->SetText(FertiliserText(*data));
    SetLineShown(5, data->isFertilized);
    TreeTapLine(*data);
    const bool spent = !Shown(Line(6)) && data->regrowthsLeft <= 0 && seconds <= 0.0f && !producing &&
                       !crop->infiniteRegrow;
    if (spent) SetLineShown(2, false);
    // Comes after the visibility changes, because the background height and line places depend on
    // which lines are shown.
    SortDetailTexts();
    return !spent;
}

// Waits before its first refresh, as ShowDetails has just filled the lines. The flag is cleared on
// leaving the loop, which lets a later ShowDetails start the routine again.
engine::Routine CursorHandler::ContinueToUpdateGrowthDetails() {
    continuingGrowth = true;
    for (;;) {
        co_await engine::Wait(kRefreshEvery);
        if (!RefreshGrowthDetails()) break;
    }
    continuingGrowth = false;
}

// Only logs and ignores its arguments, so the call in OnCreated does not set a look;
// CheckCursorStuff does that.
void CursorHandler::SetCursor(CursorType /*type*/, bool /*overrideSprite*/) {
    engine::Log::Info("NoLongerUseThisFunction");
}

void CursorHandler::OverrideCursorSprite(CursorType /*type*/, bool /*enable*/) {
    engine::Log::Info("NoLongerUseThisFunction");
}
