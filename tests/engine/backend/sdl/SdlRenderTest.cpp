// Small scenes drawn off-screen by the software renderer; each test checks a few pixel facts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlFontLibrary.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlPlaceholderArt.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/effects/Light2D.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kSize = 100;  // 100 x 100 pixels; camera size 5: 10 pixels a unit, origin in the middle

// Alpha is left out of the comparison. The small tolerance takes up rounding in blending and
// scaling.
bool Near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// EXPECT_PRED2 passes exactly two arguments and can't use Near's default one, hence this wrapper.
bool Same(Color32 a, Color32 b) { return Near(a, b); }

// Puts the drawn colour into failure messages, alpha included.
std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

const Color32 kRed(255, 0, 0, 255);
const Color32 kBlue(0, 0, 255, 255);
const Color32 kGreen(0, 255, 0, 255);
const Color32 kBlack(0, 0, 0, 255);

// Holds a world, an off-screen target and a renderer that draws the one into the other. Tests
// build objects with the Add helpers, render, and read pixels back, counted from the bottom left.
// With the camera at the origin, a world point (x, y) falls on pixel (50 + 10x, 50 + 10y).
class SdlRenderTest : public ::testing::Test {
protected:
    TestWorld world;
    SdlOffscreen target{kSize, kSize};
    // Must stay below `target`: members are built in order, and this one is made from the target's
    // renderer. It is also destroyed first.
    SdlRenderer renderer{target.renderer()};
    Camera* camera = nullptr;
    std::shared_ptr<Texture2D> white;
    SpritePtr unit;  // a white one-unit square, pivot in the middle

    void SetUp() override {
        // The screen must have the target's size, or the camera would map the world to other
        // pixels than the ones read back.
        Screen::SetSize(kSize, kSize);
        auto& cam = world.scene().CreateObject("Main Camera");
        cam.SetTag(Camera::kMainCameraTag);
        // Set back from the z = 0 plane on which the tests place their sprites.
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        white = std::make_shared<Texture2D>(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) white->SetPixel(x, y, Color::white());
        white->Apply();
        // Four texture pixels at 4 a unit make one unit, which is 10 pixels on screen. The rect
        // and the pivot are in texture pixels.
        unit = Sprite::Create("unit", white, Rect(0, 0, 4, 4), Vec2(2, 2), 4);
    }

    // The sprite is one unit wide, so `scale` is also its size in units. A scale of 20 covers the
    // whole 10-unit view with room to spare.
    SpriteRenderer& AddSprite(const char* name, Vec3 position, Color color, int order, float scale = 1) {
        auto& o = world.scene().CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalScale({scale, scale, 1});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(unit);
        r.SetColor(color);
        r.SetSortingOrder(order);
        return r;
    }

    // A drawn tilemap on a grid at the origin.
    Tilemap& AddGround() {
        // Cell (x, y) covers the ten pixels from 50 + 10x and from 50 + 10y, so cell (0, 0) has
        // its middle at (55, 55).
        auto& gridObject = world.scene().CreateObject("Grid");
        gridObject.AddComponent<Grid>();
        auto& mapObject = gridObject.CreateChild("Ground");
        auto& map = mapObject.AddComponent<Tilemap>();
        mapObject.AddComponent<TilemapRenderer>();
        return map;
    }

    // The object is created with a RectTransform from the start, since the elements below it take
    // their size from its rect.
    Canvas& AddOverlayCanvas(int sortingOrder = 0) {
        auto& o = world.scene().CreateObject<RectTransform>("Canvas");
        auto& c = o.AddComponent<Canvas>();
        c.SetRenderMode(RenderMode::Overlay);
        c.SetSortingOrder(sortingOrder);
        return c;
    }

    // A stretched element filling its parent's rect.
    SceneObject& AddFullElement(SceneObject& parent, const char* name) {
        auto& o = parent.CreateChild<RectTransform>(name);
        // The cast holds because CreateChild was asked for a RectTransform just above.
        auto* rt = static_cast<RectTransform*>(&o.transform());
        // Anchors on opposite corners tie the element to its parent's edges. The size delta is
        // added to that span, so zero means exactly the parent's size.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
        return o;
    }

