#pragma once
// Everything the SDL back end runs for one program: the real fonts, and either the window with
// its renderer, input and sound, or an off-screen target for screenshots. Make it before the
// World (the fonts must be in before the scene is built, and the world must go first).
//
//   SdlSession session(SdlSession::Mode::Window);
//   World world;
//   session.Attach(world);
//   world.LoadScene(...);
//   RealTimeDriver driver(world);
//   driver.SetBeforeFrame([&] { session.PollEvents(); });
//   driver.SetAfterFrame([&] { session.Present(world); driver.SetPacing(!session.vSyncActive()); });
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class SdlAudioBackend;
class SdlInput;
class SdlOffscreen;
class SdlRenderer;
class SdlWindow;
class World;

class SdlSession {
public:
    enum class Mode {
        Window,     // a window on the display, with sound
        Offscreen,  // SDL's software renderer on a surface of the Screen state's size; silent
    };

    // Throws std::runtime_error when the window or target cannot be made.
    explicit SdlSession(Mode mode, const std::string& title = "Tillfolk");
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    Mode mode() const { return mode_; }
    // Gives the world's sound to SDL2_mixer (when a device opened). A world still current when
    // the session ends is silenced then.
    void Attach(World& world);

    // Window: moves SDL's pending events into the engine (input, focus, close, resizes).
    void PollEvents();
    // Draws the frame and shows it (window) or keeps it (off-screen), then applies the game's
    // screen requests. Nothing is drawn for a stopped world.
    void Present(World& world);
    bool vSyncActive() const;

    // Off-screen: writes the last frame drawn as a PNG.
    void WriteScreenshot(const std::filesystem::path& file) const;

    SdlRenderer& renderer() { return *renderer_; }
    SdlWindow* window() { return window_.get(); }
    SdlInput* input() { return input_.get(); }
    SdlOffscreen* offscreen() { return offscreen_.get(); }
    const std::shared_ptr<SdlAudioBackend>& audio() const { return audio_; }

private:
    void UpdateInputSurface();

    Mode mode_;
    bool fonts_ = false;
    World* attached_ = nullptr;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlOffscreen> offscreen_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::shared_ptr<SdlAudioBackend> audio_;
};

}  // namespace engine
