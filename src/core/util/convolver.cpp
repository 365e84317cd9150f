/*
 * Convolves a stream with a kernel in the time domain; set_length() can limit it to a leading
 * fraction of that kernel. The history keeps past input in front of the new samples, and conv
 * holds a padded, reversed copy of the active part, which process() renders again when it is
 * marked changed. The kernel itself is kept by pointer, so the caller must keep it alive until
 * destroy() or another init().
 */
#include <core/util/convolver.h>
#include <dsp/dsp.h>

#include <new>

namespace urx
{
    namespace
    {
        // Kernel lengths are padded to whole four-float vectors.
        inline size_t padded(size_t x)
        {
            // 5 becomes 8, while 8 stays 8.
            return (x + 3) & ~size_t(3);
        }
    }

    Convolver::Convolver()
    {
        kernel        = nullptr;
        kernel_length = 0;
        conv          = nullptr;
        conv_length   = 0;
        changed       = false;
        length        = 0;
        fraction      = 1.0f;
    }

    Convolver::~Convolver()
    {
        destroy();
    }

    bool Convolver::init(const float *kernel, size_t length)
    {
        // The upper bound keeps both the padding and the n * 4 history size from overflowing.
        if ((kernel == nullptr) || (length == 0) || (length > (size_t(-1) >> 3)))
            return false;

        const size_t n   = padded(length);
        float       *buf = new (std::nothrow) float[n];
        if (buf == nullptr)
            return false;
        if (!history.resize(n * 4, n))
        {
            delete[] buf;
            return false;
        }

        // The old copy is released only after both allocations succeeded.
        delete[] conv;
        conv          = buf;
        this->kernel  = kernel;
        kernel_length = length;
        conv_length   = 0;
        changed       = true;
        fraction      = 1.0f;
        this->length  = length;
        return true;
    }

    void Convolver::destroy()
    {
        history.destroy();
        delete[] conv;
        conv          = nullptr;
        kernel        = nullptr;
        kernel_length = 0;
        conv_length   = 0;
        changed       = false;
        length        = 0;
        fraction      = 1.0f;
    }

    void Convolver::set_length(float fraction)
    {
        // NaN fails both comparisons and ends at 0.
        if (!(fraction >= 0.0f))
            fraction = 0.0f;
        else if (fraction > 1.0f)
            fraction = 1.0f;
        this->fraction = fraction;

        size_t n = size_t(float(kernel_length) * fraction);
        if (n > kernel_length) // single precision may round up past the end
            n = kernel_length;
        if (n != length)
        {
            length  = n;
            changed = true;
        }
    }

    void Convolver::render_convolution()
    {
        if ((kernel == nullptr) || (conv == nullptr))
            return;
        conv_length = padded(length);
        dsp::copy(conv, kernel, length);
        dsp::fill_zero(&conv[length], conv_length - length);
        // A kernel a, b, c is padded to a, b, c, 0 and turned into 0, c, b, a, so that a meets the
        // newest sample of the window.
        dsp::reverse(conv, conv_length);
    }

    void Convolver::process(float *out, const float *in, size_t count)
    {
        if (changed)
        {
            render_convolution();
            changed = false;
        }

        // The window of each output sample ends at its own input sample, also
        // when only a leading part of the kernel is active.
        const size_t lead = padded(kernel_length) - conv_length + 1;

        // With a padded kernel of 8 and 4 active, lead is 5: the first window spans history
        // positions 5 to 8, where 8 is the first new sample after 8 old ones.
        while (count > 0)
        {
            // May take less than offered, so a long block goes through in pieces of k samples.
            const size_t k = history.append(in, count);
            if (k == 0)
            {
                // No history storage: no kernel either.
                dsp::fill_zero(out, count);
                return;
            }

            if (kernel == nullptr)
                dsp::fill_zero(out, k);
            else
                dsp::convolve(out, history.head() + lead, conv, conv_length, k);
            // Only now may the k oldest samples go, since the windows above could still reach back
            // to them.
            history.shift(k);

            out += k;
            in += k;
            count -= k;
        }
    }
}