    // Renders the present state without stepping the world, so no game time passes. Changes that
    // need a frame, such as Destroy, want a StepFrame first.
    Color32 Draw(int x, int y) {
        renderer.Render(world);
        return target.PixelAt(x, y);
    }
    void Render() { renderer.Render(world); }
    // Reads the last picture drawn. After a change to the scene it still shows the old one until
    // the next Render or Draw.
    Color32 At(int x, int y) const { return target.PixelAt(x, y); }
};

TEST_F(SdlRenderTest, AHigherSortingOrderCoversALowerOne) {
    // Made first, so creation order alone would put it below.
    auto& top = AddSprite("Top", {0, 0, 0}, Color::red(), 5);
    auto& bottom = AddSprite("Bottom", {0, 0, 0}, Color::blue(), 1);
    EXPECT_PRED2(Same, Draw(50, 50), kRed) << Show(At(50, 50));
    // From 5 to 0 puts Top under Bottom's 1, so the same pixel must change colour.
    top.SetSortingOrder(0);
    EXPECT_PRED2(Same, Draw(50, 50), kBlue) << Show(At(50, 50));
    // Outside both: the background.
    EXPECT_PRED2(Same, At(10, 10), kBlack);
    (void)bottom;
}

TEST_F(SdlRenderTest, ASortingGroupSortsItsChildrenAsOneUnit) {
    // The group sits above the lone sprite, so even its lowest child covers it.
    auto& group = world.scene().CreateObject("Group");
    group.AddComponent<SortingGroup>().SetSortingOrder(10);
    auto& child = group.CreateChild("Child");
    auto& r = child.AddComponent<SpriteRenderer>();
    r.SetSprite(unit);
    r.SetColor(Color::green());
    // The -100 counts only among the group's own members; against the lone sprite's 5 it is the
    // group's 10 that counts.
    r.SetSortingOrder(-100);
    AddSprite("Lone", {0, 0, 0}, Color::red(), 5);
    EXPECT_PRED2(Same, Draw(50, 50), kGreen) << Show(At(50, 50));
}

TEST_F(SdlRenderTest, ATileAtMinusOneMinusOneLandsWhereTheCameraMapsIt) {
    camera->transform().SetPosition({0.5f, 0.5f, -10});  // off the origin, so the mapping matters
    Tilemap& map = AddGround();
    auto tile = std::make_shared<Tile>("red", unit);
    tile->color = Color::red();
    const Vec3i cell{-1, -1, 0};
    map.SetTile(cell, tile);
    Render();
    const Vec3 centre = camera->WorldToScreenPoint(map.GetCellCenterWorld(cell));
    // The cell's middle is at world (-0.5, -0.5), one unit left of and below the camera: 50 - 10 =
    // 40.
    EXPECT_FLOAT_EQ(centre.x, 40.0f);
    EXPECT_FLOAT_EQ(centre.y, 40.0f);
    // The cell covers screen pixels 35..44 on both axes.
    EXPECT_PRED2(Same, At(40, 40), kRed) << Show(At(40, 40));
    EXPECT_PRED2(Same, At(36, 36), kRed);
    EXPECT_PRED2(Same, At(43, 43), kRed);
    // Just past the cell's right edge at 45; the next two lines look below it and at the middle of
    // the screen.
    EXPECT_PRED2(Same, At(46, 40), kBlack);
    EXPECT_PRED2(Same, At(40, 33), kBlack);
    EXPECT_PRED2(Same, At(50, 50), kBlack);
}

