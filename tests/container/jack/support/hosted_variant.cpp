/*
 * Builds the plug-in, the editor and the wrapper in that order, since the wrapper takes the other
 * two, and destroys them in the destructor. In between, the lookups read the wrapper's editor
 * ports and the plug-in's metadata. The constructor does not initialise the wrapper: init() is a
 * separate call, so a test can check its status.
 */
#include <container/jack/support/hosted_variant.h>

#include <string.h>

#include <dsp/dsp.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // The host body fills the operation table before it builds
            // anything.
            plugin_t *create(const plugin_factory_t &variant)
            {
                dsp::init();
                return variant.create();
            }
        }

        // Members are initialised in the order the header declares them, so plugin and ui are set
        // before wrapper is built from them.
        HostedVariant::HostedVariant(const plugin_factory_t &variant):
            plugin(create(variant)),
            ui(new plugin_ui(variant.metadata, new IWidgetFactory("./res"))),
            wrapper(new JACKWrapper(plugin, ui))
        {
        }

        HostedVariant::~HostedVariant()
        {
            // The host body's order: editor, wrapper, plug-in.
            ui->destroy();
            wrapper->destroy();
            delete wrapper;
            delete ui;
            plugin->destroy();
            delete plugin;
        }

        JACKUIPort *HostedVariant::mirror(const char *id) const
        {
            const cvector<JACKUIPort> &ports = wrapper->editor_ports();
            for (size_t i = 0, n = ports.size(); i < n; ++i)
                if (strcmp(ports.at(i)->metadata()->id, id) == 0)
                    return ports.at(i);
            return nullptr;
        }

        std::vector<std::string> HostedVariant::audio_ports(bool outputs) const
        {
            std::vector<std::string> names;
            const plugin_metadata_t *meta = plugin->get_metadata();
            // The port list ends at the entry whose id is null.
            for (const port_t *p = meta->ports; p->id != nullptr; ++p)
                if ((p->role == ROLE_AUDIO) && (bool(p->flags & FLAG_OUTPUT) == outputs))
                    names.push_back(std::string(meta->lv2_uid) + ":" + p->id);
            return names;
        }
    }
}
