// Manager: the hovered cell and its judgement (whether the held seed or building can go there,
// whether the land is owned or can be bought), the highlighter that glides to it, the held
// sprite at the cursor with the seed keys, the selected-item box of the middle menu, and the
// hive range overlay.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/CursorHandler.h"
#include "game/interface/Translator.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/production/Beehive.h"
#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"

using engine::Color;
using engine::Mathf;

namespace {

// The highlighter pops to this scale on entering a cell, then grows back after highScaleWaitTime.
constexpr float kHighlighterPopScale = 0.8f;
constexpr float kHighlighterMoveSpeed = 20.0f;
constexpr float kHighlighterScaleRate = 5.0f;
constexpr float kHighlighterFadeRate = 7.5f;
constexpr float kHighlighterMinMoveSquared = 1e-10f;
constexpr int kHighlighterTintedChild = 1;
const Color kPlacableTint{1.0f, 1.0f, 1.0f, 1.0f};
const Color kRefusedTint{1.0f, 0.0f, 0.0f, 1.0f};
// A buyable cell's plant, and its alpha with the edit layers shown; the restore alphas.
constexpr float kBuyableR = 0.3f;
constexpr float kBuyableG = 0.1f;
constexpr float kBuyableB = 0.75f;
constexpr float kBuyableAlpha = 0.7f;
constexpr float kBuyableAlphaSorting = 0.15f;
constexpr float kRestoreAlpha = 1.0f;
constexpr float kRestoreAlphaSorting = 0.1f;

// The held sprite: its scale for a building and for a seed, starting at a share of it.
constexpr float kHeldBuildingScale = 1.33f;
constexpr float kHeldSeedScale = 1.6f;
constexpr float kHeldStartShare = 0.75f;
constexpr float kHeldScaleRate = 7.5f;

// The selected-item box: grown, at rest, and the timings between.
constexpr float kBoxGrownScale = 1.2f;
constexpr float kBoxGrownHeight = 15.0f;
constexpr float kBoxGrowSeconds = 0.35f;
constexpr float kBoxGrowHeightSpan = 75.0f;
constexpr float kBoxRestScale = 1.0f;
constexpr float kBoxRestHeight = 2.0f;
constexpr float kBoxShrinkDelay = 0.15f;
constexpr float kBoxShrinkRate = 5.0f;
constexpr float kBoxShrinkStep = 50.0f;
constexpr float kBobRate = 2.2f;
constexpr float kEmptyHolderRate = 11.0f;
constexpr float kButtonRestHeight = 1.0f;
constexpr float kTitlePopupSeconds = 2.0f;
constexpr const char* kEmptyKey = "item.empty";
constexpr const char* kTitleSuffix = ".title";
constexpr const char* kCoinSuffix = " <sprite=0>";

Color WithAlpha(Color c, float a) { return Color(c.r, c.g, c.b, a); }

CursorHandler* FindCursor(Manager& m) {
    if (CursorHandler* c = m.cursor.Get()) return c;
    CursorHandler* c = CursorHandler::instance.Get();
    if (!c) c = m.scene().FindFirst<CursorHandler>();
    m.cursor = engine::Ref<CursorHandler>(c);
    return c;
}

// A usable seed stack in hand: an item with something to place (a zero stack counts: its
// price is shown and, with the gold, it can be bought at placement).
const Item* HeldSeedItem(const Manager& m) { return m.plantToPlant ? m.plantToPlant->itemRef : nullptr; }

void SetLocalHeight(engine::Transform& t, float y) {
    const engine::Vec3 p = t.localPosition();
    t.SetLocalPosition(engine::Vec3(p.x, y, p.z));
}

void SetUniformScale(engine::Transform& t, float s) { t.SetLocalScale(engine::Vec3(s, s, s)); }

// The parent rectangle of a box image, for the holders looked up when missing.
engine::RectTransform* ParentRect(const engine::Image* box) {
    return box ? dynamic_cast<engine::RectTransform*>(box->transform().parent()) : nullptr;
}

// Gives the box's translator (added when missing) the keys.
Translator& KeysOn(engine::Image& box, const std::string& base, const std::string& second) {
    Translator* t = box.object().GetComponent<Translator>();
    if (!t) {
        t = &box.object().AddComponent<Translator>();
        t->onlyHover = true;
    }
    t->storeBaseKey = base;
    t->partTwoKey = second;
    return *t;
}

// Appends "{0}", or "{0} <sprite=0>" with the coin, to out (cleared first; its room is kept).
void CountText(std::string& out, int value, bool coin) {
    out.clear();
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, r.ptr);
    if (coin) out.append(kCoinSuffix);
}

}  // namespace

