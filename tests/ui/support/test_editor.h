#ifndef URX_TESTS_UI_SUPPORT_TEST_EDITOR_H_
#define URX_TESTS_UI_SUPPORT_TEST_EDITOR_H_

#include <string>
#include <vector>
#include <metadata/plugin_metadata.h>
#include <ui/plugin_ui.h>
#include <ui/resource.h>
#include <ui/support/recording_widget.h>
#include <ui/support/test_ui_port.h>

namespace urx
{
    namespace test
    {
        // Points HOME at a fresh folder for its lifetime, so that the global
        // configuration file of a test never touches the user's own.
        class TempHome
        {
            public:
                std::string     dir;
            private:
                std::string     saved;
                bool            had_home;

            public:
                TempHome();
                ~TempHome();

                std::string     config_file() const;
        };

        // An editor as an adapter drives it: one UI port per port of the
        // list, a recording factory, init and (optionally) build.
        class TestEditor
        {
            public:
                RecordingFactory           *factory;    // owned by ui
                std::vector<TestUIPort *>   ports;
                plugin_ui                  *ui;

            public:
                TestEditor(const plugin_metadata_t *meta, const resource_set_t *resources = &builtin_resource_set,
                           bool build = true, bool real_graph_objects = false);
                ~TestEditor();

                TestUIPort     *find(const char *id) const;
        };
    }
}

#endif // URX_TESTS_UI_SUPPORT_TEST_EDITOR_H_
