/*
 * Keeps the state a plugin shares with its host wrapper and turns repeated host calls into single
 * notifications: the setters for sample rate, activation and UI activation compare with the stored
 * state and call their hook only on a real change. The hooks are empty here. init() has to supply
 * the wrapper before activate() has an effect, and destroy() clears the active flag without
 * calling deactivated().
 */
#include <core/plugin.h>

namespace urx
{
    plugin_t::plugin_t(const plugin_metadata_t &meta):
        meta(&meta),
        wrapper(nullptr),
        sample_rate(-1),
        latency(0),
        active_flag(false),
        ui_active_flag(true)
    {
    }

    plugin_t::~plugin_t()
    {
        // The port objects belong to the adapter; only the array goes.
        ports.flush();
    }

    void plugin_t::init(IWrapper *wrapper)
    {
        this->wrapper = wrapper;
    }

    void plugin_t::update_sample_rate(long)
    {
    }

    void plugin_t::destroy()
    {
        ports.clear();
        active_flag = false;
    }

    void plugin_t::activated()
    {
    }

    void plugin_t::ui_activated()
    {
    }

    void plugin_t::update_settings()
    {
    }

    void plugin_t::process(size_t)
    {
    }

    bool plugin_t::inline_display(ICanvas *, size_t, size_t)
    {
        return false;
    }

    void plugin_t::ui_deactivated()
    {
    }

    void plugin_t::deactivated()
    {
    }

    void plugin_t::set_sample_rate(long sr)
    {
        if (sr == sample_rate)
            return;
        // Stored before the hook runs, so the hook already finds the new rate in the field. The
        // initial -1 lets the first real rate through.
        sample_rate = sr;
        update_sample_rate(sr);
    }

    void plugin_t::activate()
    {
        // Without init() there is no host to report to and no bound port:
        // an early activation is ignored.
        if ((active_flag) || (wrapper == nullptr))
            return;
        active_flag = true;
        activated();
        wrapper->query_display_draw();
    }

    void plugin_t::deactivate()
    {
        if (!active_flag)
            return;
        active_flag = false;
        deactivated();
        if (wrapper != nullptr)
            wrapper->query_display_draw();
    }

    void plugin_t::activate_ui()
    {
        // The flag starts out true, so ui_activated() is first called after a deactivate_ui().
        if (ui_active_flag)
            return;
        ui_active_flag = true;
        ui_activated();
    }

    void plugin_t::deactivate_ui()
    {
        if (!ui_active_flag)
            return;
        ui_active_flag = false;
        ui_deactivated();
    }
}
