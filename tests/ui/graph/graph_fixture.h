#ifndef URX_TESTS_UI_GRAPH_GRAPH_FIXTURE_H_
#define URX_TESTS_UI_GRAPH_GRAPH_FIXTURE_H_

#include <string.h>
#include <string>
#include <utility>
#include <vector>
#include <core/color.h>
#include <core/mesh.h>
#include <dsp/dsp.h>
#include <metadata/plugin_metadata.h>
#include <metadata/units.h>
#include <ui/graph/axis.h>
#include <ui/graph/graph.h>
#include <ui/graph/graph_canvas.h>
#include <ui/graph/graph_object.h>
#include <ui/plugin_ui.h>
#include <ui/support/recording_canvas.h>
#include <ui/support/test_ui_port.h>
#include <ui/ui_port.h>
#include <ui/widget_factory.h>

namespace urx
{
    namespace test
    {
        // The toolkit graph stand-in: counts repaint requests and offers a
        // recording canvas, or none.
        class TestGraph: public IGraph
        {
            public:
                RecordingCanvas     surface;
                bool                has_canvas  = true;
                int                 redraws     = 0;

            public:
                TestGraph(): surface(this) { surface.set_size(200, 200); }

                virtual void            markRedraw() { ++redraws; }
                virtual IGraphCanvas   *canvas() { return (has_canvas) ? &surface : nullptr; }

                // Draws every object in the order added, as the toolkit does.
                void draw_all()
                {
                    for (size_t i = 0; i < items.size(); ++i)
                        items.at(i)->draw(&surface);
                }
        };

        // A mesh port: its buffer is a mesh of fixed capacity.
        class TestMeshPort: public IUIPort
        {
            public:
                mesh_t     *mesh;

            public:
                TestMeshPort(const port_t *meta, size_t buffers, size_t items):
                    IUIPort(meta), mesh(mesh_t::create(buffers, items, 16)) {}
                virtual ~TestMeshPort() { mesh_t::destroy(mesh); }

                virtual void *getBuffer() { return mesh; }

                // Fills the mesh: one array per buffer, all of the same length.
                void fill(const std::vector<std::vector<float>> &arrays)
                {
                    for (size_t i = 0; i < arrays.size(); ++i)
                        memcpy(mesh->arrays[i], arrays[i].data(), arrays[i].size() * sizeof(float));
                    mesh->buffers   = arrays.size();
                    mesh->items     = (arrays.empty()) ? 0 : arrays[0].size();
                }
        };

        inline const char * const graph_test_items[] = { "A", "B", "C", "D", nullptr };

        // Ports of every kind the graph objects read.
        inline const port_t graph_test_ports[] =
        {
            { "hp",     "H pos",    UNIT_NONE,     ROLE_CONTROL, 0x006, -1, 1, 0.5f, 0, nullptr, nullptr },
            { "vp",     "V pos",    UNIT_NONE,     ROLE_CONTROL, 0x006, -1, 1, 0.25f, 0, nullptr, nullptr },
            { "lin",    "Linear",   UNIT_NONE,     ROLE_CONTROL, 0x006, 0, 10, 5, 0, nullptr, nullptr },
            { "neg",    "Negative", UNIT_NONE,     ROLE_CONTROL, 0x016, -100, 0, -9, 0, nullptr, nullptr },
            { "gain",   "Gain",     UNIT_GAIN_AMP, ROLE_CONTROL, 0x01E, 0, 10, 1, 0, nullptr, nullptr },
            { "db",     "Level",    UNIT_DB,       ROLE_CONTROL, 0x006, -60, 12, 0, 0, nullptr, nullptr },
            { "log",    "Log",      UNIT_NONE,     ROLE_CONTROL, 0x016, 0, 100, 9, 0, nullptr, nullptr },
            { "int",    "Integer",  UNIT_NONE,     ROLE_CONTROL, 0x026, 0, 16, 3, 0, nullptr, nullptr },
            { "enum",   "Choice",   UNIT_ENUM,     ROLE_CONTROL, 0x000, 0, 0, 1, 0, graph_test_items, nullptr },
            { "hue",    "Hue",      UNIT_NONE,     ROLE_CONTROL, 0x006, 0, 1, 0, 0, nullptr, nullptr },
            { "mesh",   "Mesh",     UNIT_NONE,     ROLE_MESH,    0x001, 0, 0, 64, 3, nullptr, nullptr },
            { nullptr,  nullptr,    0,             0,            0,     0, 0, 0, 0, nullptr, nullptr }
        };

