// A windowed-sinc resampler for the extra sounds: a Blackman-windowed
// low-pass at 0.45 of the lower rate's Nyquist band, 32 taps per output
// frame at most ratios (more when the rate falls).
#pragma once

#include <vector>

namespace vesk::game {

// `in` at a rate `ratio` times the wanted one; n / ratio frames out.
std::vector<float> resample(const std::vector<float>& in, double ratio);

}  // namespace vesk::game