TEST_F(SdlRenderTest, NeighbouringTilesLeaveNoGapAtAFractionalScale) {
    // 6.76 pixels a unit: the cell edges fall between pixels.
    camera->SetOrthographicSize(7.4f);
    Tilemap& map = AddGround();
    auto tile = std::make_shared<Tile>("plain", unit);
    // The view reaches 7.4 units each way from the middle, so cells from -8 up to the edge at 8
    // cover it all.
    for (int x = -8; x < 8; ++x)
        for (int y = -8; y < 8; ++y) map.SetTile({x, y, 0}, tile);
    Render();
    // Collects each bad pixel, so that a failure tells how many there are and where they begin.
    std::vector<std::string> gaps;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (!Same(At(x, y), Color32(255, 255, 255, 255))) gaps.push_back(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(gaps.size(), 0u) << "first at " << (gaps.empty() ? "" : gaps.front());
}

TEST_F(SdlRenderTest, AnAtlasTileNeverShowsThePaddingAroundIt) {
    // An opaque 16-pixel tile inside a 1-pixel transparent ring of a 64 x 55 page, like the
    // compiled atlases: at 1/55 the top edge's uv times the height comes back just under 1.
    auto page = std::make_shared<Texture2D>(64, 55);
    // The loops leave the ring around the tile untouched. Rows count from the bottom, so the top
    // edge at row 54 lies 1 row below the page's top, which gives the 1/55.
    for (int y = 38; y < 54; ++y)
        for (int x = 22; x < 38; ++x) page->SetPixel(x, y, Color::white());
    page->Apply();
    // 16 pixels at 16 a unit fill a cell exactly, so neighbours touch and a ring pixel that slips
    // in can't hide under the next tile.
    auto tile = std::make_shared<Tile>("atlas", Sprite::Create("atlas", page, Rect(22, 38, 16, 16), Vec2(8, 8), 16));
    // At 6.76 screen pixels a unit the 16-pixel tile is drawn smaller, with its edges between
    // pixels, which is where a wrong source row would show.
    camera->SetOrthographicSize(7.4f);
    Tilemap& map = AddGround();
    for (int x = -8; x < 8; ++x)
        for (int y = -8; y < 8; ++y) map.SetTile({x, y, 0}, tile);
    Render();
    // The black background would show through a transparent ring pixel, so anything not white
    // counts as a miss.
    int dark = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) dark += !Same(At(x, y), Color32(255, 255, 255, 255));
    EXPECT_EQ(dark, 0);
}

TEST_F(SdlRenderTest, TilesTakeTheirCellColourAndTransform) {
    Tilemap& map = AddGround();
    auto tile = std::make_shared<Tile>("plain", unit);
    map.SetTile({0, 0, 0}, tile);
    map.SetTile({2, 0, 0}, tile);
    // The tile is white, so the cell's colour comes out unchanged when the two are multiplied.
    map.SetColor({0, 0, 0}, Color::blue());
    // Cell (2, 0) shifted a cell up by its own transform.
    map.SetTransformMatrix({2, 0, 0}, Matrix4x4::Translate({0, 1, 0}));
    Render();
    EXPECT_PRED2(Same, At(55, 55), kBlue) << Show(At(55, 55));
    // Cell (2, 0) normally covers x 70 to 79 and y 50 to 59. Moved up one unit it covers y 60 to
    // 69, and its old place must be empty.
    EXPECT_PRED2(Same, At(75, 65), Color32(255, 255, 255, 255)) << Show(At(75, 65));
    EXPECT_PRED2(Same, At(75, 55), kBlack) << Show(At(75, 55));
}

TEST_F(SdlRenderTest, AnOverlayCanvasCoversTheWorld) {
    // Even order 1000 and a full view don't help a world sprite: overlay canvases are drawn after
    // the world.
    AddSprite("Backdrop", {0, 0, 0}, Color::red(), 1000, 20.0f);
    auto& canvas = AddOverlayCanvas();
    auto& panel = AddFullElement(canvas.object(), "Panel");
    panel.AddComponent<Image>().SetColor(Color::blue());
    Render();
    EXPECT_PRED2(Same, At(50, 50), kBlue) << Show(At(50, 50));
    // A pixel near the corner shows that the panel was stretched over the whole screen and not
    // just drawn in the middle.
    EXPECT_PRED2(Same, At(1, 98), kBlue);
}

