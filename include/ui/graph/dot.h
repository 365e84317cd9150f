#ifndef URX_UI_GRAPH_DOT_H_
#define URX_UI_GRAPH_DOT_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/graph/graph_object.h>

namespace urx
{
    class IUIPort;

    // A small circle at the position of two port values, one per axis. An
    // editable dot is dragged with the left button, or ten times finer
    // with the right; a second button during a drag puts the values back
    // to where they were at the press. The wheel over it changes a third
    // port. It glows while the pointer is over it, or always with "led".
    class Dot: public IGraphObject
    {
        public:
            enum flags_t
            {
                F_EDITABLE  = 1 << 0,
                F_HIGHLIGHT = 1 << 1,
                F_DRAGGING  = 1 << 2, // a drag was started
                F_PRECISE   = 1 << 3  // the drag runs at a tenth of the pointer's speed
            };

        protected:
            IUIPort    *hpos_port;   // value along the basis axis
            IUIPort    *vpos_port;   // value along the parallel axis
            IUIPort    *scroll_port; // changed by the wheel
            float       hpos;
            float       vpos;
            ColorHolder colour;
            size_t      center;
            size_t      flags;
            size_t      basis;    // index among all axes of the axis of hpos
            size_t      parallel; // index of the axis of vpos
            long        real_x;   // canvas position at the last drawing
            long        real_y;
            float       hpos_at_press;
            float       vpos_at_press;
            long        press_x;
            long        press_y;
            size_t      buttons; // held: bit 1 << button code
            size_t      border;  // glow radius
            size_t      padding; // extra glow radius while the pointer is over it
            size_t      size;    // radius of the black ring

        public:
            explicit Dot(plugin_ui *ui);
            virtual ~Dot();

        public:
            // UI thread: the position ports update the values; then the
            // colour ports and the base notification.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;
            // UI thread: takes the current values of the position ports.
            virtual void end();
            // UI thread: paints the object while visible.
            virtual void draw(IGraphCanvas *canvas);
            using IGraphObject::draw;

            // UI thread: mouse events from the graph widget.
            virtual size_t button_press(long x, long y, size_t state, size_t button);
            virtual size_t button_release(long x, long y, size_t state, size_t button);
            virtual size_t motion(long x, long y, size_t state);
            virtual size_t scroll(long x, long y, size_t state, size_t direction);

        protected:
            // Hover state of an editable dot: true while the pointer is over
            // it; entering and leaving add MOUSE_REDRAW to result.
            bool mouse_over(long x, long y, size_t &result);
            // Writes the values of the dragged position to the position ports.
            void apply_motion(long x, long y);
            // Follows the pointer while only the drag button is held, else
            // holds the values of the press.
            void   follow(long x, long y);
            size_t drag_button() const;
    };
}

#endif // URX_UI_GRAPH_DOT_H_
