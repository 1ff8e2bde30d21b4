// The water mask sampled around the camera over a water tilemap, the reflection pass's cadence
// and filters, and the copies it makes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/scene/ReflectionScene.h"
#include "game/world/SpriteOverseer.h"
#include "tests/game/TinyFarm.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::Vec3i;

namespace {

// 16 x 16 pixels at 16 a unit: a checkerboard of opaque and clear pixels, with two pixels of the
// top row (both clear on the board) at just over and just under half alpha.
std::shared_ptr<engine::Texture2D> Checkerboard() {
    auto t = std::make_shared<engine::Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t->SetPixel(x, y, Color(0.2f, 0.4f, 0.9f, (x + y) % 2 == 0 ? 1.0f : 0.0f));
    // Both pixels have an odd coordinate sum, 15 and 17, and so were clear. 128/255 is about 0.502
    // and 127/255 about 0.498, one on either side of the threshold.
    t->SetPixel(0, 15, Color(0.2f, 0.4f, 0.9f, 128.0f / 255.0f));
    t->SetPixel(2, 15, Color(0.2f, 0.4f, 0.9f, 127.0f / 255.0f));
    t->Apply();
    return t;
}

// Says whether a board pixel should count as water, worked out without reading the texture. The
// two special pixels come first because the parity rule would give the wrong answer for the one at
// (0, 15).
bool Checker(int x, int y) {
    if (x == 0 && y == 15) return true;
    if (x == 2 && y == 15) return false;
    return (x + y) % 2 == 0;
}

// One water tilemap with the checkerboard on cell (0, 0) and a solid tile on two far cells; the
// camera at the origin.
struct MaskWorld {
    engine::TestWorld world;
    engine::Tilemap* map = nullptr;
    SpriteOverseer* overseer = nullptr;
    // Kept because the readable copies are looked up by the sprite's address, which one test needs
    // in order to remove a copy.
    engine::SpritePtr board;

