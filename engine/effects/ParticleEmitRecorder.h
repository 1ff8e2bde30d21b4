#pragma once
// Records what the game asks of particle emitters (bursts and play/stop/pause/clear), for tests
// of code that fires effects headless. While one is alive every emitter reports to it; without
// one nothing is kept.
//
//   ParticleEmitRecorder recorder;
//   manager.EmitParticles(dust, 5, {2, 3, 0});
//   EXPECT_EQ(recorder.records().back().count, 5);
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

struct ParticleEmitRecord {
    enum class Kind { Emit, Play, Stop, Pause, Clear };
    // Where a burst's colour came from.
    enum class ColorSource {
        Override,                // the burst's EmitParams colour (color0)
        Color,                   // the emitter's single start colour (color0)
        RandomBetweenTwoColors,  // the emitter's two colours (color0 to color1)
    };

    Kind kind = Kind::Emit;
    Ref<ParticleEmitter> emitter;
    std::string emitterName;  // the emitter's object name
    // ---- Emit ----
    int count = 0;
    bool hasPosition = false;  // the burst gave a position (else the emitter's origin below)
    bool applyShapeToPosition = false;
    Vec3 localPoint;  // in the emitter's space
    Vec3 worldPoint;
    ColorSource colorSource = ColorSource::Color;
    Color color0;
    Color color1;
    // ---- Stop ----
    ParticleStopBehavior stopBehavior = ParticleStopBehavior::StopEmitting;
};

class ParticleEmitRecorder {
public:
    ParticleEmitRecorder();
    ~ParticleEmitRecorder();
    ParticleEmitRecorder(const ParticleEmitRecorder&) = delete;
    ParticleEmitRecorder& operator=(const ParticleEmitRecorder&) = delete;

    const std::vector<ParticleEmitRecord>& records() const { return records_; }
    // The bursts only (Kind::Emit), in order.
    std::vector<ParticleEmitRecord> Emits() const;
    // Particles asked for in all bursts of one emitter.
    int EmittedCount(const ParticleEmitter& emitter) const;
    void Clear() { records_.clear(); }

    // The recorder in charge, or nullptr (the innermost alive one).
    static ParticleEmitRecorder* Active();
    void Add(ParticleEmitRecord record) { records_.push_back(std::move(record)); }

private:
    std::vector<ParticleEmitRecord> records_;
    ParticleEmitRecorder* previous_ = nullptr;
};

}  // namespace engine
