// Manager: pastures and the decoration drawer. The sub-area mode offers two drawers: one drags a
// rectangle that becomes a pasture (an outline that fades, corner marker tiles, the number of
// animals it is meant for), the other toggles a decoration mark on every cell of a rectangle.
// The frame loop's drag step (farm/ManagerAreaDrag.cpp) tracks the rectangle and applies it.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Tilemap.h"
#include "game/farm/AreaOutline.h"
#include "game/farm/BuildingSupport.h"
#include "game/farm/Manager.h"
#include "game/farm/Pasture.h"

using engine::Vec2;
using engine::Vec2i;
using engine::Vec3;

namespace {

constexpr int kOutlinePoints = 4;
constexpr float kLateRedrawSeconds = 0.02f;
constexpr const char* kLateRedrawCall = "MarkDraggedArea";
constexpr const char* kRefusalKey = "error.withinotherpasture";
// A pasture is meant for a quarter of its inner area in animals, and two when that is small.
constexpr int kBaseAnimals = 2;
// The area must be greater than this. An area of 8 still gives 8 / 4 = 2, so the number first
// rises above two at 12.
constexpr int kAreaForMoreAnimals = 7;
constexpr int kAreaPerAnimal = 4;

void ShowObject(const engine::Ref<engine::SceneObject>& ob, bool show) {
    if (engine::SceneObject* o = ob.Get()) o->SetActive(show);
}

// Tests the middle of the cell, half a unit in from its lower left corner, so a cell that merely
// touches the bounds from outside does not count.
bool Contains(const engine::Bounds& b, Vec2i cell) {
    return b.Contains(Vec3(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0.0f));
}

}  // namespace

// ---------------------------------------------------------------- the mode and its drawers

void Manager::EnableSubAreaDrag() {
    // The axe and sickle are put away whether this call opens the mode or, when it is already on,
    // closes it.
    DisableAxeNSickle();
    if (subAreaDragMode) {
        DisableSubAreaDrag();
        return;
    }
    subAreaDragMode = true;
    ShowObject(subDragModeChildMenu, true);
}

// Ends the mode and hides its menu and marking line. The choice of drawer is kept, so the same
// drawer is still selected when the mode is opened again.
void Manager::DisableSubAreaDrag() {
    subAreaDragMode = false;
    ShowObject(subDragModeChildMenu, false);
    // No drag outlives the mode: the next one starts afresh.
    subDragInitialSet = false;
    subDragWait = false;
    subDragConfirm = false;
    if (engine::LineRenderer* line = subAreaDragMarkingRenderer.Get()) line->SetEnabled(false);
}

// Calling it again switches the drawer off. The two drawers exclude each other, and a drag begun
// with either is dropped, so a rectangle started for one is not applied by the other.
void Manager::EnablePastureDrawer() {
    decorationDrawer = false;
    subDragInitialSet = false;
    pastureDrawer = !pastureDrawer;
}

void Manager::EnableDecorationDrawer() {
    pastureDrawer = false;
    subDragInitialSet = false;
    decorationDrawer = !decorationDrawer;
}

// The drag may run in any direction, so the corners are sorted first: from (5, 2) to (1, 6) the
// outline covers cells (1, 2) to (5, 6).
void Manager::MarkDraggedArea() {
    engine::LineRenderer* line = subAreaDragMarkingRenderer.Get();
    if (!line) return;
    const int loX = std::min(subDragStart.x, subDragEnd.x);
    const int loY = std::min(subDragStart.y, subDragEnd.y);
    const int hiX = std::max(subDragStart.x, subDragEnd.x);
    const int hiY = std::max(subDragStart.y, subDragEnd.y);
    DrawAreaOutline(*line, loX, loY, hiX, hiY);
    line->SetStartColor(engine::Color::white());
    line->SetEndColor(engine::Color::white());
    if (!line->enabled() && !subDragLateMarkCall) {
        subDragLateMarkCall = true;
        Invoke(kLateRedrawCall, kLateRedrawSeconds);
    }
}

void Manager::MarkDraggedAreaLate() {
    subDragLateMarkCall = false;
    // A drag that has ended meanwhile is not drawn again.
    if (subDragInitialSet) MarkDraggedArea();
}

// ---------------------------------------------------------------- pastures

