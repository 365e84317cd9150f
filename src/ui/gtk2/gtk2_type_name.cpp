/*
 * Registers a GType under the first free name of base-v0, base-v1 and so on, because a type name
 * can be registered only once per process.
 */
#include <ui/gtk2/gtk2_type_name.h>

namespace urx
{
    GType gtk2_register_versioned_type(GType parent, const char *base, const GTypeInfo *info)
    {
        for (int n = 0;; ++n)
        {
            gchar *name = g_strdup_printf("%s-v%d", base, n);
            if (g_type_from_name(name) != 0)
            {
                g_free(name);
                continue;
            }
            GType type = g_type_register_static(parent, name, info, GTypeFlags(0));
            g_free(name);
            return type;
        }
    }
}
