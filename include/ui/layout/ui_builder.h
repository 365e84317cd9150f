#ifndef URX_UI_LAYOUT_UI_BUILDER_H_
#define URX_UI_LAYOUT_UI_BUILDER_H_

#include <stdint.h>
#include <core/cvector.h>

namespace urx
{
    class plugin_ui;

    // A loop variable of the layout ("ui:for"); it keeps the last value used.
    struct ui_variable_t
    {
            char   *name;
            int64_t value;
    };

    // Builds the widget tree of one editor from a layout document of the
    // editor's resource set. Lives for one build.
    class ui_builder
    {
        private:
            plugin_ui             *ui;
            cvector<ui_variable_t> variables;

        public:
            explicit ui_builder(plugin_ui *ui);
            virtual ~ui_builder();

            ui_builder(const ui_builder &)            = delete;
            ui_builder &operator=(const ui_builder &) = delete;

        public:
            // UI thread: false when the document does not exist or cannot be read.
            bool build(const char *name);
            // UI thread: the variable of that name, created when new; null
            // only when memory runs out.
            ui_variable_t *get_variable(const char *name);
            plugin_ui     *getUI() { return ui; }
    };
}

#endif // URX_UI_LAYOUT_UI_BUILDER_H_
