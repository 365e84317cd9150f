// The combo box: items chosen by the user in GTK's popup through real X
// events write min + index * step; port values select their item without
// being written back; the closed box as painted.
#include <math.h>
#include <initializer_list>
#include <string>
#include <gtest/gtest.h>
#include <core/color.h>
#include <ui/gtk2/support/control_ports.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            Gtk2Widget *show_combo(Gtk2Editor &ed, const char *port, const attributes_t &more = attributes_t())
            {
                attributes_t a = more;
                a.push_back({ "id", port });
                Gtk2Widget *combo = ed.create(W_COMBO, a);
                if (combo != nullptr)
                    ed.show(combo->widget());
                return combo;
            }

            // Shows the widgets side by side in one window.
            void show_all(Gtk2Editor &ed, std::initializer_list<Gtk2Widget *> widgets)
            {
                GtkWidget *box = gtk_hbox_new(FALSE, 4);
                for (Gtk2Widget *w: widgets)
                    gtk_box_pack_start(GTK_BOX(box), w->widget(), FALSE, FALSE, 0);
                ed.show(box);
            }

            gint active(Gtk2Widget *combo)
            {
                return gtk_combo_box_get_active(GTK_COMBO_BOX(combo->widget()));
            }

            // The menu of the popup that is open, or null.
            GtkWidget *open_menu()
            {
                GtkWidget *menu = nullptr;
                GList *tops = gtk_window_list_toplevels();
                for (GList *it = tops; (it != nullptr) && (menu == nullptr); it = it->next)
                {
                    GtkWidget *w = GTK_WIDGET(it->data);
                    if ((!GTK_IS_WINDOW(w)) || (!gtk_widget_get_visible(w)) ||
                        (gtk_window_get_window_type(GTK_WINDOW(w)) != GTK_WINDOW_POPUP))
                        continue;
                    GtkWidget *child = gtk_bin_get_child(GTK_BIN(w));
                    if ((child != nullptr) && (GTK_IS_MENU(child)))
                        menu = child;
                }
                g_list_free(tops);
                return menu;
            }

            // Opens the popup with a click on the closed box and clicks the
            // item as a person would.
            void choose(Gtk2Widget *combo, guint index)
            {
                GtkAllocation a;
                gtk_widget_get_allocation(combo->widget(), &a);
                ASSERT_TRUE(pointer_click(combo->widget(), a.width / 2, a.height / 2, 1));
                GtkWidget *menu = open_menu();
                ASSERT_NE(nullptr, menu);

                GList *items = gtk_container_get_children(GTK_CONTAINER(menu));
                GtkWidget *item = GTK_WIDGET(g_list_nth_data(items, index));
                g_list_free(items);
                ASSERT_NE(nullptr, item);
                GtkAllocation ia;
                gtk_widget_get_allocation(item, &ia);
                int sx, sy;
                screen_position(item, ia.width / 2, ia.height / 2, &sx, &sy);
                // GTK's menus ignore a click within half a second of opening,
                // so that the click that opened them does not choose at once.
                ASSERT_TRUE(run_xdotool({ "mousemove", std::to_string(sx), std::to_string(sy),
                                          "sleep", "0.6", "click", "1" }));
                pump_events();
                EXPECT_EQ(nullptr, open_menu());
            }
        }

        TEST(Gtk2ComboBox, UserChoosesAnItem)
        {
            struct { const char *port; float start; guint item; float written; } cases[] =
            {
                { "mode",    1.0f, 3, 3.0f },   // "Uniform"
                { "mode",    1.0f, 0, 0.0f },
                { "shifted", 4.0f, 0, 2.0f },   // items from 2
                { "shifted", 2.0f, 2, 4.0f },
            };
            for (const auto &c: cases)
            {
                SCOPED_TRACE(std::string(c.port) + ", item " + std::to_string(c.item));
                CountingListener writes;
                Gtk2Editor ed(&control_test_metadata, false);
                TestUIPort *port = ed.find(c.port);
                port->setValue(c.start);
                Gtk2Widget *combo = show_combo(ed, c.port);
                ASSERT_NE(nullptr, combo);
                // Room above and below for the popup, which opens with the
                // current item over the box.
                gtk_window_move(GTK_WINDOW(ed.window), 300, 300);
                pump_events();
                port->bind(&writes);

                choose(combo, c.item);
                EXPECT_EQ(c.written, port->value);
                EXPECT_EQ(1u, writes.seen.size());
                EXPECT_EQ(gint(c.item), active(combo));
                port->unbind(&writes);
            }
        }

        TEST(Gtk2ComboBox, PortSelectsItsItemWithoutWritingBack)
        {
            struct { const char *port; float value; gint item; } cases[] =
            {
                { "mode",     1.0f, 1 },
                { "mode",     3.0f, 3 },
                { "mode",     3.7f, 3 },        // truncated
                { "mode",     4.0f, -1 },       // past the last item
                { "mode",    -1.0f, -1 },
                { "mode",     NAN,  -1 },
                { "mode",     1e30f, -1 },
                { "shifted",  3.0f, 1 },
                { "shifted",  1.0f, -1 },
            };
            for (const auto &c: cases)
            {
                SCOPED_TRACE(std::string(c.port) + " = " + std::to_string(c.value));
                CountingListener notifications;
                Gtk2Editor ed(&control_test_metadata, false);
                TestUIPort *port = ed.find(c.port);
                Gtk2Widget *combo = show_combo(ed, c.port);
                ASSERT_NE(nullptr, combo);
                port->bind(&notifications);

                port->setValue(c.value);
                port->notifyAll();
                pump_events();
                EXPECT_EQ(c.item, active(combo));
                // Only the host's own notification: the combo box wrote nothing.
                EXPECT_EQ(1u, notifications.seen.size());
                if (!isnan(c.value))
                {
                    EXPECT_EQ(c.value, port->value);
                }
                port->unbind(&notifications);
            }
        }

        TEST(Gtk2ComboBox, InitialSelectionAndPortsWithoutItems)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            ed.find("mode")->setValue(1.0f);
            ed.find("stepless")->setValue(2.0f);
            Gtk2Widget *mode = ed.create(W_COMBO, { { "id", "mode" } });
            Gtk2Widget *lin = ed.create(W_COMBO, { { "id", "stepless" } });
            ASSERT_NE(nullptr, lin);
            show_all(ed, { mode, lin });
            EXPECT_EQ(1, active(mode));     // "RMS"
            EXPECT_EQ(-1, active(lin));

            // A port of another unit lists nothing and selects nothing, even
            // with a step of 0.
            ed.find("stepless")->notifyAll();
            EXPECT_EQ(-1, active(lin));
            EXPECT_EQ(0, gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(lin->widget())), NULL));
        }

        TEST(Gtk2ComboBox, ClosedBoxIsPainted)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            Gtk2Widget *combo = show_combo(ed, "mode");
            ASSERT_NE(nullptr, combo);
            save_screenshot(ed.window, "combo_box_rms");

            Color body, bg;
            ed.ui->theme().getColor(C_LABEL_TEXT, &body);
            ed.ui->theme().getColor(C_BACKGROUND, &bg);
            const rgb_t b = to_rgb(body.red(), body.green(), body.blue());
            const rgb_t g = to_rgb(bg.red(), bg.green(), bg.blue());

            Snapshot shot(combo->widget());
            ASSERT_TRUE(shot.valid());
            int w = shot.width(), h = shot.height();
            ASSERT_GT(h, 16);
            EXPECT_EQ(b, shot.at(0, 0));                // the square corner
            EXPECT_EQ(g, shot.at(w - 1, 0));            // a rounded one
            EXPECT_EQ(g, shot.at(w - 1, h - 1));
            EXPECT_EQ(b, shot.at(w - 17, 3));           // body right of the text's clip
            EXPECT_EQ(g, shot.at(w - 14, 3));           // separator
            EXPECT_EQ(g, shot.at(w - 7, h / 2 - 3));    // arrow
            EXPECT_EQ(b, shot.at(w - 7, h / 2));        // the arrow's middle line

            // The size asked for holds the text "Wpg" at 12 points with a margin.
            GtkRequisition req;
            gtk_widget_size_request(combo->widget(), &req);
            EXPECT_GE(req.width, 16 + 20);
            EXPECT_GE(req.height, 6 + 8);

            ed.find("mode")->setValue(9.0f);
            ed.find("mode")->notifyAll();
            pump_events();
            save_screenshot(ed.window, "combo_box_none");
        }

        TEST(Gtk2ComboBox, LayoutWidthForcesTheRequest)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            Gtk2Widget *natural = ed.create(W_COMBO, { { "id", "mode" }, { "width", "0" } });
            Gtk2Widget *forced = ed.create(W_COMBO, { { "id", "mode" }, { "width", "100" } });
            Gtk2Widget *zero = ed.create(W_COMBO, { { "id", "mode" }, { "width", "1" } });
            ASSERT_NE(nullptr, zero);
            show_all(ed, { natural, forced, zero });
            GtkRequisition rn, rf, rz;
            gtk_widget_size_request(natural->widget(), &rn);
            gtk_widget_size_request(forced->widget(), &rf);

            // 16 + width + the text's width whenever a width is given.
            gtk_widget_size_request(zero->widget(), &rz);
            EXPECT_EQ(rz.width + 99, rf.width);
            EXPECT_GE(rn.width, rz.width - 1);
        }
    }
}