// ---------------------------------------------------------------- the hovered cell and its judgement

void Manager::Update_HovererTileChangeHandler() {
    currentHover = engine::Vec2i(Mathf::FloorToInt(mousePos.x), Mathf::FloorToInt(mousePos.y));
    if (currentHover == lastHoveredTile) return;
    CheckTileChange_Inner();
    subDragAbleToCheck = true;
}

void Manager::CheckTileChange_Inner() {
    lastHoveredTile = currentHover;
    hoveredData = GetFarmTileAt(currentHover.x, currentHover.y);
    currentHighScale = kHighlighterPopScale;
    if (engine::SceneObject* h = highlighterObject.Get()) SetUniformScale(h->transform(), kHighlighterPopScale);
    highScaleTimer = 0.0f;
    CheckTile();
}

void Manager::Update_DeselectHeldBuilding() {
    if (!engine::Input::GetMouseButtonDown(1) || !buildingToPlace) return;
    mm_SlideIn = false;
    buildingToPlace = nullptr;
    placingPergola = false;
    CheckTileChange_Inner();
}

void Manager::CheckTile() {
    // The buyable tint goes back first, also when the pointer has left the grid: a tinted
    // frontier tree at the grid's edge would otherwise stay tinted.
    if (engine::SpriteRenderer* plant = alteredPlant.Get()) {
        plant->SetColor(WithAlpha(Color::white(), sorting ? kRestoreAlphaSorting : kRestoreAlpha));
    }
    alteredPlant.Reset();

    if (FarmTileData* data = hoveredData.get()) {
        // The highlighter's parts, found once.
        if (!highlightRender) {
            if (engine::SceneObject* h = highlighterObject.Get()) {
                if (h->childCount() > kHighlighterTintedChild) {
                    highlightRender = engine::Ref<engine::SpriteRenderer>(
                        h->GetChild(kHighlighterTintedChild).GetComponent<engine::SpriteRenderer>());
                }
                highlightPieces.clear();
                for (engine::SpriteRenderer* r : h->GetComponentsInChildren<engine::SpriteRenderer>(true))
                    highlightPieces.emplace_back(r);
            }
        }
        engine::SpriteRenderer* tint = highlightRender.Get();

        building = buildingToPlace != nullptr;
        placable = false;
        overOwnedLand = !data->locked && !data->purchasable;
        if (building) {
            CheckBeehiveUIStuff(buildingToPlace, engine::Vec3i(data->tilePos.x, data->tilePos.y, 0));
            placable = CanPlaceBuilding(data, buildingToPlace);
            if (tint) tint->SetColor(placable ? kPlacableTint : kRefusedTint);
        } else {
            CheckBeehiveUIStuff(nullptr, engine::Vec3i(data->tilePos.x, data->tilePos.y, 0));
            placable = IsPlantable(data) && !axeTool && !sickleTool && !subAreaDragMode;
            if (tint) {
                if (placable) {
                    tint->SetColor(kPlacableTint);
                } else if (data->isDirt) {
                    tint->SetColor(kRefusedTint);
                }
            }
        }

        if (!checkedPurchasable) CheckPurchasableLand();
        overPurchasable = data->purchasable;
        if (overPurchasable) {
            if (engine::SpriteRenderer* plant = data->objectRef.Get()) {
                alteredPlant = data->objectRef;
                plant->SetColor(Color(kBuyableR, kBuyableG, kBuyableB, sorting ? kBuyableAlphaSorting : kBuyableAlpha));
            }
        }

        const bool shown = placable || overPurchasable || building || data->isDirt;
        targetHighFade = shown ? 1.0f : 0.0f;
        targetHighScale = shown ? 1.0f : kHighlighterPopScale;
    }

    if (CursorHandler* c = FindCursor(*this)) c->ShowDetails(hoveredData);
}