    // The default pivot (8, 8) is the middle of the sprite, so the board covers its cell exactly.
    // A test moves the pivot or the camera to shift the samples against the sprite.
    explicit MaskWorld(Vec2 pivot = Vec2(8, 8), Vec3 camera = Vec3(0, 0, -10)) {
        auto& cam = world.scene().CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.transform().SetPosition(camera);
        cam.AddComponent<engine::Camera>();
        auto& grid = world.scene().CreateObject("Grid");
        grid.AddComponent<engine::Grid>();
        map = &grid.CreateChild("Water").AddComponent<engine::Tilemap>();
        // 16 pixels at 16 to the unit make the sprite one unit wide, the size of a cell.
        board = engine::Sprite::Create("board", Checkerboard(), engine::Rect(0, 0, 16, 16), pivot, 16);
        auto solidTexture = std::make_shared<engine::Texture2D>(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) solidTexture->SetPixel(x, y, Color::white());
        const engine::SpritePtr solid = engine::Sprite::Create("solid", solidTexture, engine::Rect(0, 0, 16, 16), Vec2(8, 8), 16);
        map->SetTile(Vec3i(0, 0, 0), std::make_shared<engine::Tile>("board", board));
        // The corners the mask's first and last samples fall in.
        for (const Vec3i c : {Vec3i(-8, -5, 0), Vec3i(7, 4, 0)}) map->SetTile(c, std::make_shared<engine::Tile>("solid", solid));
        overseer = &world.scene().CreateObject("SpriteOverseer").AddComponent<SpriteOverseer>();
        overseer->waterTilemaps = {engine::Ref<engine::Tilemap>(*map)};
        // Has to be filled before the copies are made in the next step.
        overseer->waterSprites = {board, solid};
        // Must come before the mask: it makes the readable copies from which the mask takes its
        // alpha, and a cell whose sprite has no copy comes out dry.
        overseer->DuplicateAllSprites();
        overseer->CreateWaterMask();
    }
    // Takes the column first and then the row, with row 0 at the bottom. The mask has one channel,
    // so red alone tells water from dry.
    bool Mask(int j, int i) const { return overseer->waterMaskTexture->GetPixel(j, i).r > 0.5f; }
};

TEST(WaterMask, AtTheOriginEverySampleReadsItsSixteenthOfTheGridThroughTheCellCentre) {
    MaskWorld w;
    const SpriteOverseer& o = *w.overseer;
    ASSERT_NE(o.waterMaskTexture, nullptr);
    EXPECT_EQ(o.waterMaskTexture->width(), 256);
    EXPECT_EQ(o.waterMaskTexture->height(), 144);
    EXPECT_EQ(o.waterMaskTexture->format(), engine::TextureFormat::R8);
    EXPECT_EQ(o.waterMaskTexture->filterMode(), engine::FilterMode::Point);
    // 256 by 144 pixels at 16 a unit cover 16 by 9 units. Half of that is taken from the camera's
    // position, which puts the lower left corner at (-8, -4.5).
    EXPECT_EQ(o.maskOrigin, Vec2(-8.0f, -4.5f));
    EXPECT_EQ(engine::Shader::GetGlobalTexture(SpriteOverseer::kMaskTextureName), o.waterMaskTexture);
    // The rectangle holds the lower left corner and then the size, in world units.
    EXPECT_EQ(engine::Shader::GetGlobalVector(SpriteOverseer::kMaskRectName), engine::Vec4(-8.0f, -4.5f, 16.0f, 9.0f));
    EXPECT_EQ(o.debugWaterMaskPreview, o.waterMaskTexture);
    // Cell (0, 0) is mask columns 128..143 and rows 72..87, pixel for pixel; the first and last
    // samples (x -8 and 8 - 1/16, y -4.5 and 4.5 - 1/16) fall in the two corner cells.
    int water = 0;
    for (int i = 0; i < 144; ++i) {
        for (int j = 0; j < 256; ++j) {
            const bool inBoard = j >= 128 && j < 144 && i >= 72 && i < 88;
            // The lower corner cell spans y from -5 to -4, but the mask begins at -4.5, so just 8
            // of its 16 rows are seen. The upper corner is cut in the same way.
            const bool inCorner = (j < 16 && i < 8) || (j >= 240 && i >= 136);
            const bool expected = inBoard ? Checker(j - 128, i - 72) : inCorner;
            // An assert, so that a wrong mask stops at its first bad pixel and does not report up
            // to 36864 of them.
            ASSERT_EQ(w.Mask(j, i), expected) << "mask pixel (" << j << ", " << i << ")";
            water += expected ? 1 : 0;
        }
    }
    // The board has 128 opaque pixels and one more that was raised just over half; each corner
    // adds 16 by 8.
    EXPECT_EQ(water, 129 + 2 * 128);
    // Strictly above half: 128/255 is water, 127/255 is not.
    EXPECT_TRUE(w.Mask(128, 87));
    EXPECT_FALSE(w.Mask(130, 87));
}

TEST(WaterMask, SamplesOnHalfPixelsRoundToTheEvenSixteenth) {
    // The camera half a mask pixel to the right: every sample falls halfway; to even, each lands
    // on an even board column (opaque in row 0), never on an odd (clear) one.
    MaskWorld w(Vec2(8, 8), Vec3(1.0f / 32.0f, 0, -10));
    // The origin follows the camera exactly and is not snapped to whole pixels, which is what puts
    // the samples halfway.
    EXPECT_FLOAT_EQ(w.overseer->maskOrigin.x, -8.0f + 1.0f / 32.0f);
    struct Case {
        int column;
        bool water;  // sample x in sixteenths: column - 127.5, to even
    };
    // Row 72 is board row 0, where even columns are opaque. Rounding halves up would turn 0.5 into
    // 1 and make column 128 dry; rounding them away from zero would also push -0.5 to -1, out of
    // the cell.
    for (const Case c : {Case{126, false} /* -1.5 -> -2: cell -1 */, Case{127, true} /* -0.5 -> 0 */,
                         Case{128, true} /* 0.5 -> 0 */, Case{129, true} /* 1.5 -> 2 */, Case{130, true} /* 2.5 -> 2 */,
                         Case{131, true}, Case{141, true} /* 13.5 -> 14 */, Case{142, true} /* 14.5 -> 14 */,
                         Case{143, false} /* 15.5 -> 16: cell 1 */})
        EXPECT_EQ(w.Mask(c.column, 72), c.water) << "column " << c.column;
}

TEST(WaterMask, ThePivotShiftsTheSpriteFromTheCellCentre) {
    // Pivot at the sprite's corner: drawn at the centre, its left half lies outside the cell,
    // so the cell's left half reads nothing and its right half reads board columns 0..7.
    MaskWorld w(Vec2(0, 0));
    // The cell's centre lies half a unit, or 8 pixels, in from its corner at mask pixel (128, 72).
    // Board pixel (0, 0) therefore lands on (136, 80), and what lies left of or below that is dry.
    struct Case {
        int j, i;
        bool water;
    };
    for (const Case c : {Case{128, 80, false}, Case{135, 80, false}, Case{136, 80, true} /* board (0, 0) */,
                         Case{137, 80, false} /* (1, 0) */, Case{137, 81, true} /* (1, 1) */, Case{136, 79, false},
                         Case{143, 87, true} /* (7, 7) */})
        EXPECT_EQ(w.Mask(c.j, c.i), c.water) << "mask pixel (" << c.j << ", " << c.i << ")";
}

TEST(WaterMask, ACellWhoseSpriteHasNoReadableCopyIsDry) {
    MaskWorld w;
    // The tile stays on the map; only the copy its alpha is read from goes.
    w.overseer->readableSpriteTextures.erase(w.board.get());
    // The mask is not refreshed by the removal, so it has to be built again.
    w.overseer->CreateWaterMask();
    EXPECT_FALSE(w.overseer->IsVisibleWaterAt(0.0f, 0.0f));
    EXPECT_FALSE(w.Mask(128, 72));
    // The solid corner is still water, so one missing copy does not spoil the rest of the mask.
    EXPECT_TRUE(w.Mask(0, 0));
}

// ---- the reflection pass on the tiny farm

struct PassFarm {
    // Must stay above the overseer, which is looked up in this farm's scene during construction.
    TinyFarm farm;
    SpriteOverseer& overseer = *farm.scene().FindFirst<SpriteOverseer>();

