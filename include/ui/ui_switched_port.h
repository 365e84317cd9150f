#ifndef URX_UI_UI_SWITCHED_PORT_H_
#define URX_UI_UI_SWITCHED_PORT_H_

#include <stddef.h>
#include <ui/ui_port.h>
#include <ui/ui_port_listener.h>

namespace urx
{
    class plugin_ui;

    // A port whose name is chosen by the values of other ports: the template
    // abc[sel] with the port sel at 3 stands for the port abc_3. It follows
    // its index ports and forwards every operation to its current target.
    class UISwitchedPort: public IUIPort, public IUIPortListener
    {
        public:
            // A compiled template is one byte block: per token a kind byte
            // ('s' literal, 'i' index port), its text and a NUL; then a 0.
            typedef char token_t;

        private:
            plugin_ui *ui;
            size_t     index_count;
            IUIPort  **index; // ports named in brackets, in order
            IUIPort   *target;
            char      *name; // own copy of the template
            token_t   *tokens;

        public:
            explicit UISwitchedPort(plugin_ui *ui);
            virtual ~UISwitchedPort();

        public:
            // UI thread: compiles the template and binds to its index ports;
            // false when the template is invalid or an index port is missing.
            bool compile(const char *text);
            // UI thread: selects the target from the index ports' values.
            void rebind();
            // UI thread: the target, rebinding first when there is none.
            IUIPort    *current();
            const char *id() const { return name; }
            // UI thread: unbinds from the target and the index ports and
            // frees the compiled template.
            void release();

            // UI thread: forwarded to the target.
            virtual void  write(const void *data, size_t size);
            virtual void *getBuffer();
            virtual float getValue();
            virtual void  setValue(float value);
            virtual void  notifyAll();
            // UI thread: an index port or the target changed.
            virtual void notify(IUIPort *port);

        public:
            // The compiled block of a template, null when it is invalid or
            // empty; the caller frees it.
            static token_t *tokenize(const char *text);
            static token_t *next_token(token_t *token);
    };
}

#endif // URX_UI_UI_SWITCHED_PORT_H_
