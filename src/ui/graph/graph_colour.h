#ifndef URX_SRC_UI_GRAPH_GRAPH_COLOUR_H_
#define URX_SRC_UI_GRAPH_GRAPH_COLOUR_H_

#include <ui/color_holder.h>

namespace urx
{
    // The colours of the graph objects start from a theme colour; the
    // attribute "color" (or none) replaces it.
    inline void init_theme_colour(ColorHolder &c, IWidget *owner, color_t dflt, size_t attribute)
    {
        const size_t none = ColorHolder::NO_ATTRIBUTE;
        c.init(owner, dflt, attribute, none, none, none, none, none, none);
    }

    // The same with "color" and the component ports "hue_id", "sat_id" and
    // "light_id".
    inline void init_port_colour(ColorHolder &c, IWidget *owner, color_t dflt)
    {
        const size_t none = ColorHolder::NO_ATTRIBUTE;
        c.init(owner, dflt, A_COLOR, none, none, none, A_HUE_ID, A_SAT_ID, A_LIGHT_ID);
    }
}

#endif // URX_SRC_UI_GRAPH_GRAPH_COLOUR_H_
