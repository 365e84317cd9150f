#ifndef URX_DSP_BIQUAD_H_
#define URX_DSP_BIQUAD_H_

// Banks of biquad sections for the biquad_process_x1/x2/x4/x8 slots.
//
// Each section runs, in transposed direct form II,
//     y  = a0*x + s1
//     s1 = s2 + (a1*x + b1*y)
//     s2 = a2*x + b2*y
// b1 and b2 enter with a plus sign: the owner stores the negated
// denominator coefficients.

// One section. a = {a0, a0, a1, a2}, b = {b1, b2, 0, 0}: a0 is doubled and b
// padded so that one four-lane multiply yields y twice and both state
// updates together.
struct biquad_x1_t
{
        float a[4];
        float b[4];
};

// Two sections in series, each laid out as in biquad_x1_t.
struct biquad_x2_t
{
        float a[8];
        float b[8];
};

// Four sections in series, one array per coefficient, indexed by section.
struct biquad_x4_t
{
        float a0[4];
        float a1[4];
        float a2[4];
        float b1[4];
        float b2[4];
};

// Eight sections in series, one array per coefficient, indexed by section.
struct biquad_x8_t
{
        float a0[8];
        float a1[8];
        float a2[8];
        float b1[8];
        float b2[8];
};

// One bank: state words and coefficients. Aligned to 32 bytes because the
// vector members load and store both with aligned 16- and 32-byte accesses.
//
// Where section j keeps its state in d:
//     x1: s1 = d[0],      s2 = d[1]       (d[2], d[3] are 0 and stay 0)
//     x2: s1 = d[4j],     s2 = d[4j + 1]  (d[4j + 2], d[4j + 3] are 0)
//     x4: s1 = d[j],      s2 = d[4 + j]
//     x8: s1 = d[j],      s2 = d[8 + j]
// The vector members of x1/x2 add the zero words into the first sample, so
// the owner clears all 16 words before first use.
struct alignas(32) biquad_t
{
        float d[16];
        union
        {
                biquad_x1_t x1;
                biquad_x2_t x2;
                biquad_x4_t x4;
                biquad_x8_t x8;
        };
};

static_assert(sizeof(biquad_t) % 32 == 0, "banks in arrays must stay aligned");

#endif // URX_DSP_BIQUAD_H_
