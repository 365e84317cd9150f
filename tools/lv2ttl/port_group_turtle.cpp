/*
 * Describes the channel groups from both sides: write_port_groups writes a statement for each
 * group, and write_port_group_membership, called within an open port entry, refers back to it.
 * Both get the name from group_iri, which keeps reference and definition identical. Both walk the
 * group array up to its null id and take a null array as success with nothing to write.
 */
#include "port_group_turtle.h"

#include <stdio.h>
#include <string.h>

namespace urx
{
    namespace lv2ttl
    {
        namespace
        {
            const char *group_class(int32_t type)
            {
                switch (type)
                {
                    case GRP_MONO: return "pg:MonoGroup";
                    case GRP_STEREO: return "pg:StereoGroup";
                    default: return nullptr;
                }
            }

            const char *channel(int32_t role)
            {
                switch (role)
                {
                    case PGR_CENTER: return "pg:center";
                    case PGR_LEFT: return "pg:left";
                    case PGR_RIGHT: return "pg:right";
                    default: return nullptr;
                }
            }

            // Groups belong to one plug-in: the same id names a mono
            // sidechain in one variant and a stereo one in another.
            void group_iri(TurtleWriter &w, const lv2_variant_t &v, const char *id)
            {
                // The id becomes a fragment of the plug-in's URI: urn:demo and sc give
                // <urn:demo#sc>.
                w.printf("<%s#%s>", v.uri, id);
            }
        }

        bool write_port_groups(TurtleWriter &w, const lv2_variant_t &v)
        {
            const port_group_t *groups = v.factory->metadata->port_groups;
            if (groups == nullptr)
                return true;

            for (const port_group_t *g = groups; g->id != nullptr; ++g)
            {
                const char *kind = group_class(g->type);
                // Refused before any text of this group is written; the groups ahead of it are
                // already out.
                if (kind == nullptr)
                {
                    fprintf(stderr, "[ERR] Port group '%s': type %d has no LV2 group class\n", g->id, int(g->type));
                    return false;
                }
                group_iri(w, v, g->id);
                w.printf("\n    a %s, %s ;\n    lv2:symbol ", (g->flags & PGF_OUT) ? "pg:OutputGroup" : "pg:InputGroup", kind);
                w.literal(g->id);
                w.text(" ;\n    rdfs:label ");
                w.literal(g->name);
                // Turtle allows a reference to something defined further down, so the parent may
                // come later in the array.
                if (g->parent_id != nullptr)
                {
                    w.text(" ;\n    pg:sideChainOf ");
                    group_iri(w, v, g->parent_id);
                }
                w.text(" .\n\n");
            }
            return true;
        }

        bool write_port_group_membership(TurtleWriter &w, const lv2_variant_t &v, const port_t *p)
        {
            const port_group_t *groups = v.factory->metadata->port_groups;
            if (groups == nullptr)
                return true;

            for (const port_group_t *g = groups; g->id != nullptr; ++g)
            {
                for (const port_group_item_t *item = g->items; item->id != nullptr; ++item)
                {
                    if (strcmp(item->id, p->id) != 0)
                        continue;
                    const char *designation = channel(item->role);
                    if (designation == nullptr)
                    {
                        fprintf(stderr, "[ERR] Port '%s': role %d in group '%s' has no LV2 channel\n",
                                p->id, int(item->role), g->id);
                        return false;
                    }
                    // Begins with a semicolon because the port's entry is still open and its last
                    // property has no separator.
                    w.text(" ;\n        pg:group ");
                    group_iri(w, v, g->id);
                    w.printf(" ;\n        lv2:designation %s", designation);
                    // Repeating lv2:portProperty in one entry adds a value and does not replace
                    // those already written.
                    if (g->flags & PGF_SIDECHAIN)
                        w.text(" ;\n        lv2:portProperty lv2:isSideChain");
                    // The first match ends the search, so a port listed in several groups is
                    // assigned to the earliest one only.
                    return true;
                }
            }
            // Belonging to no group is normal and not an error.
            return true;
        }
    }
}
