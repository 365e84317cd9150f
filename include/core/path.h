#ifndef URX_CORE_PATH_H_
#define URX_CORE_PATH_H_

namespace urx
{
    // File path handed from the editor to the processing side; the adapters
    // derive their own hand-off from it.
    class path_t
    {
        public:
            path_t() = default;
            virtual ~path_t();

            path_t(const path_t &)            = delete;
            path_t &operator=(const path_t &) = delete;

        public:
            // Prepares an empty hand-off.
            virtual void init();
            // Audio thread: the path the processing side works with.
            virtual const char *get_path();
            // Audio thread: take the pending path.
            virtual void accept();
            // Audio thread: done with the accepted path.
            virtual void commit();
            // Audio thread: a new path waits to be accepted.
            virtual bool pending();
            // Audio thread: a path was accepted and not yet committed.
            virtual bool accepted();
    };
}

#endif // URX_CORE_PATH_H_
