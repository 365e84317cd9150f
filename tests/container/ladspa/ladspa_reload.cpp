// Loads, scans, runs and unloads the LADSPA library again and again in one
// process, the way a host rescans its plug-in folders. Run under a leak
// checker (LeakSanitizer or valgrind): a descriptor table that is not freed
// at unload, or one built twice by concurrent first calls, shows up as a
// leak. Exits with 1 and an "[ERR] " line on the first failure.
//   ladspa_reload <library> <rounds>

#include <dlfcn.h>
#include <ladspa.h>
#include <stdio.h>
#include <stdlib.h>

#include <thread>
#include <vector>

namespace
{
    constexpr unsigned long VARIANTS    = 8;
    constexpr unsigned long SAMPLE_RATE = 48000;
    constexpr size_t        BLOCK       = 256;
    constexpr size_t        SCANNERS    = 4;

    int fail(const char *what, const char *detail)
    {
        fprintf(stderr, "[ERR] %s%s%s\n", what, (detail != nullptr) ? ": " : "", (detail != nullptr) ? detail : "");
        return 1;
    }

    // Every index the host asks for, in one thread.
    void scan(LADSPA_Descriptor_Function entry, std::vector<const LADSPA_Descriptor *> *seen)
    {
        for (unsigned long i = 0; i <= VARIANTS; ++i)
            seen->push_back(entry(i));
    }

    bool run_variant(const LADSPA_Descriptor *d)
    {
        LADSPA_Handle h = d->instantiate(d, SAMPLE_RATE);
        if (h == nullptr)
            return false;

        std::vector<std::vector<LADSPA_Data>> buffers(d->PortCount);
        for (unsigned long p = 0; p < d->PortCount; ++p)
        {
            const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
            // Control inputs stay unconnected and keep their defaults.
            if (LADSPA_IS_PORT_CONTROL(pd) && LADSPA_IS_PORT_INPUT(pd))
                continue;
            buffers[p].assign(LADSPA_IS_PORT_AUDIO(pd) ? BLOCK : 1, 0.0f);
            if (LADSPA_IS_PORT_AUDIO(pd) && LADSPA_IS_PORT_INPUT(pd))
                for (size_t i = 0; i < BLOCK; ++i)
                    buffers[p][i] = (i & 1) ? 0.5f : -0.5f;
            d->connect_port(h, p, buffers[p].data());
        }

        d->activate(h);
        d->run(h, BLOCK);
        d->deactivate(h);
        d->cleanup(h);
        return true;
    }

    int round(const char *library, bool call_entry)
    {
        void *lib = dlopen(library, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr)
            return fail("cannot load the library", dlerror());
        auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(lib, "ladspa_descriptor"));
        if (entry == nullptr)
            return fail("no ladspa_descriptor", dlerror());

        if (call_entry)
        {
            // The first calls race from several threads; all must see one table.
            std::vector<std::vector<const LADSPA_Descriptor *>> seen(SCANNERS);
            std::vector<std::thread> threads;
            for (size_t t = 0; t < SCANNERS; ++t)
                threads.emplace_back(scan, entry, &seen[t]);
            for (std::thread &t : threads)
                t.join();
            for (size_t t = 1; t < SCANNERS; ++t)
                if (seen[t] != seen[0])
                    return fail("threads saw different descriptor tables", nullptr);
            if (seen[0][VARIANTS] != nullptr)
                return fail("a descriptor past the last variant", nullptr);

            for (unsigned long i = 0; i < VARIANTS; ++i)
            {
                if (seen[0][i] == nullptr)
                    return fail("missing descriptor", nullptr);
                if (!run_variant(seen[0][i]))
                    return fail("cannot instantiate", seen[0][i]->Label);
            }
        }

        if (dlclose(lib) != 0)
            return fail("cannot unload the library", dlerror());
        // Still mapped means its static destructors never ran.
        void *still = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
        if (still != nullptr)
        {
            dlclose(still);
            return fail("the library stays loaded after dlclose", library);
        }
        return 0;
    }
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: ladspa_reload <library> <rounds>", nullptr);
    const int rounds = atoi(argv[2]);
    for (int r = 0; r < rounds; ++r)
    {
        // Every third round unloads a library whose entry point was never called.
        const int res = round(argv[1], (r % 3) != 2);
        if (res != 0)
            return res;
    }
    return 0;
}
