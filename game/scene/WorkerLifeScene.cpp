/*
 * Gives the scene its emotion table and its workers their floating name and task labels.
 * BuildWorkerLife fills the ReactionManager first, then hands each LittleGuy found in the scene to
 * AttachWorkerLabel. That call makes a hidden world-space canvas and files one record of it with
 * both the worker and the Manager, so either side can reach the same label objects.
 */
#include "game/scene/WorkerLifeScene.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/WorkerAnimator.h"
#include "game/workers/LittleGuy.h"
#include "game/workers/ReactionManager.h"

using engine::Color;
using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Turns canvas units into world units: 24 of them make one, so the 40 by 12 label covers about
// 1.67 by 0.5 in the world.
constexpr float kLabelScale = 1.0f / 24.0f;
const Color kLabelBack(0.12f, 0.09f, 0.15f, 0.7f);
const Color kNameColor(0.97f, 0.94f, 0.86f, 1.0f);
const Color kTaskColor(0.96f, 0.87f, 0.53f, 1.0f);

engine::RichText& LabelText(SceneObject& parent, const char* name, Vec2 at, float size, Color color) {
    RectTransform& rect = UiRect(parent, name, at, Vec2(40.0f, 6.0f));
    auto& text = rect.object().AddComponent<engine::RichText>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetWordWrapping(false);
    text.SetAlignment(engine::TextAlignment::Center);
    return text;
}

}  // namespace

void AttachWorkerLabel(engine::Scene& scene, Manager& m, LittleGuy& guy) {
    SceneObject& ob = scene.CreateObject<RectTransform>("WorkerLabel");
    auto& canvas = ob.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    canvas.SetSortingOrder(5);
    auto& rect = static_cast<RectTransform&>(ob.transform());
    rect.SetLocalScale(Vec3(kLabelScale, kLabelScale, 1.0f));
    // With the pivot 0.75 of the height below the box, its bottom edge floats 0.75 * 12 / 24 =
    // 0.375 world units above the label's position.
    rect.SetSizeDelta(Vec2(40.0f, 12.0f));
    // The box rises from a little over the worker's bubble (the label sits 2 above the worker).
    rect.SetPivot(Vec2(0.5f, -0.75f));
    ob.AddComponent<engine::Image>().SetColor(kLabelBack);
    Manager::HighlightObject label;
    label.obj = Ref<SceneObject>(ob);
    label.guyRef = Ref<LittleGuy>(guy);
    label.nameText = Ref<engine::RichText>(LabelText(ob, "Name", Vec2(0.0f, 2.5f), 5.0f, kNameColor));
    label.taskText = Ref<engine::RichText>(LabelText(ob, "Task", Vec2(0.0f, -3.0f), 4.0f, kTaskColor));
    ob.SetActive(false);
    // The worker and the Manager each hold their own copy of the record. Both copies refer to the
    // same objects, but replacing a reference in one does not change the other.
    guy.highlightObject = label;
    m.highlightObjects.push_back(label);
}

void BuildWorkerLife(engine::Scene& scene, Manager& m) {
    auto& reactions = scene.CreateObject("ReactionManager").AddComponent<ReactionManager>();
    // The index serves as table number, sprite suffix and enum value at once: 2 gives "Bubble_2"
    // and the Emotions value 2. Reordering the enum therefore means renumbering the bubble
    // sprites.
    for (int i = 0; i < kWorkerEmotionAnimations; ++i) {
        reactions.reactionsList.push_back(
            {i, SpriteNamed("Bubble_" + std::to_string(i)), static_cast<Emotions>(i)});
    }


    // The scene's own workers; the worker list labels the ones made later.
    for (LittleGuy* guy : scene.FindAll<LittleGuy>(true)) AttachWorkerLabel(scene, m, *guy);
}
