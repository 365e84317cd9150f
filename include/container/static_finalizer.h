#ifndef URX_CONTAINER_STATIC_FINALIZER_H_
#define URX_CONTAINER_STATIC_FINALIZER_H_

// A static object whose destructor runs one function when its shared library
// is unloaded (or the process exits). A plug-in library keeps one instance at
// namespace scope to free the descriptor table it built on the host's first
// call. The constructor is constexpr, so the instance is constant-initialised
// and only its destructor is registered with the library's at-exit list.
class StaticFinalizer
{
    public:
        typedef void (*finalizer_t)();

    private:
        finalizer_t finalize_fn;

    public:
        constexpr explicit StaticFinalizer(finalizer_t finalize) noexcept:
            finalize_fn(finalize) {}

        StaticFinalizer(const StaticFinalizer &)            = delete;
        StaticFinalizer &operator=(const StaticFinalizer &) = delete;

        // Library unload or process exit.
        ~StaticFinalizer()
        {
            if (finalize_fn != nullptr)
                finalize_fn();
        }
};

#endif // URX_CONTAINER_STATIC_FINALIZER_H_
