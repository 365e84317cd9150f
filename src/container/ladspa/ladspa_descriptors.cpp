/*
 * Builds the table of LADSPA descriptors, one for each plug-in variant with a non-zero LADSPA ID,
 * and publishes it through ladspa_descriptors. build_table() fills the entries with
 * ladspa_make_descriptor(), which copies the texts and lets make_ports() walk the port metadata
 * twice, first to count and then to fill. A descriptor owns its port arrays, port names, name and
 * label until ladspa_free_descriptor(). One variant that fails gives up the whole table, and
 * ladspa_drop_descriptors() takes a published one down.
 */
#include <container/ladspa/ladspa_descriptors.h>

#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <container/descriptor_table.h>
#include <container/ladspa/ladspa_callbacks.h>
#include <container/ladspa/ladspa_port_rules.h>
#include <container/ladspa/ladspa_range_hint.h>
#include <container/ladspa/ladspa_variants.h>
#include <plugins/plugin_factory.h>
#include <core/alloc.h>
#include <metadata/port_walk.h>
#include <metadata/units.h>
#include <metadata/uri.h>

namespace urx
{
    // Null until a table is published. Readers load it before the count, which means nothing
    // without it.
    std::atomic<LADSPA_Descriptor *> ladspa_descriptors(nullptr);
    std::atomic<size_t>              ladspa_descriptors_count(0);

    namespace
    {
        // Longest port name a host gets, without the terminating NUL.
        constexpr size_t PORT_NAME_MAX = 254;

        const char LADSPA_MAKER[]     = "URX LADSPA";
        const char LADSPA_COPYRIGHT[] = "URX Plug-ins, dynamic processor";
        const char LATENCY_PORT[]     = "latency";

        char *copy_text(const char *s)
        {
            return urx_strbuild(s, strlen(s));
        }

        // "description - name", allocated.
        char *plugin_name(const plugin_metadata_t &meta)
        {
            // The first call only measures, and its result leaves out the NUL. "Delay" and "Room"
            // make "Delay - Room", which gives 12, so 13 bytes are allocated.
            const int n = snprintf(nullptr, 0, "%s - %s", meta.description, meta.name);
            if (n < 0)
                return nullptr;
            char *s = static_cast<char *>(malloc(size_t(n) + 1));
            if (s != nullptr)
                snprintf(s, size_t(n) + 1, "%s - %s", meta.description, meta.name);
            return s;
        }

        // The host's ports of a variant: counted first, then filled in.
        class host_port_writer_t: public IPortVisitor
        {
            private:
                LADSPA_PortDescriptor *descriptors; // all three null while counting
                char                 **names;
                LADSPA_PortRangeHint  *hints;
                size_t                 count;

            public:
                host_port_writer_t(LADSPA_PortDescriptor *descriptors, char **names, LADSPA_PortRangeHint *hints):
                    descriptors(descriptors), names(names), hints(hints), count(0) {}

                size_t written() const { return count; }

                virtual bool visit(const port_t *p, const char *) override
                {
                    // Both passes have to skip the same entries, or the second would write past
                    // the arrays sized by the first.
                    if (!ladspa_is_host_port(p))
                        return true;
                    if (descriptors != nullptr)
                    {
                        const bool output = p->flags & FLAG_OUTPUT;
                        if (p->role == ROLE_AUDIO)
                            descriptors[count] = LADSPA_PORT_AUDIO | (output ? LADSPA_PORT_OUTPUT : LADSPA_PORT_INPUT);
                        else
                            descriptors[count] = LADSPA_PORT_CONTROL | (output ? LADSPA_PORT_OUTPUT : LADSPA_PORT_INPUT);
                        names[count] = ladspa_add_units(p->name, p->unit);
                        hints[count] = ladspa_range_hint(p);
                        // The count is not raised for a name that failed; its null slot does no
                        // harm when the names are freed.
                        if (names[count] == nullptr)
                            return false;
                    }
                    ++count;
                    return true;
                }
        };

        // The arrays of all ports; false when one allocation fails (what was
        // allocated is then freed by ladspa_free_descriptor).
        bool make_ports(LADSPA_Descriptor *d, const port_t *list)
        {
            host_port_writer_t counter(nullptr, nullptr, nullptr);
            walk_ports(list, &counter, PORT_WALK_SKIP_SETS);

            // The extra slot is for the latency port: 4 audio ports and 3 controls give 8 slots,
            // and latency takes index 7.
            const size_t           count       = counter.written() + 1;
            LADSPA_PortDescriptor *descriptors = new (std::nothrow) LADSPA_PortDescriptor[count];
            // The trailing () zeroes the names, so slots not filled yet are null and free() passes
            // over them when the build breaks off.
            char                 **names       = new (std::nothrow) char *[count]();
            LADSPA_PortRangeHint  *hints       = new (std::nothrow) LADSPA_PortRangeHint[count];
            // Stored before the check, so that ladspa_free_descriptor() finds whichever arrays
            // were allocated.
            d->PortCount                       = count;
            d->PortDescriptors                 = descriptors;
            d->PortNames                       = names;
            d->PortRangeHints                  = hints;
            if ((descriptors == nullptr) || (names == nullptr) || (hints == nullptr))
                return false;

            host_port_writer_t writer(descriptors, names, hints);
            if (!walk_ports(list, &writer, PORT_WALK_SKIP_SETS))
                return false;

            // The plug-in's latency, in samples.
            const size_t i          = writer.written();
            descriptors[i]          = LADSPA_PORT_CONTROL | LADSPA_PORT_OUTPUT;
            names[i]                = copy_text(LATENCY_PORT);
            hints[i].HintDescriptor = LADSPA_HINT_INTEGER | LADSPA_HINT_BOUNDED_BELOW;
            hints[i].LowerBound     = 0.0f;
            // Set only to have a defined value: without LADSPA_HINT_BOUNDED_ABOVE it is not a
            // limit.
            hints[i].UpperBound     = 0.0f;
            return names[i] != nullptr;
        }

