// The worker template and its animator, the scene's workers and path graph, and the worker's
// action text in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "game/interface/LanguageHandler.h"
#include "game/save/SaveManager.h"
#include "engine/render/SpriteRegistry.h"
#include "game/scene/GameArt.h"
#include "game/scene/WorkerAnimator.h"
#include "game/shared/LanguageType.h"
#include "game/workers/WorkerNames.h"
#include "game/world/AudioFadeKeeper.h"
#include "tests/game/workers/WorkerFarm.h"

// Checks that the pieces a worker depends on are really there: the components and children of its
// template, the states, parameters and clip events of its animator, the farm scene around it, its
// translated task texts and its art. Much of this is wired by name, so a renamed state, child or
// sprite would otherwise show up only during play. The tests build a small farm and look names up
// in it, or set animator parameters and step the farm to see which pose follows.
TEST(WorkerTemplate, AWorkerCarriesEverythingItsCodeReads) {
    WorkerFarm w;
    LittleGuy& g = w.AddWorker(2, 2);
    engine::SceneObject& ob = g.object();
    EXPECT_EQ(ob.tag(), "Guy");
    EXPECT_EQ(engine::Layers::LayerToName(ob.layer()), "Interactibles");
    EXPECT_NE(ob.GetComponent<engine::BoxCollider>(), nullptr);
    // The worker's references must point at components of its own object, so the addresses are
    // compared instead of just testing for null.
    EXPECT_EQ(g.rb2D.Get(), ob.GetComponent<engine::Body>());
    EXPECT_EQ(g.seeker.Get(), ob.GetComponent<engine::Seeker>());
    EXPECT_EQ(g.spriteRenderer.Get(), ob.GetComponent<engine::SpriteRenderer>());
    ASSERT_NE(g.baseSprite, nullptr);
    EXPECT_EQ(g.baseSprite->name(), "Worker_Idle0_0");
    EXPECT_EQ(g.sortingGroup->sortingLayerName(), "Default");
    EXPECT_EQ(g.voiceBox.Get(), ob.GetComponent<engine::AudioSource>());
    EXPECT_EQ(g.audioKeeper.Get(), ob.GetComponent<AudioFadeKeeper>());
    EXPECT_EQ(g.anim->controller()->name, "Worker");
    EXPECT_EQ(g.shadowObject.Get(), ob.FindChild("Shadow"));
    EXPECT_EQ(&g.bucketRenderer->object(), ob.FindChild("Bucket"));
    EXPECT_EQ(&g.antiFlipper->object(), ob.FindChild("AntiFlipper"));
    EXPECT_EQ(&g.hatRender->object(), ob.FindChild("Hat"));
    EXPECT_EQ(g.hatChild.Get(), &ob.FindChild("Hat")->transform());
    EXPECT_EQ(g.emotionRenderOb.Get(), ob.FindChild("Emotion"));
    // Both children start hidden; a new worker shows neither a hat nor an emotion.
    EXPECT_FALSE(ob.FindChild("Hat")->activeSelf());
    EXPECT_FALSE(ob.FindChild("Emotion")->activeSelf());
    // The bounds alone are checked, so workers may differ in voice.
    EXPECT_GE(g.talkingSpeed, 0.2f);
    EXPECT_LE(g.talkingSpeed, 0.3f);
    EXPECT_GE(g.talkingPitch, 0.55f);
    EXPECT_LE(g.talkingPitch, 1.4f);
    // Facing left mirrors the worker, and the held items hang unmirrored.
    g.SetFlipped(true);
    // The worker's scale of -1 would mirror its children too. AntiFlipper has to carry a -1 of its
    // own, since (-1) x (-1) gives the overall 1 expected here.
    EXPECT_EQ(ob.transform().localScale().x, -1.0f);
    EXPECT_EQ(g.antiFlipper->lossyScale().x, 1.0f);
}

