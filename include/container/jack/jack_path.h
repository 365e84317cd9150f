#ifndef URX_CONTAINER_JACK_JACK_PATH_H_
#define URX_CONTAINER_JACK_JACK_PATH_H_

#include <stddef.h>
#include <stdint.h>

#include <core/path.h>

namespace urx
{
    // A file path from the editor side to the plug-in. The editor submits
    // under the lock word; the process thread tries the lock once per call
    // and never waits.
    class jack_path_t: public path_t
    {
        public:
            static constexpr size_t PATH_MAX_BYTES = 4096;

        private:
            enum flags_t
            {
                F_PENDING  = 1 << 0,
                F_ACCEPTED = 1 << 1
            };

            int      lock;           // 1 free, 0 taken
            uint32_t request_serial; // moved by every submit()
            uint32_t commit_serial;  // request_serial last taken over
            int      flags;
            char     path[PATH_MAX_BYTES];
            char     request[PATH_MAX_BYTES];

        public:
            jack_path_t();

        public:
            // Any thread, before use.
            virtual void init() override;
            // Process thread.
            virtual const char *get_path() override;
            virtual void        accept() override;
            virtual void        commit() override;
            virtual bool        pending() override;
            virtual bool        accepted() override;

            // GTK thread: may sleep in steps of 100 ms while the process
            // thread holds the lock. A path that does not fit is cut.
            void submit(const char *path);
    };
}

#endif // URX_CONTAINER_JACK_JACK_PATH_H_
