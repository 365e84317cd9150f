#ifndef URX_CONTAINER_VST_VST_PATH_H_
#define URX_CONTAINER_VST_VST_PATH_H_

#include <stddef.h>
#include <stdint.h>

#include <core/path.h>

namespace urx
{
    // The path hand-off of a VST path port. The editor (or the bank chunk)
    // submits into `request` under the lock word; the audio thread tries the
    // lock once per cycle and takes the request over into `path`; the editor
    // copies `path` into `ui_path` under the same word. Serial pairs tell
    // each side whether there is something new.
    class vst_path_t: public path_t
    {
        public:
            static constexpr size_t PATH_SIZE  = 4096; // NUL included
            static constexpr int    F_PENDING  = 0x1;  // a new path waits for the plug-in
            static constexpr int    F_ACCEPTED = 0x2;  // the plug-in took it

        public:
            int      lock;           // 1 free, 0 taken
            uint32_t request_serial; // submissions
            uint32_t commit_serial;  // submissions taken over
            uint32_t ui_serial;      // paths taken over, for the editor
            uint32_t ui_seen;        // paths the editor has copied
            int      flags;
            char     path[PATH_SIZE];
            char     request[PATH_SIZE];
            char     ui_path[PATH_SIZE];

        public:
            vst_path_t();

        public:
            virtual void        init() override;
            virtual const char *get_path() override;
            virtual void        accept() override;
            virtual void        commit() override;
            // Audio thread: never waits; takes a new request over.
            virtual bool pending() override;
            virtual bool accepted() override;

        public:
            // Editor or host thread: the next path, at most PATH_SIZE - 1
            // bytes of text (it may hold no NUL); waits for the lock.
            void submit(const char *text, size_t size);
            // Editor thread: copies a new current path into ui_path; false
            // when there was none or the lock was taken.
            bool sync_ui();

        private:
            bool try_lock();
            void unlock();
    };
}

#endif // URX_CONTAINER_VST_VST_PATH_H_
