#ifndef URX_CORE_WRAPPER_H_
#define URX_CORE_WRAPPER_H_

namespace urx
{
    class IExecutor;

    // The host adapter as the plug-in sees it.
    class IWrapper
    {
        public:
            IWrapper() = default;
            virtual ~IWrapper();

            IWrapper(const IWrapper &)            = delete;
            IWrapper &operator=(const IWrapper &) = delete;

        public:
            // Any thread: the instance's task executor, created on the first
            // call; null here.
            virtual IExecutor *get_executor();
            // Audio thread: ask the host to redraw the inline display soon.
            virtual void query_display_draw();
            // Host thread: true when the host may ask for the inline
            // display; a plug-in keeps what it draws from up to date only
            // then. False here.
            virtual bool draws_inline_display() const;
    };
}

#endif // URX_CORE_WRAPPER_H_
