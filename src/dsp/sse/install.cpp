/*
 * Switches the dsp function pointers to the SSE implementations when the processor offers what
 * they need. The check comes first, so a refusal leaves every pointer as it was. After it, the
 * previous start and finish are saved and replaced, then the vector slots are assigned, and the
 * biquad and fft slots are left to their own installers.
 */
#include <dsp/cpu.h>
#include <dsp/dsp.h>
#include <dsp/sse/context.h>
#include <dsp/sse/vector.h>

#include "../installers.h"

namespace sse
{
    void dsp_init(size_t options)
    {
        const size_t required = dsp::CPU_OPTION_SSE | dsp::CPU_OPTION_SSE2;
        // Both bits must be present: comparing with zero instead would accept a processor
        // reporting only SSE, while these files also use SSE2 integer instructions.
        if ((options & required) != required)
            return;

        // Done before sse::start can be reached through dsp::start.
        init_mxcsr_mask();
        // The old pointers must be saved before the next two assignments, or they would be lost. A
        // second run would save sse::start and sse::finish themselves, so this must happen only
        // once.
        dsp_start   = dsp::start;
        dsp_finish  = dsp::finish;
        dsp::start  = sse::start;
        dsp::finish = sse::finish;

        // Plain pointer stores without locking; a slot that is not assigned keeps its earlier
        // implementation. A new SSE function takes effect through dsp only once its slot is set.
        dsp::copy                  = sse::copy;
        dsp::copy_saturated        = sse::copy_saturated;
        dsp::saturate              = sse::saturate;
        dsp::move                  = sse::move;
        dsp::fill                  = sse::fill;
        dsp::fill_one              = sse::fill_one;
        dsp::fill_zero             = sse::fill_zero;
        dsp::fill_minus_one        = sse::fill_minus_one;
        dsp::abs                   = sse::abs;
        dsp::abs_and_max           = sse::abs_and_max;
        dsp::normalize             = sse::normalize;
        dsp::min                   = sse::min;
        dsp::max                   = sse::max;
        dsp::abs_max               = sse::abs_max;
        dsp::abs_min               = sse::abs_min;
        dsp::minmax                = sse::minmax;
        dsp::abs_minmax            = sse::abs_minmax;
        dsp::scale                 = sse::scale;
        dsp::multiply              = sse::multiply;
        dsp::scale_abs_max         = sse::scale_abs_max;
        dsp::multiply_abs_max      = sse::multiply_abs_max;
        dsp::multiply_pair_extrema = sse::multiply_pair_extrema;
        dsp::scale_pair_abs_max    = sse::scale_pair_abs_max;
        dsp::h_sum                 = sse::h_sum;
        dsp::h_sqr_sum             = sse::h_sqr_sum;
        dsp::h_abs_sum             = sse::h_abs_sum;
        dsp::add_multiplied        = sse::add_multiplied;
        dsp::sub_multiplied        = sse::sub_multiplied;
        dsp::integrate             = sse::integrate;
        dsp::mix                   = sse::mix;
        dsp::mix_add               = sse::mix_add;
        dsp::convolve_single       = sse::convolve_single;
        dsp::convolve              = sse::convolve;
        dsp::reverse               = sse::reverse;
        dsp::lr_to_ms              = sse::lr_to_ms;
        dsp::lr_to_mid             = sse::lr_to_mid;
        dsp::abs_mid_max           = sse::abs_mid_max;
        dsp::lr_to_side            = sse::lr_to_side;
        dsp::ms_to_lr              = sse::ms_to_lr;
        dsp::ms_to_left            = sse::ms_to_left;
        dsp::ms_to_right           = sse::ms_to_right;
        dsp::vec4_scalar_mul       = sse::vec4_scalar_mul;
        dsp::vec4_push             = sse::vec4_push;
        dsp::vec4_unshift          = sse::vec4_unshift;
        dsp::vec4_zero             = sse::vec4_zero;
        dsp::axis_apply_log        = sse::axis_apply_log;
        dsp::rgba32_to_bgra32      = sse::rgba32_to_bgra32;

        // These come after the processor check too, since they install SSE code without testing
        // for it in install_fft.
        sse::install_biquad();
        sse::install_fft();
    }
}
