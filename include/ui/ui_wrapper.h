#ifndef URX_UI_UI_WRAPPER_H_
#define URX_UI_UI_WRAPPER_H_

namespace urx
{
    // The host adapter as the editor sees it.
    class IUIWrapper
    {
        public:
            IUIWrapper();
            virtual ~IUIWrapper();

            IUIWrapper(const IUIWrapper &)            = delete;
            IUIWrapper &operator=(const IUIWrapper &) = delete;

        public:
            // UI thread: the editor window became visible.
            virtual void ui_activated();
            // UI thread: the editor window was hidden.
            virtual void ui_deactivated();
    };
}

#endif // URX_UI_UI_WRAPPER_H_
