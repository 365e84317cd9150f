/*
 * Finds the shared core library on disk, loads it and asks its factory function for a plugin
 * instance. vst_load_effect() first checks that the host callback answers, then locate_vst_core()
 * walks the home subfolders and the system folders, with try_vst_core() testing one folder at a
 * time. The first hit is kept in factory, so later calls skip the search; a failed search leaves
 * it null and is repeated next time. vst_bundle_path carries the folder from the search to the
 * factory call.
 */
#include <container/vst/vst_loader.h>

#include <dlfcn.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace urx
{
    const char VST_CORE_LIBRARY[] = "urx-plugins-vst-core.so";

    const char * const vst_core_dirs[] = {
        "/usr/local/lib64",
        "/usr/lib64",
        "/lib64",
        "/usr/local/lib",
        "/usr/lib",
        "/lib",
        nullptr
    };

    char vst_bundle_path[VST_PATH_SIZE];

    namespace
    {
        // The core library stays loaded for the life of the process.
        vst_create_instance_t factory = nullptr;

        // Fills buf with "<a>/<b>"; false when it would be cut.
        bool join(char *buf, size_t size, const char *a, const char *b)
        {
            // snprintf returns the length it wanted to write, without the terminator. "/lib/vst"
            // has 8 characters, so a buffer of 8 is refused and one of 9 accepted.
            const int n = snprintf(buf, size, "%s/%s", a, b);
            return (n >= 0) && (size_t(n) < size);
        }

        vst_create_instance_t try_subfolder(const char *base, const char *sub)
        {
            char folder[VST_PATH_SIZE];
            if (!join(folder, sizeof(folder), base, sub))
                return nullptr;
            return try_vst_core(folder);
        }

        // The home folder from HOME, else from the user database into buf;
        // null when there is none that is absolute.
        const char *home_folder(char *buf, size_t size)
        {
            // A HOME that is set but not absolute gives null at once; the user database is
            // consulted only when HOME is unset.
            const char *home = getenv("HOME");
            if (home != nullptr)
                return (home[0] == '/') ? home : nullptr;

            struct passwd pwd, *result = nullptr;
            // A missing entry is reported as return value 0 with a null result, so both are
            // tested. pw_dir points into buf, which must outlive the returned path.
            if ((getpwuid_r(getuid(), &pwd, buf, size, &result) != 0) || (result == nullptr))
                return nullptr;
            if ((pwd.pw_dir == nullptr) || (pwd.pw_dir[0] != '/'))
                return nullptr;
            return pwd.pw_dir;
        }
    }

    vst_create_instance_t try_vst_core(const char *folder)
    {
        // A relative folder would load whatever the working folder holds.
        if ((folder == nullptr) || (folder[0] != '/'))
            return nullptr;

        char path[VST_PATH_SIZE];
        if (!join(path, sizeof(path), folder, VST_CORE_LIBRARY))
            return nullptr;

        // RTLD_NOW makes unresolved symbols fail here, where the search can go on, rather than at
        // a later call into the library.
        void *handle = dlopen(path, RTLD_NOW);
        if (handle == nullptr)
            return nullptr;

        void *entry = dlsym(handle, "vst_create_instance");
        if (entry == nullptr)
            dlclose(handle);

        strncpy(vst_bundle_path, folder, VST_PATH_SIZE - 1);
        vst_bundle_path[VST_PATH_SIZE - 1] = '\0';
        return reinterpret_cast<vst_create_instance_t>(entry);
    }

    vst_create_instance_t locate_vst_core(const char *home, const char * const *dirs)
    {
        if (factory != nullptr)
            return factory;

        if ((home != nullptr) && (home[0] == '/'))
        {
            static const char * const home_dirs[] = { ".vst", "vst", nullptr };
            // With home /home/user and the default dirs the order is /home/user/.vst,
            // /home/user/vst, then /usr/local/lib64/vst, /usr/local/lib64/lxvst and so on.
            for (const char * const *sub = home_dirs; (factory == nullptr) && (*sub != nullptr); ++sub)
                factory = try_subfolder(home, *sub);
        }

        for (const char * const *dir = dirs; (factory == nullptr) && (*dir != nullptr); ++dir)
        {
            static const char * const system_dirs[] = { "vst", "lxvst", nullptr };
            for (const char * const *sub = system_dirs; (factory == nullptr) && (*sub != nullptr); ++sub)
                factory = try_subfolder(*dir, *sub);
        }
        return factory;
    }

    vst_create_instance_t locate_vst_core()
    {
        if (factory != nullptr)
            return factory;

        // sysconf gives -1 when there is no fixed limit, hence the fallback size.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        if (size <= 0)
            size = 65536;
        char       *buf  = static_cast<char *>(malloc(size_t(size)));
        const char *home = (buf != nullptr) ? home_folder(buf, size_t(size)) : nullptr;

        vst_create_instance_t result = locate_vst_core(home, vst_core_dirs);
        // home may point into buf, so buf is freed only after the search.
        free(buf);
        return result;
    }

    AEffect *vst_load_effect(int32_t unique_id, vst_host_callback_t callback)
    {
        if ((callback == nullptr) || (callback(nullptr, VST_HOST_VERSION, 0, 0, nullptr, 0.0f) == 0))
        {
            fprintf(stderr, "[ERR] audioMastercallback failed request\n");
            return nullptr;
        }

        vst_create_instance_t f = locate_vst_core();
        if (f == nullptr)
        {
            fprintf(stderr, "[ERR] Could not find VST core library %s\n", VST_CORE_LIBRARY);
            return nullptr;
        }
        return f(vst_bundle_path, unique_id, callback);
    }
}