TEST(WorkerTemplate, TheAnimatorHasTheStatesParametersAndEventsTheWorkerUses) {
    const auto c = WorkerAnimatorController();
    // The look-ups return a negative index for an unknown name, so 0 counts as found.
    for (const char* p : {"move", "carry", "pickup", "watering", "harvest", "fillCan", "activelySitting", "sitting",
                          "satDown", "talking", "highfive", "shrug", "fishin", "casting", "grabbed", "idleType",
                          "emotionType", "waving", "showEmotion"})
        EXPECT_GE(c->FindParameter(p), 0) << p;
    for (const char* s : {"Idle_0", "Idle_1", "Walk", "CarryWalk", "CarryIdle", "Pickup", "Watering", "Harvest", "FillCan",
                          "SitDown", "Sitting", "StandUp", "Talking", "Wave", "Highfive", "Shrug", "Fishing", "Casting",
                          "Grabbed"})
        EXPECT_GE(c->FindState(s), 0) << s;
    for (int i = 0; i < kWorkerEmotionAnimations; ++i) {
        const auto& state = c->states()[static_cast<std::size_t>(c->FindState("Emotion_" + std::to_string(i)))];
        EXPECT_FALSE(state.clip->loop) << state.name;
    }
    // These two clips are looked up by name for timing: a seated worker's task is extended by the
    // length of StandUp_0, and a high five lasts until its clip has played.
    ASSERT_NE(c->FindClip("StandUp_0"), nullptr);
    ASSERT_NE(c->FindClip("Highfive_0"), nullptr);
    EXPECT_FALSE(c->FindClip("Highfive_0")->loop);
    EXPECT_TRUE(c->FindClip("Sitting")->loop);
    // Every event of every clip reaches an operation of the worker.
    WorkerFarm w;
    // Entries have the form "clip:operation", such as "Walk:FootDust"; the last check cuts off
    // everything up to the colon and asks the worker for "FootDust".
    std::set<std::string> events;
    for (const auto& clip : c->clips())
        for (const auto& e : clip->events) events.insert(clip->name + ":" + e.operation);
    for (const char* e : {"Walk:FootDust", "Walk:FootStepPlay", "CarryWalk:FootDust", "CarryWalk:FootStepPlay",
                          "SitDown:SitDown", "Grabbed:DoWobble"})
        EXPECT_TRUE(events.contains(e)) << e;
    for (const std::string& e : events) EXPECT_TRUE(w.guy().HasOperation(e.substr(e.find(':') + 1))) << e;
}

TEST(WorkerTemplate, ThePosesFollowWhatTheWorkerDoes) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    engine::Animator& a = *g.anim;
    // Sets one parameter and allows a single step, so the transition has to be taken at once.
    // Parameters set earlier keep their values, which makes the order of the calls below part of
    // the test.
    const auto stateAfter = [&](const char* param, bool value) {
        a.SetBool(param, value);
        w.Step();
        return std::string(a.GetCurrentStateInfo().name);
    };
    EXPECT_EQ(stateAfter("move", true), "Walk");
    // Move is still on here, hence CarryWalk; dropping move and then carry leads through CarryIdle
    // back to Idle_0.
    EXPECT_EQ(stateAfter("carry", true), "CarryWalk");
    EXPECT_EQ(stateAfter("move", false), "CarryIdle");
    EXPECT_EQ(stateAfter("carry", false), "Idle_0");
    EXPECT_EQ(stateAfter("watering", true), "Watering");
    EXPECT_TRUE(g.bucketRenderer->object().activeSelf()) << "the can shows while watering";
    EXPECT_EQ(stateAfter("watering", false), "Idle_0");
    EXPECT_FALSE(g.bucketRenderer->object().activeSelf());
    // Set ahead of the step inside stateAfter, so the animator sees both sitting flags together.
    a.SetBool("activelySitting", true);
    EXPECT_EQ(stateAfter("sitting", true), "SitDown");
    // 30 steps are 0.6 s, enough for the sit-down clip to end and its event to set satDown.
    w.Step(30);
    EXPECT_EQ(std::string(a.GetCurrentStateInfo().name), "Sitting");
    EXPECT_TRUE(a.GetBool("satDown")) << "the sit-down clip's event";
    EXPECT_EQ(stateAfter("sitting", false), "StandUp");
}

