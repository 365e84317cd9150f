#ifndef URX_CORE_FILTERS_CROSS_HANDLER_H_
#define URX_CORE_FILTERS_CROSS_HANDLER_H_

#include <stddef.h>

#include <dsp/dsp.h>

namespace urx
{
    // Receives every band of every block a crossover splits, and may change
    // it in place.
    class ICrossHandler
    {
        public:
            virtual ~ICrossHandler() = default;

            // Audio thread. The base copies in to out.
            virtual void process(size_t band, float *out, const float *in, size_t count)
            {
                (void) band;
                if (out != in)
                    dsp::copy(out, in, count);
            }
    };
}

#endif // URX_CORE_FILTERS_CROSS_HANDLER_H_
