/*
 * Gives the decoder interface its virtual destructor, defined in one place.
 */
#include "engine/audio/AudioClipDecoder.h"

namespace engine {

AudioClipDecoder::~AudioClipDecoder() = default;

}  // namespace engine