TEST(WorkerScene, TheScenesWorkersAreStartersOnAGraphDownToTheRiver) {
    WorkerFarm w;
    ASSERT_EQ(w.m().littleGuys.size(), 1u);
    LittleGuy& g = w.guy();
    EXPECT_EQ(g.type, GuyType::Starter);
    EXPECT_EQ(g.walkSpeed, 1.0f);
    EXPECT_EQ(g.carryCapacity, 2);
    EXPECT_TRUE(g.able_Carry);
    const auto& names = WorkerNames::Shared();
    // The name is drawn at random, so the test asks only that it comes from the table.
    EXPECT_NE(std::find(names.begin(), names.end(), g.playerSetName), names.end());
    const engine::GridGraph& graph = w.m().aStarController->graph();
    const FarmLayout tiny = FarmLayout::Tiny();
    // The graph starts riverRows below the farm and is deeper by the same number, so its upper
    // edge still meets the farm's: (y - river) + (height + river) = y + height.
    EXPECT_EQ(graph.origin().y, static_cast<float>(tiny.farm.y - tiny.riverRows));
    EXPECT_EQ(graph.depth(), tiny.farm.height + tiny.riverRows);
    EXPECT_EQ(graph.width(), tiny.farm.width);
    EXPECT_EQ(w.m().storage, w.Storage().dataRef);
    EXPECT_NE(w.m().focusButtonCheckBoxes[0], nullptr);
    // Index 0 is the empty box and 1 the ticked one; equal sprites would make a focus toggle
    // invisible.
    EXPECT_NE(w.m().focusButtonCheckBoxes[0], w.m().focusButtonCheckBoxes[1]);
    EXPECT_EQ(SaveManager::instance->allLittleGuyTypes.size(), static_cast<std::size_t>(kGuyTypeCount));
}

TEST(WorkerScene, AHiddenWorkerShownAgainStillGetsItsPaths) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    // Switching the object off and on must not cost the worker its link to the path finder. The
    // task lies at (1, 1), away from the worker's cell (3, 3), so it cannot be done without a
    // path.
    g.object().SetActive(false);
    g.object().SetActive(true);
    g.SetTask({1, 1}, TasksToAccomplish::Water, 1.5f);
    EXPECT_GT(w.RunUntilIdle(g), 0);
    // The experience shows that the watering was carried out and not merely dropped.
    EXPECT_EQ(g.levelup_ExpValue, 3);
}

TEST(WorkerScene, TheActionTextNamesTheTaskInEveryLanguage) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    LanguageHandler& language = *LanguageHandler::Instance();
    auto& text = w.scene().CreateObject("ActionText").AddComponent<engine::RichText>();
    g.actionTextRef = engine::Ref<engine::RichText>(text);
    // Languages are numbered from 1, tasks from 0.
    for (int lang = 1; lang <= kLanguageCount; ++lang) {
        language.SetCurrentLanguageType(static_cast<LanguageType>(lang));
        const std::string action = language.GetTranslation("ui.guylabel.action");
        ASSERT_FALSE(action.empty()) << lang;
        for (int t = 0; t < kTaskCount; ++t) {
            const auto task = static_cast<TasksToAccomplish>(t);
            const std::string key = "guy.task." + std::string(TaskWord(task));
            const std::string word = language.GetTranslation(key);
            EXPECT_FALSE(word.empty()) << key << " in language " << lang;
            // The field is set directly, so SetCurrentTask is tested apart from giving a task.
            g.taskToAccomplish = task;
            g.SetCurrentTask();
            EXPECT_EQ(text.text(), action + word);
        }
    }
    // The text below is spelled out in English, and here SetTask has to refresh it without help.
    language.SetCurrentLanguageType(LanguageType::English);
    g.SetTask({3, 3}, TasksToAccomplish::FillCan, 1.6f);
    EXPECT_EQ(text.text(), "Task: Filling the can");
}

TEST(WorkerArt, EveryPoseFrameAndPictureOfTheWorkersHasArt) {
    engine::SpriteRegistry& sprites = engine::SpriteRegistry::Global();
    // Sprites registered earlier could stand in for missing art, so the registry is emptied before
    // the atlases load, and again at the end to leave nothing behind for other tests.
    sprites.Clear();
    ASSERT_GT(GameArt::LoadAtlases(), 0);
    std::vector<std::string> names = WorkerAnimatorSpriteNames();
    // These pictures are not among the animator's frames and have to be added by hand.
    for (const char* n : {"Worker_Shadow", "Worker_Can", "ui_focusBox_0", "ui_focusBox_1"}) names.emplace_back(n);
    for (const std::string& name : names) EXPECT_NE(sprites.FindSprite(name), nullptr) << name;
    sprites.Clear();
}
