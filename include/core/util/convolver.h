#ifndef URX_CORE_UTIL_CONVOLVER_H_
#define URX_CORE_UTIL_CONVOLVER_H_

#include <core/util/shift_buffer.h>

#include <stddef.h>

namespace urx
{
    // Direct time-domain convolution with a finite impulse response that the
    // caller keeps alive; the leading fraction of the kernel can be chosen at
    // run time. Allocates only in init. Audio thread, except init and destroy.
    class Convolver
    {
        private:
            ShiftBuffer  history; // the last padded(kernel_length) inputs between calls
            const float *kernel;  // not owned
            size_t       kernel_length;
            float       *conv;        // owned: active kernel part, zero-padded and reversed
            size_t       conv_length; // padded length of the active part
            bool         changed;     // conv must be rendered before the next block
            size_t       length;      // active kernel length
            float        fraction;    // active share of the kernel, 0..1

        private:
            void render_convolution();

        public:
            Convolver();
            ~Convolver();

            Convolver(const Convolver &)            = delete;
            Convolver &operator=(const Convolver &) = delete;

        public:
            // Owner's thread: takes the kernel (length >= 1), all of it
            // active, and keeps the newest input history; false, the
            // previous kernel kept, when the kernel is empty or memory runs
            // out.
            bool init(const float *kernel, size_t length);
            void destroy();

            // Audio thread: uses the first fraction (clamped to 0..1) of the kernel.
            void set_length(float fraction);

            // Audio thread: out = in convolved with the active kernel; zeros
            // without a kernel. out may be in.
            void process(float *out, const float *in, size_t count);
    };
}

#endif // URX_CORE_UTIL_CONVOLVER_H_
