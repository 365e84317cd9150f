#ifndef URX_TESTS_CONTAINER_JACK_SUPPORT_HOSTED_VARIANT_H_
#define URX_TESTS_CONTAINER_JACK_SUPPORT_HOSTED_VARIANT_H_

#include <stddef.h>
#include <string>
#include <vector>

#include <container/jack/jack_ui_port.h>
#include <container/jack/jack_wrapper.h>
#include <plugins/plugin_factory.h>
#include <ui/plugin_ui.h>
#include <ui/widget_factory.h>

namespace urx
{
    namespace test
    {
        // One variant run by the JACK wrapper in the test process, as the
        // host body runs it, with an editor built by the toolkit-independent
        // factory (its graph objects, no widgets): the editor side is
        // reached through the wrapper's mirrors, as widgets reach it.
        class HostedVariant
        {
            private:
                plugin_t       *plugin;
                plugin_ui      *ui;
                JACKWrapper    *wrapper;

            public:
                explicit HostedVariant(const plugin_factory_t &variant);
                ~HostedVariant();

                HostedVariant(const HostedVariant &) = delete;
                HostedVariant &operator = (const HostedVariant &) = delete;

            public:
                status_t                    init() { return wrapper->init(); }
                JACKWrapper                *host() { return wrapper; }
                const plugin_metadata_t    *metadata() const { return plugin->get_metadata(); }

                // The mirror of the port with that id, or null.
                JACKUIPort                 *mirror(const char *id) const;

                // "<client>:<id>" of the audio inputs and outputs, in port-list order.
                std::vector<std::string>    audio_ports(bool outputs) const;
        };
    }
}

#endif // URX_TESTS_CONTAINER_JACK_SUPPORT_HOSTED_VARIANT_H_
