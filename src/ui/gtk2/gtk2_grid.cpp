/*
 * Places children one after another in a GtkTable, with a bitmap of taken cells so that a child
 * spanning several rows or columns pushes later ones past it. The row and column counts must be
 * set first: begin() sizes the bitmap from them, each add() attaches at the cursor and moves it to
 * the next free cell, and end() drops the bitmap and applies the spacings.
 */
#include <ui/gtk2/gtk2_grid.h>

#include <ui/gtk2/gtk2_attributes.h>
#include <ui/gtk2/gtk2_cell.h>
#include <ui/numbers.h>

namespace urx
{
    Gtk2Grid::Gtk2Grid(plugin_ui *ui):
        Gtk2Container(ui, W_GRID), rows(1), cols(1), vspacing(0), hspacing(0), transpose(false), row(0), col(0)
    {
        gtk_widget = gtk_table_new(1, 1, FALSE);
    }

    void Gtk2Grid::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_ROWS:
                parse_count(value, &rows);
                gtk_table_resize(GTK_TABLE(gtk_widget), guint(rows), guint(cols));
                break;
            case A_COLS:
                parse_count(value, &cols);
                gtk_table_resize(GTK_TABLE(gtk_widget), guint(rows), guint(cols));
                break;
            case A_VSPACING: parse_length(value, &vspacing); break;
            case A_HSPACING: parse_length(value, &hspacing); break;
            case A_TRANSPOSE: transpose = parse_bool(value); break;
            default:
                Gtk2Container::set(att, value);
                break;
        }
    }

    void Gtk2Grid::begin()
    {
        row = 0;
        col = 0;
        // If rows * cols changes after this, the size check in the bitmap helpers fails, all cells
        // read as free and the cursor no longer moves.
        bitmap.assign(rows * cols, false);
    }

    void Gtk2Grid::add(IWidget *child)
    {
        Gtk2Widget *w = cast(child);
        // A child without a GTK widget takes no cell, so the next one lands where it would have
        // been.
        if ((w == nullptr) || (w->widget() == nullptr))
            return;

        size_t rs = 1, cs = 1;
        if (w->getClass() == W_CELL)
        {
            Gtk2Cell *cell = static_cast<Gtk2Cell *>(w);
            rs             = cell->getRowspan();
            cs             = cell->getColspan();
        }

        GtkAttachOptions options = w->fill() ? GTK_FILL : GTK_EXPAND;
        gtk_table_attach(GTK_TABLE(gtk_widget), w->widget(),
                         guint(col), guint(col + cs), guint(row), guint(row + rs),
                         options, options, guint(hspacing), guint(vspacing));

        // With three columns, a first child of column span 2 marks columns 0 and 1, and the cursor
        // below stops at column 2.
        for (size_t i = 0; i < rs; ++i)
            for (size_t j = 0; j < cs; ++j)
                bitmap_set(col + j, row + i);

        // The next free cell; past the last one the cursor leaves the grid.
        while (bitmap_get(col, row))
        {
            if (!transpose)
            {
                if (++col >= cols)
                {
                    col = 0;
                    ++row;
                }
            }
            else if (++row >= rows)
            {
                row = 0;
                ++col;
            }
        }
    }

    void Gtk2Grid::end()
    {
        bitmap.clear();
        bitmap.shrink_to_fit();
        gtk_table_set_row_spacings(GTK_TABLE(gtk_widget), guint(vspacing));
        gtk_table_set_col_spacings(GTK_TABLE(gtk_widget), guint(hspacing));
        Gtk2Container::end();
    }

    // Cells are stored row by row. A span reaching over the table's edge marks just the part
    // inside.
    void Gtk2Grid::bitmap_set(size_t col, size_t row)
    {
        if ((col < cols) && (row < rows) && (bitmap.size() == rows * cols))
            bitmap[col + row * cols] = true;
    }

    // Positions outside the table read as free, which ends the search in add() once the table is
    // full.
    bool Gtk2Grid::bitmap_get(size_t col, size_t row) const
    {
        return (col < cols) && (row < rows) && (bitmap.size() == rows * cols) && (bitmap[col + row * cols]);
    }
}
