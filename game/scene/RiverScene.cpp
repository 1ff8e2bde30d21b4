/*
 * Builds the river's manager object and everything under it. BuildRiver gives RiverDetailManager
 * its bounds, templates and sprite lists, then adds children in a fixed order: the creek's sound,
 * the glints, and the details along the bank. Sprites and animators are found by name, so the name
 * lists at the top must agree with the content. The bank's pattern and shifts are computed, not
 * random, so the same layout gives the same river.
 */
#include "game/scene/RiverScene.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/world/RiverDetailManager.h"
#include "game/world/RuleTileRecord.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Each name is both a template and an entry under "Animators", and has to begin with "River" for
// InWaterTemplate to derive its sprite.
constexpr std::array<const char*, 3> kInWater = {"RiverFish", "RiverRipple", "RiverBubbles"};
constexpr std::array<const char*, 2> kReeds = {"river_ReedTall", "river_ReedShort"};
constexpr std::array<const char*, 1> kRushes = {"river_Rush"};
constexpr std::array<const char*, 2> kStones = {"river_StoneBig", "river_StoneSmall"};
// Along the bank, one detail every two columns, in this order.
constexpr std::array<const char*, 7> kBank = {"river_ReedTall", "river_Rush",     "river_StoneSmall", "river_ReedShort",
                                              "river_ReedTall", "river_StoneBig", "river_Rush"};

engine::SpriteRenderer& Picture(SceneObject& ob, const std::string& sprite, const char* layer, int order) {
    auto& r = ob.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(SpriteNamed(sprite));
    r.SetSortingLayerName(layer);
    r.SetSortingOrder(order);
    return r;
}

template <std::size_t N>
std::vector<engine::SpritePtr> Sprites(const std::array<const char*, N>& names) {
    std::vector<engine::SpritePtr> out;
    for (const char* n : names) out.push_back(SpriteNamed(n));
    return out;
}

}  // namespace

std::shared_ptr<engine::TileBase> RiverWaterTile() {
    const RuleTileRecord* record = engine::Content::Shared().Find<RuleTileRecord>("RuleTiles", "RiverWater");
    // A record without a tile counts as missing too, so the caller never receives null from here.
    if (!record || !record->tile)
        throw std::runtime_error("The River tilemap needs the rule tile RiverWater (RuleTiles/RiverWater.json)");
    return record->tile;
}

engine::Template InWaterTemplate(std::string_view name) {
    // The builder below may run after the view's text is gone, so it captures a copy of the name.
    const std::string clip(name);
    return engine::Template(clip, [clip](SceneObject& root) {
        // The sprite name is the clip's in lower camel case: RiverFish -> river_Fish_0.
        Picture(root, "river_" + clip.substr(5) + "_0", "Ground", 5);
        auto& animator = root.AddComponent<engine::Animator>();
        // The content owns the controller. The shared_ptr made below shares ownership with an
        // empty one, so it points to the controller without ever deleting it.
        const auto* controller = engine::Content::Shared().Find<engine::AnimatorController>("Animators", clip);
        if (!controller) throw std::runtime_error("The in-water object " + clip + " needs Animators/" + clip + ".json");
        // The controller lives as long as the content.
        animator.SetController(std::shared_ptr<const engine::AnimatorController>(std::shared_ptr<void>(), controller));
    });
}

void BuildRiver(engine::Scene& scene, const FarmLayout& l, Manager& m) {
    // The river lies directly under the farm. With farm.y 0 and 4 river rows, the bank is row -1,
    // the bounds run from y -4 to 0, and the manager stands at -2.
    const int top = l.farm.y - 1;  // the bank's row
    SceneObject& ob = scene.CreateObject("RiverDetailManager");
    ob.transform().SetPosition(Vec3(l.farm.x + l.farm.width * 0.5f, l.farm.y - l.riverRows * 0.5f, 0.0f));
    auto& river = ob.AddComponent<RiverDetailManager>();
    river.riverWaterTilemap = m.riverTilemap;
    river.bottomLeft = Vec2(static_cast<float>(l.farm.x), static_cast<float>(l.farm.y - l.riverRows));
    river.topRight = Vec2(static_cast<float>(l.farm.x + l.farm.width), static_cast<float>(l.farm.y));
    for (const char* name : kInWater) river.inWaterPrefabs.push_back(InWaterTemplate(name));
    // Runs after the list is filled, since it checks what is in it.
    river.CheckInWaterPrefabs();
    river.reedSprites = Sprites(kReeds);
    // Reeds are in both lists, as they also count among the swayable sprites. Rushes are only in
    // this one.
    river.allSwayableSprites = Sprites(kReeds);
    for (const engine::SpritePtr& s : Sprites(kRushes)) river.allSwayableSprites.push_back(s);
    river.allStationarySprites = Sprites(kStones);

    // The leading children are not details: the creek first, then a glint on the water for
    // each template.
    SceneObject& creek = ob.CreateChild("RiverAudio");
    creek.SetTag("NoiseMaker");
    auto& source = creek.AddComponent<engine::AudioSource>();
    source.SetOutputGroup(engine::AudioSystem::Current().mixer().FindGroup("SFX"));
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.SetClip(engine::AudioClip::Load("riverCreek"));
    river.riverAudioOb = engine::Ref<engine::Transform>(creek.transform());
    river.riverAudioSource = engine::Ref<engine::AudioSource>(source);
    // The number of leading children follows the number of templates: three templates in all give
    // the creek as child 0, glints as 1 to 3, and details from 4 on.
    const std::size_t glints = river.inWaterPrefabs.size() + river.aboveWaterPrefabs.size();
    for (std::size_t i = 0; i < glints; ++i) {
        SceneObject& glint = ob.CreateChild("RiverGlint");
        // Each glint stands in the middle of an equal share of the width. Three over a width of 30
        // from x 0 stand at 5, 15 and 25.
        const float x = l.farm.x + (static_cast<float>(i) + 0.5f) * l.farm.width / static_cast<float>(glints);
        glint.transform().SetPosition(Vec3(x, top - 0.5f * (l.riverRows - 1) + 0.25f, 0.0f));
        Picture(glint, "river_Glint", "Ground", 4);
    }

    // Reeds, rushes and stones along the bank, standing at the water's edge.
    for (int x = l.farm.x, i = 0; x < l.farm.x + l.farm.width; x += 2, ++i) {
        const char* sprite = kBank[static_cast<std::size_t>(i) % kBank.size()];
        SceneObject& detail = ob.CreateChild(sprite);
        // Breaks up the even spacing: the shifts go 0, 0.7, 0.4, 0.1, 0.8 and so on, repeating
        // after ten. They stay below 1, so a detail keeps within its own two columns and the order
        // along the bank holds.
        const float shift = static_cast<float>((i * 7) % 10) / 10.0f;
        detail.transform().SetPosition(Vec3(x + 0.5f + shift, top + 0.15f, 0.0f));
        Picture(detail, sprite, "Default", 0);
    }
}
