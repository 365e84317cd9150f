/*
 * Port objects that stand between a test and a plug-in. Audio and mesh ports hand out a buffer,
 * while control and meter ports carry one float. Host-side writes to a control are held back until
 * pre_process(), so its value stays the same throughout a cycle.
 */
#include <support/test_port.h>

#include <math.h>

namespace urx
{
    namespace test
    {
        TestAudioPort::TestAudioPort(const port_t *meta):
            IPort(meta), buffer(nullptr)
        {
        }

        void *TestAudioPort::getBuffer()
        {
            // Null until the first bind().
            return buffer;
        }

        TestControlPort::TestControlPort(const port_t *meta):
            IPort(meta), value(meta->start), pending(meta->start), changed(false)
        {
        }

        void TestControlPort::set(float v)
        {
            // With several calls before a cycle, the last value wins. Setting the value it already
            // has still counts as a change.
            pending     = v;
            changed     = true;
        }

        float TestControlPort::getValue()
        {
            return value;
        }

        bool TestControlPort::pre_process(size_t)
        {
            if (!changed)
                return false;
            value       = pending;
            changed     = false;
            return true;
        }

        TestMeterPort::TestMeterPort(const port_t *meta):
            IPort(meta), value(meta->start)
        {
        }

        float TestMeterPort::getValue()
        {
            return value;
        }

        void TestMeterPort::setValue(float v)
        {
            if (!(meta->flags & FLAG_PEAK))
                value   = v;
            else if (fabsf(v) > value)
                value   = fabsf(v);
        }

        bool TestMeterPort::pre_process(size_t)
        {
            // Only peak meters restart; others keep their last value across cycles.
            if (meta->flags & FLAG_PEAK)
                value   = 0.0f;
            return false;
        }

        TestMeshPort::TestMeshPort(const port_t *meta):
            IPort(meta),
            mesh(mesh_t::create(size_t(meta->step), size_t(meta->start), 64))
        {
        }

        TestMeshPort::~TestMeshPort()
        {
            mesh_t::destroy(mesh);
        }

        void *TestMeshPort::getBuffer()
        {
            return mesh;
        }

        bool TestMeshPort::consume()
        {
            // Returns true once per filled mesh, as cleanup() then marks it empty for the next
            // data.
            if ((mesh == nullptr) || (!mesh->containsData()))
                return false;
            mesh->cleanup();
            return true;
        }
    }
}
