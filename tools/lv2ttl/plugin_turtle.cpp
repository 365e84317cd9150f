/*
 * Turns one variant's metadata into Turtle, sent piece by piece to a TurtleWriter. write_plugin
 * emits the port groups, then the plug-in statement, whose lv2:port list holds the metadata ports
 * that have an LV2 index, the two atom ports and, last, the latency port. For each port, port_head
 * opens a bracket and stops without a separator, the body helpers begin every addition with a
 * semicolon, and write_plugin closes the bracket. A false return may come in the middle of an
 * entry, so the text up to there need not be complete Turtle.
 */
#include "plugin_turtle.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>

#include <container/lv2/shared/lv2_port_rules.h>
#include <container/lv2/shared/lv2_port_sizes.h>
#include <metadata/port_list.h>
#include <metadata/shared_ports.h>
#include <metadata/units.h>

#include "maker_turtle.h"
#include "port_group_turtle.h"

namespace urx
{
    namespace lv2ttl
    {
        namespace
        {
            // LV2 unit of a unit code, or null where LV2 has none (the gain
            // units are linear factors, not decibels).
            const char *unit_uri(int unit)
            {
                switch (unit)
                {
                    case UNIT_PERCENT: return "units:pc";
                    case UNIT_MM: return "units:mm";
                    case UNIT_CM: return "units:cm";
                    case UNIT_M: return "units:m";
                    case UNIT_INCH: return "units:inch";
                    case UNIT_KM: return "units:km";
                    case UNIT_SAMPLES: return "units:frame";
                    case UNIT_HZ: return "units:hz";
                    case UNIT_KHZ: return "units:khz";
                    case UNIT_MHZ: return "units:mhz";
                    case UNIT_BPM: return "units:bpm";
                    case UNIT_CENT: return "units:cent";
                    case UNIT_BAR: return "units:bar";
                    case UNIT_BEAT: return "units:beat";
                    case UNIT_S: return "units:s";
                    case UNIT_MS: return "units:ms";
                    case UNIT_DB: return "units:db";
                    case UNIT_DEG: return "units:degree";
                    // Null makes control_body leave units:unit out altogether; toggles and
                    // enumerations end up here too.
                    default: return nullptr;
                }
            }

            // Accepts a letter or underscore followed by letters, digits or underscores: "in_1"
            // passes, "1in" does not. An empty string fails the first test, since its terminator
            // is neither.
            bool valid_symbol(const char *s)
            {
                // The cast matters because the ctype functions are undefined for negative values,
                // which a plain char can hold for bytes above 127.
                if ((!isalpha(static_cast<unsigned char>(*s))) && (*s != '_'))
                    return false;
                for (; *s != '\0'; ++s)
                    if ((!isalnum(static_cast<unsigned char>(*s))) && (*s != '_'))
                        return false;
                return true;
            }

            // Opens one lv2:port entry with its classes and identity.
            bool port_head(TurtleWriter &w, bool first, long index, const port_t *p, const char *kind)
            {
                // Tested before any output, so a rejected port adds no text of its own.
                if (!valid_symbol(p->id))
                {
                    fprintf(stderr, "[ERR] Port id '%s' is no LV2 symbol\n", p->id);
                    return false;
                }
                // All ports are objects of a single lv2:port predicate: the first one writes the
                // predicate, the others continue its list with a comma.
                w.text(first ? "    lv2:port [\n" : " , [\n");
                w.printf("        a %s, %s ;\n", (p->flags & FLAG_OUTPUT) ? "lv2:OutputPort" : "lv2:InputPort", kind);
                w.printf("        lv2:index %ld ;\n", index);
                w.text("        lv2:symbol ");
                w.literal(p->id);
                w.text(" ;\n        lv2:name ");
                w.literal(p->name);
                return true;
            }

