/*
 * Collects second-order sections one at a time, packs them into banks of eight, four, two and one,
 * and runs the banks in series over a block of samples. A rebuild calls begin, then add_chain for
 * each section, then end; process belongs after end, because begin already resets the item count
 * that process works from. The unpacked sections, the packed banks with their delay state, and the
 * backup of that state share one allocation made by init.
 */
#include <core/filters/filter_bank.h>

#include <stdlib.h>

#include <core/align.h>
#include <dsp/dsp.h>

namespace urx
{
    static constexpr size_t BANK_ALIGN = 64;
    static constexpr size_t BANK_STATE = 16; // state floats per bank

    // Banks of four and eight keep one array per coefficient, indexed by
    // section.
    template <size_t K, class T>
    static void pack_lanes(T *x, const biquad_x1_t *c)
    {
        // store_section writes a[0] again into a[1] and leaves b[2] and b[3] at zero, so the lanes
        // need just a[0], a[2], a[3], b[0] and b[1].
        for (size_t j = 0; j < K; ++j)
        {
            x->a0[j] = c[j].a[0];
            x->a1[j] = c[j].a[2];
            x->a2[j] = c[j].a[3];
            x->b1[j] = c[j].b[0];
            x->b2[j] = c[j].b[1];
        }
    }

    FilterBank::FilterBank()
    {
        banks      = nullptr;
        chains     = nullptr;
        items      = 0;
        max_items  = 0;
        last_items = size_t(-1);
        backup     = nullptr;
        data       = nullptr;
    }

    FilterBank::~FilterBank()
    {
        destroy();
    }

    bool FilterBank::init(size_t max)
    {
        destroy();

        // Eight-banks for max/8 groups, plus one four-, two- and one-bank.
        size_t n_banks = max / 8 + 3;
        // The extra BANK_ALIGN bytes pay for rounding the start address up. For max = 15 there are
        // 15 / 8 + 3 = 4 banks, exactly enough for 8 + 4 + 2 + 1.
        size_t size    = BANK_ALIGN + n_banks * sizeof(biquad_t) + max * sizeof(biquad_x1_t) + n_banks * BANK_STATE * sizeof(float);

        uint8_t *ptr = static_cast<uint8_t *>(malloc(size));
        if (ptr == nullptr)
            return false;

        // The address from malloc is kept apart, since the rounded one cannot be given to free.
        data  = ptr;
        ptr   = ALIGN_PTR(ptr, BANK_ALIGN);
        banks = reinterpret_cast<biquad_t *>(ptr);
        ptr += n_banks * sizeof(biquad_t);
        chains = reinterpret_cast<biquad_x1_t *>(ptr);
        ptr += max * sizeof(biquad_x1_t);
        backup = reinterpret_cast<float *>(ptr);

        max_items  = max;
        items      = 0;
        last_items = size_t(-1);

        return true;
    }

    void FilterBank::destroy()
    {
        free(data);
        data       = nullptr;
        banks      = nullptr;
        chains     = nullptr;
        backup     = nullptr;
        items      = 0;
        max_items  = 0;
        last_items = size_t(-1);
    }

    void FilterBank::begin()
    {
        // end compares against this count to see whether the bank layout has changed.
        last_items = items;
        items      = 0;
    }

    biquad_x1_t *FilterBank::add_chain()
    {
        if (max_items == 0)
            return nullptr;
        // A full bank hands out its last slot again and leaves the count alone, so items never
        // passes max_items.
        if (items >= max_items)
            return &chains[max_items - 1];
        return &chains[items++];
    }

    size_t FilterBank::banks_in_use() const
    {
        // For 13 items this is 1 + 1 + 0 + 1 = 3 banks: one of eight, one of four and a single.
        return (items >> 3) + ((items >> 2) & 1) + ((items >> 1) & 1) + (items & 1);
    }

    void FilterBank::end(bool clear)
    {
        const biquad_x1_t *c    = chains;
        biquad_t          *b    = banks;
        size_t             left = items;

        // process walks the banks by the same bits of items, so both must keep the order eight,
        // four, two, one.
        for (; left >= 8; left -= 8, c += 8, ++b)
            pack_lanes<8>(&b->x8, c);

        if (left & 4)
        {
            pack_lanes<4>(&b->x4, c);
            c += 4;
            ++b;
        }

        if (left & 2)
        {
            biquad_x2_t *x2 = &b->x2;
            for (size_t j = 0; j < 2; ++j)
            {
                for (size_t k = 0; k < 4; ++k)
                {
                    x2->a[j * 4 + k] = c[j].a[k];
                    x2->b[j * 4 + k] = c[j].b[k];
                }
            }
            c += 2;
            ++b;
        }

        if (left & 1)
        {
            b->x1 = c[0];
            ++b;
        }

        // With an equal count each section keeps its bank and lane, so its delay state can carry
        // on under new coefficients. A different count moves sections around, and old state would
        // then feed the wrong ones.
        if ((clear) || (items != last_items))
        {
            for (biquad_t *p = banks; p < b; ++p)
                dsp::fill_zero(p->d, BANK_STATE);
        }
    }

    void FilterBank::process(float *out, const float *in, size_t samples)
    {
        if (items == 0)
        {
            dsp::copy(out, in, samples);
            return;
        }

        biquad_t    *b   = banks;
        const float *src = in;

        // The first bank reads the input; later banks work in place on out, which holds the result
        // of the bank before.
        for (size_t n = items >> 3; n > 0; --n, ++b)
        {
            dsp::biquad_process_x8(out, src, samples, b);
            src = out;
        }
        if (items & 4)
        {
            dsp::biquad_process_x4(out, src, samples, b++);
            src = out;
        }
        if (items & 2)
        {
            dsp::biquad_process_x2(out, src, samples, b++);
            src = out;
        }
        if (items & 1)
            dsp::biquad_process_x1(out, src, samples, b);
    }

    void FilterBank::impulse_response(float *out, size_t samples)
    {
        size_t n_banks = banks_in_use();

        for (size_t i = 0; i < n_banks; ++i)
        {
            // The running state is set aside and put back afterwards, so a measurement does not
            // disturb the signal being filtered.
            dsp::copy(&backup[i * BANK_STATE], banks[i].d, BANK_STATE);
            dsp::fill_zero(banks[i].d, BANK_STATE);
        }

        dsp::fill_zero(out, samples);
        if (samples > 0)
            out[0] = 1.0f;
        process(out, out, samples);

        for (size_t i = 0; i < n_banks; ++i)
            dsp::copy(banks[i].d, &backup[i * BANK_STATE], BANK_STATE);
    }
}