    // Adds an active renderer with a sprite that the next pass should mirror. The scene owns it,
    // so the reference is good until the object is destroyed.
    engine::SpriteRenderer& Probe(const char* name) {
        auto& ob = farm.scene().CreateObject(name);
        auto& r = ob.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(SpriteNamed("pond"));
        return r;
    }
    // Matches copies by the renderer they were made from, so the farm's own reflections do not
    // disturb the count.
    int CopiesOf(const engine::SpriteRenderer& r) const {
        int n = 0;
        for (const auto& h : overseer.allReflections) n += h.source.Get() == &r ? 1 : 0;
        return n;
    }
};

TEST(ReflectionPass, NothingBeforeTheStartThenEveryFiftiethStep) {
    PassFarm f;
    Manager& m = f.farm.manager();
    engine::SpriteRenderer& probe = f.Probe("Probe");
    m.started = false;
    // Set back to 0 because building the farm may already have moved the counter.
    f.overseer.frameSkip = 0;
    // More than two full periods, enough for a pass to have run if the start were ignored.
    for (int i = 0; i < 120; ++i) f.overseer.OnPhysicsStep();
    EXPECT_EQ(f.CopiesOf(probe), 0);
    // The counter stands still before the start, so waiting for it does not shorten the time to
    // the first pass.
    EXPECT_EQ(f.overseer.frameSkip, 0);

    m.started = true;
    f.overseer.frameSkip = 0;
    for (int i = 0; i < 49; ++i) f.overseer.OnPhysicsStep();
    // 49 steps are one short of a pass; the next step runs it.
    EXPECT_EQ(f.CopiesOf(probe), 0);
    f.overseer.OnPhysicsStep();
    EXPECT_EQ(f.CopiesOf(probe), 1);
    // One made between passes waits for the next.
    engine::SpriteRenderer& late = f.Probe("Late");
    for (int i = 0; i < 49; ++i) f.overseer.OnPhysicsStep();
    EXPECT_EQ(f.CopiesOf(late), 0);
    f.overseer.OnPhysicsStep();
    EXPECT_EQ(f.CopiesOf(late), 1);
    // The second pass has met this renderer before and must not copy it again.
    EXPECT_EQ(f.CopiesOf(probe), 1);
}

// A renderer is copied if it is enabled, its object is active and its layer is not the reserved
// one. The four probes differ in just one of these conditions each, apart from the plain one,
// which meets them all.
TEST(ReflectionPass, MirrorsEachActiveRendererOnceAndNeverTheReservedLayer) {
    PassFarm f;
    engine::SpriteRenderer& plain = f.Probe("Plain");
    engine::SpriteRenderer& reserved = f.Probe("Reserved");
    reserved.object().SetLayer(f.overseer.avoidLayer);
    engine::SpriteRenderer& disabled = f.Probe("Disabled");
    disabled.SetEnabled(false);
    engine::SpriteRenderer& hidden = f.Probe("Hidden");
    hidden.object().SetActive(false);
    // The farm has reflections of its own, so the totals are compared and not taken as absolute
    // numbers.
    const std::size_t before = f.overseer.allReflections.size();

    // Three passes in a row, so a renderer that was not remembered would show up with three
    // copies.
    for (int pass = 0; pass < 3; ++pass) f.overseer.DuplicateNewSprites();
    EXPECT_EQ(f.CopiesOf(plain), 1);
    EXPECT_EQ(f.CopiesOf(reserved), 0);
    EXPECT_EQ(f.CopiesOf(disabled), 0);
    EXPECT_EQ(f.CopiesOf(hidden), 0);
    // The copies themselves live on the reserved layer, so passes never copy them.
    const std::size_t afterThree = f.overseer.allReflections.size();
    f.overseer.DuplicateNewSprites();
    EXPECT_EQ(f.overseer.allReflections.size(), afterThree);
    EXPECT_GT(afterThree, before);

    // Being passed over does not mark a renderer as seen. Once it is enabled or active, the next
    // pass copies it.
    disabled.SetEnabled(true);
    hidden.object().SetActive(true);
    f.overseer.DuplicateNewSprites();
    EXPECT_EQ(f.CopiesOf(disabled), 1);
    EXPECT_EQ(f.CopiesOf(hidden), 1);
}

TEST(ReflectionPass, AGoneSourceTakesItsCopyAtTheNextPass) {
    PassFarm f;
    engine::SpriteRenderer& probe = f.Probe("Probe");
    f.overseer.DuplicateNewSprites();
    ASSERT_EQ(f.CopiesOf(probe), 1);
    // A reference that tests false once its object is gone, which is how the copy's removal is
    // noticed below.
    engine::Ref<engine::Transform> copy;
    for (const auto& h : f.overseer.allReflections)
        if (h.source.Get() == &probe) copy = h.transform;
    // Taken while the probe still exists, since its handle cannot be read after it is destroyed.
    const std::uint64_t key = SpriteOverseer::Key(probe.handle());
    const std::size_t count = f.overseer.allReflections.size();
    engine::Destroy(probe.object());
    // Destruction is carried out during the step. From here on the probe reference must not be
    // used.
    f.farm.Step();
    ASSERT_TRUE(copy);
    // The source is gone, yet its key and its copy remain until a pass clears them.
    EXPECT_EQ(f.overseer.seen.count(key), 1u);

    f.overseer.DuplicateNewSprites();
    // The pass asks for the copy to be destroyed, and again a step is needed before it is really
    // gone.
    f.farm.Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(f.overseer.seen.count(key), 0u);
    EXPECT_EQ(f.overseer.allReflections.size(), count - 1);
}

TEST(ReflectionPass, ACopyIsTheSourceUpsideDownHalfSeenOnTheGroundAtItsPlace) {
    PassFarm f;
    // The alpha of 0.1 is a decoy: the copy's alpha is checked to be 0.5, which neither this nor
    // the source's 0.9 would give.
    f.overseer.reflectionColor = Color(0.5f, 1.0f, 0.25f, 0.1f);
    // A parent away from the origin makes local and world positions differ, so copying the local
    // one would be caught.
    auto& parent = f.farm.scene().CreateObject("Holder");
    parent.transform().SetPosition(Vec3(1.0f, 2.0f, 0.0f));
    auto& ob = parent.CreateChild("Source");
    ob.transform().SetLocalPosition(Vec3(0.5f, -0.25f, 0.0f));
    ob.transform().SetLocalScale(Vec3(2.0f, 3.0f, 1.0f));
    ob.transform().SetRotation(engine::Quaternion::Euler(0, 0, 30));
    auto& source = ob.AddComponent<engine::SpriteRenderer>();
    source.SetSprite(SpriteNamed("river"));
    source.SetColor(Color(0.8f, 0.6f, 0.4f, 0.9f));
    source.SetFlipX(true);
    source.SetSortingLayerName("Default");
    // Differs from the 0 expected on the copy, which shows that the source's order is not carried
    // over.
    source.SetSortingOrder(7);
    f.overseer.DuplicateNewSprites();

    // The source is the newest renderer, so its copy should be the last one added; the assert
    // below makes sure of it.
    const SpriteOverseer::ReflectionHolder& h = f.overseer.allReflections.back();
    ASSERT_EQ(h.source.Get(), &source);
    EXPECT_EQ(h.gameObject.Get(), &ob);
    const engine::SpriteRenderer& r = *h.spriteRenderer;
    const engine::Transform& t = *h.transform;
    EXPECT_EQ(&t, &r.transform());
    EXPECT_EQ(t.parent(), &f.overseer.transform());
    EXPECT_EQ(r.object().layer(), engine::Layers::NameToLayer("Reflections"));
    EXPECT_EQ(r.sortingLayerName(), "Ground");
    EXPECT_EQ(r.sortingOrder(), 0);
    EXPECT_EQ(r.sprite(), source.sprite());
    EXPECT_TRUE(r.flipX());
    // The image is turned over by the negative y scale. Setting the flip as well would turn it
    // upright again.
    EXPECT_FALSE(r.flipY());
    // The source colour times the tint, channel by channel: 0.8 x 0.5 = 0.4, 0.6 x 1 = 0.6 and 0.4
    // x 0.25 = 0.1.
    EXPECT_FLOAT_EQ(r.color().r, 0.4f);
    EXPECT_FLOAT_EQ(r.color().g, 0.6f);
    EXPECT_FLOAT_EQ(r.color().b, 0.1f);
    EXPECT_FLOAT_EQ(r.color().a, 0.5f);
    EXPECT_EQ(t.localScale(), Vec3(2.0f, -3.0f, 0.0f));
    EXPECT_NEAR(t.eulerAngles().z, 30.0f, 1e-3f);
    // The world position, 1 + 0.5 across and 2 - 0.25 up.
    EXPECT_NEAR(t.position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(t.position().y, 1.75f, 1e-5f);
    // Kept as first seen: the source moving later leaves it.
    ob.transform().SetPosition(Vec3(9.0f, 9.0f, 0.0f));
    // Another pass is run after the move, as that is when a copy could have been brought up to
    // date.
    f.overseer.DuplicateNewSprites();
    EXPECT_NEAR(t.position().x, 1.5f, 1e-5f);
}

// ---- the scene's overseer

TEST(ReflectionScene, TheFarmMirrorsItsPondAndRiverOnTheReflectionsLayer) {
    TinyFarm farm;
    Manager& m = farm.manager();
    const SpriteOverseer* o = farm.scene().FindFirst<SpriteOverseer>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(SpriteOverseer::instance.Get(), o);
    EXPECT_EQ(SpriteOverseer::AvoidLayer(), o->avoidLayer);
    EXPECT_EQ(o->avoidLayer, engine::Layers::NameToLayer("Reflections"));
    // The pond's map comes first and the river's second.
    ASSERT_EQ(o->waterTilemaps.size(), 2u);
    EXPECT_EQ(o->waterTilemaps[0].Get(), m.waterTilemap.Get());
    EXPECT_EQ(o->waterTilemaps[1].Get(), m.riverTilemap.Get());
    for (const char* name : {"pond_Water", "river", "pond"})
        EXPECT_EQ(o->readableSpriteTextures.count(SpriteNamed(name).get()), 1u) << name;
    ASSERT_NE(m.reflectionMat, nullptr);
    ASSERT_NE(m.reflectionMat->shader(), nullptr);
    EXPECT_EQ(m.reflectionMat->shader()->name(), engine::Shader::kReflection);
    // The tiny farm's pond cell (5, 3) and river row (y -1) are water; grass is not.
    EXPECT_TRUE(o->IsVisibleWaterAt(5.5f, 3.5f));
    // Row -1 covers y from -1 to 0, so -0.5 is the middle of the river.
    EXPECT_TRUE(o->IsVisibleWaterAt(3.25f, -0.5f));
    // Cell (4, 3) is the pond cell's left neighbour, so water must not spread past its own cell.
    EXPECT_FALSE(o->IsVisibleWaterAt(4.5f, 3.5f));
}

TEST(ReflectionScene, AMaskItCannotBuildFailsNamingTheObject) {
    TinyFarm farm;
    SpriteOverseer& o = *farm.scene().FindFirst<SpriteOverseer>();
    // The untouched farm passes, so the failures below come from the changed fields alone.
    EXPECT_NO_THROW(CheckSpriteOverseer(o));
    struct Case {
        int width, height, ppu;
        const char* field;
    };
    for (const Case c : {Case{0, 144, 16, "textureWidth"}, Case{256, -1, 16, "textureHeight"},
                         Case{256, 144, 0, "pixelsPerUnit"}}) {
        // All three fields are set in each round, which clears the bad value of the round before
        // and leaves one field wrong.
        o.textureWidth = c.width;
        o.textureHeight = c.height;
        o.pixelsPerUnit = c.ppu;
        try {
            CheckSpriteOverseer(o);
            ADD_FAILURE() << c.field << " passed";
        } catch (const std::runtime_error& e) {
            // The message must name the object and the field, so that the faulty value can be
            // found in the scene.
            EXPECT_NE(std::string(e.what()).find("SpriteOverseer"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
