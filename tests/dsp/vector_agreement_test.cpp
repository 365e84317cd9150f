// Every family's vector members against the portable family: the same
// random inputs at every alignment, from empty arrays to a few thousand
// elements, in place where the operation allows it. Arithmetic runs on
// dyadic values (multiples of 1/16 up to 2), whose sums and products are
// exact in single precision, so that the families, which round differently
// on other data, must agree bit for bit.

#include <dsp/dsp.h>

#include <support/dsp_table.h>

#include <gtest/gtest.h>

#include <math.h>
#include <ostream>
#include <random>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

using namespace dsp_test;

namespace
{
    // Kinds of content that make() draws. WIDE spans many exponents and includes infinity, zero
    // and denormals but no NaN; SPECIAL adds NaNs; BITS takes any 32-bit word as it comes.
    enum data_t { DYADIC, WIDE, SPECIAL, BITS, LOGARITHMIC };
    // SAME_BITS tells the two zeros and the NaN payloads apart. SAME_VALUE accepts either zero and
    // any NaN, for members whose result may depend on the order in which elements are combined.
    // NEAR_LOG allows a small error.
    enum compare_t { SAME_BITS, SAME_VALUE, NEAR_LOG };

    struct scalars_t
    {
        float k1, k2;       // factors
        float zero;         // axis_apply_log reference level
        size_t length;      // convolve kernel length
    };

    using call_t = void (*)(float *const *p, size_t n, const scalars_t &s, float *result);

    // One row of the test table. The call goes through the dsp:: entry points, so the table
    // installed at that moment decides which family runs, and the same row serves the reference
    // and the tested member.
    struct op_t
    {
        const char *slot;
        std::vector<data_t> data;                   // content of each array
        // The argument p[i] points to array layout[i], so a repeated number makes two arguments
        // share memory. The indices must be below the size of data.
        std::vector<std::vector<int>> layouts;      // pointer arguments -> arrays; the first keeps them apart
        compare_t compare;
        call_t call;
    };

    const std::vector<std::vector<int>> one_output = { {0, 1}, {0, 0} };
    // The destination is separate, then lies over the first input, then over the second.
    const std::vector<std::vector<int>> two_inputs = { {0, 1, 2}, {0, 0, 1}, {0, 1, 0} };
    const std::vector<std::vector<int>> stereo_one = { {0, 1, 2}, {1, 1, 2}, {2, 1, 2} };
    // Two outputs followed by two inputs. The last layout crosses them, with the first output over
    // the second input and the other way round, so a member must load both inputs of a step before
    // it stores either result.
    const std::vector<std::vector<int>> stereo_two = { {0, 1, 2, 3}, {2, 3, 2, 3}, {3, 2, 2, 3} };

