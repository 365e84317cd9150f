#ifndef URX_UI_UI_PORT_LISTENER_H_
#define URX_UI_UI_PORT_LISTENER_H_

namespace urx
{
    class IUIPort;

    // Told by IUIPort::notifyAll that the value of a bound port changed.
    class IUIPortListener
    {
        public:
            IUIPortListener();
            virtual ~IUIPortListener();

            IUIPortListener(const IUIPortListener &)            = delete;
            IUIPortListener &operator=(const IUIPortListener &) = delete;

        public:
            // UI thread.
            virtual void notify(IUIPort *port);
    };
}

#endif // URX_UI_UI_PORT_LISTENER_H_