            // Range, default, properties and unit of a control or meter.
            bool control_body(TurtleWriter &w, const port_t *p, const char *extra_properties)
            {
                float min, max;
                get_port_parameters(p, &min, &max, nullptr);
                const float dflt = p->start;
                // The comparisons are negated so that a NaN default fails as well, being neither
                // above nor below anything. A range with min above max is also refused, because no
                // default can satisfy both tests.
                if ((!isfinite(min)) || (!isfinite(max)) || (!(dflt >= min)) || (!(dflt <= max)))
                {
                    fprintf(stderr, "[ERR] Port '%s': default %g outside %g .. %g\n",
                            p->id, double(dflt), double(min), double(max));
                    return false;
                }

                w.text(" ;\n        lv2:minimum ");
                w.number(min);
                w.text(" ;\n        lv2:maximum ");
                w.number(max);
                w.text(" ;\n        lv2:default ");
                w.number(dflt);

                // Six slots are enough: the extra property, at most two from the unit chain, the
                // trigger and the logarithmic one make five. Another property that can be added
                // independently needs this count checked again.
                const char *props[6];
                size_t      n = 0;
                if (extra_properties != nullptr)
                    props[n++] = extra_properties;
                // The kinds exclude each other and the unit wins over the flag: a toggle with
                // FLAG_INTEGER set is declared as toggled only, and an enumeration gets
                // lv2:integer once.
                if (p->unit == UNIT_BOOL)
                    props[n++] = "lv2:toggled";
                else if (p->unit == UNIT_ENUM)
                {
                    props[n++] = "lv2:integer";
                    props[n++] = "lv2:enumeration";
                }
                else if ((p->flags & FLAG_INTEGER) || (p->unit == UNIT_SAMPLES))
                    props[n++] = "lv2:integer";
                // Independent of the chain above, so a toggle can be a trigger as well.
                if (p->flags & FLAG_TRIGGER)
                    props[n++] = "pprops:trigger";
                // A logarithmic scale cannot reach 0 or below.
                if ((p->flags & FLAG_LOG) && (min > 0.0f))
                    props[n++] = "pprops:logarithmic";
                // The first property brings the predicate and the rest follow after commas; with n
                // at 0 nothing is written, not even the predicate.
                for (size_t i = 0; i < n; ++i)
                    w.printf("%s%s", (i == 0) ? " ;\n        lv2:portProperty " : ", ", props[i]);

                if (p->unit == UNIT_ENUM)
                {
                    // Labels are numbered upwards from the minimum in steps of 1: with a minimum
                    // of 0, three items get the values 0, 1 and 2. Reordering the items therefore
                    // changes what a stored value means.
                    for (size_t i = 0, count = list_size(p->items); i < count; ++i)
                    {
                        w.text((i == 0) ? " ;\n        lv2:scalePoint [ rdfs:label " : " , [ rdfs:label ");
                        w.literal(p->items[i]);
                        w.text(" ; rdf:value ");
                        w.number(min + float(i));
                        w.text(" ]");
                    }
                }

                const char *unit = unit_uri(p->unit);
                if (unit != nullptr)
                    w.printf(" ;\n        units:unit %s", unit);
                return true;
            }

            // A sequence the adapter reads or writes only when connected;
            // a minimum size of 0 leaves the size to the host.
            void atom_body(TurtleWriter &w, size_t minimum_size, const char *supports)
            {
                w.text(" ;\n        atom:bufferType atom:Sequence");
                // Null names no event type, as for the two editor ports.
                if (supports != nullptr)
                    w.printf(" ;\n        atom:supports %s", supports);
                w.text(" ;\n        lv2:portProperty lv2:connectionOptional");
                if (minimum_size > 0)
                    w.printf(" ;\n        rsz:minimumSize %zu", minimum_size);
            }
        }

        void write_prefixes(TurtleWriter &w)
        {
            // Turtle needs a prefix declared before its first use, while an unused one does no
            // harm, so the same block serves the manifest and the descriptions.
            w.text(
                "@prefix atom:   <http://lv2plug.in/ns/ext/atom#> .\n"
                "@prefix doap:   <http://usefulinc.com/ns/doap#> .\n"
                "@prefix foaf:   <http://xmlns.com/foaf/0.1/> .\n"
                "@prefix idpy:   <http://harrisonconsoles.com/lv2/inlinedisplay#> .\n"
                "@prefix lv2:    <http://lv2plug.in/ns/lv2core#> .\n"
                "@prefix midi:   <http://lv2plug.in/ns/ext/midi#> .\n"
                "@prefix pg:     <http://lv2plug.in/ns/ext/port-groups#> .\n"
                "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                "@prefix rdf:    <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                "@prefix rdfs:   <http://www.w3.org/2000/01/rdf-schema#> .\n"
                "@prefix rsz:    <http://lv2plug.in/ns/ext/resize-port#> .\n"
                "@prefix state:  <http://lv2plug.in/ns/ext/state#> .\n"
                "@prefix units:  <http://lv2plug.in/ns/extensions/units#> .\n"
                "@prefix urid:   <http://lv2plug.in/ns/ext/urid#> .\n"
                "@prefix work:   <http://lv2plug.in/ns/ext/worker#> .\n"
                "\n");
        }

