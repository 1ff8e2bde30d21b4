#include "game/scene/WorkerLifeScene.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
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

// The floating label: its box, the worker's name over its task. The box rises from a little over
// the worker's bubble (the label sits 2 above the worker).
engine::Template WorkerLabelTemplate() {
    return engine::Template::WithTransform<RectTransform>("WorkerLabel", [](SceneObject& root) {
        auto& rect = static_cast<RectTransform&>(root.transform());
        rect.SetSizeDelta(Vec2(40.0f, 12.0f));
        rect.SetPivot(Vec2(0.5f, -0.75f));
        auto& back = root.AddComponent<engine::Image>();
        back.SetSprite(SpriteNamed("ui_workerLabel"));
        back.SetColor(kLabelBack);
        LabelText(root, "NameText", Vec2(0.0f, 2.5f), 5.0f, kNameColor);
        LabelText(root, "TaskText", Vec2(0.0f, -3.0f), 4.0f, kTaskColor);
    });
}

void BuildWorkerLife(engine::Scene& scene, Manager& m) {
    auto& reactions = scene.CreateObject("ReactionManager").AddComponent<ReactionManager>();
    for (int i = 0; i < kWorkerEmotionAnimations; ++i) {
        reactions.reactionsList.push_back(
            {i, SpriteNamed("Bubble_" + std::to_string(i)), static_cast<Emotions>(i)});
    }

    // The workers' labels hang in one world-space canvas; the worker list makes one per worker.
    SceneObject& canvasOb = scene.CreateObject<RectTransform>("WorldSpaceCanvas");
    auto& canvas = canvasOb.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    canvas.SetSortingOrder(5);
    static_cast<RectTransform&>(canvasOb.transform()).SetLocalScale(Vec3(kLabelScale, kLabelScale, 1.0f));
    m.worldSpaceCanvas = Ref<SceneObject>(canvasOb);
    m.littleGuyLabelTemplate = WorkerLabelTemplate();
}
