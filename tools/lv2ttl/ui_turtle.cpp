/*
 * Writes Turtle text for an editor in two places. The manifest entry names the binary and the
 * description file; the description ties the plug-in to the editor and lists one port notification
 * block for each value the editor receives. Both go straight to the writer in order, so the
 * punctuation of one call must fit the next.
 */
#include "ui_turtle.h"

#include <container/lv2/shared/lv2_port_rules.h>
#include <metadata/shared_ports.h>

namespace urx
{
    namespace lv2ttl
    {
        namespace
        {
            // Starts with " ;" to continue the subject the caller has open and leaves the closing
            // dot to the caller. The protocol is written as it stands, so its prefix must already
            // be declared.
            void notification(TurtleWriter &w, const lv2ui_variant_t &v, const char *symbol, const char *protocol)
            {
                w.text(" ;\n    ui:portNotification [\n        a ui:PortNotification ;\n        ui:plugin ");
                w.iri(v.plugin_uri);
                w.text(" ;\n        lv2:symbol ");
                w.literal(symbol);
                w.printf(" ;\n        ui:protocol %s\n    ]", protocol);
            }
        }

        void write_ui_prefix(TurtleWriter &w)
        {
            w.text("@prefix ui:     <http://lv2plug.in/ns/extensions/ui#> .\n\n");
        }

        void write_ui_manifest_entry(TurtleWriter &w, const lv2ui_variant_t &v, const char *binary,
                                     const char *description)
        {
            w.iri(v.uri);
            w.text("\n    a ui:GtkUI ;\n    ui:binary ");
            w.iri(binary);
            w.text(" ;\n    rdfs:seeAlso ");
            w.iri(description);
            w.text(" .\n\n");
        }

        void write_ui(TurtleWriter &w, const lv2ui_variant_t &v)
        {
            w.text("\n");
            write_ui_prefix(w);
            w.iri(v.plugin_uri);
            w.text("\n    ui:ui ");
            w.iri(v.uri);
            w.text(" .\n\n");

            // The editor works without the URID map, with controls and
            // meters only.
            w.iri(v.uri);
            w.text("\n    a ui:GtkUI ;\n    lv2:optionalFeature urid:map, urid:unmap");
            // A row with a null id ends the list. Inputs are skipped, whatever their role.
            for (const port_t *p = v.metadata->ports; p->id != nullptr; ++p)
                if ((lv2_has_port_index(p)) && ((p->role == ROLE_CONTROL) || (p->role == ROLE_METER)) &&
                    (p->flags & FLAG_OUTPUT))
                    notification(w, v, p->id, "ui:floatProtocol");
            notification(w, v, lv2_atom_ports[1].id, "atom:eventTransfer");
            notification(w, v, lv2_latency_port.id, "ui:floatProtocol");
            w.text(" .\n");
        }
    }
}
