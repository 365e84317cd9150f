#include <container/ladspa/ladspa_wrapper.h>

#include <new>

#include <container/ladspa/ladspa_port_rules.h>
#include <core/native_executor.h>
#include <core/process_cycle.h>
#include <metadata/port_walk.h>

namespace urx
{
    LADSPAWrapper::LADSPAWrapper(plugin_t *plugin):
        pPlugin(plugin),
        pExecutor(nullptr),
        nLatencyID(0),
        pLatency(nullptr),
        bUpdate(true)
    {
    }

    LADSPAWrapper::~LADSPAWrapper()
    {
        // A running task may still reach into the plug-in: stop the worker
        // before anything it could touch goes away.
        if (pExecutor != nullptr)
            pExecutor->shutdown();

        if (pPlugin != nullptr)
        {
            pPlugin->destroy();
            delete pPlugin;
            pPlugin     = nullptr;
        }

        for (size_t i = 0, n = vPorts.size(); i < n; ++i)
            delete vPorts.at(i);
        vPorts.flush();
        for (size_t i = 0, n = vPlaceholders.size(); i < n; ++i)
            delete vPlaceholders.at(i);
        vPlaceholders.flush();

        delete pExecutor;
        pExecutor   = nullptr;
    }

    bool LADSPAWrapper::add_port(const port_t *p)
    {
        LADSPAPort *port;
        if (ladspa_is_placeholder(p))
            port = new (std::nothrow) LADSPAPort(p);
        else if (p->role == ROLE_AUDIO)
            port = new (std::nothrow) LADSPAAudioPort(p);
        else if (p->flags & FLAG_OUTPUT)
            port = new (std::nothrow) LADSPAOutputPort(p);
        else
            port = new (std::nothrow) LADSPAInputPort(p);
        if (port == nullptr)
            return false;

        cvector<LADSPAPort> &owner = ladspa_is_placeholder(p) ? vPlaceholders : vPorts;
        if (!owner.add(port))
        {
            delete port;
            return false;
        }
        return pPlugin->add_port(port);
    }

    // A port object for every entry the host or the plug-in sees.
    class LADSPAWrapper::port_creator_t: public IPortVisitor
    {
        private:
            LADSPAWrapper  *w;

        public:
            explicit port_creator_t(LADSPAWrapper *w): w(w) {}

            virtual bool visit(const port_t *p, const char *) override
            {
                return w->add_port(p);
            }
    };

    bool LADSPAWrapper::init(long sample_rate)
    {
        port_creator_t creator(this);
        if (!walk_ports(pPlugin->get_metadata()->ports, &creator, PORT_WALK_SKIP_SETS))
            return false;
        nLatencyID  = vPorts.size();

        pPlugin->init(this);
        pPlugin->set_sample_rate(sample_rate);
        bUpdate     = true;
        return true;
    }

    void LADSPAWrapper::connect(size_t index, void *data)
    {
        if (index == nLatencyID)
            pLatency    = static_cast<float *>(data);
        else if (index < vPorts.size())
            vPorts.at(index)->bind(data);
    }

    void LADSPAWrapper::activate()
    {
        pPlugin->activate();
    }

    void LADSPAWrapper::deactivate()
    {
        pPlugin->deactivate();
    }

    namespace
    {
        // The host's latency output after the ports.
        struct ladspa_cycle_steps_t: public process_cycle_steps_t
        {
            float          *latency;
            const plugin_t *plugin;

            void after_ports(size_t)
            {
                if (latency != nullptr)
                    *latency    = float(plugin->get_latency());
            }
        };
    }

    void LADSPAWrapper::run(size_t samples)
    {
        process_cycle(pPlugin, vPorts, samples, bUpdate, ladspa_cycle_steps_t{{}, pLatency, pPlugin});
    }

    IExecutor *LADSPAWrapper::get_executor()
    {
        if (pExecutor == nullptr)
            pExecutor   = new (std::nothrow) NativeExecutor();
        return pExecutor;
    }
}
