#ifndef URX_CONTAINER_LV2_LV2_PATH_H_
#define URX_CONTAINER_LV2_LV2_PATH_H_

#include <stddef.h>

#include <core/path.h>

namespace urx
{
    // The path hand-off of an LV2 path port. Everything runs on the audio
    // thread or inside the host's state restore, never at the same time, so
    // plain flags suffice. A path that arrives while the current one is being
    // taken over waits in `request`.
    class lv2_path_t: public path_t
    {
        public:
            static constexpr size_t PATH_SIZE = 4096; // NUL included

            static constexpr int F_PENDING  = 0x1; // a new path waits for the plug-in
            static constexpr int F_QUEUED   = 0x2; // a further path waits in request
            static constexpr int F_ACCEPTED = 0x4; // the plug-in took the pending path

        protected:
            int  flags;
            char path[PATH_SIZE];
            char request[PATH_SIZE];

        public:
            lv2_path_t();

        public:
            virtual void        init() override;
            virtual const char *get_path() override;
            virtual void        accept() override;
            virtual void        commit() override;
            virtual bool        pending() override;
            virtual bool        accepted() override;

        public:
            // Audio or state thread: takes at most PATH_SIZE - 1 bytes of text
            // (it may hold no NUL) as the next path.
            void submit(const char *text, size_t size);
    };
}

#endif // URX_CONTAINER_LV2_LV2_PATH_H_
