/*
 * Keeps a stack of live recorders linked through previous_, with the innermost in gActive, where
 * emitters look it up to add their records.
 */
#include "engine/effects/ParticleEmitRecorder.h"

namespace engine {

namespace {
// Main thread only, like the emitters themselves.
ParticleEmitRecorder* gActive = nullptr;
}  // namespace

ParticleEmitRecorder::ParticleEmitRecorder() : previous_(gActive) { gActive = this; }

ParticleEmitRecorder::~ParticleEmitRecorder() {
    // Hands recording back to the recorder that was active before this one was made.
    if (gActive == this) gActive = previous_;
}

ParticleEmitRecorder* ParticleEmitRecorder::Active() { return gActive; }

std::vector<ParticleEmitRecord> ParticleEmitRecorder::Emits() const {
    std::vector<ParticleEmitRecord> out;
    for (const ParticleEmitRecord& r : records_)
        if (r.kind == ParticleEmitRecord::Kind::Emit) out.push_back(r);
    return out;
}

int ParticleEmitRecorder::EmittedCount(const ParticleEmitter& emitter) const {
    int n = 0;
    // Sums requested counts, so particles dropped because the emitter was full are still included.
    for (const ParticleEmitRecord& r : records_)
        if (r.kind == ParticleEmitRecord::Kind::Emit && r.emitter.handle() == emitter.handle()) n += r.count;
    return n;
}

}  // namespace engine
