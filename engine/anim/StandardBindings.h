#pragma once
// The animatable properties of the engine's own drawn components: SpriteRenderer and Image
// ("sprite", "color.r/g/b/a"). Light2D registers its own with the effects module. Sprite keys
// loaded by name resolve through SpriteRegistry::Global() (a missing name shows its placeholder).
namespace engine {

class StandardBindings {
public:
    // Once per process (the animator module calls it when a world first animates). A property
    // already registered under the same name, by the game or a test, is kept.
    static void RegisterOnce();
};

}  // namespace engine
