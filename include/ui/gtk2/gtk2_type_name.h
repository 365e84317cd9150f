#ifndef URX_UI_GTK2_GTK2_TYPE_NAME_H_
#define URX_UI_GTK2_GTK2_TYPE_NAME_H_

#include <glib-object.h>

namespace urx
{
    // GTK main thread: registers a static GObject type named "<base>-v<N>"
    // with the first N from 0 that no type of the process has taken yet, so
    // that several copies of the toolkit (two plug-in libraries in one host)
    // each get a type of their own. 0 when GLib refuses the registration.
    GType gtk2_register_versioned_type(GType parent, const char *base, const GTypeInfo *info);
}

#endif // URX_UI_GTK2_GTK2_TYPE_NAME_H_
