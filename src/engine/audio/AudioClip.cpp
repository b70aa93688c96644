/*
 * Measures the loudest absolute sample of a clip, 0 when empty.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float v : samples) peak = std::fmax(peak, std::fabs(v));
    return peak;
}

}  // namespace engine
