#pragma once
// The farm scene as the scene data builds it: the camera, the fourteen tilemaps painted with a
// farm layout, the Manager with its scene values, one object per central service, the
// interface root with the objects the farm references, and the scene's workers and storage.
// The game, the window and the tests all build this one scene.
//
//   world.LoadScene(FarmSceneDefinition());            // the game's own farm
//   BuildFarmScene(scene, {FarmLayout::Tiny()});       // a few cells of each kind
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextAlignment.h"

namespace engine {
class RectTransform;
class RichText;
class Scene;
class SceneObject;
}  // namespace engine

class Manager;

// A rectangle of cells: x, y of its lower-left cell and its width and height in cells.
struct CellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Contains(int cx, int cy) const { return cx >= x && cx < x + width && cy >= y && cy < y + height; }
};

// Which cells hold what. Every farm cell outside the owned area is forest; the owned area is
// grass with the dirt, watered dirt and pond rectangles inside it; the river runs in rows
// under the farm; the main-menu forest lies apart from the farm.
struct FarmLayout {
    CellRect farm;      // the farm tilemap's bounds (the grid)
    CellRect owned;     // the starting owned land
    CellRect dirt;      // tilled soil, dry
    CellRect watered;   // tilled soil, wet
    CellRect pond;      // pond water
    engine::Vec2i pondStartCell;  // a cell of it: the ponds' own starting water cell
    int riverRows = 0;  // rows of river under the farm, as wide as it
    CellRect menuForest;
    engine::Vec2i storageCell;
    std::vector<engine::Vec2i> workerCells;
    float cameraSize = 8.0f;
    // The camera's world limits (left and right, bottom and top), the river's room below the
    // bottom limit and the pan speed in world units a second. The starting view fits inside
    // with room to pan every way.
    engine::Vec2 cameraClampX;
    engine::Vec2 cameraClampY;
    int riverHeight = 0;
    float cameraMoveSpeed = 0.0f;

    // The game's farm: 40 × 30 cells, a 12 × 10 owned clearing with dirt and a pond.
    static FarmLayout Authored();
    // A few cells of each kind, for tests.
    static FarmLayout Tiny();
};

struct FarmSceneOptions {
    FarmLayout layout = FarmLayout::Authored();
    // Adds the Manager component to its object; tests add a recording subclass. Empty: Manager.
    std::function<Manager&(engine::SceneObject&)> addManager{};
    // With the save service, whose menu start begins a new farm in slot 0 at once. Without it
    // the farm stays on the main menu until AllStartStuff is called.
    bool withSaveService = true;
};

// Builds the farm scene into an empty scene (use inside a SceneDefinition).
void BuildFarmScene(engine::Scene& scene, const FarmSceneOptions& options = {});
// A picture that stretches sideways with its rectangle: the two ends (sprite + "_L", "_R") keep
// their art, the middle ("_M") stretches. pad: how far the ends reach out past the rectangle.
void StretchyPicture(engine::SceneObject& parent, const std::string& sprite, float cap, float pad);
// Where the middle menu's group rests on the canvas; its pieces are placed relative to it.
inline constexpr engine::Vec2 kMiddleMenuRest{0.0f, 103.0f};
// The middle menu's group (its pieces go in it), else the canvas itself.
engine::SceneObject& MiddleMenuParent(engine::SceneObject& canvas, const Manager& m);
// A canvas position of a middle-menu piece as its position in that parent.
engine::Vec2 InMiddleMenu(const Manager& m, engine::Vec2 canvasPosition);
// The art of that name when an atlas has it, else the back end's plain placeholder of that name.
engine::SpritePtr SpriteNamed(const std::string& name);
// A child interface rectangle of the parent at that anchored position and size.
engine::RectTransform& UiRect(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchored,
                              engine::Vec2 size);
// A one-line text in the game's sprite sheet, as a child interface rectangle of the parent.
engine::RichText& UiText(engine::SceneObject& parent, const std::string& name, engine::Vec2 anchored, engine::Vec2 size,
                         float fontSize, engine::Color colour,
                         engine::TextAlignment alignment = engine::TextAlignment::Center);
// The game's scene: "Main", build index 0, the authored farm.
engine::SceneDefinition FarmSceneDefinition();
