/*
 * Fills the dsp table with the portable implementations, so that calls through dsp:: have a
 * target. A later assignment to a slot replaces the portable choice for callers of dsp::,
 * including the members here that go through the table themselves. Direct calls between native
 * functions are not affected by such a replacement.
 */
#include <dsp/dsp.h>
#include <dsp/native/context.h>
#include <dsp/native/vector.h>

#include "../installers.h"

namespace native
{
    // The slots are assigned without any locking, so this must be complete before another thread
    // calls through them.
    void dsp_init()
    {
        // finish does nothing but is installed, so that callers can pair it with start without
        // testing the slot.
        dsp::start  = native::start;
        dsp::finish = native::finish;

        // The order of the assignments is free, because nothing is called through the table while
        // it is being filled.
        dsp::copy                  = native::copy;
        dsp::copy_saturated        = native::copy_saturated;
        dsp::saturate              = native::saturate;
        dsp::move                  = native::move;
        dsp::fill                  = native::fill;
        // These three call native::fill directly; a replaced dsp::fill does not reach them.
        dsp::fill_zero             = native::fill_zero;
        dsp::fill_one              = native::fill_one;
        dsp::fill_minus_one        = native::fill_minus_one;
        dsp::abs                   = native::abs;
        dsp::abs_and_max           = native::abs_and_max;
        dsp::abs_normalized        = native::abs_normalized;
        // Works through dsp::minmax, dsp::scale and dsp::copy, so those slots must be filled
        // before its first call.
        dsp::normalize             = native::normalize;
        dsp::min                   = native::min;
        dsp::max                   = native::max;
        dsp::abs_max               = native::abs_max;
        dsp::abs_min               = native::abs_min;
        dsp::abs_max_index         = native::abs_max_index;
        dsp::abs_min_index         = native::abs_min_index;
        dsp::minmax                = native::minmax;
        dsp::abs_minmax            = native::abs_minmax;
        dsp::min_index             = native::min_index;
        dsp::max_index             = native::max_index;
        dsp::scale                 = native::scale;
        dsp::multiply              = native::multiply;
        dsp::scale_abs_max         = native::scale_abs_max;
        dsp::multiply_abs_max      = native::multiply_abs_max;
        dsp::multiply_pair_extrema = native::multiply_pair_extrema;
        dsp::scale_pair_abs_max    = native::scale_pair_abs_max;
        dsp::h_sum                 = native::h_sum;
        dsp::h_sqr_sum             = native::h_sqr_sum;
        dsp::h_abs_sum             = native::h_abs_sum;
        dsp::scalar_mul            = native::scalar_mul;
        dsp::accumulate            = native::accumulate;
        dsp::add_multiplied        = native::add_multiplied;
        dsp::sub_multiplied        = native::sub_multiplied;
        dsp::add                   = native::add;
        dsp::sub                   = native::sub;
        dsp::integrate             = native::integrate;
        dsp::mix                   = native::mix;
        dsp::mix_add               = native::mix_add;
        dsp::convolve_single       = native::convolve_single;
        // Calls native::convolve_single directly, so replacing the slot above leaves this one as
        // it is.
        dsp::convolve              = native::convolve;
        dsp::reverse               = native::reverse;

        dsp::lr_to_ms        = native::lr_to_ms;
        dsp::lr_to_mid       = native::lr_to_mid;
        dsp::abs_mid_max     = native::abs_mid_max;
        dsp::lr_to_side      = native::lr_to_side;
        dsp::ms_to_lr        = native::ms_to_lr;
        dsp::ms_to_left      = native::ms_to_left;
        dsp::ms_to_right     = native::ms_to_right;
        dsp::avoid_denormals = native::avoid_denormals;

        dsp::vec4_scalar_mul  = native::vec4_scalar_mul;
        dsp::vec4_push        = native::vec4_push;
        dsp::vec4_unshift     = native::vec4_unshift;
        dsp::vec4_zero        = native::vec4_zero;
        dsp::axis_apply_log   = native::axis_apply_log;
        dsp::rgba32_to_bgra32 = native::rgba32_to_bgra32;

        // The FFT members use dsp::move and dsp::fill_zero from this table, but at call time, not
        // during installation.
        native::install_biquad();
        native::install_fft();
    }
}
