/*
 * Parses a named UI document from the ui's resources and holds a list of named variables. build()
 * runs the parser with a root handler tied to this builder; the variables live until the builder
 * is destroyed.
 */
#include <ui/layout/ui_builder.h>

#include <stdlib.h>
#include <string.h>
#include <new>
#include <ui/layout/ui_root_handler.h>
#include <ui/plugin_ui.h>
#include <ui/xml_parser.h>

namespace urx
{
    ui_builder::ui_builder(plugin_ui *ui):
        ui(ui)
    {
    }

    ui_builder::~ui_builder()
    {
        for (size_t i = 0; i < variables.size(); ++i)
        {
            ui_variable_t *v = variables.at(i);
            free(v->name);
            delete v;
        }
        variables.flush();
    }

    bool ui_builder::build(const char *name)
    {
        ui_root_handler root(this);
        XMLParser       parser(ui->resources());
        return parser.parse(name, &root);
    }

    ui_variable_t *ui_builder::get_variable(const char *name)
    {
        for (size_t i = 0; i < variables.size(); ++i)
        {
            ui_variable_t *v = variables.at(i);
            if (strcmp(v->name, name) == 0)
                return v;
        }

        // An unknown name is created with value 0 instead of being reported. The builder owns the
        // result; null means that allocating or storing it failed.
        ui_variable_t *v = new (std::nothrow) ui_variable_t;
        if (v == nullptr)
            return nullptr;
        v->name  = strdup(name);
        v->value = 0;
        if ((v->name == nullptr) || (!variables.add(v)))
        {
            free(v->name);
            delete v;
            return nullptr;
        }
        return v;
    }
}