    // Slot names must be known to slot_index, which members() uses to find the function. The
    // position in this list feeds the random seed, so inserting a row changes the data of the rows
    // after it.
    const std::vector<op_t> ops = {
        { "copy", {SPECIAL, SPECIAL}, {{0, 1}}, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::copy(p[0], p[1], n); } },
        { "move", {SPECIAL, SPECIAL}, {{0, 1}}, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::move(p[0], p[1], n); } },
        { "copy_saturated", {SPECIAL, SPECIAL}, one_output, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::copy_saturated(p[0], p[1], n); } },
        { "saturate", {SPECIAL}, {{0}}, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::saturate(p[0], n); } },
        { "fill", {BITS}, {{0}}, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &s, float *) { dsp::fill(p[0], s.k1, n); } },
        { "fill_zero", {BITS}, {{0}}, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::fill_zero(p[0], n); } },
        { "fill_one", {BITS}, {{0}}, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::fill_one(p[0], n); } },
        { "fill_minus_one", {BITS}, {{0}}, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::fill_minus_one(p[0], n); } },
        { "abs", {BITS, BITS}, one_output, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::abs(p[0], p[1], n); } },
        { "reverse", {BITS}, {{0}}, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::reverse(p[0], n); } },
        { "normalize", {DYADIC, DYADIC}, one_output, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::normalize(p[0], p[1], n); } },
        { "min", {WIDE}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::min(p[0], n); } },
        { "max", {WIDE}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::max(p[0], n); } },
        { "abs_min", {WIDE}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::abs_min(p[0], n); } },
        { "abs_max", {WIDE}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::abs_max(p[0], n); } },
        { "minmax", {WIDE}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { dsp::minmax(p[0], n, &r[0], &r[1]); } },
        { "abs_minmax", {WIDE}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { dsp::abs_minmax(p[0], n, &r[0], &r[1]); } },
        { "abs_and_max", {SPECIAL, SPECIAL}, one_output, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::abs_and_max(p[0], p[1], n); } },
        { "scale_abs_max", {SPECIAL, SPECIAL}, one_output, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &s, float *r) { r[0] = dsp::scale_abs_max(p[0], p[1], s.k1, n); } },
        { "multiply_abs_max", {SPECIAL, SPECIAL, SPECIAL}, two_inputs, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::multiply_abs_max(p[0], p[1], p[2], n); } },
        { "scale", {DYADIC, DYADIC}, one_output, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &s, float *) { dsp::scale(p[0], p[1], s.k1, n); } },
        { "multiply", {DYADIC, DYADIC, DYADIC}, two_inputs, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::multiply(p[0], p[1], p[2], n); } },
        { "h_sum", {DYADIC}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::h_sum(p[0], n); } },
        { "h_sqr_sum", {DYADIC}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::h_sqr_sum(p[0], n); } },
        { "h_abs_sum", {DYADIC}, {{0}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::h_abs_sum(p[0], n); } },
        { "add_multiplied", {DYADIC, DYADIC}, one_output, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &s, float *) { dsp::add_multiplied(p[0], p[1], s.k1, n); } },
        { "sub_multiplied", {DYADIC, DYADIC}, one_output, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &s, float *) { dsp::sub_multiplied(p[0], p[1], s.k1, n); } },
        { "integrate", {DYADIC, DYADIC}, one_output, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &s, float *) { dsp::integrate(p[0], p[1], s.k1, n); } },
        { "mix", {DYADIC, DYADIC, DYADIC}, two_inputs, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &s, float *) { dsp::mix(p[0], p[1], p[2], s.k1, s.k2, n); } },
        { "mix_add", {DYADIC, DYADIC, DYADIC}, two_inputs, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &s, float *) { dsp::mix_add(p[0], p[1], p[2], s.k1, s.k2, n); } },
        { "convolve_single", {DYADIC, DYADIC}, {{0, 1}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::convolve_single(p[0], p[1], n); } },
        { "convolve", {DYADIC, DYADIC, DYADIC}, {{0, 1, 2}, {0, 0, 1}}, SAME_VALUE,
          [](float *const *p, size_t n, const scalars_t &s, float *) { dsp::convolve(p[0], p[1], p[2], s.length, n); } },
        { "lr_to_ms", {DYADIC, DYADIC, DYADIC, DYADIC}, stereo_two, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::lr_to_ms(p[0], p[1], p[2], p[3], n); } },
        { "ms_to_lr", {DYADIC, DYADIC, DYADIC, DYADIC}, stereo_two, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::ms_to_lr(p[0], p[1], p[2], p[3], n); } },
        { "lr_to_mid", {DYADIC, DYADIC, DYADIC}, stereo_one, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::lr_to_mid(p[0], p[1], p[2], n); } },
        { "abs_mid_max", {DYADIC, DYADIC, DYADIC}, stereo_one, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *r) { r[0] = dsp::abs_mid_max(p[0], p[1], p[2], n); } },
        { "lr_to_side", {DYADIC, DYADIC, DYADIC}, stereo_one, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::lr_to_side(p[0], p[1], p[2], n); } },
        { "ms_to_left", {DYADIC, DYADIC, DYADIC}, stereo_one, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::ms_to_left(p[0], p[1], p[2], n); } },
        { "ms_to_right", {DYADIC, DYADIC, DYADIC}, stereo_one, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::ms_to_right(p[0], p[1], p[2], n); } },
        { "axis_apply_log", {DYADIC, DYADIC, LOGARITHMIC}, {{0, 1, 2}}, NEAR_LOG,
          [](float *const *p, size_t n, const scalars_t &s, float *) {
              // The first two arrays are both read and written, and the third is the source. The
              // reference level drawn by the test is positive.
              dsp::axis_apply_log(p[0], p[1], p[2], s.zero, s.k1, s.k2, n);
          } },
        { "rgba32_to_bgra32", {BITS, BITS}, one_output, SAME_BITS,
          [](float *const *p, size_t n, const scalars_t &, float *) { dsp::rgba32_to_bgra32(p[0], p[1], n); } },
    };

    // 16 floats are 64 bytes, so the leading guard keeps the boundary and the chosen offset alone
    // sets the alignment of the data.
    constexpr size_t GUARD = 16;        // floats on each side of an array
    // Must not be less than the longest convolve kernel, which the test draws from 0 to SLACK. The
    // slack holds random data and is compared like the rest, so a write past the count shows as a
    // difference.
    constexpr size_t SLACK = 64;        // elements past the count: convolve reads them, nobody writes them
    // This pattern is a NaN, which never equals itself as a float, so it is written and compared
    // as raw bytes.
    constexpr uint32_t CANARY = 0x7FA5A5A5;

    // Most lengths sit at, just below or just above multiples of 4, 8, 16 and larger powers of
    // two, where vector loops hand over to their tails. Zero checks that an empty call touches
    // nothing.
    const size_t lengths[] = {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 15, 16, 17, 23, 24, 25, 31, 32, 33, 40, 47, 48, 49,
        63, 64, 65, 95, 96, 97, 127, 128, 129, 255, 256, 257, 1000, 1023, 1024, 1025, 3001
    };

    // One array with guard zones, placed at a chosen float offset from a
    // 64-byte boundary.
    class Array
    {
        public:
            // The initialisers run in the order of the member declarations: size_ comes first
            // because the allocation size depends on it, and raw_ before data_, which points into
            // it.
            Array(size_t count, size_t offset):
                size_(count + SLACK),
                raw_(static_cast<float *>(aligned_alloc(64, bytes(size_)))),
                data_(raw_ + GUARD + offset)
            {
                // Fills the whole block, data included; run_t then overwrites the data and leaves
                // the pattern around it.
                for (size_t i = 0; i < total(); ++i)
                    memcpy(&raw_[i], &CANARY, sizeof(CANARY));
            }
            ~Array() { free(raw_); }
            // A copy would free the same block a second time.
            Array(const Array &) = delete;
            Array &operator=(const Array &) = delete;

            float *data() const         { return data_; }
            size_t size() const         { return size_; }

            // Offset of the first element whose guard word changed, or -1.
            ptrdiff_t broken_guard() const
            {
                for (float *p = raw_; p < raw_ + total(); ++p)
                    if (((p < data_) || (p >= data_ + size_)) && memcmp(p, &CANARY, sizeof(CANARY)) != 0)
                        return p - data_;
                return -1;
            }

        private:
            // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding.
            // The 4 extra floats cover the offset. With n = 0 the size is 64, and (64 + 32 + 4) *
            // 4 = 400 bytes become 448, or 112 floats.
            static size_t bytes(size_t size)    { return ((size + 2 * GUARD + 4) * sizeof(float) + 63) & ~size_t(63); }
            size_t total() const                { return bytes(size_) / sizeof(float); }

            size_t size_;
            float *raw_;
            float *data_;
    };

    float from_bits(uint32_t w)
    {
        float f;
        memcpy(&f, &w, sizeof(f));
        return f;
    }

    // Draws one value of the given kind. Some kinds take more than one number from the generator,
    // so equal arrays need the same seed and the same sequence of kinds and lengths.
    float make(data_t kind, std::mt19937 &rng)
    {
        const uint32_t r = rng();
        const uint32_t sign = (r & 1) << 31;
        switch (kind)
        {
            case DYADIC:
                // The remainder 0 to 64 becomes -32 to 32 and then -2 to 2; 40 gives 0.5. The cast
                // comes first because an unsigned subtraction would wrap. Even 3001 squares stay
                // exact: each is a multiple of 1/256 no larger than 4, so their sum is at most
                // 3073024 such units, below the 2^24 that a float holds exactly.
                return float(int32_t(r % 65) - 32) / 16.0f;
            case BITS:
                return from_bits(r);
            case LOGARITHMIC:
            {
                const uint32_t pick = r % 20;
                if (pick == 0)
                    return 0.0f;
                if (pick == 1)
                    return from_bits(sign | (rng() & 0x33FFFFFF));    // below the floor, denormals too
                // The exponent runs from -12 to 4 in steps of 0.001, so the magnitudes spread
                // evenly over sixteen decades; a draw of 15000 gives 1000.
                const float magnitude = powf(10.0f, float(rng() % 16001) / 1000.0f - 12.0f);
                return sign ? -magnitude : magnitude;
            }
            case WIDE:
            case SPECIAL:
            {
                const uint32_t pick = r % 40;
                // WIDE skips this branch, and its picks 0 to 3 end in the default case below as
                // ordinary numbers.
                if ((kind == SPECIAL) && (pick < 4))
                {
                    const uint32_t nans[] = { 0x7FC00000, 0x7F800001, 0xFFFFFFFF, 0xFFC00000 };
                    // Setting the lowest bit keeps the fraction from being zero, which would turn
                    // the NaN into an infinity.
                    return from_bits(pick == 3 ? (sign | 0x7F800000 | (rng() & 0x7FFFFF) | 1) : nans[pick]);
                }
                switch (pick)
                {
                    case 4:     return from_bits(sign | 0x7F800000);                  // infinity
                    case 5:     return from_bits(sign);                               // zero
                    case 6:     return from_bits(sign | (rng() & 0x7FFFFF));         // denormal
                    case 7:     return from_bits(sign | 0x7F7FFFFF);                  // largest
                    // The exponent field lies between 87 and 166, so magnitudes run from 2^-40 to
                    // just under 2^40, and the product of two of them can't overflow.
                    default:    return from_bits(sign | ((rng() % 80 + 87) << 23) | (rng() & 0x7FFFFF));
                }
            }
        }
        return 0.0f;
    }

    bool same(compare_t compare, float ref, float got)
    {
        switch (compare)
        {
            case SAME_BITS:     return memcmp(&ref, &got, sizeof(ref)) == 0;
            // The equality treats the two zeros as one value; the second half is needed because a
            // NaN is unequal to everything.
            case SAME_VALUE:    return (ref == got) || (isnan(ref) && isnan(got));
            // The allowance has a fixed part and one that grows with the value: 1.6e-5 around 0
            // and about 4.2e-4 around 100. A NaN on either side fails.
            case NEAR_LOG:      return fabsf(ref - got) <= 4e-6f * (4.0f + fabsf(ref));
        }
        return false;
    }

    // One call of one operation on fresh arrays.
    struct run_t
    {
        // Holds pointers because an Array can't be copied or moved. The run owns them and deletes
        // them at its end, so a run must not be copied either.
        std::vector<Array *> arrays;
        // Both runs start from the same filler, so members that return nothing compare equal,
        // while a result that only one of them stores stands out.
        float result[2] = { 12345.0f, 12345.0f };

        // Operation, length and seed fix the contents, so two runs built alike start from
        // identical arrays. The slack gets data too, because convolve reads it.
        run_t(const op_t &op, size_t n, const size_t *offsets, uint32_t seed)
        {
            std::mt19937 rng(seed);
            for (size_t a = 0; a < op.data.size(); ++a)
            {
                arrays.push_back(new Array(n, offsets[a]));
                for (size_t i = 0; i < arrays[a]->size(); ++i)
                    arrays[a]->data()[i] = make(op.data[a], rng);
            }
        }
        ~run_t()
        {
            for (Array *a : arrays)
                delete a;
        }

        // Only the entries named by the layout are set, and four is the longest layout in ops.
        void call(const op_t &op, const std::vector<int> &layout, size_t n, const scalars_t &s)
        {
            float *p[4];
            for (size_t i = 0; i < layout.size(); ++i)
                p[i] = arrays[layout[i]]->data();
            op.call(p, n, s, result);
        }
    };

    struct param_t
    {
        level_t level;
        size_t op;
    };

    // Each member is tested once, at the level whose stage installs it.
    std::vector<param_t> members()
    {
        std::vector<param_t> params;
        // Starts one above the portable level, since each table is compared with the one below it.
        for (size_t l = LEVEL_X86; l < LEVEL_COUNT; ++l)
            for (size_t o = 0; o < ops.size(); ++o)
            {
                const size_t slot = slot_index(ops[o].slot);
                // A changed pointer means that this level brings its own function. A slot that
                // keeps its pointer through the higher levels adds no further test, and one
                // replaced at several levels is tested at each of them.
                if (level_table(level_t(l)).slot[slot] != level_table(level_t(l - 1)).slot[slot])
                    params.push_back({ level_t(l), o });
            }
        return params;
    }

    void PrintTo(const param_t &p, std::ostream *os)
    {
        *os << level_name(p.level) << " " << ops[p.op].slot;
    }

    class VectorAgreement: public ::testing::TestWithParam<param_t> {};
}