TEST_F(SdlRenderTest, ACanvasGroupAtAlphaZeroDrawsNothing) {
    AddSprite("Backdrop", {0, 0, 0}, Color::red(), 0, 20.0f);
    auto& canvas = AddOverlayCanvas();
    auto& group = AddFullElement(canvas.object(), "Group");
    auto& cg = group.AddComponent<CanvasGroup>();
    // The image sits on a child, so the test also shows that the group's alpha reaches down the
    // tree.
    auto& panel = AddFullElement(group, "Panel");
    panel.AddComponent<Image>().SetColor(Color::blue());
    cg.SetAlpha(0.0f);
    EXPECT_PRED2(Same, Draw(50, 50), kRed) << Show(At(50, 50));
    // Half alpha blends the two.
    cg.SetAlpha(0.5f);
    const Color32 half = Draw(50, 50);
    // Half of blue over red leaves about 255 x 0.5 = 128 of each.
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 128, 3);
}

TEST_F(SdlRenderTest, AFilledImageShowsItsFillAmount) {
    auto& canvas = AddOverlayCanvas();
    auto& bar = AddFullElement(canvas.object(), "Bar");
    auto& image = bar.AddComponent<Image>();
    image.SetSprite(unit);
    image.SetColor(Color::green());
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillAmount(0.5f);
    Render();
    // Half of the 100-pixel width is filled from the left, so the edge lies at 50, well away from
    // both points.
    EXPECT_PRED2(Same, At(25, 50), kGreen);
    EXPECT_PRED2(Same, At(75, 50), kBlack);
    // A radial fill of a quarter from the top, clockwise: the upper right quarter.
    image.SetFillMethod(FillMethod::Radial360);
    // A quarter is 90 degrees, from twelve o'clock to three. The order of the setters doesn't
    // matter, as nothing is drawn until Render.
    image.SetFillOrigin(Origin360::Top);
    image.SetFillAmount(0.25f);
    Render();
    EXPECT_PRED2(Same, At(75, 75), kGreen) << Show(At(75, 75));
    EXPECT_PRED2(Same, At(25, 75), kBlack);
    EXPECT_PRED2(Same, At(75, 25), kBlack);
    EXPECT_PRED2(Same, At(25, 25), kBlack);
}

TEST_F(SdlRenderTest, ATextAppearsInsideItsRect) {
    ASSERT_TRUE(SdlFontLibrary::Install());
    {
        auto& canvas = AddOverlayCanvas();
        auto& label = canvas.object().CreateChild<RectTransform>("Label");
        auto* rt = static_cast<RectTransform*>(&label.transform());
        // With the anchors and the pivot at the bottom left, the anchored position is the rect's
        // lower left corner. The rect covers x 20 to 79 and y 30 to 69.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({20, 30});
        rt->SetSizeDelta({60, 40});
        auto& text = label.AddComponent<RichText>();
        text.SetFontSize(20);
        text.SetColor(Color::white());
        text.SetText("Hi");
        Render();
        int inside = 0, outside = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // White text on black has equal channels, so red alone will do; the threshold
                // drops the faint edge pixels of the smoothed letters.
                const bool lit = At(x, y).r > 100;
                const bool in = x >= 20 && x < 80 && y >= 30 && y < 70;
                (in ? inside : outside) += lit ? 1 : 0;
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
        // Real metrics reached the layout: "Hi" in DejaVu Sans is narrower than the
        // stand-in's 0.6 em a letter.
        EXPECT_LT(text.preferredWidth(), 2 * 0.6f * 20.0f);
        EXPECT_GT(text.preferredWidth(), 10.0f);
    }
    // The text must be gone before its fonts are uninstalled. The frame after Destroy lets the
    // removal go through, and the braces above keep the test's references from outliving it.
    world.scene().Destroy(*world.scene().FindRoot("Canvas"));
    world.StepFrame();
    SdlFontLibrary::Uninstall();
}