void Manager::HighlighterPolish(engine::Vec3 target, float delta) {
    targetHighlightPos = engine::Vec2(target.x, target.y);
    const engine::Vec2 toTarget = targetHighlightPos - currentHighlightPos;
    if (toTarget.sqrMagnitude() >= kHighlighterMinMoveSquared) {
        const float distance = toTarget.magnitude();
        const float speed = kHighlighterMoveSpeed * (distance > 1.0f ? distance : 1.0f);
        currentHighlightPos = engine::Vec2::MoveTowards(currentHighlightPos, targetHighlightPos, speed * delta);
    }
    engine::SceneObject* h = highlighterObject.Get();
    if (h) h->transform().SetPosition(engine::Vec3(currentHighlightPos.x, currentHighlightPos.y, 0.0f));

    if (currentHighScale != targetHighScale) {
        highScaleTimer += delta;
        if (highScaleTimer >= highScaleWaitTime) {
            currentHighScale = Mathf::MoveTowards(currentHighScale, targetHighScale, kHighlighterScaleRate * delta);
            if (h) SetUniformScale(h->transform(), currentHighScale);
        }
    }

    if (currentHighFade != targetHighFade)
        currentHighFade = Mathf::MoveTowards(currentHighFade, targetHighFade, kHighlighterFadeRate * delta);
    // Every frame: a judgement's tint comes with alpha 1, the fade decides.
    for (const engine::Ref<engine::SpriteRenderer>& piece : highlightPieces) {
        if (engine::SpriteRenderer* r = piece.Get()) r->SetColor(WithAlpha(r->color(), currentHighFade));
    }
}

// ---------------------------------------------------------------- the held sprite at the cursor

void Manager::CursorShowHeldItem(float delta) {
    if (!buildingToPlace && (!HeldSeedItem(*this) || plantToPlant->amountInStack <= 0) && !plantNullChecked) {
        engine::Log::Info("Select Plant when null");
        plantNullChecked = true;
    }

    // Only here: the refresh that planting asks for must not step the seed a second time.
    if (const SaveManager* keys = SaveManager::instance.Get()) {
        bool stepped = false;
        if (GetKeyDown(keys->key_seedPrevious.keycode)) {
            GrabPlant(-1);
            stepped = true;
        } else if (GetKeyDown(keys->key_seedNext.keycode)) {
            GrabPlant(1);
            stepped = true;
        }
        if (stepped) {
            if (engine::SceneObject* popup = ap_confirmationPopup.Get()) popup->SetActive(false);
        }
    }

    RefreshHeldItem(delta);
}

void Manager::RefreshHeldItem(float delta) {
    CursorHandler* c = cursor.Get();
    if (!c) {
        FindCursor(*this);
        engine::Log::Info("Cursor was Null");
        return;
    }
    engine::SpriteRenderer* held = c->heldSpr.Get();
    if (!held) {
        engine::Log::Error("CursorShowHeldItem()  :  Cursor.HeldSpr Is Somehow Null");
        return;
    }
    if (engine::Input::GetMouseButton(2) || guySelected || guyIsHeld) {
        held->SetEnabled(false);
        return;
    }

    const Item* seed = HeldSeedItem(*this);
    engine::SpritePtr wanted;
    if (placable) {
        if (buildingToPlace) {
            wanted = buildingToPlace->sprite;
        } else if (seed && !(plantToPlant->amountInStack <= 0 && seed->cost > GoldCurrency())) {
            wanted = seed->displaySprite;
        }
    }
    if (wanted != held->sprite()) {
        held->SetSprite(wanted);
        targetHeldPlacableScale = buildingToPlace ? kHeldBuildingScale : kHeldSeedScale;
        currentHeldPlacableScale = kHeldStartShare * targetHeldPlacableScale;
    }
    const bool cellHasPlant = hoveredData && hoveredData->objectRef != nullptr;
    bool visible = wanted && ((seed && !cellHasPlant) || (!seed && buildingToPlace));

    currentHeldPlacableScale =
        Mathf::MoveTowards(currentHeldPlacableScale, targetHeldPlacableScale, kHeldScaleRate * delta);
    SetUniformScale(held->transform(), currentHeldPlacableScale);

    // Over an opaque part of the interface it hides, and comes back as judged once off it.
    if (mouseOverUI && !mouseOverTransparentUI) {
        if (visible) cursorHeldSprWasHidden = true;
        visible = false;
    } else {
        cursorHeldSprWasHidden = false;
    }
    held->SetEnabled(visible);
}