TEST_P(VectorAgreement, MatchesPortable)
{
    const level_t level = GetParam().level;
    const op_t &op = ops[GetParam().op];
    std::string why;
    // Has to come before the level's table is used, since its members may hold instructions that
    // this processor can't execute.
    if (!host_runs(level, &why))
        GTEST_SKIP() << why;

    // The seed depends only on the parameter, so a failing case gets the same lengths, offsets and
    // data when it is run alone.
    std::mt19937 pick(GetParam().op * 7919 + level);
    const size_t arrays = op.data.size();
    for (const std::vector<int> &layout : op.layouts)
        for (size_t n : lengths)
        {
            // Every combination of alignments on short arrays, a sample on long ones.
            const size_t combinations = size_t(1) << (2 * arrays);
            // Each array has 4 offsets, so three arrays give 64 combinations. Long arrays get 6
            // random ones, or 4 when the operation has a single array.
            const size_t runs = (n <= 65) ? combinations : std::min<size_t>(combinations, 6);
            for (size_t c = 0; c < runs; ++c)
            {
                const size_t code = (n <= 65) ? c : pick() % combinations;
                size_t offsets[4];
                // Two bits of the code per array, lowest first: code 27 is binary 011011 and gives
                // offsets 3, 2 and 1.
                for (size_t a = 0; a < arrays; ++a)
                    offsets[a] = (code >> (2 * a)) & 3;
                // A braced list is evaluated from left to right, which keeps the order of the
                // draws fixed. The factors are dyadic like the data, and the reference level lies
                // between 0.25 and 4.25.
                const scalars_t s = {
                    float(int32_t(pick() % 65) - 32) / 16.0f, float(int32_t(pick() % 65) - 32) / 16.0f,
                    0.25f + float(pick() % 1000) / 250.0f, size_t(pick() % (SLACK + 1))
                };
                const uint32_t seed = pick();

                // Separate but identical arrays, because the calls overwrite their data and the
                // second must not see the output of the first.
                run_t ref(op, n, offsets, seed), got(op, n, offsets, seed);
                {
                    // The inner blocks end the portable table's scope before the tested family's
                    // begins, so the two never overlap.
                    ScopedTable native(LEVEL_NATIVE);
                    ref.call(op, layout, n, s);
                }
                {
                    ScopedTable family(level);
                    got.call(op, layout, n, s);
                }

                // Names the case compactly: "mix n=17 layout=010 offsets=312" has the destination
                // over the second input and the arrays shifted by 3, 1 and 2 floats.
                std::string where = std::string(op.slot) + " n=" + std::to_string(n) + " layout=";
                for (int a : layout)
                    where += char('0' + a);
                where += " offsets=";
                for (size_t a = 0; a < arrays; ++a)
                    where += char('0' + offsets[a]);

                for (size_t r = 0; r < 2; ++r)
                    ASSERT_TRUE(same(op.compare, ref.result[r], got.result[r]))
                        << where << ": result " << ref.result[r] << " expected, got " << got.result[r];
                // Sources are compared as well as destinations, so a member that alters an input
                // it should only read fails too.
                for (size_t a = 0; a < arrays; ++a)
                {
                    ASSERT_EQ(got.arrays[a]->broken_guard(), -1) << where << ": wrote outside array " << a;
                    const float *e = ref.arrays[a]->data(), *g = got.arrays[a]->data();
                    for (size_t i = 0; i < ref.arrays[a]->size(); ++i)
                        ASSERT_TRUE(same(op.compare, e[i], g[i]))
                            << where << ": array " << a << " element " << i << ": " << e[i] << " expected, got " << g[i];
                }
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Families, VectorAgreement, ::testing::ValuesIn(members()),
    [](const ::testing::TestParamInfo<param_t> &info) {
        // Level and slot together make the name unique, since members() yields each pair at most
        // once.
        return std::string(level_name(info.param.level)) + "_" + ops[info.param.op].slot;
    });
