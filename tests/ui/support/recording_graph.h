#ifndef URX_TESTS_UI_SUPPORT_RECORDING_GRAPH_H_
#define URX_TESTS_UI_SUPPORT_RECORDING_GRAPH_H_

#include <ui/graph/graph.h>
#include <ui/graph/graph_object.h>
#include <ui/support/recording_canvas.h>
#include <ui/support/recording_widget.h>

namespace urx
{
    namespace test
    {
        // A graph element that is a real graph: its graph objects join it
        // as items, paint() draws them into a recording canvas the size of
        // the "width" and "height" attributes (200 x 200 without them), and
        // mouse events reach them through the toolkit's dispatch with its
        // capture rule. Positions are graph coordinates, codes the
        // framework's mouse codes.
        class RecordingGraph: public RecordingWidget, public IGraph
        {
            public:
                RecordingCanvas     surface;
                long                captured        = -1;   // index of the captor, -1 none
                int                 redraw_requests = 0;
                int                 repaints        = 0;    // dispatches that asked for one

            public:
                RecordingGraph(plugin_ui *ui, std::vector<std::string> *journal);

            public:
                virtual void            end();
                virtual void            add(IWidget *child);
                virtual void            markRedraw();
                virtual IGraphCanvas   *canvas();

                // The graph object of a child element, or null for others.
                static IGraphObject    *graph_object(IWidget *child);

                // Clears the record, paints the glass colour and draws every
                // item in the order added.
                RecordingCanvas        &paint();

                void                    press(long x, long y, size_t state, size_t button);
                void                    release(long x, long y, size_t state, size_t button);
                void                    move(long x, long y, size_t state);
                void                    scroll(long x, long y, size_t state, size_t direction);
                size_t                  item_count() const { return items.size(); }
                IGraphObject           *item(size_t index) const { return items[index]; }

            private:
                void                    send(int type, long x, long y, size_t state, size_t code);
        };
    }
}

#endif // URX_TESTS_UI_SUPPORT_RECORDING_GRAPH_H_
