/*
 * Supplies fuzz targets with a UI object built from fixed metadata and a set of in-memory ports.
 * The port table drives everything: the metadata points to it, and Editor walks it to create one
 * Port per entry and hand each to the UI. The same pointers are kept in a list through which a
 * target can reach the ports, for example to notify them. The UI uses the ports but Editor frees
 * them, so the UI has to go first.
 */
#ifndef URX_TESTS_FUZZ_FUZZ_EDITOR_H_
#define URX_TESTS_FUZZ_FUZZ_EDITOR_H_

// An editor over a handful of ports of every kind the readers treat
// differently, for the fuzz targets. Nothing touches the user's files:
// init() (which reads the global configuration) is never called.

#include <string>
#include <metadata/plugin_metadata.h>
#include <metadata/units.h>
#include <ui/plugin_ui.h>
#include <ui/widget_factory.h>

namespace urx
{
    namespace fuzz
    {
        // Keeps a number and a text side by side whatever the port's role is: setValue and
        // getValue share the one, write and getBuffer the other. Neither setter notifies
        // listeners; a target that wants a change to be seen calls notifyAll itself.
        class Port: public IUIPort
        {
            public:
                float           value;
                std::string     text;

                explicit Port(const port_t *meta): IUIPort(meta), value(meta->start) {}

                // Takes exactly size bytes, so the data needs no terminator, and embedded zeros
                // are kept, although a reader of getBuffer() as a C string stops at the first one.
                void    write(const void *data, size_t size) override { text.assign(static_cast<const char *>(data), size); }
                // The pointer leads into text and is good only until the next write. The cast
                // merely fits the interface; the characters must not be changed through it.
                void   *getBuffer() override { return const_cast<char *>(text.c_str()); }
                float   getValue() override { return value; }
                void    setValue(float v) override { value = v; }
        };

        inline const port_t *ports()
        {
            static const char * const items[] = { "a", "b", "c", nullptr };
            // Static, so the entries outlive every editor that points to them. The entry with a
            // null id ends the table, and the loop in Editor relies on it; new ports go before it.
            static const port_t list[] =
            {
                { "enabled", "Enabled", UNIT_BOOL,     ROLE_CONTROL, 0x000, 0, 0, 1, 0, nullptr, nullptr },
                { "mode",    "Mode",    UNIT_ENUM,     ROLE_CONTROL, 0x000, 0, 0, 0, 0, items, nullptr },
                { "gain",    "Gain",    UNIT_GAIN_AMP, ROLE_CONTROL, 0x01E, 0, 10, 1, 0.1f, nullptr, nullptr },
                { "count",   "Count",   UNIT_SAMPLES,  ROLE_CONTROL, 0x006, 0, 100, 0, 0, nullptr, nullptr },
                { "x_0",     "X 0",     UNIT_NONE,     ROLE_CONTROL, 0x006, 0, 1, 0, 0, nullptr, nullptr },
                { "x_1",     "X 1",     UNIT_NONE,     ROLE_CONTROL, 0x006, 0, 1, 1, 0, nullptr, nullptr },
                { "file",    "File",    UNIT_NONE,     ROLE_PATH,    0x000, 0, 0, 0, 0, nullptr, nullptr },
                { "level",   "Level",   UNIT_GAIN_AMP, ROLE_METER,   0x017, 0, 10, 0, 0, nullptr, nullptr },
                { nullptr,   nullptr,   0,             0,            0,     0, 0, 0, 0, nullptr, nullptr }
            };
            return list;
        }

        inline const plugin_metadata_t *metadata()
        {
            static const int classes[] = { -1 };
            static const plugin_metadata_t meta =
            {
                "Fuzz", "Fuzz", "FZ", nullptr, "fuzz", "fuzz", 0, 0x010000, classes, ports(), nullptr
            };
            return &meta;
        }

        // The editor (of class UI) and its ports, freed together.
        template <class UI = plugin_ui>
        class Editor
        {
            public:
                UI                 *ui;
                // Holds the ports in table order. The pointers are owned here, as the destructor
                // deletes them.
                cvector<IUIPort>    list;

                Editor(): ui(new UI(metadata(), new IWidgetFactory(nullptr)))
                {
                    for (const port_t *p = ports(); p->id != nullptr; ++p)
                    {
                        Port *port = new Port(p);
                        list.add(port);
                        ui->add_port(port);
                    }
                }

                ~Editor()
                {
                    // destroy() and the deletion of the UI come before the ports are freed,
                    // because the UI was given these pointers and could otherwise be left with
                    // dangling ones during its teardown.
                    ui->destroy();
                    delete ui;
                    for (size_t i = 0; i < list.size(); ++i)
                        delete list.at(i);
                }
        };
    }
}

#endif // URX_TESTS_FUZZ_FUZZ_EDITOR_H_
