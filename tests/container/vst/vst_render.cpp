// Runs the variants of the VST loaders given over one fixed signal, first
// with the default parameters and then with every parameter at 0.3, and
// writes what comes out and the bank chunks that follow, so that two builds
// (32-bit and 64-bit) can be held against each other. The loaders find the
// core as in a host (HOME). Exits with 1 and an "[ERR] " line on a failure.
//   vst_render <output file> <chunk file> <loader>...

#include <container/vst/vst_interface.h>

#include <dlfcn.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace
{
    using namespace urx;

    constexpr int32_t SAMPLE_RATE = 48000;
    constexpr size_t  FRAMES      = SAMPLE_RATE; // one second
    constexpr size_t  MAX_BLOCK   = 1024;

    int fail(const char *what, const char *detail)
    {
        fprintf(stderr, "[ERR] %s%s%s\n", what, (detail != nullptr) ? ": " : "", (detail != nullptr) ? detail : "");
        return 1;
    }

    intptr_t host_callback(AEffect *, int32_t opcode, int32_t, intptr_t, void *, float)
    {
        return (opcode == VST_HOST_VERSION) ? 2400 : 0;
    }

    // The signal of the LADSPA comparison: a 440 Hz tone stepping between
    // soft and loud every quarter second, a little noise, a phase per input.
    float signal(size_t input, size_t frame, uint32_t &noise)
    {
        static const float levels[] = { 0.05f, 0.9f, 0.3f, 0.7f };
        noise                       = noise * 1664525u + 1013904223u;
        const float  n              = float(int32_t(noise)) / 2147483648.0f;
        const float  level          = levels[(frame / (SAMPLE_RATE / 4)) % 4];
        const double phase          = 2.0 * M_PI * 440.0 * double(frame) / double(SAMPLE_RATE) + 0.7 * double(input);
        return level * float(sin(phase)) + 0.01f * n;
    }

    void run(AEffect *e, std::vector<float> &out)
    {
        const size_t                    ins = size_t(e->numInputs), outs = size_t(e->numOutputs);
        std::vector<std::vector<float>> in(ins, std::vector<float>(FRAMES)), res(outs, std::vector<float>(FRAMES));
        uint32_t                        noise = 1;
        for (size_t c = 0; c < ins; ++c)
            for (size_t i = 0; i < FRAMES; ++i)
                in[c][i] = signal(c, i, noise);

        e->dispatcher(e, VST_EFF_MAINS_CHANGED, 0, 1, nullptr, 0.0f);
        std::vector<float *> ip(ins), op(outs);
        size_t               done = 0, block = 1;
        while (done < FRAMES)
        {
            const size_t n = (FRAMES - done < block) ? FRAMES - done : block;
            for (size_t c = 0; c < ins; ++c)
                ip[c] = &in[c][done];
            for (size_t c = 0; c < outs; ++c)
                op[c] = &res[c][done];
            e->processReplacing(e, ip.data(), op.data(), int32_t(n));
            done += n;
            block = (block * 7 + 3) % MAX_BLOCK + 1;
        }
        e->dispatcher(e, VST_EFF_MAINS_CHANGED, 0, 0, nullptr, 0.0f);
        for (const auto &r : res)
            out.insert(out.end(), r.begin(), r.end());
    }

    bool write_file(const char *path, const void *data, size_t bytes)
    {
        FILE *f = fopen(path, "wb");
        if (f == nullptr)
            return false;
        const bool written = fwrite(data, 1, bytes, f) == bytes;
        return (fclose(f) == 0) && written;
    }
}

int main(int argc, char **argv)
{
    if (argc < 4)
    {
        fprintf(stderr, "usage: %s <output file> <chunk file> <loader>...\n", argv[0]);
        return 2;
    }

    std::vector<float>   out;
    std::vector<uint8_t> chunks;
    for (int a = 3; a < argc; ++a)
    {
        void *lib = dlopen(argv[a], RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr)
            return fail("cannot load the loader", dlerror());
        using main_t = AEffect *(*) (vst_host_callback_t);
        auto entry   = reinterpret_cast<main_t>(dlsym(lib, "VSTPluginMain"));
        if (entry == nullptr)
            return fail("no VSTPluginMain", argv[a]);
        AEffect *e = entry(host_callback);
        if ((e == nullptr) || (e->processReplacing == nullptr))
            return fail("no effect", argv[a]);

        e->dispatcher(e, VST_EFF_OPEN, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, VST_EFF_SET_SAMPLE_RATE, 0, 0, nullptr, float(SAMPLE_RATE));
        e->dispatcher(e, VST_EFF_SET_BLOCK_SIZE, 0, intptr_t(MAX_BLOCK), nullptr, 0.0f);
        run(e, out);
        for (int32_t p = 0; p < e->numParams; ++p)
            e->setParameter(e, p, 0.3f);
        run(e, out);

        void          *chunk = nullptr;
        const intptr_t size  = e->dispatcher(e, VST_EFF_GET_CHUNK, 0, 0, &chunk, 0.0f);
        if ((size <= 0) || (chunk == nullptr))
            return fail("no bank chunk", argv[a]);
        const uint8_t *bytes = static_cast<const uint8_t *>(chunk);
        chunks.insert(chunks.end(), bytes, bytes + size);
        e->dispatcher(e, VST_EFF_CLOSE, 0, 0, nullptr, 0.0f);
    }

    if (!write_file(argv[1], out.data(), out.size() * sizeof(float)))
        return fail("cannot write", argv[1]);
    if (!write_file(argv[2], chunks.data(), chunks.size()))
        return fail("cannot write", argv[2]);
    return 0;
}
