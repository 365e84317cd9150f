// Layout containers: boxes, grid placement, align, cell, group frame and
// separators, on the display.
#include <stdlib.h>
#include <string.h>
#include <gtest/gtest.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/support/test_variant.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Edges in GTK table terms, as the numbers of the grid lines around a child: it covers
            // columns left to right - 1 and rows top to bottom - 1. { 0, 1, 1, 2 } is the single
            // cell in column 0, row 1. The fields are guint because GTK writes these child
            // properties through pointers to guint.
            struct attach_t
            {
                guint   left, right, top, bottom;
            };

            // Asks GTK for the child properties of the table, so the child's widget must sit
            // directly in the grid's widget. For a child wrapped in a W_CELL, callers can pass the
            // inner widget, since the cell has no widget of its own.
            attach_t attachment(Gtk2Widget *grid, Gtk2Widget *child)
            {
                attach_t a;
                gtk_container_child_get(GTK_CONTAINER(grid->widget()), child->widget(),
                                        "left-attach", &a.left, "right-attach", &a.right,
                                        "top-attach", &a.top, "bottom-attach", &a.bottom, NULL);
                return a;
            }

            guint child_count(Gtk2Widget *w)
            {
                // The list is a fresh copy that the caller frees, while the widgets in it still
                // belong to the container.
                GList *list = gtk_container_get_children(GTK_CONTAINER(w->widget()));
                guint n = g_list_length(list);
                g_list_free(list);
                return n;
            }

            // A coloured block of a fixed size.
            Gtk2Widget *block(Gtk2Editor &ed, const char *colour, int w, int h)
            {
                Gtk2Widget *b = ed.create(W_BODY, { { "bg_color", colour } });
                // This is only a minimum: a container that stretches its children can make the
                // block larger, so tests probe pixels that lie inside it in either case.
                gtk_widget_set_size_request(b->widget(), w, h);
                return b;
            }

            // The number after "-v" in a type name, -1 when there is none.
            long type_number(GtkWidget *w)
            {
                // The name belongs to the type system and is not freed. strtol stops at the first
                // character that is no digit, so a name ending in "-v12" gives 12.
                const char *name = G_OBJECT_TYPE_NAME(w);
                const char *v = strstr(name, "-v");
                return (v != NULL) ? strtol(v + 2, NULL, 10) : -1;
            }
        }

        TEST(Gtk2Grid, PlacesChildrenRowByRow)
        {
            struct case_t { const char *transpose; attach_t expected[3]; };
            // In both cases the spanning cell takes columns 0 and 1 of row 0. By rows, the plain
            // labels then get both places of row 1, and the third lands in row 2, past the two
            // rows asked for. Transposed, the filling goes down each column: column 0 has row 1
            // left, column 1 likewise, and the third label opens column 2 at row 0.
            const case_t cases[] =
            {
                { "false", { { 0, 1, 1, 2 }, { 1, 2, 1, 2 }, { 0, 1, 2, 3 } } },
                { "true",  { { 0, 1, 1, 2 }, { 1, 2, 1, 2 }, { 2, 3, 0, 1 } } }
            };
            for (const case_t &c: cases)
            {
                Gtk2Editor ed(&test_variant_metadata, false);
                Gtk2Widget *inner = ed.create(W_LABEL);
                Gtk2Widget *cell = ed.create(W_CELL, { { "cols", "2" } }, { inner });
                Gtk2Widget *plain[3] = { ed.create(W_LABEL), ed.create(W_LABEL), ed.create(W_LABEL) };
                Gtk2Widget *grid = ed.create(W_GRID, { { "rows", "2" }, { "cols", "2" }, { "transpose", c.transpose } },
                                             { cell, plain[0], plain[1], plain[2] });

                // The span shows on the label inside the cell: columns 0 to 2 and rows 0 to 1, the
                // same for both directions of filling.
                attach_t a = attachment(grid, inner);
                EXPECT_EQ(0u, a.left);
                EXPECT_EQ(2u, a.right);
                EXPECT_EQ(0u, a.top);
                EXPECT_EQ(1u, a.bottom);
                for (int i = 0; i < 3; ++i)
                {
                    a = attachment(grid, plain[i]);
                    EXPECT_EQ(c.expected[i].left, a.left) << "transpose " << c.transpose << ", child " << i;
                    EXPECT_EQ(c.expected[i].right, a.right) << "transpose " << c.transpose << ", child " << i;
                    EXPECT_EQ(c.expected[i].top, a.top) << "transpose " << c.transpose << ", child " << i;
                    EXPECT_EQ(c.expected[i].bottom, a.bottom) << "transpose " << c.transpose << ", child " << i;
                }
                // The grid was not given to show(), so the test destroys it itself, and the
                // children in it go with it.
                gtk_widget_destroy(grid->widget());
            }
        }

        TEST(Gtk2Grid, ShowsChildrenInTheirCells)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *red = block(ed, "#ff0000", 20, 10);
            Gtk2Widget *wide = ed.create(W_CELL, { { "cols", "2" } }, { block(ed, "#00ff00", 44, 10) });
            Gtk2Widget *blue = block(ed, "#0000ff", 20, 10);
            // The order of this list decides the places, not the order of creation: red and blue
            // fill row 0, which leaves row 1 for the wide cell. Each row is 10 high, so y = 5
            // probes the first and y = 15 the second.
            Gtk2Widget *grid = ed.create(W_GRID, { { "rows", "2" }, { "cols", "2" } }, { red, blue, wide });
            ed.show(grid->widget());

            Snapshot shot(grid->widget());
            shot.save("grid_cells");
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(5, 5));
            EXPECT_EQ(to_rgb(0, 0, 1), shot.at(shot.width() - 5, 5));
            // The spanning cell takes the whole second row.
            EXPECT_EQ(to_rgb(0, 1, 0), shot.at(5, 15));
            EXPECT_EQ(to_rgb(0, 1, 0), shot.at(shot.width() - 5, 15));
        }

        TEST(Gtk2Box, PacksChildrenWithBorderAndSpacing)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *box = ed.create(W_HBOX, { { "border", "3" }, { "spacing", "4" } },
                                        { block(ed, "#ff0000", 20, 10), block(ed, "#00ff00", 20, 10) });
            ed.show(box->widget());
            // The window is captured rather than the box, so the border around the children counts
            // in the size.
            Snapshot shot(ed.window);
            shot.save("hbox_two_blocks");
            EXPECT_EQ(3 + 20 + 4 + 20 + 3, shot.width());
            EXPECT_EQ(3 + 10 + 3, shot.height());
            // Red covers x from 3 to 22 and y from 3 to 12, the spacing takes x from 23 to 26, and
            // green covers x from 27 to 46. Probing opposite corners of each block catches a shift
            // of a single pixel.
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(3, 3));
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(22, 12));
            EXPECT_EQ(to_rgb(0, 1, 0), shot.at(27, 3));
            EXPECT_EQ(to_rgb(0, 1, 0), shot.at(46, 12));
            rgb_t gap = shot.at(24, 8), rim = shot.at(1, 8);
            EXPECT_NE(to_rgb(1, 0, 0), gap);
            EXPECT_NE(to_rgb(0, 1, 0), gap);
            EXPECT_NE(to_rgb(1, 0, 0), rim);
        }

        TEST(Gtk2Box, SizeFillsUpWithEmptyLabels)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            // One label is given and two are added to reach 3. The second box already holds more
            // than its size, and nothing is removed from it.
            Gtk2Widget *box = ed.create(W_HBOX, { { "size", "3" } }, { ed.create(W_LABEL) });
            EXPECT_EQ(3u, child_count(box));
            Gtk2Widget *full = ed.create(W_VBOX, { { "size", "1" } }, { ed.create(W_LABEL), ed.create(W_LABEL) });
            EXPECT_EQ(2u, child_count(full));
            gtk_widget_destroy(box->widget());
            gtk_widget_destroy(full->widget());
        }

        TEST(Gtk2Align, PaddingIsBorderPlusPad)
        {
            struct case_t { const char *border; guint top, bottom, left, right; };
            // A null border leaves the attribute out, which shows the default of 2 on every side:
            // the left padding becomes 2 + 4 = 6. With border 0 only the 4 of pad_left remains.
            const case_t cases[] = { { "0", 0, 0, 4, 0 }, { nullptr, 2, 2, 6, 2 } };
            for (const case_t &c: cases)
            {
                Gtk2Editor ed(&test_variant_metadata, false);
                attributes_t atts = { { "pad_left", "4" } };
                if (c.border != nullptr)
                    atts.push_back({ "border", c.border });
                Gtk2Widget *align = ed.create(W_ALIGN, atts);
                guint t, b, l, r;
                gtk_alignment_get_padding(GTK_ALIGNMENT(align->widget()), &t, &b, &l, &r);
                EXPECT_EQ(c.top, t);
                EXPECT_EQ(c.bottom, b);
                EXPECT_EQ(c.left, l);
                EXPECT_EQ(c.right, r);
                gtk_widget_destroy(align->widget());
            }
        }

        TEST(Gtk2Cell, FlagsComeFromTheChild)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            // The expand given here together with the child does not show in the flags, which both
            // read false. The second half sets an attribute after the child is in place.
            Gtk2Widget *cell = ed.create(W_CELL, { { "expand", "true" } }, { ed.create(W_LABEL) });
            EXPECT_FALSE(cell->expand());
            EXPECT_FALSE(cell->fill());

            Gtk2Widget *child = ed.create(W_LABEL);
            Gtk2Widget *late = ed.create(W_CELL, {}, { child });
            late->set("fill", "true");      // reaches the child that exists
            EXPECT_TRUE(child->fill());
            EXPECT_TRUE(late->expand());
            // The cell hands out its child's widget instead of one of its own. Destroying the
            // cell's widget below therefore destroys its label, and destroying the child's widget
            // covers the late cell too, so each widget is destroyed once.
            EXPECT_EQ(child->widget(), late->widget());
            gtk_widget_destroy(cell->widget());
            gtk_widget_destroy(child->widget());
        }

        TEST(Gtk2Containers, BadIntegersLeaveThePreviousValue)
        {
            Gtk2Editor ed(&test_variant_metadata, false);

            // The attributes are applied in order and may repeat, so a good value comes first and
            // bad ones follow. Zero, a negative number and text that is no number must each leave
            // the 3 rows and 2 columns alone.
            Gtk2Widget *grid = ed.create(W_GRID, { { "rows", "3" }, { "cols", "2" }, { "rows", "0" }, { "cols", "-1" },
                                                   { "rows", "x" } });
            guint rows = 0, cols = 0;
            g_object_get(grid->widget(), "n-rows", &rows, "n-columns", &cols, NULL);
            EXPECT_EQ(3u, rows);
            EXPECT_EQ(2u, cols);
            gtk_widget_destroy(grid->widget());

            Gtk2Widget *box = ed.create(W_VBOX, { { "border", "5" }, { "border", "-3" }, { "spacing", "4" },
                                                  { "spacing", "-1" }, { "size", "2" }, { "size", "0" } });
            EXPECT_EQ(5u, gtk_container_get_border_width(GTK_CONTAINER(box->widget())));
            EXPECT_EQ(4, gtk_box_get_spacing(GTK_BOX(box->widget())));
            // The box was created without children, so both are the empty labels that fill it up
            // to size 2; the later size 0 changed nothing.
            EXPECT_EQ(2u, child_count(box));
            gtk_widget_destroy(box->widget());

            // No good value comes before these, so the defaults must survive: border 2 plus no
            // extra padding gives 2 on the left as well as at the top.
            Gtk2Widget *align = ed.create(W_ALIGN, { { "pad_left", "-4" }, { "border", "-1" } });
            guint t, b, l, r;
            gtk_alignment_get_padding(GTK_ALIGNMENT(align->widget()), &t, &b, &l, &r);
            EXPECT_EQ(2u, l);
            EXPECT_EQ(2u, t);
            gtk_widget_destroy(align->widget());

            // A span of 0 would attach nothing: the span stays 1.
            Gtk2Widget *inner = ed.create(W_LABEL);
            Gtk2Widget *cell = ed.create(W_CELL, { { "rows", "0" }, { "cols", "-2" } }, { inner });
            Gtk2Widget *g2 = ed.create(W_GRID, { { "rows", "2" }, { "cols", "2" } }, { cell });
            attach_t a = attachment(g2, inner);
            // Only the difference of the edges matters here, as it is the span whatever place the
            // grid chose.
            EXPECT_EQ(1u, a.right - a.left);
            EXPECT_EQ(1u, a.bottom - a.top);
            gtk_widget_destroy(g2->widget());
        }

        TEST(Gtk2Group, SizeRequestWithoutText)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *group = ed.create(W_GROUP);
            EXPECT_EQ(10u, gtk_container_get_border_width(GTK_CONTAINER(group->widget())));
            GtkRequisition r;
            // The request is computed without showing the group, so neither a window nor its size
            // plays a part. With no text and no child the result does not depend on a font.
            gtk_widget_size_request(group->widget(), &r);
            EXPECT_EQ(40, r.width);
            EXPECT_EQ(40, r.height);
            gtk_widget_destroy(group->widget());
        }

        TEST(Gtk2Group, PaintsOutlineTabAndBackground)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            // Each part gets a colour of its own, so a single pixel tells which part painted it.
            // The blue text is not probed, as its pixels depend on the font.
            Gtk2Widget *group = ed.create(W_GROUP, { { "text", "Levels" }, { "color", "#ff0000" },
                                                     { "bg_color", "#00ff00" }, { "text_color", "#0000ff" } },
                                          { block(ed, "#ffff00", 120, 60) });
            ed.show(group->widget());
            Snapshot shot(group->widget());
            shot.save("group_frame");
            const int w = shot.width(), h = shot.height();
            // The probes below are computed from the size, so a group that is too small ends the
            // test here instead of giving misleading pixels.
            ASSERT_GT(w, 120);
            ASSERT_GT(h, 60);
            // Border 2: the outline's two rows at y = 2 and 3, columns likewise
            // on the right, the tab over the top left, the child inside.
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(w / 2 + 30, 2));
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(w / 2 + 30, 3));
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(w - 2 - 2, h / 2));
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(w - 2 - 1, h / 2));
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(3, h / 2));
            EXPECT_EQ(to_rgb(1, 0, 0), shot.at(4, 4));
            // Between the outline on the left and the child, where only the background shows.
            EXPECT_EQ(to_rgb(0, 1, 0), shot.at(6, h / 2));
            EXPECT_EQ(to_rgb(1, 1, 0), shot.at(w / 2, h / 2 + 5));
        }

        TEST(Gtk2Separator, DrawsALineInItsColour)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *hsep = ed.create(W_HSEP, { { "color", "#ff0000" } });
            Gtk2Widget *vsep = ed.create(W_VSEP, { { "color", "#0000ff" } });
            // Only the length is forced; -1 leaves the thickness to the separator, which is what
            // the size checks below measure.
            gtk_widget_set_size_request(hsep->widget(), 40, -1);
            gtk_widget_set_size_request(vsep->widget(), -1, 30);
            // A horizontal box gives its children its full height, here at least the 30 of the
            // vertical separator. The column takes up that height so that the horizontal separator
            // can keep its own.
            Gtk2Widget *column = ed.create(W_VBOX, {}, { hsep });
            Gtk2Widget *box = ed.create(W_HBOX, {}, { column, vsep });
            ed.show(box->widget());

            Snapshot h(hsep->widget()), v(vsep->widget());
            Snapshot(ed.window).save("separators");
            // Size 1 with a border of 2 on each side.
            EXPECT_EQ(5, v.width());
            EXPECT_EQ(5, h.height());
            // The line lies at y = 2, between the border rows 0 to 1 and 3 to 4, and begins at x =
            // 2 after the border on the left. The vertical separator has the same layout across x.
            EXPECT_EQ(to_rgb(1, 0, 0), h.at(20, 2));
            EXPECT_EQ(to_rgb(1, 0, 0), h.at(2, 2));
            EXPECT_NE(to_rgb(1, 0, 0), h.at(1, 2));
            EXPECT_NE(to_rgb(1, 0, 0), h.at(20, 1));
            EXPECT_NE(to_rgb(1, 0, 0), h.at(20, 3));
            EXPECT_EQ(to_rgb(0, 0, 1), v.at(2, 15));
            EXPECT_NE(to_rgb(0, 0, 1), v.at(1, 15));
            EXPECT_NE(to_rgb(0, 0, 1), v.at(3, 15));

            // Both derive from the horizontal GTK separator, under two
            // neighbouring numbers of one name.
            EXPECT_EQ(0, strncmp(G_OBJECT_TYPE_NAME(hsep->widget()), "CustomGtkHSeparator-v", 21));
            EXPECT_EQ(0, strncmp(G_OBJECT_TYPE_NAME(vsep->widget()), "CustomGtkHSeparator-v", 21));
            EXPECT_TRUE(GTK_IS_HSEPARATOR(vsep->widget()));
            // The absolute difference accepts either order of registration. Two names without a
            // number would both give -1, hence a difference of 0, and fail.
            EXPECT_EQ(1, labs(type_number(hsep->widget()) - type_number(vsep->widget())));
            EXPECT_EQ(0, strncmp(G_OBJECT_TYPE_NAME(ed.create(W_GROUP)->widget()), "CustomGtkFrame-v", 16));
        }
    }
}
