/*
 * Detects added or removed objects by comparing a recursive count of the branch each late frame,
 * and on a difference passes the branch's texts, inactive ones included, to the font manager.
 * Activation takes the first count and applies at once.
 */
#include "game/interface/FontWatcher.h"

#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "game/interface/FontManager.h"

namespace {

// Counts the object itself plus all its descendants: two children, one with a child of its own,
// give 4.
int CountObjects(const engine::SceneObject& o) {
    int n = 1;
    for (int i = 0; i < o.childCount(); ++i) n += CountObjects(o.GetChild(i));
    return n;
}

}  // namespace

void FontWatcher::OnActivated() {
    currentChildCount = CountObjects(object());
    ApplyToChildren();
}

void FontWatcher::OnLateFrame() {
    const int count = CountObjects(object());
    if (count == currentChildCount) return;
    currentChildCount = count;
    ApplyToChildren();
}

void FontWatcher::ApplyToChildren() {
    FontManager* manager = FontManager::Instance();
    if (!manager) return;
    for (engine::RichText* text : object().GetComponentsInChildren<engine::RichText>(true)) {
        manager->ApplyFontIfEligible(text);
    }
}
