#include "engine/core/TestWorld.h"

#include "engine/platform/App.h"
#include "engine/platform/Battery.h"
#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"

namespace engine {

TestWorld::TestWorld(double frameSeconds, WorldConfig config) : World(config), frameSeconds_(frameSeconds) {
    // Every test starts from the same services: no input, focused, nothing quit, default screen.
    Input::Reset();
    App::Reset();
    Screen::Reset();
    Prefs::Reset();
    Battery::ClearFake();
    LoadScene(SceneDefinition{"test", 0, nullptr});
}

}  // namespace engine
