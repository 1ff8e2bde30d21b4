/*
 * Gives the scene's first CursorHandler its pointer sprites and builds the world-space panel it
 * shows for a hovered cell. The panel's children are made in a fixed order, since the edge pieces
 * are known by their index. The canvas is switched off once it is complete and then handed to the
 * manager. The CursorHandler must exist beforehand, as its fields receive both the sprites and the
 * panel.
 */
#include "game/scene/CursorScene.h"

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/CursorHandler.h"
#include "game/scene/FarmScene.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Above the workers' labels and the planting pop-up.
constexpr int kCanvasOrder = 8;
constexpr float kPanelWidth = 460.0f;
constexpr float kLineHeight = 44.0f;
constexpr float kFontSize = 34.0f;
const Color kPanelColour(0.64f, 0.44f, 0.27f, 0.94f);
const Color kTailShadowColour(0.12f, 0.09f, 0.15f, 0.45f);
const Color kLineColour(0.97f, 0.94f, 0.86f, 1.0f);

// Looks the sprites up at once, in playing order: Frames("cursor_axe", 3) holds cursor_axe_0,
// cursor_axe_1 and cursor_axe_2.
std::vector<engine::SpritePtr> Frames(const std::string& name, int count) {
    std::vector<engine::SpritePtr> frames;
    for (int i = 0; i < count; ++i) frames.push_back(SpriteNamed(name + "_" + std::to_string(i)));
    return frames;
}

engine::Image& Plain(SceneObject& parent, const char* name, Vec2 size, const char* sprite, Color colour) {
    RectTransform& rect = UiRect(parent, name, Vec2(0.0f, 0.0f), size);
    auto& image = rect.object().AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    image.SetColor(colour);
    // The panel only tells; it never takes the pointer from the farm under it.
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

void BuildCursorDetails(engine::Scene& scene, Manager& m) {
    CursorHandler* cursor = scene.FindFirst<CursorHandler>();
    // With no pointer in the scene no panel is built, and m.mainCursorCanvas keeps the value it
    // had.
    if (!cursor) return;
    cursor->hoveringCursor = SpriteNamed("cursor_hover");
    cursor->holdingCursor = SpriteNamed("cursor_holding");
    cursor->movingCursor = SpriteNamed("cursor_moving");
    cursor->resizingHorizontalCursor = SpriteNamed("cursor_resizeHorizontal");
    cursor->resizingVerticalCursor = SpriteNamed("cursor_resizeVertical");
    cursor->buildMoveCursor_Anim = Frames("cursor_build", 2);
    cursor->destructionCursor_Anim = Frames("cursor_destroy", 2);
    cursor->expansionAxeCursor_Anim = Frames("cursor_axe", 3);
    cursor->harvestSickleCursor_Anim = Frames("cursor_sickle", 3);

    // The canvas rides to the hovered cell; the pointer's scale sizes it each frame.
    SceneObject& canvasOb = scene.CreateObject<RectTransform>("CursorDetailCanvas");
    auto& canvas = canvasOb.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    canvas.SetSortingOrder(kCanvasOrder);

    engine::Image& back = Plain(canvasOb, "DetailPanel", Vec2(kPanelWidth, 100.0f), "cursorPanel_back", kPanelColour);
    SceneObject& panel = back.object();
    // Children 0 and 2: the pointer toward the cell and, under it, its shadow.
    Plain(panel, "TailShadow", Vec2(64.0f, 40.0f), "cursorPanel_tail", kTailShadowColour);
    // Made between the two tail pieces so that it takes index 1 and leaves them 0 and 2. A new
    // child of the panel must be added after Tail to keep those numbers.
    SceneObject& lines = UiRect(panel, "Lines", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)).object();
    // Anchored to opposite corners with no size of its own, the holder always covers the panel and
    // follows when it is resized.
    static_cast<RectTransform&>(lines.transform()).SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    Plain(panel, "Tail", Vec2(64.0f, 40.0f), "cursorPanel_tail", kPanelColour);
    // Stacked up from the panel's lower edge by the cursor's layout.
    const char* names[] = {"Name", "Stage", "TimeLeft", "Regrowths", "Produces", "Fertiliser", "TreeTap"};
    for (const char* name : names) {
        // The width of 430 leaves 15 free on each side of the 460 panel.
        engine::RichText& line = UiText(lines, name, Vec2(0.0f, 0.0f), Vec2(kPanelWidth - 30.0f, kLineHeight), kFontSize,
                                        kLineColour);
        auto& rect = static_cast<RectTransform&>(line.transform());
        // Anchor and pivot are both at the bottom centre, so a line's y is its height above the
        // panel's lower edge and doesn't shift when the panel grows. All lines start at 0, on top
        // of each other, until they are laid out.
        rect.SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
        rect.SetPivot(Vec2(0.5f, 0.0f));
        line.SetRaycastTarget(false);
    }
    cursor->resizableBackground = Ref<RectTransform>(static_cast<RectTransform&>(panel.transform()));
    canvasOb.SetActive(false);
    m.mainCursorCanvas = Ref<SceneObject>(canvasOb);
}
