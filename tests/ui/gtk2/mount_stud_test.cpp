// Rack ears and title bar: forms, size, the pressed plate under real
// pointer events, the settings menu with its file choosers.
#include <stdio.h>
#include <unistd.h>
#include <string>
#include <gtest/gtest.h>
#include <ui/gtk2/gtk2_mount_stud.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/support/test_variant.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Text extents as the ears measure them.
            cairo_text_extents_t extents(const char *text, double size)
            {
                // Nothing is drawn; cairo just needs a target to measure text against, and one
                // pixel is enough.
                cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
                cairo_t *cr = cairo_create(s);
                cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
                cairo_set_font_size(cr, size);
                cairo_text_extents_t e;
                cairo_text_extents(cr, text, &e);
                // The context holds its own reference to the surface, so both have to be released.
                // The extents are a plain struct and outlive them.
                cairo_destroy(cr);
                cairo_surface_destroy(s);
                return e;
            }

            // The ear's plate for a short text, as it is laid out.
            struct plate_t
            {
                // In pixels of the ear's own widget. The plate covers left to left + width - 1 and
                // top to top + height - 1.
                long    left, top, width, height;
                long    cx() const { return left + width / 2; }
                long    cy() const { return top + height / 2; }
            };

            // Repeats the ear's layout, so it must change along with it. "WWW0" sets the least
            // width and 32 the least text height, each plus 10. In a widget 200 high the plate is
            // 42 high, its top is (200 - 42) / 2 = 79 and its centre row 100. The text is fixed to
            // "URX", which the fixture must use too.
            plate_t ear_plate(long lx, long widget_height)
            {
                cairo_text_extents_t ww = extents("WWW0", 16), te = extents("URX", 16);
                plate_t p;
                p.width     = std::max(long(te.width), long(ww.width)) + 10;
                p.height    = std::max(long(te.height), 32L) + 10;
                p.left      = lx;
                p.top       = (widget_height - p.height) >> 1;
                return p;
            }

            // The open settings menu, or null.
            GtkMenu *open_menu()
            {
                // GTK puts a popped-up menu into a toplevel window of its own, so it is found as
                // the child of a toplevel and not below the ear. A closed menu can stay in the
                // list with its window unmapped; the mapped test leaves it out.
                GtkMenu *found = nullptr;
                GList *list = gtk_window_list_toplevels();
                for (GList *i = list; i != nullptr; i = i->next)
                {
                    GtkWidget *w = GTK_WIDGET(i->data);
                    GtkWidget *child = GTK_IS_BIN(w) ? gtk_bin_get_child(GTK_BIN(w)) : nullptr;
                    if ((child != nullptr) && (GTK_IS_MENU(child)) && (gtk_widget_get_mapped(w)))
                        found = GTK_MENU(child);
                }
                // Frees the list cells only; the windows in it are borrowed.
                g_list_free(list);
                return found;
            }

            // Index counts from 0 in menu order. The list is a fresh copy to be freed here, while
            // the item still belongs to the menu and lives no longer than it.
            GtkWidget *menu_item(GtkMenu *menu, guint index)
            {
                GList *items = gtk_container_get_children(GTK_CONTAINER(menu));
                GtkWidget *item = GTK_WIDGET(g_list_nth_data(items, index));
                g_list_free(items);
                return item;
            }

            void close_menu()
            {
                GtkMenu *m = open_menu();
                if (m != nullptr)
                    gtk_menu_popdown(m);
                // Runs even if no menu was open, so events left over from the test are handled as
                // well.
                pump_events();
            }

            // A left ear of the editor in a window of its own, 200 pixels high.
            struct EarFixture
            {
                // Declared first, so the editor exists before the constructor body asks it for the
                // ear.
                Gtk2Editor      ed;
                Gtk2MountStud  *ear;
                GtkWidget      *widget;
                plate_t         plate;

                EarFixture(): ed(&test_variant_metadata, false)
                {
                    // The visibility attributes tie the ear to the port: it shows while
                    // ui:mount_stud is 1 and hides at other values, which the toggle test relies
                    // on.
                    ear = static_cast<Gtk2MountStud *>(ed.create(W_MSTUD, {
                        { "text", "URX" }, { "angle", "0" },
                        { "visibility_id", "ui:mount_stud" }, { "visibility_key", "1" } }));
                    widget = ear->widget();
                    // The width of -1 keeps the natural one. The height must be the same 200 that
                    // ear_plate() gets below, or clicks and pixel reads would miss the plate.
                    gtk_widget_set_size_request(widget, -1, 200);
                    ed.show(widget);
                    plate = ear_plate(8, 200);
                }

                // The body runs before the members are destroyed, so an open menu is closed while
                // its editor still exists. Tests may therefore end with the menu open.
                ~EarFixture()
                {
                    close_menu();
                }

                // The plate near its top right corner, clear of the text: lit
                // from there when up, flat when pressed.
                rgb_t plate_pixel()
                {
                    // The redraw only queues an expose; the events have to be pumped before the
                    // snapshot, or it would show the previous state.
                    ed.ui->redraw();
                    pump_events();
                    return Snapshot(widget).at(int(plate.left + plate.width - 8), int(plate.top + 8));
                }
            };

            // Answers the file chooser that the menu opens, from inside its
            // dialog loop: picks the file and accepts.
            struct ChooserScript
            {
                // The title the dialog is expected to have and the full path to choose. Both must
                // be set before the menu item runs, and the script must outlive its timer, which
                // holds just a pointer to it.
                std::string     title;
                std::string     path;
                bool            remove_before_accept = false;
                bool            seen = false;
                // Ticks spent with a dialog on screen, not ticks in total.
                int             tries = 0;

                // A timer callback: TRUE asks for another tick, FALSE removes the timer. It keeps
                // coming back until the chooser reports the wanted file, and then accepts once.
                static gboolean step(gpointer data)
                {
                    ChooserScript *s = static_cast<ChooserScript *>(data);
                    GtkWidget *dialog = nullptr;
                    GList *list = gtk_window_list_toplevels();
                    for (GList *i = list; i != nullptr; i = i->next)
                        if ((GTK_IS_FILE_CHOOSER_DIALOG(i->data)) && (gtk_widget_get_visible(GTK_WIDGET(i->data))))
                            dialog = GTK_WIDGET(i->data);
                    g_list_free(list);
                    // While no dialog is visible the first half decides, so the counter stays put
                    // and the timer goes on waiting. With a dialog each tick counts, and after
                    // 1000 of them the script gives up.
                    if ((dialog == nullptr) || (++s->tries > 1000))
                        return (s->tries <= 1000) ? TRUE : FALSE;

                    // A wrong title does not stop the script; it leaves seen false, and the test
                    // reports it after the dialog has closed.
                    s->seen = s->title == gtk_window_get_title(GTK_WINDOW(dialog));
                    GtkFileChooser *chooser = GTK_FILE_CHOOSER(dialog);
                    gchar *current = gtk_file_chooser_get_filename(chooser);
                    // The chooser loads folders in the background, so a name just set may not be
                    // reported yet. Accepting is put off until it reads back exactly the wanted
                    // path.
                    bool ready = (current != nullptr) && (s->path == current);
                    g_free(current);
                    if (!ready)
                    {
                        gtk_file_chooser_set_filename(chooser, s->path.c_str());
                        // A file to be saved need not exist yet, so its name also goes into the
                        // entry field.
                        if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE)
                            gtk_file_chooser_set_current_name(chooser, g_path_get_basename(s->path.c_str()));
                        return TRUE;
                    }
                    // Only now, once the chooser has taken the file: removed earlier, it could not
                    // have been selected.
                    if (s->remove_before_accept)
                        unlink(s->path.c_str());
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
                    return FALSE;
                }
            };

            // Opens the menu by a real click, takes the item out, closes the menu and then
            // activates the item. A failed ASSERT here leaves this helper only; the calling test
            // goes on.
            void run_menu_item(EarFixture &f, guint index, ChooserScript *script)
            {
                ASSERT_TRUE(pointer_click(f.widget, int(f.plate.cx()), int(f.plate.cy()), 1));
                GtkMenu *menu = open_menu();
                ASSERT_NE(nullptr, menu);
                GtkWidget *item = menu_item(menu, index);
                gtk_menu_popdown(menu);
                // Started before the activation, because that call does not return until the file
                // dialog has been answered, and this timer is what answers it.
                if (script != nullptr)
                    g_timeout_add(5, ChooserScript::step, script);
                gtk_menu_item_activate(GTK_MENU_ITEM(item));
                pump_events();
            }

            std::string scratch_dir()
            {
                // mkdtemp() writes the unique name over the X's, so this must be a writable array
                // and not a pointer to a literal. The caller removes the directory.
                char tmpl[] = "/tmp/urx-gtk2-settings-XXXXXX";
                return mkdtemp(tmpl);
            }
        }

        TEST(Gtk2MountStud, AngleChoosesTheForm)
        {
            // The form is told by its size: an ear is 72 high, a title bar below 40. Text that is
            // no number gives an ear, like "0".
            struct case_t { const char *angle; bool title_bar; };
            const case_t cases[] = { { "0", false }, { "1", false }, { "2", true }, { "3", false },
                                     { "5", true }, { "-1", false }, { "x", false } };
            Gtk2Editor ed(&test_variant_metadata, false);
            const cairo_text_extents_t ww = extents("WWW0", 16);
            for (const case_t &c: cases)
            {
                Gtk2Widget *w = ed.create(W_MSTUD, { { "text", "URX" }, { "angle", c.angle } });
                GtkRequisition r;
                gtk_widget_size_request(w->widget(), &r);
                if (c.title_bar)
                    EXPECT_LT(r.height, 40) << c.angle;
                else
                {
                    // "URX" is narrower than "WWW0", so the least width applies: the measured text
                    // plus 22, the plate's own 10 and 12 more around it.
                    EXPECT_EQ(long(22 + ww.width), r.width) << c.angle;
                    EXPECT_EQ(32 + 40, r.height) << c.angle;
                }
                // The widget was never put into a window or box, so no parent would destroy it.
                gtk_widget_destroy(w->widget());
            }
        }

        TEST(Gtk2MountStud, ScrewsSitOnTheirSide)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *left = ed.create(W_MSTUD, { { "angle", "3" } });
            Gtk2Widget *right = ed.create(W_MSTUD, { { "angle", "-2" } });   // keeps the right ear
            // The same fixed size for both ears makes their pixels mirror images: column 20 on the
            // left ear matches column 80 on the right one.
            for (Gtk2Widget *w: { left, right })
                gtk_widget_set_size_request(w->widget(), 100, 120);
            Gtk2Widget *box = ed.create(W_HBOX, {}, { left, right });
            ed.show(box->widget());
            save_screenshot(ed.window, "mount_stud_ears");

            const rgb_t bg = to_rgb(0xcc / 255.0f, 0xcc / 255.0f, 0xcc / 255.0f);
            Snapshot l(left->widget()), r(right->widget());
            // The centre of an ear without text is bare background. The screws sit 12 pixels from
            // the top and bottom edges, and the opposite column must stay empty.
            EXPECT_EQ(bg, l.at(50, 60));
            EXPECT_GT(distance(bg, l.at(20, 12)), 40);
            EXPECT_GT(distance(bg, l.at(20, 108)), 40);
            EXPECT_EQ(bg, l.at(80, 12));
            EXPECT_GT(distance(bg, r.at(80, 12)), 40);
            EXPECT_EQ(bg, r.at(20, 12));
        }

        TEST(Gtk2MountStud, LeftButtonOnThePlatePressesIt)
        {
            EarFixture f;
            save_screenshot(f.widget, "mount_stud_plate");
            // The reference for the raised plate, taken before any press; later checks compare
            // against it and not against fixed colours.
            const rgb_t face = f.plate_pixel();
            EXPECT_TRUE(f.ear->mouse_over_logo(f.plate.cx(), f.plate.cy()));
            // One pixel left of the plate is outside, and so is row top + height: the lower edge
            // is exclusive.
            EXPECT_FALSE(f.ear->mouse_over_logo(f.plate.left - 1, f.plate.cy()));
            EXPECT_FALSE(f.ear->mouse_over_logo(f.plate.cx(), f.plate.top + f.plate.height));

            ASSERT_TRUE(pointer_press(f.widget, int(f.plate.cx()), int(f.plate.cy()), 1));
            const rgb_t held = f.plate_pixel();
            save_screenshot(f.widget, "mount_stud_plate_pressed");
            EXPECT_GT(distance(face, held), 8) << face << " " << held;

            // Out of the plate with the button held: drawn as before; the
            // release out there opens nothing.
            ASSERT_TRUE(pointer_move(f.widget, int(f.plate.cx()), 5));
            EXPECT_EQ(face, f.plate_pixel());
            ASSERT_TRUE(pointer_release(f.widget, int(f.plate.cx()), 5, 1));
            EXPECT_EQ(nullptr, open_menu());

            // A whole click on the plate: pressed and released inside, it leaves the plate raised
            // and opens the menu.
            ASSERT_TRUE(pointer_click(f.widget, int(f.plate.cx()), int(f.plate.cy()), 1));
            EXPECT_EQ(face, f.plate_pixel());
            GtkMenu *menu = open_menu();
            ASSERT_NE(nullptr, menu);
            // This order gives the indices that the later tests pass to run_menu_item(): 0
            // exports, 1 imports, 2 toggles.
            const char *labels[] = { "Export settings...", "Import settings...", "Toggle rack mount" };
            for (guint i = 0; i < 3; ++i)
                EXPECT_STREQ(labels[i], gtk_menu_item_get_label(GTK_MENU_ITEM(menu_item(menu, i))));
        }

        TEST(Gtk2MountStud, OtherButtonsNeitherPressNorOpen)
        {
            EarFixture f;
            const rgb_t face = f.plate_pixel();
            const int cx = int(f.plate.cx()), cy = int(f.plate.cy());

            ASSERT_TRUE(pointer_click(f.widget, cx, cy, 3));
            EXPECT_EQ(face, f.plate_pixel());
            EXPECT_EQ(nullptr, open_menu());

            // Left and right together: not pressed, and no release opens the menu.
            ASSERT_TRUE(pointer_press(f.widget, cx, cy, 1));
            ASSERT_TRUE(pointer_press(f.widget, cx, cy, 3));
            EXPECT_EQ(face, f.plate_pixel());
            // The left button goes up while the right is still held, and the right one goes up
            // with the left already released, so neither release ends a press of the left button
            // alone.
            ASSERT_TRUE(pointer_release(f.widget, cx, cy, 1));
            EXPECT_EQ(nullptr, open_menu());
            ASSERT_TRUE(pointer_release(f.widget, cx, cy, 3));
            EXPECT_EQ(nullptr, open_menu());
        }

        TEST(Gtk2MountStud, ButtonsBeyondTheMaskAreIgnored)
        {
            EarFixture f;
            const rgb_t face = f.plate_pixel();
            const long cx = f.plate.cx(), cy = f.plate.cy();
            // These exceed the bits of a 64-bit mask. Shifting by such a count is undefined in
            // C++, and a processor that uses the low six bits would take 65 for 1, the left
            // button. The handlers are called directly to pass such numbers in.
            for (size_t button: { size_t(64), size_t(65), size_t(1000) })
            {
                f.ear->button_press(cx, cy, 0, button);
                f.ear->button_release(cx, cy, 0, button);
            }
            // The mask stayed clean: the left button alone still presses.
            f.ear->button_press(cx, cy, 0, 1);
            EXPECT_NE(face, f.plate_pixel());
            f.ear->button_release(cx, cy, 0, 1);
            EXPECT_EQ(face, f.plate_pixel());
            EXPECT_NE(nullptr, open_menu());
        }

        TEST(Gtk2MountStud, ToggleRackMountFlipsTheGlobalValue)
        {
            EarFixture f;
            IUIPort *mount = f.ed.ui->port("ui:mount_stud");
            ASSERT_NE(nullptr, mount);
            // The test needs this start: from 1 the toggle goes to 0, the value that hides the
            // ear.
            ASSERT_FLOAT_EQ(1.0f, mount->getValue());
            EXPECT_TRUE(gtk_widget_get_visible(f.widget));

            run_menu_item(f, 2, nullptr);
            EXPECT_FLOAT_EQ(0.0f, mount->getValue());
            EXPECT_FALSE(gtk_widget_get_visible(f.widget));

            // Hidden, the ear takes no clicks; the value goes back directly.
            mount->setValue(1.0f);
            mount->notifyAll();
            pump_events();
            EXPECT_TRUE(gtk_widget_get_visible(f.widget));
            run_menu_item(f, 2, nullptr);
            EXPECT_FLOAT_EQ(0.0f, mount->getValue());
            // Put back to 1, the value this test itself starts from.
            mount->setValue(1.0f);
            mount->notifyAll();
        }

        TEST(Gtk2MountStud, ExportAndImportThroughTheFileChoosers)
        {
            EarFixture f;
            TestUIPort *gain = f.ed.find("gain");
            // 4 goes into the file, then 7 replaces it, so reading 4 at the end can only come from
            // the import.
            gain->setValue(4.0f);
            const std::string dir = scratch_dir();

            ChooserScript save;
            save.title  = "Export Settings";
            save.path   = dir + "/exported.cfg";
            run_menu_item(f, 0, &save);
            EXPECT_TRUE(save.seen);
            // Asserted, since the import below would prove nothing without the file.
            ASSERT_EQ(0, access(save.path.c_str(), R_OK));

            gain->setValue(7.0f);
            ChooserScript open;
            open.title  = "Import Settings";
            open.path   = save.path;
            run_menu_item(f, 1, &open);
            EXPECT_TRUE(open.seen);
            EXPECT_FLOAT_EQ(4.0f, gain->getValue());

            // rmdir() removes only empty directories, so the file goes first.
            unlink(save.path.c_str());
            rmdir(dir.c_str());
        }

        TEST(Gtk2MountStud, FailedImportChangesNothingAndSaysWhy)
        {
            EarFixture f;
            TestUIPort *gain = f.ed.find("gain");
            const std::string dir = scratch_dir();
            const std::string path = dir + "/vanishing.cfg";
            gain->setValue(4.0f);
            // Exported directly, not through the menu, because the chooser needs an existing file
            // to select.
            ASSERT_TRUE(f.ed.ui->export_settings(path.c_str()));
            gain->setValue(7.0f);

            // The file goes away between the choice and the import.
            ChooserScript open;
            open.title                  = "Import Settings";
            open.path                   = path;
            open.remove_before_accept   = true;
            // Capturing starts after the export, so only messages of the import are counted.
            testing::internal::CaptureStderr();
            run_menu_item(f, 1, &open);
            std::string err = testing::internal::GetCapturedStderr();

            // Still 7: neither the 4 from the file nor a default has got in.
            EXPECT_FLOAT_EQ(7.0f, gain->getValue());
            size_t lines = 0, pos = 0;
            // Counts the error marks. The ++pos steps past each match; without it find() would
            // return the same place forever.
            for (; (pos = err.find("[ERR] ", pos)) != std::string::npos; ++pos)
                ++lines;
            EXPECT_EQ(1u, lines) << err;
            // Checks the beginning of the message only; a reason may follow the path.
            EXPECT_NE(std::string::npos, err.find("[ERR] Could not import settings from " + path)) << err;
            // The script has already deleted the file, so the directory is empty.
            rmdir(dir.c_str());
        }
    }
}
