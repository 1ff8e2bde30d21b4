#pragma once
// A particle emitter: bursts (Emit) and a steady rate, a simple simulation of velocity, gravity
// and lifetime every frame in scaled game time, and the live particles to read and write. It is
// a Renderer (sorting layer, order, material) the back end draws; headless it is data.
//
// States: Play() starts or resumes emitting. Stop(StopEmitting) ends emitting while the live
// particles finish their lifetimes (isPlaying stays true until the last one is gone);
// Stop(StopEmittingAndClear) also removes them. Pause() freezes emission and simulation until
// Play(). Emit works in any state; paused particles stay frozen.
//
// Shapes: particles start at the shape (in the emitter's space) and move away from its centre,
// or up (+y) for a box or a disabled shape. Circle and Ring lie flat in the shape's x–z plane,
// authored upright the way emitters are: shape z shows as the emitter's y, so a ring is sized
// with scale (x, 0, z). A box spans scale.x by scale.y.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSimulationSpace {
    Local,  // particles move with the emitter
    World,  // particles stay where they were emitted
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

enum class ParticleShapeKind {
    Circle,  // anywhere inside the circle
    Ring,    // on the circle's edge
    Box,
};

// The start colour: one colour, or a random blend between two for each particle.
struct ParticleColor {
    enum class Mode { Color, RandomBetweenTwoColors };
    Mode mode = Mode::Color;
    Color color = Color::white();
    Color colorMin = Color::white();
    Color colorMax = Color::white();

    ParticleColor() = default;
    ParticleColor(Color c) : color(c), colorMin(c), colorMax(c) {}  // NOLINT: a colour is a start colour
    ParticleColor(Color min, Color max)
        : mode(Mode::RandomBetweenTwoColors), color(max), colorMin(min), colorMax(max) {}
    friend bool operator==(const ParticleColor&, const ParticleColor&) = default;
};

// One live particle, in the emitter's simulation space.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    Color startColor = Color::white();
    float startSize = 1.0f;
    friend bool operator==(const Particle&, const Particle&) = default;
};

// What a burst may override.
struct EmitParams {
    // In the emitter's local space; none: where the shape puts each particle.
    std::optional<Vec3> position;
    // With a position: the shape's offset is added to it (else every particle starts exactly there).
    bool applyShapeToPosition = false;
    // This burst only; the emitter's own start colour is left as it is.
    std::optional<Color> startColor;
};

class ParticleEmitter : public Renderer {
public:
    struct MainModule {
        ParticleColor startColor;
        float startLifetime = 5.0f;  // seconds; 0 or less emits nothing
        float startSpeed = 5.0f;     // units per second
        float startSize = 1.0f;
        float gravity = 0.0f;      // multiplies 9.81 units/s² downward (world -y)
        int maxParticles = 1000;   // live particles beyond this are not made
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        bool playOnAwake = true;   // Play() at scene start and whenever the object is re-activated
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second while emitting
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShapeKind kind = ParticleShapeKind::Circle;
        float radius = 1.0f;
        Vec3 scale = Vec3::one();
    };

    static constexpr float kGravity = 9.81f;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    ParticleEmitter() = default;
    // Copies the settings; the copy starts with no particles, stopped.
    ParticleEmitter(const ParticleEmitter& other);

    // ---- bursts ----
    // count <= 0 emits nothing.
    void Emit(int count);
    void Emit(const EmitParams& params, int count);

    // ---- state ----
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause();
    // Removes every live particle; the state is kept.
    void Clear();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // ---- live particles ----
    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles with the first `count` of `particles` (at most maxParticles are
    // kept). count < 0 or above particles.size() throws std::out_of_range.
    void SetParticles(std::span<const Particle> particles, int count);
    void SetParticles(std::span<const Particle> particles) {
        SetParticles(particles, static_cast<int>(particles.size()));
    }

    // Advances emission and particles by dt seconds (the frame does this with the scaled frame
    // time; tests may call it directly).
    void Simulate(float dt);

    Bounds bounds() const override;

    void OnSceneStart() override;
    void OnFrame() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void EmitMany(const EmitParams* params, int count);
    int Capacity() const { return main.maxParticles > 0 ? main.maxParticles : 0; }

    std::vector<Particle> particles_;
    float emitDebt_ = 0.0f;  // fractional particles owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool started_ = false;  // OnSceneStart ran: the settings made after AddComponent are in
};

}  // namespace engine