TEST_F(SdlRenderTest, APlaceholderSpriteShowsTheColourOfItsName) {
    auto& o = world.scene().CreateObject("Carrot");
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(SpriteRegistry::Global().Placeholder("Carrot"));
    // At 4 units the tile covers pixels 30 to 69, so (34, 50) lies just inside its left edge and
    // (30, 30) on its corner.
    o.transform().SetLocalScale({4, 4, 1});
    Render();
    // A point of the tile's face away from the initials.
    const Color32 expect(SdlPlaceholderArt::ColorOf("Carrot"));
    // A wider tolerance than elsewhere, because the tile's face is compared with the computed
    // colour and not with a pure one.
    EXPECT_PRED3(Near, At(34, 50), expect, 8) << Show(At(34, 50)) << " vs " << Show(expect);
    // Another name, another colour.
    EXPECT_FALSE(Near(Color32(SdlPlaceholderArt::ColorOf("Cabbage")), expect, 8));
    // The rounded corner stays background.
    EXPECT_PRED2(Same, At(30, 30), kBlack) << Show(At(30, 30));
}

TEST(SdlPlaceholderArtTest, InitialsAreTheFirstLettersOfTheFirstTwoWords) {
    // Words break at an underscore, a space or a capital letter. A digit counts only when it
    // starts a word, so tree2 gives T but Tree 2 gives T2. A name with no words gives a question
    // mark, and Ä counts as one letter though it is two bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"Carrot", "C"}, {"Carrot_Seed", "CS"}, {"farmHouse", "FH"}, {"bee hive box", "BH"},
        {"tree2", "T"},  {"Tree 2", "T2"},      {"__x", "X"},        {"", "?"},
        {"ÄpfelBaum", "ÄB"},
    };
    for (const auto& [name, initials] : cases) EXPECT_EQ(SdlPlaceholderArt::InitialsOf(name), initials) << name;
}

TEST_F(SdlRenderTest, MasksShowSpritesInsideOrOutsideThem) {
    auto& maskObject = world.scene().CreateObject("Mask");
    // Centred at -2.5 and 5 units wide, the mask runs from -5 to 0, which is pixels 0 to 49 over
    // the full height.
    maskObject.transform().SetPosition({-2.5f, 0, 0});
    maskObject.transform().SetLocalScale({5, 10, 1});
    maskObject.AddComponent<SpriteMask>().SetSprite(unit);
    auto& inside = AddSprite("Inside", {0, 2.5f, 0}, Color::red(), 0, 10.0f);
    inside.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    // Replaces the scale given to AddSprite: 10 wide and 5 high around y = 2.5 is the upper half
    // of the screen. The blue sprite takes the lower half the same way, so each quarter shows one
    // combination of sprite and mask.
    inside.transform().SetLocalScale({10, 5, 1});
    auto& outside = AddSprite("Outside", {0, -2.5f, 0}, Color::blue(), 0, 10.0f);
    outside.SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    outside.transform().SetLocalScale({10, 5, 1});
    Render();
    // The mask covers the left half of the screen.
    EXPECT_PRED2(Same, At(25, 75), kRed) << Show(At(25, 75));
    EXPECT_PRED2(Same, At(75, 75), kBlack) << Show(At(75, 75));
    EXPECT_PRED2(Same, At(25, 25), kBlack) << Show(At(25, 25));
    EXPECT_PRED2(Same, At(75, 25), kBlue) << Show(At(75, 25));
}