        inline const int graph_test_classes[] = { -1 };

        inline const plugin_metadata_t graph_test_metadata =
        {
            "Graph test", "Graph test", "GT", nullptr, "graph_test", "grtt", 0x1,
            0x010000, graph_test_classes, graph_test_ports, nullptr
        };

        typedef std::vector<std::pair<const char *, const char *>> attributes_t;

        // An editor with one port per entry of graph_test_ports and a test
        // graph of 200 x 200. Objects are made the way the layout builder
        // makes them and are owned by the editor.
        class GraphEditor
        {
            public:
                plugin_ui                  *ui;
                std::vector<IUIPort *>      ports;
                TestGraph                   graph;

            public:
                GraphEditor()
                {
                    dsp::init();
                    ui = new plugin_ui(&graph_test_metadata, new IWidgetFactory(nullptr));
                    for (const port_t *p = graph_test_ports; p->id != nullptr; ++p)
                    {
                        IUIPort *port = (p->role == ROLE_MESH) ?
                            static_cast<IUIPort *>(new TestMeshPort(p, size_t(p->step), size_t(p->start))) :
                            static_cast<IUIPort *>(new TestUIPort(p));
                        ports.push_back(port);
                        ui->add_port(port);
                    }
                }

                ~GraphEditor()
                {
                    ui->destroy();
                    delete ui;
                    for (IUIPort *p: ports)
                        delete p;
                }

                IUIPort *port(const char *id) const
                {
                    for (IUIPort *p: ports)
                        if (strcmp(p->metadata()->id, id) == 0)
                            return p;
                    return nullptr;
                }

                TestUIPort *control(const char *id) const { return static_cast<TestUIPort *>(port(id)); }
                TestMeshPort *mesh() const { return static_cast<TestMeshPort *>(port("mesh")); }

                // A widget with its attributes set, begun and ended, owned by the editor.
                template <class T>
                T *create(const attributes_t &atts = {})
                {
                    T *w = new T(ui);
                    for (const auto &a: atts)
                        w->set(a.first, a.second);
                    w->begin();
                    w->end();
                    ui->addWidget(w);
                    return w;
                }

                // The same, then added to the graph.
                template <class T>
                T *add(const attributes_t &atts = {})
                {
                    T *w = create<T>(atts);
                    graph.addItem(w);
                    return w;
                }

                // Sets a control and tells its listeners.
                void change(const char *id, float value)
                {
                    IUIPort *p = port(id);
                    p->setValue(value);
                    p->notifyAll();
                }

                // Axis 0 to the right, axis 1 upward, both linear from -1 to
                // 1: on the 200 x 200 canvas a value v lies 100 v from the
                // middle. Hidden, so that only the object under test draws.
                void add_plane()
                {
                    add<Axis>({ { "min", "-1" }, { "max", "1" }, { "angle", "0" }, { "visible", "false" } });
                    add<Axis>({ { "min", "-1" }, { "max", "1" }, { "angle", "0.5" }, { "visible", "false" } });
                }

                RecordingCanvas &canvas() { return graph.surface; }

                // Clears the record, then draws the whole graph.
                RecordingCanvas &redraw()
                {
                    graph.surface.ops.clear();
                    graph.draw_all();
                    return graph.surface;
                }
        };
    }
}

#endif // URX_TESTS_UI_GRAPH_GRAPH_FIXTURE_H_
