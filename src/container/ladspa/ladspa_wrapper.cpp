/*
 * Runs one plug-in instance for a LADSPA host. init() walks the metadata, creates a port object
 * for each entry visited and starts the plug-in; the host then connects buffers by index and calls
 * run() for each block. The ports are owned by two lists, one for those with a host index and one
 * for placeholders, while the input and output lists only borrow them for the cycle. The latency
 * output is an extra index after the last host port.
 */
#include <container/ladspa/ladspa_wrapper.h>

#include <new>

#include <container/ladspa/ladspa_port_rules.h>
#include <core/native_executor.h>
#include <core/process_cycle.h>
#include <metadata/port_walk.h>

namespace urx
{
    LADSPAWrapper::LADSPAWrapper(plugin_t *plugin):
        plugin(plugin),
        executor(nullptr),
        latency_index(0),
        latency_out(nullptr),
        update_pending(true)
    {
    }

    LADSPAWrapper::~LADSPAWrapper()
    {
        // A running task may still reach into the plug-in: stop the worker
        // before anything it could touch goes away.
        if (executor != nullptr)
            executor->shutdown();

        if (plugin != nullptr)
        {
            plugin->destroy();
            delete plugin;
            plugin = nullptr;
        }

        // The plug-in was given these pointers by add_port(), so they are freed only after it is
        // gone.
        for (size_t i = 0, n = ports.size(); i < n; ++i)
            delete ports.at(i);
        ports.flush();
        inputs.flush();
        plains.flush();
        peaks.flush();
        for (size_t i = 0, n = placeholders.size(); i < n; ++i)
            delete placeholders.at(i);
        placeholders.flush();

        // The plug-in may hold this pointer from get_executor(), so the object outlives it; only
        // the worker was stopped earlier.
        delete executor;
        executor = nullptr;
    }

    // False stops the port walk and makes init() fail. What was added up to then stays in the
    // lists for the destructor to free.
    bool LADSPAWrapper::add_port(const port_t *p)
    {
        LADSPAPort       *port   = nullptr;
        LADSPAInputPort  *input  = nullptr;
        LADSPAOutputPort *output = nullptr;
        // The first match decides the class, so the order matters: a placeholder is never treated
        // as audio or control, and the peak-from-zero rule wins over a plain FLAG_PEAK.
        if (ladspa_is_placeholder(p))
            port = new (std::nothrow) LADSPAPort(p);
        else if (p->role == ROLE_AUDIO)
            port = new (std::nothrow) LADSPAAudioPort(p);
        else if (!(p->flags & FLAG_OUTPUT))
            port = input = new (std::nothrow) LADSPAInputPort(p);
        else if (output_peak_from_zero(output_control_rule(p)))
            port = output = new (std::nothrow) LADSPAPeakFromZeroOutputPort(p);
        else if (p->flags & FLAG_PEAK)
            port = output = new (std::nothrow) LADSPAPeakOutputPort(p);
        else
            port = output = new (std::nothrow) LADSPAPlainOutputPort(p);
        if (port == nullptr)
            return false;

        // Placeholders stay out of ports because a position there is the host's port index. They
        // would shift every port after them.
        cvector<LADSPAPort> &owner = ladspa_is_placeholder(p) ? placeholders : ports;
        if (!owner.add(port))
        {
            // No list owns the port yet. Once add() has succeeded, the later failures must not
            // delete it.
            delete port;
            return false;
        }
        // Owned through ports; these lists only step them.
        if ((input != nullptr) && (!inputs.add(input)))
            return false;
        if ((output != nullptr) && (!(output->is_peak() ? peaks : plains).add(output)))
            return false;
        return plugin->add_port(port);
    }

    // A port object for every entry the host or the plug-in sees.
    class LADSPAWrapper::port_creator_t: public IPortVisitor
    {
        private:
            LADSPAWrapper *w;

        public:
            explicit port_creator_t(LADSPAWrapper *w):
                w(w) {}

            virtual bool visit(const port_t *p, const char *) override
            {
                return w->add_port(p);
            }
    };

