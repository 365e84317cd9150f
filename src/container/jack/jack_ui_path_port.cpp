/*
 * Keeps the editor's copy of a path and submits it to the processing side; write() may wait there
 * for the lock.
 */
#include <container/jack/jack_ui_path_port.h>

#include <string.h>

namespace urx
{
    JACKUIPathPort::JACKUIPathPort(JACKPathPort *port):
        JACKUIPort(port),
        path(static_cast<jack_path_t *>(port->getBuffer()))
    {
        text[0] = '\0';
    }

    void *JACKUIPathPort::getBuffer()
    {
        return text;
    }

    void JACKUIPathPort::write(const void *data, size_t size)
    {
        if (data == nullptr)
            size = 0;
        // One byte is left for the terminator, so a longer path is cut. Null data gives an empty
        // path.
        if (size > sizeof(text) - 1)
            size = sizeof(text) - 1;
        if (size > 0)
            memcpy(text, data, size);
        text[size] = '\0';

        if (path != nullptr)
            path->submit(text);
    }
}
