/*
 * Turns starts, stops, pauses, ends and volume changes into events on one list, in the order of
 * the calls. Beside the list it keeps two summaries: whether each source's main clip is playing,
 * and the last value written to each mixer parameter. Handlers for a source begin with FromSource,
 * which takes the source's settings at the call, and then replace what differs. Queries read the
 * list or a summary.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A source that is still sounding reads as not playing after this, until its next OnPlay.
void RecordingAudioBackend::Clear() {
    events_.clear();
    playing_.clear();
    parameters_.clear();
}

int RecordingAudioBackend::Count(AudioEventKind kind) const {
    int n = 0;
    for (const AudioEvent& e : events_) n += e.kind == kind;
    return n;
}

// The events are copies, so they outlast Clear.
std::vector<AudioEvent> RecordingAudioBackend::Of(AudioEventKind kind) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

// Searches from the newest event back. The pointer leads into events_, so do not keep it across
// another recorded event or Clear.
const AudioEvent* RecordingAudioBackend::Last(AudioEventKind kind) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

bool RecordingAudioBackend::IsPlaying(const AudioSource& source) const {
    // The Ref is built from a non-const source, hence the cast; nothing here changes the source.
    // One that was never reported reads as not playing.
    const auto it = playing_.find(Ref<AudioSource>(const_cast<AudioSource&>(source)));
    return it != playing_.end() && it->second;
}

// Knows only reported writes: a parameter has no value before its first one, and
// AudioMixer::ResetParameters leaves the old value here.
std::optional<float> RecordingAudioBackend::GetFloat(std::string_view parameter) const {
    const auto it = parameters_.find(std::string(parameter));
    if (it == parameters_.end()) return std::nullopt;
    return it->second;
}

AudioEvent RecordingAudioBackend::FromSource(AudioEventKind kind, const AudioSource& source,
                                             double time) const {
    AudioEvent e;
    e.kind = kind;
    e.time = time;
    e.source = Ref<AudioSource>(const_cast<AudioSource&>(source));
    e.sourceName = source.object().name();
    e.clip = source.clip() ? source.clip()->name() : std::string();
    // The source's own setting, without the group's gain or the listener volume.
    e.volume = source.volume();
    e.pitch = source.pitch();
    e.loop = source.loop();
    e.group = source.outputGroup() ? source.outputGroup()->name() : std::string();
    return e;
}

void RecordingAudioBackend::OnPlay(const AudioSource& source, double time) {
    events_.push_back(FromSource(AudioEventKind::Play, source, time));
    // Play without a clip is recorded as an event but counts as not playing.
    playing_[events_.back().source] = source.clip() != nullptr;
}

void RecordingAudioBackend::OnPlayOneShot(const AudioSource& source, const AudioOneShot& shot, double time) {
    AudioEvent e = FromSource(AudioEventKind::PlayOneShot, source, time);
    // The shot's values replace the source's, whose clip may be another one and whose volume lacks
    // the scale. playing_ is left alone, since it follows the main clip.
    e.clip = shot.clip ? shot.clip->name() : std::string();
    e.volume = shot.volume;
    e.volumeScale = shot.volumeScale;
    e.pitch = shot.pitch;
    e.loop = false;
    e.oneShot = shot.id;
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::OnStop(const AudioSource& source, double time) {
    events_.push_back(FromSource(AudioEventKind::Stop, source, time));
    playing_[events_.back().source] = false;
}

void RecordingAudioBackend::OnPause(const AudioSource& source, double time) {
    events_.push_back(FromSource(AudioEventKind::Pause, source, time));
    // Paused counts as not playing, just as in AudioSource::isPlaying.
    playing_[events_.back().source] = false;
}

void RecordingAudioBackend::OnEnded(const AudioSource& source, double time) {
    // The source keeps its clip after the end, so the event still names it.
    events_.push_back(FromSource(AudioEventKind::Ended, source, time));
    playing_[events_.back().source] = false;
}

void RecordingAudioBackend::OnOneShotEnded(const AudioSource& source, std::uint64_t id, double time) {
    AudioEvent e = FromSource(AudioEventKind::OneShotEnded, source, time);
    // FromSource filled in the main clip, which need not be the one that ended. The id ties this
    // event to its PlayOneShot.
    e.clip.clear();
    e.oneShot = id;
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::OnMixerWrite(const AudioMixer&, const std::string& parameter, float dB,
                                         double time) {
    AudioEvent e;
    e.kind = AudioEventKind::MixerWrite;
    e.time = time;
    e.parameter = parameter;
    e.value = dB;
    events_.push_back(std::move(e));
    // Holds the clamped value the mixer reports: a SetFloat of 30 is kept as 20.
    parameters_[parameter] = dB;
}

// No summary is kept for the listener; its latest volume is found through Last.
void RecordingAudioBackend::OnListenerVolume(float volume, double time) {
    AudioEvent e;
    e.kind = AudioEventKind::ListenerVolume;
    e.time = time;
    e.value = volume;
    events_.push_back(std::move(e));
}

}  // namespace engine