    bool LADSPAWrapper::init(long sample_rate)
    {
        port_creator_t creator(this);
        if (!walk_ports(plugin->get_metadata()->ports, &creator, PORT_WALK_SKIP_SETS))
            return false;
        // With ten host ports at 0 to 9, the latency output is index 10. Ports added later would
        // collide with it.
        latency_index = ports.size();
        if (!scan.init(inputs.size()))
            return false;
        // The scan uses the same positions as inputs, and connect() relies on that.
        for (size_t i = 0, n = inputs.size(); i < n; ++i)
            scan.set_port(i, inputs.at(i));

        // Comes after the port walk, so the plug-in has all its ports by now. It can also call
        // get_executor() from here.
        plugin->init(this);
        plugin->set_sample_rate(sample_rate);
        reset_peaks();
        update_pending = true;
        return true;
    }

    void LADSPAWrapper::reset_peaks()
    {
        for (size_t i = 0, n = peaks.size(); i < n; ++i)
            peaks.at(i)->reset_peak();
    }

    // An index past the latency output is ignored.
    void LADSPAWrapper::connect(size_t index, void *data)
    {
        if (index == latency_index)
            latency_out = static_cast<float *>(data);
        else if (index < ports.size())
        {
            LADSPAPort *port = ports.at(index);
            port->bind(data);
            // A control input needs its address in the scan too, as the cycle reads host values
            // from there. Other ports match nothing in this loop.
            for (size_t i = 0, n = inputs.size(); i < n; ++i)
                if (inputs.at(i) == port)
                    scan.connect(i, static_cast<const float *>(data));
        }
    }

    void LADSPAWrapper::activate()
    {
        plugin->activate();
        // Done after the plug-in's own activation, so that a peak written there does not reach the
        // first cycle.
        reset_peaks();
    }

    void LADSPAWrapper::deactivate()
    {
        plugin->deactivate();
    }

    namespace
    {
        // The ports the cycle steps: the control inputs through the scan of
        // their host values and the outputs in a list of each kind, so that
        // no step tests the kind: every output goes to the host after
        // processing, and a peak meter then starts again at 0 (the outputs
        // have no step before processing). Each call is direct.
        struct ladspa_cycle_ports_t
        {
                control_scan_t<LADSPAInputPort> &inputs;
                cvector<LADSPAOutputPort>       &plains;
                cvector<LADSPAOutputPort>       &peaks;
        };

        bool pre_process_ports(ladspa_cycle_ports_t &p, size_t samples)
        {
            return p.inputs.scan(samples);
        }

        void post_process_ports(ladspa_cycle_ports_t &p, size_t)
        {
            for (size_t i = 0, n = p.plains.size(); i < n; ++i)
                p.plains.at(i)->hand_on();
            for (size_t i = 0, n = p.peaks.size(); i < n; ++i)
            {
                LADSPAOutputPort *port = p.peaks.at(i);
                // The peak must reach the host before it is cleared.
                port->hand_on();
                port->reset_peak();
            }
        }

        // The host's latency output after the ports.
        struct ladspa_cycle_steps_t: public process_cycle_steps_t
        {
                float          *latency;
                const plugin_t *plugin;

                void after_ports(size_t)
                {
                    if (latency != nullptr)
                        *latency = float(plugin->get_latency());
                }
        };
    }

    void LADSPAWrapper::run(size_t samples)
    {
        ladspa_cycle_ports_t cycle_ports{ scan, plains, peaks };
        // The cycle gets references to the wrapper's lists, not copies. The empty braces
        // initialise the base of the steps structure.
        process_cycle(plugin, cycle_ports, samples, update_pending, ladspa_cycle_steps_t{ {}, latency_out, plugin });
    }

    // The worker is created on first request, so a plug-in that never asks has none. If memory
    // runs out the result is null and the next call tries again.
    IExecutor *LADSPAWrapper::get_executor()
    {
        if (executor == nullptr)
            executor = new (std::nothrow) NativeExecutor();
        return executor;
    }
}
