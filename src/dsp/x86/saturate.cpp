#include <dsp/x86/vector.h>

// Classification of each 32-bit pattern w with two integer compares:
//   w == 0x7F800000 (+inf), w > 0x7F800000 signed (+NaN),
//   w == 0xFF800000 (-inf), w > 0xFF800000 unsigned (-NaN).
// A replacement never matches a later compare, so the compares may run on
// the replaced value.
namespace x86
{
    // The replacements in memory, for the conditional moves; one base
    // register reaches all four, which the 32-bit register file can spare.
    static const uint32_t replacements[4] = { fpu_p_inf_i, fpu_n_inf_i, fpu_p_nan_i, fpu_n_nan_i };

// Loads the next word into EAX and branches to 3f (+inf), 4f (+NaN), 5f
// (-inf) or 6f (-NaN); falls through to 2f for a finite value.
#define URX_X86_CLASSIFY \
    "1:\n\t" \
    "lodsl\n\t" \
    "cmpl   $0x7f800000, %%eax\n\t" \
    "je     3f\n\t" \
    "jg     4f\n\t" \
    "cmpl   $0xff800000, %%eax\n\t" \
    "je     5f\n\t" \
    "ja     6f\n\t"

// Loads the next word into EAX and replaces it there when it is not finite.
#define URX_X86_REPLACE_CMOV \
    "1:\n\t" \
    "lodsl\n\t" \
    "movl   %%eax, %%edx\n\t" \
    "cmpl   $0x7f800000, %%eax\n\t" \
    "cmovel 0(%[k]), %%eax\n\t" \
    "cmovgl 8(%[k]), %%eax\n\t" \
    "cmpl   $0xff800000, %%eax\n\t" \
    "cmovel 4(%[k]), %%eax\n\t" \
    "cmoval 12(%[k]), %%eax\n\t"

    void copy_saturated(float *dst, const float *src, size_t count)
    {
        if (count == 0)
            return;
        uint32_t w;
        __asm__ __volatile__(
            URX_X86_CLASSIFY
            "2:\n\t"
            "stosl\n\t"
            "dec    %[n]\n\t"
            "jnz    1b\n\t"
            "jmp    7f\n\t"
            "3:\n\t"
            "movl   %[p_inf], %%eax\n\t"
            "jmp    2b\n\t"
            "4:\n\t"
            "movl   %[p_nan], %%eax\n\t"
            "jmp    2b\n\t"
            "5:\n\t"
            "movl   %[n_inf], %%eax\n\t"
            "jmp    2b\n\t"
            "6:\n\t"
            "movl   %[n_nan], %%eax\n\t"
            "jmp    2b\n\t"
            "7:\n\t"
            : "+S"(src), "+D"(dst), [n] "+c"(count), "=&a"(w)
            : [p_inf] "i"(fpu_p_inf_i), [n_inf] "i"(fpu_n_inf_i),
              [p_nan] "i"(fpu_p_nan_i), [n_nan] "i"(fpu_n_nan_i)
            : "cc", "memory");
    }

    void saturate(float *dst, size_t count)
    {
        if (count == 0)
            return;
        uint32_t w;
        __asm__ __volatile__(
            URX_X86_CLASSIFY
            "2:\n\t"
            "dec    %[n]\n\t"
            "jnz    1b\n\t"
            "jmp    7f\n\t"
            "3:\n\t"
            "movl   %[p_inf], %%eax\n\t"
            "movl   %%eax, -4(%[p])\n\t"
            "jmp    2b\n\t"
            "4:\n\t"
            "movl   %[p_nan], %%eax\n\t"
            "movl   %%eax, -4(%[p])\n\t"
            "jmp    2b\n\t"
            "5:\n\t"
            "movl   %[n_inf], %%eax\n\t"
            "movl   %%eax, -4(%[p])\n\t"
            "jmp    2b\n\t"
            "6:\n\t"
            "movl   %[n_nan], %%eax\n\t"
            "movl   %%eax, -4(%[p])\n\t"
            "jmp    2b\n\t"
            "7:\n\t"
            : [p] "+S"(dst), [n] "+c"(count), "=&a"(w)
            : [p_inf] "i"(fpu_p_inf_i), [n_inf] "i"(fpu_n_inf_i),
              [p_nan] "i"(fpu_p_nan_i), [n_nan] "i"(fpu_n_nan_i)
            : "cc", "memory");
    }

    void copy_saturated_cmov(float *dst, const float *src, size_t count)
    {
        if (count == 0)
            return;
        uint32_t w, original;
        __asm__ __volatile__(
            URX_X86_REPLACE_CMOV
            "stosl\n\t"
            "dec    %[n]\n\t"
            "jnz    1b\n\t"
            : "+S"(src), "+D"(dst), [n] "+c"(count), "=&a"(w), "=&d"(original)
            : [k] "r"(replacements)
            : "cc", "memory");
    }

    void saturate_cmov(float *dst, size_t count)
    {
        if (count == 0)
            return;
        uint32_t w, original;
        __asm__ __volatile__(
            URX_X86_REPLACE_CMOV
            "cmpl   %%eax, %%edx\n\t"
            "je     2f\n\t"
            "movl   %%eax, -4(%[p])\n\t"
            "2:\n\t"
            "dec    %[n]\n\t"
            "jnz    1b\n\t"
            : [p] "+S"(dst), [n] "+c"(count), "=&a"(w), "=&d"(original)
            : [k] "r"(replacements)
            : "cc", "memory");
    }

#undef URX_X86_REPLACE_CMOV
#undef URX_X86_CLASSIFY
}
