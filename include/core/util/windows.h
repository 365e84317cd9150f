/*
 * Declares generators that each write n window coefficients into an array the caller owns. A
 * caller either picks a shape at run time, passing a window_t code to window(), or calls one
 * function directly. The _general forms take their shape parameters on every call; the plain forms
 * and window() accept none, so a custom shape needs a direct call.
 */
#ifndef URX_CORE_UTIL_WINDOWS_H_
#define URX_CORE_UTIL_WINDOWS_H_

#include <stddef.h>

// Window functions for spectral analysis and FIR design. Each fills dst[0..n)
// and keeps no state: any thread. n = 0 writes nothing; the functions that
// divide by n - 1 need n >= 2.
namespace urx
{
    namespace windows
    {
        // Codes run from 0 without gaps and double as indices into windows[], so a code added or
        // moved here needs the same change in that table: HANN is 0 and COSINE 18.
        enum window_t
        {
            HANN,
            HAMMING,
            BLACKMAN,
            LANCZOS,
            GAUSSIAN,
            POISSON,
            PARZEN,
            TUKEY,
            WELCH,
            NUTTALL,
            BLACKMAN_NUTTALL,
            BLACKMAN_HARRIS,
            HANN_POISSON,
            BARTLETT_HANN,
            BARTLETT_FEJER,
            TRIANGULAR,
            RECTANGULAR,
            FLAT_TOP,
            COSINE,

            // Not a window but the number of codes, 19, which is also the index of the null that
            // ends windows[]. A new code goes before it.
            TOTAL
        };

        // Display names in code order, then null.
        extern const char * const windows[];

        // The window of the code; nothing for an unknown code.
        void window(float *dst, size_t n, window_t type);

        void rectangular(float *dst, size_t n);
        void triangular_general(float *dst, size_t n, int dn);
        void triangular(float *dst, size_t n);
        void bartlett_fejer(float *dst, size_t n);
        void parzen(float *dst, size_t n);
        void welch(float *dst, size_t n);
        void hamming_general(float *dst, size_t n, float a, float b);
        void hann(float *dst, size_t n);
        void hamming(float *dst, size_t n);
        void blackman_general(float *dst, size_t n, float alpha);
        void blackman(float *dst, size_t n);
        void nuttall_general(float *dst, size_t n, float a0, float a1, float a2, float a3);
        void nuttall(float *dst, size_t n);
        void blackman_nuttall(float *dst, size_t n);
        void blackman_harris(float *dst, size_t n);
        void flat_top_general(float *dst, size_t n, float a0, float a1, float a2, float a3, float a4);
        void flat_top(float *dst, size_t n);
        void cosine(float *dst, size_t n);
        // This alpha belongs to the Tukey formula alone; values for blackman_general or
        // hann_poisson_general do not carry over.
        void tukey_general(float *dst, size_t n, float alpha);
        void tukey(float *dst, size_t n);
        void gaussian_general(float *dst, size_t n, float sigma);
        void gaussian(float *dst, size_t n);
        void poisson_general(float *dst, size_t n, float tau);
        void poisson(float *dst, size_t n);
        void hann_poisson_general(float *dst, size_t n, float alpha);
        void hann_poisson(float *dst, size_t n);
        void bartlett_hann_general(float *dst, size_t n, float a0, float a1, float a2);
        void bartlett_hann(float *dst, size_t n);
        void lanczos(float *dst, size_t n);
    }
}

#endif // URX_CORE_UTIL_WINDOWS_H_
