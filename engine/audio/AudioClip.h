#pragma once
// A sound by name with its length. The back end that plays sound derives its own clip from
// this one (carrying the decoded samples); the headless engine needs only name and length.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    // A negative or NaN length is stored as 0.
    AudioClip(std::string name, float length);
    virtual ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    float length() const { return length_; }

    // A clip with no file behind it (tests, generated sounds).
    static std::shared_ptr<AudioClip> Create(std::string name, float length);
    // The clip "content/Audio/<name>.<ext>" through the installed decoder, loaded once and
    // kept. A missing or unreadable clip gives nullptr, with one warning per name: it is
    // silent wherever it is played.
    static std::shared_ptr<AudioClip> Load(std::string_view name);

private:
    std::string name_;
    float length_;
};

}  // namespace engine
