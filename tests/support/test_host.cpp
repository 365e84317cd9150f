/*
 * Runs a plug-in inside the test process, without any plug-in format around it. The constructor
 * makes a port object for each list entry except the UI ones, hands them to the plug-in and calls
 * its init(). Tests then write controls by id, process audio with run() or cycle(), and read
 * meters and meshes by id. The typed lookups depend on the constructor's choice of class for each
 * role, so the two must change together.
 */
#include <support/test_host.h>

#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

#include <core/process_cycle.h>
#include <dsp/dsp.h>

namespace urx
{
    namespace test
    {
        TestHost::TestHost(plugin_t *plugin):
            plugin(plugin),
            update_pending(true)
        {
            // Comes first so that the table of DSP operations is filled before any call that might
            // use it.
            dsp::init();

            const port_t *list = plugin->get_metadata()->ports;
            for (const port_t *p = list; p->id != nullptr; ++p)
            {
                IPort *port;
                switch (p->role)
                {
                    case ROLE_UI:
                        continue;   // no port object for editor communication
                    case ROLE_AUDIO:
                    {
                        TestAudioPort *ap = new TestAudioPort(p);
                        ((p->flags & FLAG_OUTPUT) ? audio_out : audio_in).push_back(ap);
                        port = ap;
                        break;
                    }
                    case ROLE_CONTROL:
                        // A control the plug-in writes behaves like a meter, so it gets the meter
                        // class, and meter() finds it where control() does not.
                        port = (p->flags & FLAG_OUTPUT) ?
                            static_cast<IPort *>(new TestMeterPort(p)) : new TestControlPort(p);
                        break;
                    case ROLE_METER:
                        port = new TestMeterPort(p);
                        break;
                    case ROLE_MESH:
                        port = new TestMeshPort(p);
                        break;
                    default:
                        port = new IPort(p);
                        break;
                }
                ports.push_back(port);
                plugin->add_port(port);
            }

            // By now the plug-in has received all its ports, in list order.
            plugin->init(&wrapper);
        }

        TestHost::~TestHost()
        {
            // The plug-in was given pointers to the ports, so it is shut down and deleted before
            // them.
            plugin->deactivate();
            plugin->destroy();
            delete plugin;
            for (IPort *p : ports)
                delete p;
        }

        IPort *TestHost::port(const char *id)
        {
            for (IPort *p : ports)
                if (strcmp(p->metadata()->id, id) == 0)
                    return p;
            return nullptr;
        }

        TestControlPort *TestHost::control(const char *id)
        {
            IPort *p = port(id);
            // The role and flag test repeats the constructor's choice, which is what makes the
            // static_cast valid.
            return ((p != nullptr) && (p->metadata()->role == ROLE_CONTROL) && !(p->metadata()->flags & FLAG_OUTPUT)) ?
                static_cast<TestControlPort *>(p) : nullptr;
        }

        TestMeterPort *TestHost::meter(const char *id)
        {
            IPort *p = port(id);
            if (p == nullptr)
                return nullptr;
            const port_t *m = p->metadata();
            return ((m->role == ROLE_METER) || ((m->role == ROLE_CONTROL) && (m->flags & FLAG_OUTPUT))) ?
                static_cast<TestMeterPort *>(p) : nullptr;
        }

        TestMeshPort *TestHost::mesh(const char *id)
        {
            IPort *p = port(id);
            return ((p != nullptr) && (p->metadata()->role == ROLE_MESH)) ? static_cast<TestMeshPort *>(p) : nullptr;
        }

        void TestHost::set(const char *id, float value)
        {
            TestControlPort *p = control(id);
            if (p == nullptr)
            {
                // Marks the test as failed but lets it run on, with no value written.
                ADD_FAILURE() << "no control port " << id;
                return;
            }
            p->set(value);
        }

        float TestHost::level(const char *id)
        {
            TestMeterPort *p = meter(id);
            // NaN makes every ordered comparison false, so a check such as EXPECT_GT on a missing
            // meter fails.
            return (p != nullptr) ? p->getValue() : NAN;
        }

        void TestHost::cycle(size_t samples)
        {
            process_cycle(plugin, ports, samples, update_pending);
        }

        void TestHost::run(float * const *in, float * const *out, size_t samples, size_t block)
        {
            for (size_t done = 0; done < samples; )
            {
                // The last block takes what is left: 100 samples with a block of 64 run as 64 and
                // 36. The block must be at least 1, or done would not advance. Afterwards the
                // ports stay bound to the last piece.
                const size_t n = (samples - done < block) ? samples - done : block;
                for (size_t i = 0; i < audio_in.size(); ++i)
                    audio_in[i]->bind(in[i] + done);
                for (size_t i = 0; i < audio_out.size(); ++i)
                    audio_out[i]->bind(out[i] + done);
                cycle(n);
                done += n;
            }
        }
    }
}
