#include <core/filters/filter.h>

#include <math.h>

namespace urx
{
    // Two identical Butterworth-Chebyshev filters of twice the slope in
    // series, each carrying the square root of the gain.
    void Filter::calc_lrx_filter(size_t type, const filter_params_t *p)
    {
        static constexpr size_t LRX_TO_BWC = FILTER_LRX_LOWPASS - FILTER_BWC_LOWPASS;

        if ((type < FILTER_LRX_LOWPASS) || (type > FILTER_LRX_BANDPASS) || ((type & 1) == 0))
        {
            mode = MODE_NONE;
            return;
        }

        filter_params_t half = *p;
        half.slope           = p->slope * 2;
        half.gain            = sqrtf(p->gain);

        calc_bwc_filter(type - LRX_TO_BWC, &half);
        calc_bwc_filter(type - LRX_TO_BWC, &half);
    }
}
