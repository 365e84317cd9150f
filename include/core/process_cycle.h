#ifndef URX_CORE_PROCESS_CYCLE_H_
#define URX_CORE_PROCESS_CYCLE_H_

#include <stddef.h>

#include <core/float_mode.h>
#include <core/plugin.h>

// One audio block, the same in every adapter:
//
//   float mode start      save the floating-point mode, flush denormals
//   steps.before_ports    LV2: editor connected or not, atoms in;
//                         VST: editor open or not
//   pre_process           every port; a change sets update_pending
//   update_settings       once, when update_pending, which then clears
//   process
//   steps.after_process   LV2: atoms out; VST: the latency to the host
//   post_process          every port
//   steps.after_ports     LV2, LADSPA: the latency to the host
//   float mode finish     restore the floating-point mode
//
// A host keeps the update flag (set at creation, so the first block applies
// the settings) and calls, from its audio callback,
//
//   process_cycle(plugin, ports, samples, update_pending);          // JACK
//   process_cycle(plugin, ports, samples, update_pending, steps);   // the others
//
// where ports is any list with size() and at(i) that yields port pointers
// (cvector, std::vector), and steps an object derived from
// process_cycle_steps_t that hides the steps it fills in. An adapter that
// keeps its ports in lists of final classes passes a type of its own and
// overloads pre_process_ports() and post_process_ports() for it beside the
// type: the port calls are then direct and inline, so that an unchanged
// control costs a compare.

namespace urx
{
    // The steps a host adds to the cycle; each does nothing here.
    struct process_cycle_steps_t
    {
            void before_ports(size_t) {}
            void after_process(size_t) {}
            void after_ports(size_t) {}
    };

    // Audio thread: pre_process of every port of the list; true when one
    // reported a change.
    template <class Ports>
    bool pre_process_ports(Ports &ports, size_t samples)
    {
        bool changed = false;
        for (size_t i = 0, n = ports.size(); i < n; ++i)
            if (ports.at(i)->pre_process(samples))
                changed = true;
        return changed;
    }

    // Audio thread: post_process of every port of the list.
    template <class Ports>
    void post_process_ports(Ports &ports, size_t samples)
    {
        for (size_t i = 0, n = ports.size(); i < n; ++i)
            ports.at(i)->post_process(samples);
    }

    // Audio thread: one block of samples frames.
    template <class Ports, class Steps = process_cycle_steps_t>
    void process_cycle(plugin_t *plugin, Ports &ports, size_t samples, bool &update_pending,
                       Steps &&steps = Steps())
    {
        float_mode_t mode;
        mode.start();

        steps.before_ports(samples);

        if (pre_process_ports(ports, samples))
            update_pending = true;

        if (update_pending)
        {
            plugin->update_settings();
            update_pending = false;
        }

        plugin->process(samples);

        steps.after_process(samples);

        post_process_ports(ports, samples);

        steps.after_ports(samples);

        mode.finish();
    }
}

#endif // URX_CORE_PROCESS_CYCLE_H_
