// Volumes are 0..1 everywhere: anything above or below is clamped, and a value that is not a
// number (NaN) is refused in favour of a fallback, so it never reaches the mix.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline float SanitizeVolume(float volume, float fallback = 1.0f) {
    if (std::isnan(volume)) return std::clamp(fallback, 0.0f, 1.0f);
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