// ---------------------------------------------------------------- the selected-item box

void Manager::Update_ManageUISeedDisplay(float delta) {
    engine::Image* box = cs_displayBox.Get();
    engine::Image* twin = cs_displayBoxDuplicate.Get();
    const Item* seed = HeldSeedItem(*this);
    // The box shows what the hand holds: a building or a seed is no empty hand.
    cs_Empty = !buildingToPlace && !seed;

    // 1. Content.
    engine::SpritePtr wanted = cs_EmptyDisplaySprite;
    if (buildingToPlace) {
        wanted = buildingToPlace->sprite;
    } else if (seed) {
        wanted = seed->displaySprite;
    }
    if (box && box->sprite() != wanted) {
        std::string base = kEmptyKey;
        std::string second;
        if (buildingToPlace) {
            base = BuildingNameToTranslatorString(buildingToPlace->buildingName) + kTitleSuffix;
        } else if (seed) {
            ReturnBaseNSecondaryTranslateKeys(seed, base, second);
        }
        cs_stringText = KeysOn(*box, base, second).ReturnKey();
        if (twin) KeysOn(*twin, base, second);
        for (engine::Image* b : {box, twin}) {
            if (b) b->SetSprite(wanted);
        }
        for (const engine::Ref<ButtonHover>& hover : {cs_DisplayHover, cs_DisplayHoverDuplicate}) {
            if (ButtonHover* h = hover.Get()) h->hoverText = cs_stringText;
        }
        cs_spriteChanged = true;
        cs_StartPopupTime = true;
        cs_popupWaitTimer = 0.0f;
        dp_currentDescription = cs_stringText;
        dp_descriptionPopupActive = true;
        if (const engine::Transform* at = cs_HolderOb.Get()) dp_InWorldPos = at->position();
        dp_set = false;
    }

    // 2. The count or the price.
    bool hasText = true;
    bool coin = false;
    int value = 0;
    Color colour = ui_costColor;
    if (buildingToPlace) {
        const bool linkedStock = buildingLinkedToInventorySlot && buildingLinkedToInventorySlot->amountInStack > 0;
        const bool special = !buildingToPlace->notPurchasable &&
                             buildingToPlace->specialBuildingType != SpecialBuildingType::None;
        if (!special && linkedStock) {
            value = buildingLinkedToInventorySlot->amountInStack;
        } else {
            value = buildingToPlace->cost;
            coin = true;
        }
    } else if (seed) {
        if (plantToPlant->amountInStack != 0) {
            value = plantToPlant->amountInStack;
            colour = ui_highlightedColor;
        } else {
            value = seed->cost;
            coin = true;
        }
    } else {
        hasText = false;
    }
    if (hasText) {
        CountText(cs_countText_, value, coin);
    } else {
        cs_countText_.clear();
    }
    if (engine::RichText* t = mm_countOrCostText.Get()) {
        t->SetText(cs_countText_);
        if (hasText) t->SetColor(colour);
    }
    for (const engine::Ref<engine::RichText>& copy : {mm_countOrCostTextShadow, mm_countOrCostTextDuplicate}) {
        if (engine::RichText* t = copy.Get()) t->SetText(cs_countText_);
    }

    // 3. Both boxes grow on a change, then settle back.
    if (cs_spriteChanged) {
        bool grown = true;
        for (engine::Image* b : {box, twin}) {
            if (!b) continue;
            engine::Transform& t = b->transform();
            const float scale = Mathf::MoveTowards(t.localScale().x, kBoxGrownScale, delta / kBoxGrowSeconds);
            const float y = Mathf::MoveTowards(t.localPosition().y, kBoxGrownHeight,
                                               kBoxGrowHeightSpan / kBoxGrowSeconds * delta);
            SetUniformScale(t, scale);
            SetLocalHeight(t, y);
            grown = grown && scale == kBoxGrownScale && y == kBoxGrownHeight;
        }
        if (grown) {
            cs_spriteChanged = false;
            cs_Timer = 0.0f;
        }
    } else {
        cs_Timer += delta;
        if (cs_Timer > kBoxShrinkDelay) {
            const float step = std::pow(delta * kBoxShrinkStep, 4.0f);
            for (engine::Image* b : {box, twin}) {
                if (!b) continue;
                engine::Transform& t = b->transform();
                SetUniformScale(t, Mathf::MoveTowards(t.localScale().x, kBoxRestScale, kBoxShrinkRate * delta));
                SetLocalHeight(t, Mathf::MoveTowards(t.localPosition().y, kBoxRestHeight, step));
            }
        }
    }

    // 4. The holders bob, or sink to rest with an empty hand.
    if (!cs_displayHolder) cs_displayHolder = engine::Ref<engine::RectTransform>(ParentRect(box));
    if (!cs_displayHolderDuplicate) cs_displayHolderDuplicate = engine::Ref<engine::RectTransform>(ParentRect(twin));
    cs_SineTime += delta;
    for (const engine::Ref<engine::RectTransform>& holder : {cs_displayHolder, cs_displayHolderDuplicate}) {
        engine::RectTransform* h = holder.Get();
        if (!h) continue;
        SetLocalHeight(*h, cs_Empty ? Mathf::MoveTowards(h->localPosition().y, 0.0f, kEmptyHolderRate * delta)
                                    : std::sin(cs_SineTime * kBobRate));
    }

    // 5. The step buttons: held keys keep them pressed; a press by the pointer lets go once the
    // pointer leaves or the button is up.
    const SaveManager* keys = SaveManager::instance.Get();
    const auto keyHeld = [&](const SaveManager::HotKey SaveManager::*key) {
        return keys && GetKey((keys->*key).keycode);
    };
    const auto release = [&](bool& pressed, const engine::Ref<ButtonHover>& hover, const engine::Ref<engine::Image>& image) {
        const ButtonHover* h = hover.Get();
        if (!pressed || (h && h->hovered && engine::Input::GetMouseButton(0))) return;
        pressed = false;
        if (engine::Image* button = image.Get()) {
            SetLocalHeight(button->transform(), kButtonRestHeight);
            button->SetColor(ui_baseColor);
        }
    };
    if (keyHeld(&SaveManager::key_seedNext)) {
        CS_EPress();
    } else {
        release(cs_EPressed, cs_EHover, cs_EButton);
    }
    if (keyHeld(&SaveManager::key_seedPrevious)) {
        CS_QPress();
    } else {
        release(cs_QPressed, cs_QHover, cs_QButton);
    }

    // 6. The title pop-up closes after two seconds unless something else took it.
    if (cs_StartPopupTime) {
        cs_popupWaitTimer += delta;
        if (cs_popupWaitTimer >= kTitlePopupSeconds) {
            if (dp_currentDescription == cs_stringText) dp_descriptionPopupActive = false;
            cs_StartPopupTime = false;
            cs_popupWaitTimer = 0.0f;
        }
    }
}

// ---------------------------------------------------------------- the hive range overlay

void Manager::CheckBeehiveUIStuff(const BuildingData* buildToCompare, engine::Vec3i cellPos) {
    HoneyPercentDisplayer* overlay = honeyDisplayerRef.Get();
    const bool hive = buildToCompare && (buildToCompare == beehive_0 || buildToCompare == beehive_1 ||
                                         buildToCompare == beehive_2);
    if (!hive) {
        if (overlay && overlay->object().activeSelf()) overlay->object().SetActive(false);
        return;
    }
    if (!overlay) return;
    overlay->object().SetActive(true);
    const int upgrade =
        buildToCompare->specialBuildingType == SpecialBuildingType::Upgraded ? buildToCompare->lvlOfUpgrade : 0;
    overlay->CheckOnTiles(cellPos, true, 2 * (Beehive::baseRangeEA + upgrade), false);
}
