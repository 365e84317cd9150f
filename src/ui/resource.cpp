/*
 * Looks up a resource by type and id in a table that must end with a RESOURCE_END entry; the first
 * match wins, and a null set or id gives nullptr.
 */
#include <ui/resource.h>

#include <string.h>

namespace urx
{
    const resource_t *find_resource(const resource_set_t *set, int type, const char *id)
    {
        if ((set == nullptr) || (id == nullptr))
            return nullptr;
        for (const resource_t *r = set->table; r->type != RESOURCE_END; ++r)
            if ((r->type == type) && (strcmp(r->id, id) == 0))
                return r;
        return nullptr;
    }
}
