#pragma once
// The farm scene's crop and item pieces: the weed kinds and forest tree kinds the Manager draws
// from, the world-item pool with its template, the inventory panel
// with its row template and gold texts, the particle emitters of growth, planting, spending and
// the workers' foot dust,
// the lit sprite material. BuildFarmScene calls it once the interface exists.
namespace engine {
class Scene;
}  // namespace engine
class Manager;

// The forest kinds in the order that forms the two near groups (entries 0-2 and 3-5).
inline constexpr const char* kForestPlantNames[] = {"Tree_Oak",   "Tree_Pine",        "Tree_Maple",
                                                    "Tree_Birch", "Tree_SilverBirch", "Tree_PaperBirch"};

void BuildFarmContent(engine::Scene& scene, Manager& m);

// Throws, naming the record, when the forest cannot be planted or felled as the farm needs: fewer
// than six forest kinds, a forest kind that produces or regrows, a tree without trunk and shadow
// pictures or with a hop-back picture past its last, or a main-menu tilemap with fewer than two
// painted cells.
void CheckForestContent(const Manager& m);
