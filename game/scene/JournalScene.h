#pragma once
// The journal window inside its panel: the four tabs and their pages (crops, achievements,
// workers, statistics), each page's scroll content and bar, the crop tile template, the first
// worker tile, the detail texts and large pictures, both selection shadows, the highlight behind
// an expanded achievement card and the crops' progress bar. The achievement tiles and statistic
// values built with the goals move into their pages here.
namespace engine {
class Scene;
}
class Manager;

// After the menu panels (the journal's panel) and the goals (its achievement and statistic
// pieces). A seed of the journal's crops without a crop throws, naming it.
void BuildJournalWindow(engine::Scene& scene, Manager& m);