TEST_F(SdlRenderTest, LightsDarkenTheWorldOutsideTheirRadius) {
    // On a white ground the red channel is simply the light's strength times 255.
    AddSprite("Ground", {0, 0, 0}, Color::white(), 0, 20.0f);
    auto& sun = world.scene().CreateObject("Sun").AddComponent<Light2D>();
    sun.lightType = Light2DKind::Global;
    // 255 x 0.25 is about 64, the level expected far from the lamp.
    sun.intensity = 0.25f;
    auto& lampObject = world.scene().CreateObject("Lamp");
    // World (2, 2) is pixel (70, 70). The radii of 1 and 2 units are 10 and 20 pixels, so (70,
    // 55), 15 pixels below, falls midway between them.
    lampObject.transform().SetPosition({2, 2, 0});
    auto& lamp = lampObject.AddComponent<Light2D>();
    lamp.pointLightInnerRadius = 1.0f;
    lamp.pointLightOuterRadius = 2.0f;
    Render();
    // Far from the lamp: the ambient quarter.
    EXPECT_NEAR(At(10, 10).r, 64, 4) << Show(At(10, 10));
    // Inside the inner radius: fully lit.
    EXPECT_GE(At(70, 70).r, 250) << Show(At(70, 70));
    // Between the radii: in between.
    const int mid = At(70, 55).r;
    EXPECT_GT(mid, 70);
    EXPECT_LT(mid, 250);
    // Without lights, nothing is darkened.
    world.scene().Destroy(sun.object());
    world.scene().Destroy(lampObject);
    // The lights go out of the scene with a frame, so the step has to come before the next Draw.
    world.StepFrame();
    EXPECT_GE(Draw(10, 10).r, 250);
}

TEST_F(SdlRenderTest, SpritesFlipAroundTheirPivot) {
    // A texture red on its left half, blue on the right.
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    // Without point sampling the two colours would blend across the middle of the enlarged
    // texture.
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    auto& o = world.scene().CreateObject("Flag");
    o.transform().SetLocalScale({4, 4, 1});
    auto& r = o.AddComponent<SpriteRenderer>();
    // Two pixels at 1 a unit make a 2 x 1 sprite with its pivot in the centre. Scaled by 4 it
    // covers x 10 to 89 and y 30 to 69.
    r.SetSprite(Sprite::Create("flag", tex, Rect(0, 0, 2, 1), Vec2(1, 0.5f), 1));
    Render();
    EXPECT_PRED2(Same, At(30, 50), kRed) << Show(At(30, 50));
    EXPECT_PRED2(Same, At(70, 50), kBlue) << Show(At(70, 50));
    // The pivot is central, so the sprite keeps its place and only its halves trade sides.
    r.SetFlipX(true);
    Render();
    EXPECT_PRED2(Same, At(30, 50), kBlue) << Show(At(30, 50));
    EXPECT_PRED2(Same, At(70, 50), kRed) << Show(At(70, 50));
    // A mirroring scale does the same.
    r.SetFlipX(false);
    // The flip is taken back first, because a flip and a mirroring scale together would cancel
    // out.
    o.transform().SetLocalScale({-4, 4, 1});
    Render();
    EXPECT_PRED2(Same, At(30, 50), kBlue) << Show(At(30, 50));
    EXPECT_PRED2(Same, At(70, 50), kRed) << Show(At(70, 50));
}

TEST_F(SdlRenderTest, RawImagesShowTheirUvRectAndRedrawAfterApply) {
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    auto& canvas = AddOverlayCanvas();
    auto& fog = AddFullElement(canvas.object(), "Fog");
    auto& raw = fog.AddComponent<RawImage>();
    raw.SetTexture(tex);
    Render();
    // The two texels are stretched over the whole screen, so each covers 50 columns.
    EXPECT_PRED2(Same, At(25, 50), kRed);
    EXPECT_PRED2(Same, At(75, 50), kBlue);
    // Only the right half of the texture, over the whole rect.
    raw.SetUvRect(Rect(0.5f, 0, 0.5f, 1));
    Render();
    EXPECT_PRED2(Same, At(25, 50), kBlue) << Show(At(25, 50));
    // New pixels show once applied.
    tex->SetPixel(1, 0, Color::green());
    tex->Apply();
    Render();
    EXPECT_PRED2(Same, At(25, 50), kGreen) << Show(At(25, 50));
}

