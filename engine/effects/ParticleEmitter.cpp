/*
 * Creates particles in bursts or at a steady rate, then ages, moves and removes them each frame.
 * Both routes end in EmitMany, which applies the capacity limit, samples the shape and converts to
 * world space when needed. Play, Stop, Pause and Clear steer three flags that Simulate reads,
 * while emitDebt_ carries fractions of a particle between steps. Explicit bursts and state changes
 * are reported to the active recorder; particles made by the rate are not.
 */
#include "engine/effects/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitRecorder.h"
#include "engine/math/Random.h"

namespace engine {

namespace {

// A live buffer this big is reserved at the first burst; larger limits grow as needed.
constexpr int kReserveLimit = 1 << 16;

struct ShapeSample {
    Vec3 offset;
    Vec3 direction;
};

// Returns a start offset and a direction in the emitter's space. For a circle of radius 2 with
// scale.z 0.5, a sample of (0, 1) gives the offset (0, 1, 0). The direction comes from the
// unscaled sample, so squashing the shape does not bend it, and a sample at the very centre goes
// up.
ShapeSample SampleShape(const ParticleEmitter::ShapeModule& s) {
    if (!s.enabled) return {Vec3::zero(), Vec3::up()};
    switch (s.kind) {
        case ParticleShapeKind::Circle:
        case ParticleShapeKind::Ring: {
            const Vec2 v = s.kind == ParticleShapeKind::Circle ? Random::insideUnitCircle() : Random::onUnitCircle();
            const Vec2 d = v.normalized();
            // Flat in the shape's x–z plane; its z shows as the emitter's y.
            return {{v.x * s.radius * s.scale.x, v.y * s.radius * s.scale.z, 0.0f},
                    d == Vec2::zero() ? Vec3::up() : Vec3(d)};
        }
        case ParticleShapeKind::Box:
            return {{(Random::value() - 0.5f) * s.scale.x, (Random::value() - 0.5f) * s.scale.y, 0.0f}, Vec3::up()};
    }
    return {Vec3::zero(), Vec3::up()};
}

Color PickColor(const ParticleColor& c) {
    if (c.mode == ParticleColor::Mode::Color) return c.color;
    // One random value blends all channels together, so each colour lies on the line between the
    // two.
    return Color::Lerp(c.colorMin, c.colorMax, Random::value());
}

}  // namespace

// The flags keep their defaults, started_ included, so the copy waits for its own OnSceneStart
// before it plays by itself.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Renderer(other), main(other.main), emission(other.emission), shape(other.shape) {}

// ---- bursts ----

void ParticleEmitter::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleEmitter::Emit(const EmitParams& params, int count) {
    // Recorded before EmitMany runs, so the count is the one asked for, even if it is zero or more
    // than there is room for.
    if (ParticleEmitRecorder* rec = ParticleEmitRecorder::Active()) {
        ParticleEmitRecord r;
        r.kind = ParticleEmitRecord::Kind::Emit;
        r.emitter = Ref<ParticleEmitter>(this);
        r.emitterName = object().name();
        r.count = count;
        r.hasPosition = params.position.has_value();
        r.applyShapeToPosition = params.applyShapeToPosition;
        r.localPoint = params.position.value_or(Vec3::zero());
        r.worldPoint = transform().TransformPoint(r.localPoint);
        if (params.startColor) {
            r.colorSource = ParticleEmitRecord::ColorSource::Override;
            r.color0 = r.color1 = *params.startColor;
        } else if (main.startColor.mode == ParticleColor::Mode::RandomBetweenTwoColors) {
            r.colorSource = ParticleEmitRecord::ColorSource::RandomBetweenTwoColors;
            r.color0 = main.startColor.colorMin;
            r.color1 = main.startColor.colorMax;
        } else {
            r.colorSource = ParticleEmitRecord::ColorSource::Color;
            r.color0 = r.color1 = main.startColor.color;
        }
        rec->Add(std::move(r));
    }
    EmitMany(&params, count);
}

// Null params mean the shape and the emitter's own colour decide everything, as for the steady
// rate. With maxParticles 1000 and 990 alive, a request for 25 makes 10. If the limit was lowered
// below the live count, room is negative and nothing is made.
void ParticleEmitter::EmitMany(const EmitParams* params, int count) {
    const int room = Capacity() - particleCount();
    const int n = std::min(count, room);
    if (n <= 0 || !(main.startLifetime > 0.0f)) return;
    if (particles_.capacity() < static_cast<std::size_t>(std::min(Capacity(), kReserveLimit)))
        particles_.reserve(static_cast<std::size_t>(std::min(Capacity(), kReserveLimit)));

    const bool world = main.simulationSpace == ParticleSimulationSpace::World;
    // Read once for the whole burst; local particles skip the conversion below.
    const Matrix4x4 toWorld = world ? transform().localToWorldMatrix() : Matrix4x4::identity();
    for (int k = 0; k < n; ++k) {
        const ShapeSample s = SampleShape(shape);
        Vec3 position = s.offset;
        if (params && params->position)
            position = params->applyShapeToPosition ? *params->position + s.offset : *params->position;
        Vec3 velocity = s.direction * main.startSpeed;
        const Color color = params && params->startColor ? *params->startColor : PickColor(main.startColor);
        if (world) {
            position = toWorld.MultiplyPoint3x4(position);
            // Converted as a vector, so the emitter's position does not leak into the speed.
            velocity = toWorld.MultiplyVector(velocity);
        }
        particles_.push_back({position, velocity, main.startLifetime, main.startLifetime, color, main.startSize});
    }
}

// ---- state ----

namespace {
void Record(ParticleEmitter& e, ParticleEmitRecord::Kind kind,
            ParticleStopBehavior stop = ParticleStopBehavior::StopEmitting) {
    ParticleEmitRecorder* rec = ParticleEmitRecorder::Active();
    if (!rec) return;
    ParticleEmitRecord r;
    r.kind = kind;
    r.emitter = Ref<ParticleEmitter>(&e);
    r.emitterName = e.object().name();
    r.stopBehavior = stop;
    rec->Add(std::move(r));
}
}  // namespace

void ParticleEmitter::Play() {
    Record(*this, ParticleEmitRecord::Kind::Play);
    // Live particles and any fractional debt are kept, so playing after a pause carries on where
    // it froze.
    paused_ = false;
    playing_ = true;
    emitting_ = true;
}

void ParticleEmitter::Stop(ParticleStopBehavior behavior) {
    Record(*this, ParticleEmitRecord::Kind::Stop, behavior);
    emitting_ = false;
    paused_ = false;
    // Drops the owed fraction, so a later Play starts counting from zero.
    emitDebt_ = 0.0f;
    // Must come before playing_ is updated, which depends on whether particles remain.
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    // Still "playing" while the live particles finish.
    playing_ = playing_ && !particles_.empty();
}

void ParticleEmitter::Pause() {
    Record(*this, ParticleEmitRecord::Kind::Pause);
    paused_ = true;
}

void ParticleEmitter::Clear() {
    Record(*this, ParticleEmitRecord::Kind::Clear);
    particles_.clear();
    // An emitter that is still emitting stays playing, as new particles will follow; one that was
    // only finishing its last particles is done.
    if (!emitting_) playing_ = false;
}

// ---- live particles ----

int ParticleEmitter::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleEmitter::SetParticles(std::span<const Particle> particles, int count) {
    // The negative test comes first, because the cast would turn a negative count into a huge one.
    if (count < 0 || static_cast<std::size_t>(count) > particles.size())
        throw std::out_of_range("SetParticles: count " + std::to_string(count) + " for a buffer of " +
                                std::to_string(particles.size()));
    const std::size_t n = std::min(static_cast<std::size_t>(count), static_cast<std::size_t>(Capacity()));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

// ---- simulation ----

void ParticleEmitter::Simulate(float dt) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    if (paused_ || !(dt > 0.0f) || !std::isfinite(dt)) return;

    Vec3 gravity{0.0f, -kGravity * main.gravity, 0.0f};
    // Local particles hold their velocity in the emitter's space, so the world's downward pull is
    // brought into that space; otherwise a rotated emitter would have them fall sideways.
    if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravity != 0.0f)
        gravity = transform().InverseTransformVector(gravity);
    // Compacts in place: survivors slide down over expired particles and keep their order.
    // Velocity is updated before position, so a step's gravity already affects that step's
    // movement.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (!(p.remainingLifetime > 0.0f)) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    // Runs after ageing, so new particles keep their full lifetime and first move in the next
    // step, and slots freed above can be reused at once.
    if (playing_ && emitting_ && emission.enabled && emission.rateOverTime > 0.0f) {
        // At a rate of 10 and a dt of 0.25 the debt is 2.5: two particles are made and 0.5 is
        // carried. The next step reaches 3.0 and makes three.
        emitDebt_ += emission.rateOverTime * dt;
        const float cap = static_cast<float>(Capacity());
        if (!(emitDebt_ <= cap)) emitDebt_ = cap;  // also catches an infinite rate
        const int n = static_cast<int>(emitDebt_);
        // Whole particles are paid off even if EmitMany finds no room, so a full emitter does not
        // save up a burst for later.
        emitDebt_ -= static_cast<float>(n);
        EmitMany(nullptr, n);
    }
    // Completes a Stop that left particles alive: playing ends in the step that removes the last
    // one.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleEmitter::bounds() const {
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4 m = local ? transform().localToWorldMatrix() : Matrix4x4::identity();
    if (particles_.empty()) return Bounds(transform().position(), Vec3::zero());
    Bounds b(m.MultiplyPoint3x4(particles_.front().position), Vec3::zero());
    for (const Particle& p : particles_) {
        const Vec3 c = m.MultiplyPoint3x4(p.position);
        // Each particle widens the box by half its start size in x and y, so size 2 adds 1 on
        // every side; the absolute value keeps a negative size from swapping the corners.
        const float h = std::fabs(p.startSize) * 0.5f;
        b.Encapsulate(c - Vec3{h, h, 0.0f});
        b.Encapsulate(c + Vec3{h, h, 0.0f});
    }
    return b;
}

void ParticleEmitter::OnFrame() { Simulate(Time::delta()); }

void ParticleEmitter::OnSceneStart() {
    started_ = true;
    // A Play made before scene start is not repeated, which also avoids a second Play record.
    if (main.playOnAwake && !isPlaying()) Play();
}

void ParticleEmitter::OnActivated() {
    Renderer::OnActivated();
    // The first activation waits for OnSceneStart, so code that adds an emitter can set it up first.
    if (started_ && main.playOnAwake && !isPlaying()) Play();
}

void ParticleEmitter::OnDeactivated() { Renderer::OnDeactivated(); }

}  // namespace engine