        void write_manifest_entry(TurtleWriter &w, const lv2_variant_t &v, const char *binary,
                                  const char *description)
        {
            w.iri(v.uri);
            w.text("\n    a lv2:Plugin ;\n    lv2:binary ");
            // Given as plain file names, the binary and the description resolve against the
            // manifest's own location, so the bundle can be moved as a whole.
            w.iri(binary);
            w.text(" ;\n    rdfs:seeAlso ");
            w.iri(description);
            w.text(" .\n\n");
        }

        bool write_plugin(TurtleWriter &w, const lv2_variant_t &v)
        {
            const plugin_metadata_t *m = v.factory->metadata;

            // No schema of the inline-display extension is installed with
            // LV2; say what its two names are, so validators can check them.
            w.text("idpy:queue_draw a lv2:Feature .\n"
                   "idpy:interface a lv2:ExtensionData .\n\n");

            // The groups are statements of their own and must be finished before the plug-in's
            // statement opens; inside it they would break the syntax.
            if (!write_port_groups(w, v))
                return false;

            w.iri(v.uri);
            // A project too, since only a project has a maintainer.
            w.text("\n    a lv2:Plugin, lv2:DynamicsPlugin, doap:Project ;\n    doap:name ");
            w.literal(m->name);
            w.text(" ;\n");
            write_maker(w, m);
            // This follows directly on the semicolon that write_maker ends with. The features are
            // optional ones, so a host that lacks some of them may still load the plug-in.
            w.text("    lv2:optionalFeature lv2:hardRTCapable, urid:map, work:schedule, idpy:queue_draw ;\n"
                   "    lv2:extensionData state:interface, work:interface, idpy:interface ;\n");

            // Counts the ports written, not the positions in the metadata, because LV2 indices
            // must run from 0 without gaps. If the second of three ports is skipped, the other two
            // get 0 and 1.
            long index = 0;
            for (const port_t *p = m->ports; p->id != nullptr; ++p)
            {
                if (!lv2_has_port_index(p))
                    continue;
                // Taken from the index and not from the array position, so that a skipped leading
                // port does not make the list begin with a comma.
                const bool first = index == 0;
                switch (p->role)
                {
                    case ROLE_AUDIO:
                        if (!port_head(w, first, index, p, "lv2:AudioPort"))
                            return false;
                        break;
                    case ROLE_MIDI:
                        if (!port_head(w, first, index, p, "atom:AtomPort"))
                            return false;
                        atom_body(w, 0, "midi:MidiEvent");
                        break;
                    // Every role other than audio and MIDI becomes a control port, and so needs a
                    // finite range that contains its default.
                    default:
                        if ((!port_head(w, first, index, p, "lv2:ControlPort")) || (!control_body(w, p, nullptr)))
                            return false;
                        break;
                }
                // Has to come before the bracket closes, since the group and the designation are
                // properties of this port.
                if (!write_port_group_membership(w, v, p))
                    return false;
                w.text("\n    ]");
                ++index;
            }

            // The editor's atom ports: in_ui carries what the editor sends,
            // out_ui every value and mesh of one cycle.
            const size_t sizes[2] = { lv2_all_port_sizes(m->ports, true, false), lv2_all_port_sizes(m->ports, false, true) };
            // The index carries on from the metadata ports: after ten of them the atom ports take
            // 10 and 11, and latency takes 12. Entry i of sizes belongs to entry i of
            // lv2_atom_ports, so the two orders must stay the same.
            for (size_t i = 0; i < 2; ++i, ++index)
            {
                // The index can still be 0 here, when no metadata port was written; then this port
                // has to open the list.
                if (!port_head(w, index == 0, index, &lv2_atom_ports[i], "atom:AtomPort"))
                    return false;
                atom_body(w, sizes[i], nullptr);
                w.text("\n    ]");
            }

            // Never the first entry, as the two atom ports precede it.
            if ((!port_head(w, false, index, &lv2_latency_port, "lv2:ControlPort")) ||
                (!control_body(w, &lv2_latency_port, "lv2:reportsLatency")))
                return false;
            // The full stop ends the whole plug-in statement, so nothing more can be added to the
            // plug-in after this without naming it again.
            w.text(" ;\n        lv2:designation lv2:latency\n    ] .\n");
            return true;
        }
    }
}
