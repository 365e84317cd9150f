/*
 * Holds the widgets and ports of one plugin's interface and finds ports by name. init() creates
 * the configuration ports and loads their saved values, so it has to run before a "ui:" name can
 * resolve; build() then loads the theme and creates the widget tree. Widgets, switched ports and
 * configuration ports are deleted by destroy(), while host ports passed to add_port() are not,
 * which is why the widgets are unbound from them first. Redraw requests alternate between two
 * queues.
 */
#include <ui/plugin_ui.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <new>
#include <metadata/units.h>
#include <ui/layout/ui_builder.h>
#include <ui/port_alias.h>
#include <ui/ui_control_port.h>
#include <ui/ui_switched_port.h>

namespace urx
{
    // init() walks this table up to the entry with a null id, so that entry must stay last.
    const port_t plugin_ui::vConfigMetadata[] = {
        { "mount_stud", "Visibility of mount studs in the UI", UNIT_BOOL, ROLE_CONTROL, 0,
          0.0f, 0.0f, 1.0f, 0.0f, nullptr, nullptr },
        { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
    };

    static const char CONFIG_PREFIX[] = "ui:";

    // The id a port's description gives it, nullptr without one.
    static const char *described_id(IUIPort *p)
    {
        const port_t *m = (p != nullptr) ? p->metadata() : nullptr;
        return (m != nullptr) ? m->id : nullptr;
    }

    // Order of the sorted port list: by id, ports without an id last.
    static bool sorts_after(IUIPort *a, IUIPort *b)
    {
        const char *ia = described_id(a);
        const char *ib = described_id(b);
        // Two ports without an id count as equal, so the sort leaves them in place.
        if (ia == nullptr)
            return ib != nullptr;
        return (ib != nullptr) && (strcmp(ia, ib) > 0);
    }

    plugin_ui::plugin_ui(const plugin_metadata_t *meta, IWidgetFactory *factory,
                         const resource_set_t *resources):
        queue(0),
        meta(meta), factory(factory), wrapper(nullptr), resource_set(resources)
    {
    }

    plugin_ui::~plugin_ui()
    {
        destroy();
        theme_colors.clear();
    }

    bool plugin_ui::add_port(IUIPort *port)
    {
        return ports.add(port);
    }

    void plugin_ui::init(IUIWrapper *wrapper)
    {
        this->wrapper = wrapper;

        for (const port_t *p = vConfigMetadata; p->id != nullptr; ++p)
        {
            if (p->role != ROLE_CONTROL)
            {
                fprintf(stderr, "[ERR] Could not instantiate configuration port id=%s\n", p->id);
                continue;
            }
            UIControlPort *port = new (std::nothrow) UIControlPort(p, this);
            // destroy() finds configuration ports through the list alone, so one that could not be
            // listed is deleted at once.
            if ((port != nullptr) && (!config_ports.add(port)))
            {
                delete port;
                port = nullptr;
            }
            if (port == nullptr)
                fprintf(stderr, "[ERR] Could not instantiate configuration port id=%s\n", p->id);
        }

        load_global_config();
    }

    void plugin_ui::build()
    {
        // The theme comes first, and without it no widget is built.
        if (!theme_colors.load("theme.xml", resource_set))
            return;
        if ((meta == nullptr) || (meta->lv2_uid == nullptr))
            return;

        char name[4096];
        snprintf(name, sizeof(name), "%s.xml", meta->lv2_uid);

        ui_builder builder(this);
        if (!builder.build(name))
            fprintf(stderr, "[ERR] Could not build UI from file %s\n", name);
    }

    // Orders pointers by address for qsort(). They are compared, not subtracted, because the
    // difference of two addresses may not fit an int.
    static int compare_listeners(const void *a, const void *b)
    {
        const void *pa = *static_cast<void * const *>(a);
        const void *pb = *static_cast<void * const *>(b);
        return (pa < pb) ? -1 : (pa > pb) ? 1 :
                                            0;
    }

    static void unbind_from(cvector<IUIPort> &list, IUIPortListener * const *set, size_t n)
    {
        for (size_t i = 0; i < list.size(); ++i)
            list.at(i)->unbind_set(set, n);
    }

    void plugin_ui::unbind_owned_listeners()
    {
        // Switched ports first unbind themselves from whatever they follow,
        // while every port they may follow still exists.
        for (size_t i = 0; i < switched_ports.size(); ++i)
            switched_ports.at(i)->release();

        size_t n = widgets.size();
        if (n == 0)
            return;
        IUIPortListener **set = static_cast<IUIPortListener **>(malloc(n * sizeof(IUIPortListener *)));
        if (set == nullptr)
        {
            // Without memory for the sorted set, one widget at a time.
            for (size_t i = 0; i < n; ++i)
            {
                // A set of one is sorted by nature; this path costs a walk over both port lists
                // for each widget.
                IUIPortListener *l = widgets.at(i);
                unbind_from(ports, &l, 1);
                unbind_from(config_ports, &l, 1);
            }
            return;
        }

        // Converting a widget to its listener base may change the address, so the sort has to come
        // after the conversion.
        for (size_t i = 0; i < n; ++i)
            set[i] = widgets.at(i);
        qsort(set, n, sizeof(IUIPortListener *), compare_listeners);

        unbind_from(ports, set, n);
        unbind_from(config_ports, set, n);
        free(set);
    }

    void plugin_ui::destroy()
    {
        // No host port may reach a widget or switched port after this.
        unbind_owned_listeners();

        // The queues hold bare widget pointers, so they are emptied before the widgets are
        // deleted.
        redraw_queue[0].flush();
        redraw_queue[1].flush();

        for (size_t i = 0; i < widgets.size(); ++i)
            delete widgets.at(i);
        widgets.flush();

        delete factory;
        // Keeps a second destroy(), such as the one from the destructor, from deleting the factory
        // twice, and makes createWidget() return null from here on.
        factory = nullptr;

        for (size_t i = 0; i < switched_ports.size(); ++i)
            delete switched_ports.at(i);
        for (size_t i = 0; i < config_ports.size(); ++i)
            delete config_ports.at(i);

        sorted_ports.flush();
        config_ports.flush();
        ports.flush();
        switched_ports.flush();
        aliases.flush();
    }

    IWidget *plugin_ui::createWidget(widget_t kind)
    {
        if (factory == nullptr)
            return nullptr;
        IWidget *w = factory->createWidget(this, kind);
        // Until addWidget() succeeds no list owns the widget, so a failure has to delete it here.
        if ((w != nullptr) && (addWidget(w) == nullptr))
        {
            delete w;
            w = nullptr;
        }
        return w;
    }

    IWidget *plugin_ui::createWidget(const char *tag)
    {
        widget_t kind = widget_type(tag);
        return (kind != W_UNKNOWN) ? createWidget(kind) : nullptr;
    }

    // Takes ownership only on success. A port alias goes into two lists, and the first entry is
    // taken back when the second fails, so aliases never keeps a widget the caller is about to
    // delete.
    IWidget *plugin_ui::addWidget(IWidget *widget)
    {
        if (widget == nullptr)
            return nullptr;
        PortAlias *alias = (widget->getClass() == W_PORT) ? static_cast<PortAlias *>(widget) : nullptr;
        if ((alias != nullptr) && (!aliases.add(alias)))
            return nullptr;
        if (!widgets.add(widget))
        {
            if (alias != nullptr)
                aliases.remove(alias, false);
            return nullptr;
        }
        return widget;
    }

    bool plugin_ui::queue_redraw(IWidget *widget)
    {
        return (widget != nullptr) && (redraw_queue[queue].add(widget));
    }

    void plugin_ui::redraw()
    {
        // Requests made while drawing go to the other queue.
        size_t i = queue;
        // With queue at 0, this pass draws queue 0 while new requests land in queue 1 and wait for
        // the next redraw(). The queue being drawn therefore does not grow, and a widget asking
        // for a redraw from draw() cannot keep the loop running.
        queue ^= 1;

        cvector<IWidget> &q = redraw_queue[i];
        size_t            n = q.size();
        for (size_t j = 0; j < n; ++j)
        {
            IWidget *w = q[j];
            if (w != nullptr)
                w->draw();
        }
        q.clear();
    }

    size_t plugin_ui::rebuild_sorted_ports()
    {
        sorted_ports.clear();
        for (size_t i = 0; i < ports.size(); ++i)
            sorted_ports.add(ports.at(i));

        // Insertion sort: ascending by id, equal ids keep their order; ports
        // without a description go to the end, so that the search below
        // still finds every port after them.
        size_t n = sorted_ports.size();
        for (size_t j = 1; j < n; ++j)
        {
            // Moves entry k down until its left neighbour no longer sorts after it: c, a, b
            // becomes a, c, b and then a, b, c.
            for (size_t k = j; k > 0; --k)
            {
                if (!sorts_after(sorted_ports.at(k - 1), sorted_ports.at(k)))
                    break;
                sorted_ports.swap_unsafe(k - 1, k);
            }
        }
        return n;
    }

    // Resolves a name in a fixed order: alias, switched port, configuration port, host port.
    // Returns null when nothing matches.
    IUIPort *plugin_ui::port(const char *name)
    {
        if (name == nullptr)
            return nullptr;

        // One level of aliases: the first one created wins.
        for (size_t i = 0; i < aliases.size(); ++i)
        {
            PortAlias *a = aliases.at(i);
            if ((a->id() != nullptr) && (a->alias() != nullptr) && (strcmp(a->id(), name) == 0))
            {
                // The target goes through the checks below, so an alias may point to a switched or
                // "ui:" name, but not to another alias.
                name = a->alias();
                break;
            }
        }

        if (strchr(name, '[') != nullptr)
        {
            // A name already compiled returns the same object, so its users share one switched
            // port.
            for (size_t i = 0; i < switched_ports.size(); ++i)
            {
                UISwitchedPort *p = switched_ports.at(i);
                if ((p->id() != nullptr) && (strcmp(p->id(), name) == 0))
                    return p;
            }
            UISwitchedPort *p = new (std::nothrow) UISwitchedPort(this);
            if (p == nullptr)
                return nullptr;
            // Listed only after it compiles, so a later lookup cannot return a broken port; the
            // list then owns it.
            if ((!p->compile(name)) || (!switched_ports.add(p)))
            {
                delete p;
                return nullptr;
            }
            return p;
        }

        // The terminator is left out of the comparison, so three characters are matched:
        // "ui:mount_stud" looks for "mount_stud". Without a match the full name is still tried
        // among the host ports.
        if (strncmp(name, CONFIG_PREFIX, sizeof(CONFIG_PREFIX) - 1) == 0)
        {
            const char *id = name + sizeof(CONFIG_PREFIX) - 1;
            for (size_t i = 0; i < config_ports.size(); ++i)
            {
                IUIPort *p = config_ports.at(i);
                if (strcmp(p->metadata()->id, id) == 0)
                    return p;
            }
        }

        // add_port() only appends, so differing sizes show that the sorted copy is out of date; it
        // is rebuilt on the first lookup that needs it.
        if (sorted_ports.size() != ports.size())
            rebuild_sorted_ports();

        // Signed indices are needed: high starts at -1 for an empty list and drops to -1 when the
        // name sorts before the first entry.
        long low = 0, high = long(sorted_ports.size()) - 1;
        while (low <= high)
        {
            long     middle = (low + high) / 2;
            IUIPort *p      = sorted_ports.at(middle);
            // Entries without an id lie after every one with an id.
            const char *id  = described_id(p);
            int         cmp = (id != nullptr) ? strcmp(name, id) : -1;
            if (cmp == 0)
                return p;
            if (cmp < 0)
                high = middle - 1;
            else
                low = middle + 1;
        }
        return nullptr;
    }
}
