/*
 * Builds the objects that show tutorial hints and hands them to the scene's TutorialHandler, then
 * refills the save manager's list of hint flags. BuildTutorials makes the world form first, two
 * outline loops plus a picture and a text on a canvas of their own, and then the full-screen form
 * under the existing interface canvas. Everything the handler receives starts inactive or sits
 * under an inactive parent, so no hint shows until it is switched on. The flags come last and are
 * left alone when the scene has no SaveManager.
 */
#include "game/scene/TutorialScene.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Color.h"
#include "engine/text/RichText.h"
#include "engine/text/TextSpriteSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/TutorialHandler.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/TutorialDetails.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kLineWidth = 0.15f;
constexpr int kLineCorners = 2;
constexpr const char* kLineLayer = "Hovering";
// Over the other world canvases: a hint stays readable.
constexpr int kCanvasOrder = 20;
// In canvas units. At 100 units a world unit this is 16 by 0.6 world units, and the font size of
// 36 comes to 0.36.
constexpr Vec2 kWorldTextSize{1600.0f, 60.0f};
constexpr float kWorldFontSize = 36.0f;
constexpr float kScreenTextSize = 34.0f;
const Color kOutline(0.98f, 0.86f, 0.36f, 1.0f);
const Color kOutlineShadow(0.1f, 0.08f, 0.14f, 0.45f);
const Color kWorldText(0.12f, 0.09f, 0.15f, 1.0f);
const Color kScreenText(0.24f, 0.16f, 0.1f, 1.0f);
const Color kBackdrop(0.0f, 0.0f, 0.0f, 0.45f);

// Makes one hidden, closed loop of four corners, even in width and colour because start and end
// get the same values. Only the number of corners is fixed here, so their positions must be set
// before the line is shown.
engine::LineRenderer& HintLine(engine::Scene& scene, const char* name, Color colour, int order, const Manager& m) {
    auto& line = scene.CreateObject(name).AddComponent<engine::LineRenderer>();
    line.SetLoop(true);
    line.SetPositionCount(4);
    line.SetStartWidth(kLineWidth);
    line.SetEndWidth(kLineWidth);
    line.SetNumCornerVertices(kLineCorners);
    line.SetSharedMaterial(m.unlitSprite);
    line.SetSortingLayerName(kLineLayer);
    line.SetSortingOrder(order);
    line.SetStartColor(colour);
    line.SetEndColor(colour);
    line.object().SetActive(false);
    return line;
}

// Stretches a rect over its parent.
void Fill(RectTransform& rect) {
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // means exactly as large as the parent.
    rect.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    rect.SetSizeDelta(Vec2(0.0f, 0.0f));
    rect.SetAnchoredPosition(Vec2(0.0f, 0.0f));
}

}  // namespace

void BuildTutorials(engine::Scene& scene, Manager& m) {
    TutorialHandler* handler = scene.FindFirst<TutorialHandler>(true);
    if (!handler) return;
    SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) throw std::runtime_error("BuildTutorials() : the scene has no Canvas");

    // The outline and its shadow, the shadow drawn under it.
    handler->shadowLine = engine::Ref<engine::LineRenderer>(HintLine(scene, "TutorialOutlineShadow", kOutlineShadow, 0, m));
    handler->lineRend = engine::Ref<engine::LineRenderer>(HintLine(scene, "TutorialOutline", kOutline, 1, m));

    // The world text and picture, placed by world position.
    SceneObject& worldOb = scene.CreateObject<RectTransform>("TutorialWorldCanvas");
    auto& worldCanvas = worldOb.AddComponent<engine::Canvas>();
    worldCanvas.SetRenderMode(engine::RenderMode::WorldSpace);
    worldCanvas.SetSortingOrder(kCanvasOrder);
    // The inverse of the handler's own constant makes that many canvas units span one world unit,
    // and keeps the two in step if the constant changes.
    const float scale = 1.0f / TutorialHandler::kPixelsPerUnit;
    static_cast<RectTransform&>(worldOb.transform()).SetLocalScale(Vec3(scale, scale, 1.0f));
    // The picture first: the text reads over it.
    RectTransform& picture = UiRect(worldOb, "TutorialPicture", Vec2(0, 0), Vec2(100, 100));
    auto& image = picture.object().AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    picture.object().SetActive(false);
    handler->imageDisplay = engine::Ref<engine::Image>(image);

    engine::RichText& text = UiText(worldOb, "TutorialText", Vec2(0, 0), kWorldTextSize, kWorldFontSize, kWorldText);
    text.SetFontWeight(engine::FontWeight::Bold);
    text.SetRaycastTarget(false);
    text.object().SetActive(false);
    handler->textDisplay = engine::Ref<engine::RichText>(text);

    // The full-screen form: a see-through backdrop over the whole interface, the panel on it.
    RectTransform& backdrop = UiRect(*canvas, "TutorialBackdrop", Vec2(0, 0), Vec2(0, 0));
    Fill(backdrop);
    backdrop.object().AddComponent<engine::Image>().SetColor(kBackdrop);
    backdrop.object().SetAsLastSibling();
    RectTransform& panel = UiRect(backdrop.object(), "TutorialPanel", Vec2(0, 0), Vec2(800, 400));
    auto& background = panel.object().AddComponent<engine::Image>();
    background.SetSprite(SpriteNamed("tutorial_backdrop"));
    handler->scr_Background = engine::Ref<engine::Image>(background);
    RectTransform& screenTextRect = UiRect(panel.object(), "TutorialPanelText", Vec2(0, 0), Vec2(0, 0));
    Fill(screenTextRect);
    // Replaces the zero size delta from Fill, so it must come after that call: on the 800 by 400
    // panel the text gets 740 by 340.
    screenTextRect.SetSizeDelta(Vec2(-60.0f, -60.0f));
    auto& screenText = screenTextRect.object().AddComponent<engine::RichText>();
    screenText.SetFontSize(kScreenTextSize);
    screenText.SetColor(kScreenText);
    screenText.SetWordWrapping(true);
    screenText.SetSpriteSheet(engine::TextSpriteSheet::Default());
    handler->scr_Text = engine::Ref<engine::RichText>(screenText);
    // The panel and its text are children of the backdrop, so this one switch hides or shows the
    // whole form.
    backdrop.object().SetActive(false);
    handler->scr_TransparentBackground = engine::Ref<SceneObject>(backdrop.object());

    // One finished flag per hint, in index order: the saved flags are read by position.
    SaveManager* save = scene.FindFirst<SaveManager>(true);
    if (!save) return;
    const auto records = engine::Content::Shared().LoadAll<TutorialDetails>(TutorialDetails::kFolder);
    std::vector<const TutorialDetails*> ordered(records.begin(), records.end());
    // Position equals index only while the indices run from 0 without gaps or repeats: with 0, 1,
    // 3 the last hint lands at position 2. Equal indices come out in no fixed order.
    std::sort(ordered.begin(), ordered.end(),
              [](const TutorialDetails* a, const TutorialDetails* b) { return a->index < b->index; });
    // Each new entry starts with both flags false, so flags already in the list are lost; saved
    // ones have to be applied after this.
    save->tutorials.clear();
    for (const TutorialDetails* t : ordered) save->tutorials.push_back({false, false, t});
}
