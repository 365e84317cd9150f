/*
 * Assembles a plugin editor on recording widgets and test ports, and can swap HOME for a temporary
 * folder while a test runs. The editor gets its ports before init and build, and is torn down
 * before those ports are deleted.
 */
#include <ui/support/test_editor.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <filesystem>
#include <dsp/dsp.h>

namespace urx
{
    namespace test
    {
        TempHome::TempHome()
        {
            const char *home    = getenv("HOME");
            had_home            = home != nullptr;
            // Copied because the setenv below may invalidate the pointer from getenv. The flag
            // keeps an unset HOME apart from an empty one.
            if (had_home)
                saved = home;

            // mkdtemp writes the chosen name over the X characters, so this has to be a writable
            // array.
            char tmpl[] = "/tmp/urx-ui-home-XXXXXX";
            dir = mkdtemp(tmpl);
            setenv("HOME", dir.c_str(), 1);
        }

        TempHome::~TempHome()
        {
            std::error_code ec;
            // With ec given, a failed removal is reported there instead of being thrown out of the
            // destructor.
            std::filesystem::remove_all(dir, ec);
            if (had_home)
                setenv("HOME", saved.c_str(), 1);
            else
                unsetenv("HOME");
        }

        std::string TempHome::config_file() const
        {
            return dir + "/.config/urx-plugins/urx-plugins.cfg";
        }

        TestEditor::TestEditor(const plugin_metadata_t *meta, const resource_set_t *resources, bool build,
                               bool real_graph_objects):
            factory(new RecordingFactory(real_graph_objects))
        {
            // As every adapter does before its editor draws.
            dsp::init();
            ui = new plugin_ui(meta, factory, resources);
            // The port list has no count; an entry with a null id ends it.
            for (const port_t *p = meta->ports; p->id != nullptr; ++p)
            {
                TestUIPort *port = new TestUIPort(p);
                ports.push_back(port);
                ui->add_port(port);
            }
            ui->init(nullptr);
            if (build)
                ui->build();
        }

        TestEditor::~TestEditor()
        {
            ui->destroy();
            delete ui;
            for (TestUIPort *p: ports)
                delete p;
        }

        TestUIPort *TestEditor::find(const char *id) const
        {
            for (TestUIPort *p: ports)
                if (strcmp(p->metadata()->id, id) == 0)
                    return p;
            return nullptr;
        }
    }
}