engine::Bounds Manager::CreateBoundsFromCorners(Vec2 bottomLeft, Vec2 bottomRight, Vec2 topLeft, Vec2 topRight) {
    // Takes the smallest and largest coordinates, so the corners may come in any order. Extents
    // are half the size: corners spanning (2, 3) to (6, 6) give the centre (4, 4.5) and the
    // extents (2, 1.5).
    const float minX = std::min({bottomLeft.x, bottomRight.x, topLeft.x, topRight.x});
    const float maxX = std::max({bottomLeft.x, bottomRight.x, topLeft.x, topRight.x});
    const float minY = std::min({bottomLeft.y, bottomRight.y, topLeft.y, topRight.y});
    const float maxY = std::max({bottomLeft.y, bottomRight.y, topLeft.y, topRight.y});
    engine::Bounds b;
    b.center = Vec3((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f);
    b.extents = Vec3((maxX - minX) * 0.5f, (maxY - minY) * 0.5f, 0.0f);
    return b;
}

// Turns a dragged rectangle into a pasture, or refuses it with a pop-up. Checks come before
// creation, so a refusal or a missing template leaves no object, marker tile or list entry behind.
void Manager::CreatePasture(Vec3 startPos, Vec3 endPos) {
    // 1.
    engine::Log::Warning("Create A Pasture");
    // Truncation drops the fraction towards zero, so 3.9 becomes cell 3 and -1.2 becomes cell -1.
    // Sorting first makes the corner names hold for every drag direction.
    const int x0 = static_cast<int>(std::trunc(std::min(startPos.x, endPos.x)));
    const int y0 = static_cast<int>(std::trunc(std::min(startPos.y, endPos.y)));
    const int x1 = static_cast<int>(std::trunc(std::max(startPos.x, endPos.x)));
    const int y1 = static_cast<int>(std::trunc(std::max(startPos.y, endPos.y)));
    const Vec2i bottomLeft(x0, y0), bottomRight(x1, y0), topLeft(x0, y1), topRight(x1, y1);

    // 2.
    const int w = x1 - x0;
    // Width and height are differences of corner cells, one less than the number of cells covered.
    // Corners (0, 0) and (4, 3) give 4 * 3 = 12 and so three animals, while a single row or column
    // has area 0 and gets two.
    const int h = y1 - y0;
    const int ideal = w > 0 && w * h > kAreaForMoreAnimals ? w * h / kAreaPerAnimal : kBaseAnimals;

    // 3. Only the corners are checked: a pasture round an older one is accepted.
    for (const engine::Ref<Pasture>& ref : pastures) {
        // A pasture that no longer exists leaves an empty reference in the list, which is skipped.
        const Pasture* other = ref.Get();
        if (!other) continue;
        const bool sameCorner = other->bottomLeft == bottomLeft || other->bottomRight == bottomRight ||
                                other->topLeft == topLeft || other->topRight == topRight;
        const engine::Bounds& b = other->pastureBounds;
        const bool cornerInside = Contains(b, bottomLeft) || Contains(b, bottomRight) || Contains(b, topLeft) ||
                                  Contains(b, topRight);
        if (sameCorner || cornerInside) {
            Popup_CantCreatePastureInAnother();
            return;
        }
    }

    // 4.
    if (!baseLineRenderer.IsValid()) {
        engine::Log::Error("CreatePasture() : no pasture outline template");
        return;
    }
    // The corners name cells, so the far edges need one more unit to take in the last cell: cells
    // 0 to 4 span 0 to 5, with the centre at 2.5.
    const engine::Bounds bounds = CreateBoundsFromCorners(Vec2(x0, y0), Vec2(x1 + 1, y0), Vec2(x0, y1 + 1),
                                                          Vec2(x1 + 1, y1 + 1));
    engine::SceneObject& ob = scene().Instantiate(baseLineRenderer, bounds.center, engine::Quaternion::identity());
    Pasture& pasture = ob.AddComponent<Pasture>();
    pasture.idealAnimalAmount = ideal;
    pasture.bottomLeft = bottomLeft;
    pasture.bottomRight = bottomRight;
    pasture.topLeft = topLeft;
    pasture.topRight = topRight;
    // The outline is optional: without a line renderer the pasture still gets its bounds, markers
    // and list entry.
    engine::LineRenderer* line = ob.GetComponent<engine::LineRenderer>();
    if (line) {
        line->SetEnabled(true);
        pasture.pastureOutline = engine::Ref<engine::LineRenderer>(line);
    }
    pasture.pastureBounds = bounds;
    pasture.StartFaderRoutine();
    if (line) {
        // The count is only raised, so that the four indexes below exist.
        if (line->positionCount() < kOutlinePoints) line->SetPositionCount(kOutlinePoints);
        // The points go round the rectangle from the bottom left, so the sides do not cross.
        line->SetPosition(0, Vec3(x0, y0, 0.0f));
        line->SetPosition(1, Vec3(x1 + 1, y0, 0.0f));
        line->SetPosition(2, Vec3(x1 + 1, y1 + 1, 0.0f));
        line->SetPosition(3, Vec3(x0, y1 + 1, 0.0f));
    }

    // 5.
    if (engine::Tilemap* markers = pastureMarkerTilemap.Get()) {
        // Tiles go on the corner cells themselves, without the extra unit of the outline. In a
        // single row or column corners coincide and the same cell is simply set again.
        for (const Vec2i corner : {bottomLeft, bottomRight, topLeft, topRight})
            markers->SetTile(engine::Vec3i(corner.x, corner.y, 0), pastureMarkerTile);
    }
    // From here on later pastures are checked against this one.
    pastures.emplace_back(pasture);
}

void Manager::Popup_CantCreatePastureInAnother() { buildings::Popup(scene(), kRefusalKey); }
