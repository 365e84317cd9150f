#ifndef URX_CORE_FILTERS_FILTER_CONST_H_
#define URX_CORE_FILTERS_FILTER_CONST_H_

#include <stddef.h>

namespace urx
{
    // Analog sections per filter, and biquad sections per own bank.
    constexpr size_t FILTER_CHAINS_MAX = 32;

    // Sizes of block-based filter work.
    constexpr size_t FILTER_BUFFER_MAX      = 4096;
    constexpr size_t FILTER_RANK_MIN        = 8;
    constexpr size_t FILTER_RANK_MAX        = 12;
    constexpr size_t FILTER_CONVOLUTION_MAX = 4096;

    // Filter type codes. Each odd code designs its sections through the
    // bilinear transform; the code after it (code + FILTER_MATCHED) uses the
    // same prototype through the matched z-transform. 0 and every code above
    // FILTER_TYPE_LAST pass the signal through.
    constexpr size_t FILTER_OFF     = 0;
    constexpr size_t FILTER_MATCHED = 1;

    // Plain resonant sections, damping set by the quality.
    constexpr size_t FILTER_RLC_LOWPASS        = 1;
    constexpr size_t FILTER_RLC_HIGHPASS       = 3;
    constexpr size_t FILTER_RLC_LOWSHELF       = 5;
    constexpr size_t FILTER_RLC_HIGHSHELF      = 7;
    constexpr size_t FILTER_RLC_BELL           = 9;
    constexpr size_t FILTER_RLC_RESONANCE      = 11;
    constexpr size_t FILTER_RLC_NOTCH          = 13;
    constexpr size_t FILTER_RLC_SHELF_PAIR_IN  = 15; // gain inside [freq, freq2]
    constexpr size_t FILTER_RLC_SHELF_PAIR_OUT = 17; // gain outside [freq, freq2]
    constexpr size_t FILTER_RLC_BANDPASS       = 19;

    // Butterworth-Chebyshev sections.
    constexpr size_t FILTER_BWC_LOWPASS        = 21;
    constexpr size_t FILTER_BWC_HIGHPASS       = 23;
    constexpr size_t FILTER_BWC_LOWSHELF       = 25;
    constexpr size_t FILTER_BWC_HIGHSHELF      = 27;
    constexpr size_t FILTER_BWC_BELL           = 29;
    constexpr size_t FILTER_BWC_SHELF_PAIR_IN  = 31;
    constexpr size_t FILTER_BWC_SHELF_PAIR_OUT = 33;
    constexpr size_t FILTER_BWC_BANDPASS       = 35;

    // Linkwitz-Riley: two identical Butterworth-Chebyshev filters in series.
    constexpr size_t FILTER_LRX_LOWPASS        = 37;
    constexpr size_t FILTER_LRX_HIGHPASS       = 39;
    constexpr size_t FILTER_LRX_LOWSHELF       = 41;
    constexpr size_t FILTER_LRX_HIGHSHELF      = 43;
    constexpr size_t FILTER_LRX_BELL           = 45;
    constexpr size_t FILTER_LRX_SHELF_PAIR_IN  = 47;
    constexpr size_t FILTER_LRX_SHELF_PAIR_OUT = 49;
    constexpr size_t FILTER_LRX_BANDPASS       = 51;

    constexpr size_t FILTER_TYPE_LAST = 52;
}

#endif // URX_CORE_FILTERS_FILTER_CONST_H_
