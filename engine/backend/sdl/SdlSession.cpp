/*
 * Sets up and tears down the SDL parts and routes each frame between them. PollEvents feeds the
 * window first and then the input, and Present draws, shows the frame and applies screen requests.
 * The input's surface sizes are refreshed whenever the window may have changed, so pointer
 * positions match what is shown.
 */
#include "engine/backend/sdl/SdlSession.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/backend/sdl/SdlFontLibrary.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace engine {

SdlSession::SdlSession(Mode mode, const std::string& title) : mode_(mode) {
    fonts_ = true;
    SdlFontLibrary::Install();
    try {
        if (mode == Mode::Window) {
            window_ = std::make_unique<SdlWindow>(title);
            renderer_ = std::make_unique<SdlRenderer>(window_->renderer());
            input_ = std::make_unique<SdlInput>();
            UpdateInputSurface();
            audio_ = SdlAudioBackend::Open();
        } else {
            const ScreenState& s = Screen::State();
            offscreen_ = std::make_unique<SdlOffscreen>(s.width, s.height);
            renderer_ = std::make_unique<SdlRenderer>(offscreen_->renderer());
        }
    } catch (...) {
        // The destructor does not run after a throw here, so the parts are undone by hand, the
        // renderer before the window or surface it draws on.
        renderer_.reset();
        window_.reset();
        offscreen_.reset();
        SdlFontLibrary::Uninstall();
        throw;
    }
}

SdlSession::~SdlSession() {
    // The world may already be gone, so the pointer is only compared until it proves to be the
    // current world.
    if (attached_ && World::CurrentOrNull() == attached_) attached_->Extension<AudioSystem>().SetBackend(nullptr);
    audio_.reset();
    // The renderer's textures belong to the window's or off-screen target's SDL renderer, so it
    // must go before them.
    renderer_.reset();
    window_.reset();
    offscreen_.reset();
    input_.reset();
    if (fonts_) SdlFontLibrary::Uninstall();
    SDL_Quit();
}

void SdlSession::Attach(World& world) {
    // Off-screen sessions never open audio, so the world's sound is left as it is.
    if (!audio_) return;
    world.Extension<AudioSystem>().SetBackend(audio_);
    attached_ = &world;
}

void SdlSession::UpdateInputSurface() {
    if (!window_ || !input_) return;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    window_->Sizes(ww, wh, pw, ph);
    input_->SetSurface(ww, wh, pw, ph);
}

void SdlSession::PollEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Sizes are updated before the input sees the same event, so it works with the new ones.
        if (window_->Handle(e)) UpdateInputSurface();
        input_->Handle(e);
    }
}

void SdlSession::Present(World& world) {
    // A stopped world is not drawn, but a window still presents and handles its requests.
    if (!world.IsStopped()) renderer_->Render(world);
    if (window_) {
        SDL_RenderPresent(window_->renderer());
        window_->ApplyScreenRequests();
        // A screen request can change the window's size, so the input is told again.
        UpdateInputSurface();
    }
}

bool SdlSession::vSyncActive() const { return window_ && window_->vSyncActive(); }

void SdlSession::WriteScreenshot(const std::filesystem::path& file) const {
    if (!offscreen_) throw std::runtime_error("screenshots are taken off-screen only");
    offscreen_->WritePng(file);
}

}  // namespace engine