// Two frames, red then blue, one a second.
class BlinkTile : public Tile {
public:
    // The base takes a copy of `red` before the member moves from it, since bases are built before
    // members. The tile thus keeps a still sprite as well as its frames.
    BlinkTile(SpritePtr red, SpritePtr blue) : Tile("blink", red), red_(std::move(red)), blue_(std::move(blue)) {}
    bool GetTileAnimationData(Vec3i, const Tilemap&, TileAnimationData& data) override {
        data.animatedSprites = {red_, blue_};
        // One frame a second, so the two sprites repeat every 2 seconds.
        data.animationSpeed = 1.0f;
        return true;
    }

private:
    SpritePtr red_, blue_;
};

TEST_F(SdlRenderTest, AnimatedTilesShowTheFrameOfTheGameClock) {
    // Makes a one-pixel sprite at 1 pixel a unit, which fills a cell with a single colour.
    const auto solid = [](Color c) {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->SetPixel(0, 0, c);
        t->Apply();
        return Sprite::Create("solid", t, Rect(0, 0, 1, 1), Vec2(0.5f, 0.5f), 1);
    };
    auto& gridObject = world.scene().CreateObject("Grid");
    gridObject.AddComponent<Grid>();
    auto& mapObject = gridObject.CreateChild("Water");
    auto& map = mapObject.AddComponent<Tilemap>();
    mapObject.AddComponent<TilemapRenderer>();
    map.SetTile({0, 0, 0}, std::make_shared<BlinkTile>(solid(Color::red()), solid(Color::blue())));
    world.StepFrame();
    EXPECT_PRED2(Same, Draw(55, 55), kRed) << Show(At(55, 55));
    // 60 frames of 1/60 s move the animation on by one sprite. Draw itself doesn't advance the
    // clock.
    world.StepFrames(60);  // a second later
    EXPECT_PRED2(Same, Draw(55, 55), kBlue) << Show(At(55, 55));
}

