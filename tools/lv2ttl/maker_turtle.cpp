/*
 * Adds the maintainer record and the version numbers to a plug-in statement the caller has already
 * opened, and ends on a semicolon so that the caller can go straight on with the next predicate.
 */
#include "maker_turtle.h"

#include <string>

namespace urx
{
    namespace lv2ttl
    {
        namespace
        {
            bool given(const char *s)
            {
                return (s != nullptr) && (*s != '\0');
            }
        }

        void write_maker(TurtleWriter &w, const plugin_metadata_t *m)
        {
            const developer_t *d = m->developer;
            w.text("    doap:maintainer [\n        a foaf:Person ;\n        foaf:name ");
            w.literal(d->name);
            if (given(d->nick))
            {
                w.text(" ;\n        foaf:nick ");
                w.literal(d->nick);
            }
            if (given(d->email))
            {
                w.text(" ;\n        foaf:mbox ");
                w.iri((std::string("mailto:") + d->email).c_str());
            }
            if (given(d->homepage))
            {
                w.text(" ;\n        foaf:homepage ");
                w.iri(d->homepage);
            }
            // Each number is one byte of the packed version: 0x010203 gives minor 2 and micro 3,
            // and the bits above are left out here.
            w.printf("\n    ] ;\n    lv2:minorVersion %u ;\n    lv2:microVersion %u ;\n",
                     unsigned((m->version >> 8) & 0xff), unsigned(m->version & 0xff));
        }
    }
}
