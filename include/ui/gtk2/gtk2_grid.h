#ifndef URX_UI_GTK2_GTK2_GRID_H_
#define URX_UI_GTK2_GTK2_GRID_H_

#include <stddef.h>
#include <vector>
#include <ui/gtk2/gtk2_container.h>

namespace urx
{
    // The element "grid": a table that places each child in the next free
    // cell, row by row (or column by column when transposed); a "cell"
    // child may span several rows and columns.
    class Gtk2Grid: public Gtk2Container
    {
        protected:
            size_t            rows;
            size_t            cols;
            size_t            vspacing;
            size_t            hspacing;
            bool              transpose;
            size_t            row, col; // insertion cursor
            std::vector<bool> bitmap;   // taken cells, col + row * cols; between begin() and end()

        public:
            explicit Gtk2Grid(plugin_ui *ui);

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Container::set;
            virtual void begin();
            virtual void add(IWidget *child);
            virtual void end();

        protected:
            // Cells outside rows x cols are never taken.
            void bitmap_set(size_t col, size_t row);
            bool bitmap_get(size_t col, size_t row) const;
    };
}

#endif // URX_UI_GTK2_GTK2_GRID_H_
