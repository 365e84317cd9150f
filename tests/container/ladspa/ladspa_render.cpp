// Runs every variant of a LADSPA library over one fixed signal with fixed
// controls and writes what comes out, so that two builds of the library
// (32-bit and 64-bit) can be held against each other; and compares two such
// files. Exits with 1 and an "[ERR] " line on a failure.
//   ladspa_render render <library> <output file>
//   ladspa_render compare <file> <reference file> <largest difference>

#include <dlfcn.h>
#include <ladspa.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace
{
    constexpr unsigned long VARIANTS    = 8;
    constexpr unsigned long SAMPLE_RATE = 48000;
    constexpr size_t        FRAMES      = SAMPLE_RATE; // one second
    // Upper limit of the block lengths run() steps through, not a buffer size; the audio buffers
    // hold the whole signal.
    constexpr size_t        MAX_BLOCK   = 1024;

    // Returns 1 so that a caller can report and leave in one statement; a null detail also drops
    // the colon.
    int fail(const char *what, const char *detail)
    {
        fprintf(stderr, "[ERR] %s%s%s\n", what, (detail != nullptr) ? ": " : "", (detail != nullptr) ? detail : "");
        return 1;
    }

    // A 440 Hz tone whose level steps every quarter second between soft and
    // loud (so that the curve and both envelope times act), with a little
    // noise; every input port gets its own phase.
    float signal(size_t port, size_t frame, uint32_t &noise)
    {
        // Each level lasts 12000 frames, so the one second of signal passes through all four once.
        static const float levels[] = { 0.05f, 0.9f, 0.3f, 0.7f };
        // Unsigned arithmetic wraps, so the sequence is the same in every build. The caller owns
        // the state, and the order of calls therefore decides which noise each port gets.
        noise                       = noise * 1664525u + 1013904223u;
        // Read as signed and divided by 2^31, the state becomes a number from -1 to 1.
        const float  n              = float(int32_t(noise)) / 2147483648.0f;
        const float  level          = levels[(frame / (SAMPLE_RATE / 4)) % 4];
        // Kept in double: near the end the phase is about 2760 radians, where neighbouring floats
        // lie some 0.0002 apart.
        const double phase          = 2.0 * M_PI * 440.0 * double(frame) / double(SAMPLE_RATE) + 0.7 * double(port);
        return level * float(sin(phase)) + 0.01f * n;
    }

    // The second pass sets every control input 30 % of the way between its
    // bounds (geometrically on a logarithmic scale), switches off.
    float control_value(const LADSPA_PortRangeHint &h)
    {
        // Switches are handled before the bounds test, since a switch needs no bounds.
        const LADSPA_PortRangeHintDescriptor d = h.HintDescriptor;
        if (LADSPA_IS_HINT_TOGGLED(d))
            return 0.0f;
        if ((!LADSPA_IS_HINT_BOUNDED_BELOW(d)) || (!LADSPA_IS_HINT_BOUNDED_ABOVE(d)))
            return 0.0f;
        float lo = h.LowerBound, hi = h.UpperBound;
        // With this hint the bounds are multiples of the sample rate: 0.5 stands for 24000 Hz
        // here.
        if (LADSPA_IS_HINT_SAMPLE_RATE(d))
        {
            lo *= float(SAMPLE_RATE);
            hi *= float(SAMPLE_RATE);
        }
        // From 20 to 20000 the logarithmic way gives 20 * 1000^0.3, about 159; from 0 to 10 the
        // linear way gives 3. A lower bound of 0 or less has no usable ratio and takes the linear
        // way.
        float v = ((LADSPA_IS_HINT_LOGARITHMIC(d)) && (lo > 0.0f)) ? lo * powf(hi / lo, 0.3f) : lo + (hi - lo) * 0.3f;
        // Rounded after the interpolation: an integer control from 0 to 3 gets 0.9, which becomes
        // 1.
        if (LADSPA_IS_HINT_INTEGER(d))
            v = floorf(v + 0.5f);
        return v;
    }

    // One pass of one variant: the audio outputs and, after each block, the
    // control outputs (meters), appended to out.
    bool run(const LADSPA_Descriptor *d, bool set_controls, std::vector<float> &out)
    {
        LADSPA_Handle h = d->instantiate(d, SAMPLE_RATE);
        if (h == nullptr)
            return false;

        // Sized once and kept until after cleanup, because the plug-in holds pointers into these
        // buffers between calls.
        std::vector<std::vector<LADSPA_Data>> buffers(d->PortCount);
        for (unsigned long p = 0; p < d->PortCount; ++p)
        {
            const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
            if (LADSPA_IS_PORT_CONTROL(pd) && LADSPA_IS_PORT_INPUT(pd) && (!set_controls))
                continue; // the default
            if (LADSPA_IS_PORT_AUDIO(pd))
                buffers[p].assign(FRAMES, 0.0f);
            else
                buffers[p].assign(1, LADSPA_IS_PORT_INPUT(pd) ? control_value(d->PortRangeHints[p]) : 0.0f);
            d->connect_port(h, p, buffers[p].data());
        }

        // Restarted in every pass, so both passes of all variants receive the same input.
        uint32_t noise    = 1;
        // Counts audio inputs rather than ports, so the phase does not depend on where controls
        // sit in the port list.
        size_t   in_index = 0;
        for (unsigned long p = 0; p < d->PortCount; ++p)
        {
            const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
            if (LADSPA_IS_PORT_AUDIO(pd) && LADSPA_IS_PORT_INPUT(pd))
            {
                for (size_t i = 0; i < FRAMES; ++i)
                    buffers[p][i] = signal(in_index, i, noise);
                ++in_index;
            }
        }

        d->activate(h);
        // Blocks of changing length, as hosts give them.
        size_t done = 0, block = 1;
        while (done < FRAMES)
        {
            // The last block is cut to what remains, so exactly FRAMES samples are processed.
            const size_t n = (FRAMES - done < block) ? FRAMES - done : block;
            // Only audio ports move along with the signal; the controls keep the single float
            // connected above.
            for (unsigned long p = 0; p < d->PortCount; ++p)
                if (LADSPA_IS_PORT_AUDIO(d->PortDescriptors[p]))
                    d->connect_port(h, p, &buffers[p][done]);
            d->run(h, n);
            // Read right after the block, since the next run writes to the same float.
            for (unsigned long p = 0; p < d->PortCount; ++p)
            {
                const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
                if (LADSPA_IS_PORT_CONTROL(pd) && LADSPA_IS_PORT_OUTPUT(pd))
                    out.push_back(buffers[p][0]);
            }
            done += n;
            // Gives 1, 11, 81, 571, 929 and so on. The remainder plus 1 stays within 1..1024, so a
            // block is never empty and the loop always advances.
            block = (block * 7 + 3) % MAX_BLOCK + 1;
        }
        d->deactivate(h);
        d->cleanup(h);

        // Audio follows all meter values of the pass, one whole port after another. Two files can
        // be compared only because this layout is fixed.
        for (unsigned long p = 0; p < d->PortCount; ++p)
        {
            const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
            if (LADSPA_IS_PORT_AUDIO(pd) && LADSPA_IS_PORT_OUTPUT(pd))
                out.insert(out.end(), buffers[p].begin(), buffers[p].end());
        }
        return true;
    }

    int render(const char *library, const char *path)
    {
        void *lib = dlopen(library, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr)
            return fail("cannot load the library", dlerror());
        auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(lib, "ladspa_descriptor"));
        if (entry == nullptr)
            return fail("no ladspa_descriptor", dlerror());

        std::vector<float> out;
        for (unsigned long i = 0; i < VARIANTS; ++i)
        {
            const LADSPA_Descriptor *d = entry(i);
            if (d == nullptr)
                return fail("missing variant", nullptr);
            // Defaults first, then the set controls; this order is part of the file layout.
            if ((!run(d, false, out)) || (!run(d, true, out)))
                return fail("cannot instantiate", d->Label);
        }
        // Descriptors and their code live in the library, so it is closed after the last variant
        // has run; out holds plain copies.
        dlclose(lib);

        FILE *f = fopen(path, "wb");
        if (f == nullptr)
            return fail("cannot write", path);
        const bool written = fwrite(out.data(), sizeof(float), out.size(), f) == out.size();
        // fclose stands first so that the file is closed even after a short write. Its result
        // matters too, as buffered data may fail to reach the disk only then.
        if ((fclose(f) != 0) || (!written))
            return fail("cannot write", path);
        return 0;
    }

    bool read_all(const char *path, std::vector<float> &data)
    {
        FILE *f = fopen(path, "rb");
        if (f == nullptr)
            return false;
        float  buf[4096];
        size_t n;
        while ((n = fread(buf, sizeof(float), 4096, f)) > 0)
            data.insert(data.end(), buf, buf + n);
        fclose(f);
        return true;
    }

    int compare(const char *path, const char *reference, const char *tolerance)
    {
        std::vector<float> a, b;
        if (!read_all(path, a))
            return fail("cannot read", path);
        if (!read_all(reference, b))
            return fail("cannot read", reference);
        // Two empty files would otherwise count as equal, and the report below needs at least one
        // element to index.
        if ((a.size() != b.size()) || (a.empty()))
            return fail("the files differ in length or are empty", nullptr);

        // An absolute limit for every value; text that is not a number reads as 0 and so demands
        // equality.
        const double limit   = strtod(tolerance, nullptr);
        double       largest = 0.0;
        size_t       where = 0, exact = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            // A NaN difference would pass unnoticed, because every comparison with it is false;
            // infinity minus infinity gives one too.
            if ((!isfinite(a[i])) || (!isfinite(b[i])))
                return fail("a value is not finite", nullptr);
            const double diff = fabs(double(a[i]) - double(b[i]));
            if (diff == 0.0)
                ++exact;
            // The strict comparison keeps the first position of the largest difference.
            if (diff > largest)
            {
                largest = diff;
                where   = i;
            }
        }
        // Printed before the verdict, so the figures also appear on failure; nine digits identify
        // a float exactly.
        printf("%zu values, %zu equal, largest difference %.3g at %zu (%.9g against %.9g)\n", a.size(), exact,
               largest, where, double(a[where]), double(b[where]));
        if (largest > limit)
            return fail("the outputs differ by more than the tolerance", tolerance);
        return 0;
    }
}

int main(int argc, char **argv)
{
    if ((argc == 4) && (strcmp(argv[1], "render") == 0))
        return render(argv[2], argv[3]);
    if ((argc == 5) && (strcmp(argv[1], "compare") == 0))
        return compare(argv[2], argv[3], argv[4]);
    fprintf(stderr, "usage: %s render <library> <output file>\n"
                    "       %s compare <file> <reference file> <largest difference>\n",
            argv[0], argv[0]);
    // Wrong usage exits with 2, apart from the 1 of a failed render or comparison.
    return 2;
}
