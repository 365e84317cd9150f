#include <ui/support/test_ui_port.h>

#include <metadata/port.h>

namespace urx
{
    namespace test
    {
        TestUIPort::TestUIPort(const port_t *meta):
            IUIPort(meta), value((meta != nullptr) ? meta->start : 0.0f)
        {
        }

        void TestUIPort::write(const void *data, size_t size)
        {
            path.assign(static_cast<const char *>(data), size);
            ++writes;
        }

        void *TestUIPort::getBuffer()
        {
            return const_cast<char *>(path.c_str());
        }

        float TestUIPort::getValue()
        {
            return value;
        }

        void TestUIPort::setValue(float v)
        {
            value = v;
        }

        port_t make_control(const char *id, float min, float max, float start, int unit, int flags)
        {
            port_t p = { id, id, unit, ROLE_CONTROL, flags, min, max, start, 0.0f, nullptr, nullptr };
            return p;
        }
    }
}