TEST_F(SdlRenderTest, LinesAndParticlesDrawInTheWorld) {
    auto& lineObject = world.scene().CreateObject("Line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    // On screen the line runs from (10, 20) to (50, 20) and then up to (50, 80). A width of 0.5
    // units is 5 pixels, so (30, 30) lies well clear of it.
    const Vec3 points[] = {{-4, -3, 0}, {0, -3, 0}, {0, 3, 0}};
    line.SetPositions(points);
    line.SetStartWidth(0.5f);
    line.SetEndWidth(0.5f);
    line.SetStartColor(Color::green());
    line.SetEndColor(Color::green());
    auto& emitterObject = world.scene().CreateObject("Sparks");
    auto& sparks = emitterObject.AddComponent<ParticleEmitter>();
    // Keeps the emitter from starting by itself, so that the one particle set below is the only
    // one.
    sparks.main.playOnAwake = false;
    sparks.main.simulationSpace = ParticleSimulationSpace::World;
    Particle p;
    p.position = {3, 3, 0};
    p.startColor = Color::red();
    p.startSize = 1.0f;
    // Equal lifetimes mean a particle at the very start of its life.
    p.remainingLifetime = p.startLifetime = 5.0f;
    sparks.SetParticles(std::span<const Particle>(&p, 1));
    Render();
    EXPECT_PRED2(Same, At(30, 20), kGreen) << Show(At(30, 20));  // on the first leg
    EXPECT_PRED2(Same, At(50, 70), kGreen) << Show(At(50, 70));  // on the second
    EXPECT_PRED2(Same, At(50, 20), kGreen) << Show(At(50, 20));  // the corner
    EXPECT_PRED2(Same, At(30, 30), kBlack) << Show(At(30, 30));
    EXPECT_PRED2(Same, At(80, 80), kRed) << Show(At(80, 80));    // the particle
    // The particle is 1 unit wide and covers 75 to 84 around (80, 80), so this point is just
    // outside it.
    EXPECT_PRED2(Same, At(80, 70), kBlack) << Show(At(80, 70));
}

TEST_F(SdlRenderTest, AWorldTextDrawsAtItsPlaceInTheWorld) {
    ASSERT_TRUE(SdlFontLibrary::Install());
    {
        auto& o = world.scene().CreateObject("Sign");
        // World (2.5, 2.5) is pixel (75, 75). The 4 x 3 unit layout box around it covers x 55 to
        // 94 and y 60 to 89, all in the upper right quarter.
        o.transform().SetPosition({2.5f, 2.5f, 0});
        auto& text = o.AddComponent<RichText>();
        text.SetFontSize(2.0f);  // world units
        text.SetAlignment(TextAlignment::Center);
        text.SetLayoutSize({4, 3});
        text.SetText("W");
        Render();
        // `left` counts lit pixels anywhere outside the upper right quarter, the lower right
        // included.
        int right = 0, left = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (At(x, y).r > 100) (x >= 50 && y >= 50 ? right : left) += 1;
        EXPECT_GT(right, 20);
        EXPECT_EQ(left, 0);
        // As with the label test, the text goes before the fonts it was laid out with.
        world.scene().Destroy(o);
        world.StepFrame();
    }
    SdlFontLibrary::Uninstall();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A liquid material over a sprite, filled to `level` with opaque blue, without waves or bubbles.
std::shared_ptr<Material> Liquid(float level) {
    // The level is a share of the sprite's height, from 0 at the bottom to 1 at the top. Full
    // alpha for both liquid and sprite keeps the two colours pure, and a surface without waves
    // lets a test name the exact row where they meet.
    auto mat = std::make_shared<Material>(Shader::Find(Shader::kLiquid));
    mat->SetFloat("_FillLevel", level);
    mat->SetColor("_LiquidColor", Color::blue());
    mat->SetFloat("_LiquidAlpha", 1.0f);
    mat->SetFloat("_SpriteAlpha", 1.0f);
    mat->SetFloat("_WaveAmplitude", 0.0f);
    mat->SetFloat("_BubbleCount", 0.0f);
    return mat;
}

TEST_F(SdlRenderTest, ALiquidMaterialFillsTheSpriteUpToItsLevel) {
    // World: an 8-unit red square (80 pixels, 10..90) half full.
    SpriteRenderer& jar = AddSprite("Jar", {0, 0, 0}, Color::red(), 0, 8.0f);
    // Half of the 80 pixels from 10 up puts the surface at y = 50, between the points at 20 and
    // 80.
    jar.SetMaterial(Liquid(0.5f));
    Render();
    EXPECT_PRED2(Same, At(50, 20), kBlue) << Show(At(50, 20));  // low in the jar
    EXPECT_PRED2(Same, At(50, 80), kRed) << Show(At(50, 80));   // above the level
    // A plain material draws it the plain way.
    jar.SetMaterial(std::make_shared<Material>(Shader::Find(Shader::kSpriteUnlit)));
    Render();
    EXPECT_PRED2(Same, At(50, 20), kRed) << Show(At(50, 20));
    // Takes the jar out of the picture, so that the pixels below come from the canvas alone.
    jar.object().SetActive(false);

    // Interface: a full-screen image a quarter full.
    auto& canvas = AddOverlayCanvas();
    auto& panel = AddFullElement(canvas.object(), "Panel");
    auto& image = panel.AddComponent<Image>();
    image.SetSprite(unit);
    image.SetColor(Color::green());
    // A quarter of 100 pixels puts the surface at y = 25. Above it the image keeps its own green
    // tint.
    image.SetMaterial(Liquid(0.25f));
    Render();
    EXPECT_PRED2(Same, At(50, 10), kBlue) << Show(At(50, 10));
    EXPECT_PRED2(Same, At(50, 50), kGreen) << Show(At(50, 50));
}

}  // namespace
}  // namespace engine