        size_t variant_count()
        {
            size_t count = 0;
            for (size_t i = 0; i < plugin_factories_count; ++i)
                if (plugin_factories[i].metadata->ladspa_id != 0)
                    ++count;
            return count;
        }

        void free_table(LADSPA_Descriptor *table)
        {
            // Counts the factories again as build_table() did, so the factory table must not
            // change in between.
            for (size_t i = 0, n = variant_count(); i < n; ++i)
                ladspa_free_descriptor(&table[i]);
            delete[] table;
        }

        LADSPA_Descriptor *build_table()
        {
            const size_t       count = variant_count();
            // With no variant to offer this is an array of zero entries and not null, so it is not
            // taken for a failure.
            LADSPA_Descriptor *table = new (std::nothrow) LADSPA_Descriptor[count];
            if (table == nullptr)
                return nullptr;

            size_t built = 0;
            for (size_t i = 0; i < plugin_factories_count; ++i)
            {
                const plugin_metadata_t *m = plugin_factories[i].metadata;
                if (m->ladspa_id == 0)
                    continue;

                char label[256];
                snprintf(label, sizeof(label), "%s%s", URX_LADSPA_LABEL_PREFIX, m->lv2_uid);
                if (!ladspa_make_descriptor(&table[built], m->ladspa_id, label, *m))
                {
                    // The failed entry has cleaned up after itself, so only the earlier ones are
                    // freed: a failure at built == 2 frees entries 1 and 0.
                    while (built > 0)
                        ladspa_free_descriptor(&table[--built]);
                    delete[] table;
                    return nullptr;
                }
                ++built;
            }

            // Every builder stores the same count; readers take it after the
            // table, which is published after it.
            ladspa_descriptors_count.store(count, std::memory_order_relaxed);
            return table;
        }
    }

    char *ladspa_add_units(const char *name, size_t unit)
    {
        // A unit without a text leaves the name as it is. Otherwise the text is appended, so
        // "Gain" with "dB" becomes "Gain (dB)".
        const char *u = encode_unit(unit);
        if (u == nullptr)
            return copy_text(name);

        char buf[PORT_NAME_MAX + 1];
        // A result longer than PORT_NAME_MAX characters is cut and still terminated.
        snprintf(buf, sizeof(buf), "%s (%s)", name, u);
        return copy_text(buf);
    }

    bool ladspa_make_descriptor(LADSPA_Descriptor *d, unsigned long id, const char *label,
                                const plugin_metadata_t &meta)
    {
        // The memory from new[] is not initialised. Cleared first, it holds only null or allocated
        // pointers if a later step fails.
        memset(d, 0, sizeof(*d));
        d->UniqueID            = id;
        d->Label               = copy_text(label);
        d->Properties          = LADSPA_PROPERTY_HARD_RT_CAPABLE;
        d->Name                = plugin_name(meta);
        d->Maker               = LADSPA_MAKER;
        d->Copyright           = LADSPA_COPYRIGHT;
        // Borrowed from the metadata and not freed; the cast is only there for the type of the
        // field.
        d->ImplementationData  = (meta.developer != nullptr) ? const_cast<char *>(meta.developer->name) : nullptr;
        d->instantiate         = ladspa_instantiate;
        d->connect_port        = ladspa_connect_port;
        d->activate            = ladspa_activate;
        d->run                 = ladspa_run;
        // Null tells the host that run_adding() is not offered, and the gain setter is null along
        // with it.
        d->run_adding          = nullptr;
        d->set_run_adding_gain = nullptr;
        d->deactivate          = ladspa_deactivate;
        d->cleanup             = ladspa_cleanup;

        if ((d->Label == nullptr) || (d->Name == nullptr) || (!make_ports(d, meta.ports)))
        {
            ladspa_free_descriptor(d);
            return false;
        }
        return true;
    }

    // Also takes a half-built descriptor or one freed before: the memset() at the end leaves null
    // pointers and a zero count, which a second call passes over.
    void ladspa_free_descriptor(LADSPA_Descriptor *d)
    {
        char **names = const_cast<char **>(d->PortNames);
        if (names != nullptr)
        {
            for (size_t i = 0; i < d->PortCount; ++i)
                free(names[i]);
            delete[] names;
        }
        delete[] d->PortDescriptors;
        delete[] d->PortRangeHints;
        free(const_cast<char *>(d->Name));
        free(const_cast<char *>(d->Label));
        memset(d, 0, sizeof(*d));
    }

    bool ladspa_gen_descriptors()
    {
        return publish_descriptor_table(ladspa_descriptors, build_table, free_table) != nullptr;
    }

    void ladspa_drop_descriptors()
    {
        // The table goes first and its count after it. Descriptors handed out earlier must not be
        // used any more.
        drop_descriptor_table(ladspa_descriptors, free_table);
        ladspa_descriptors_count.store(0, std::memory_order_relaxed);
    }
}
