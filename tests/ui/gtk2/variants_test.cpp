// Every variant's editor window, with the rack mount on and off, as a
// person sees it; the screenshots are the artefacts of this test.
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <gtest/gtest.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/gtk2/support/variants.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Borrowed pointers into the GTK tree: they stay good only while the editor's window
            // lives. The tests fetch them once and use them in both mount states, since switching
            // the mount changes visibility and not the widgets.
            struct frame_t
            {
                GtkWidget *left, *title, *right;
            };

            // Finds the parts by position alone: children 0, 1 and 2 of the hbox are left ear,
            // column and right ear, and child 0 of the column is the title bar. A change in
            // packing order would silently hand out the wrong widgets.
            frame_t frame_of(GtkWidget *root)
            {
                frame_t f;
                GtkWidget *hbox = gtk_bin_get_child(GTK_BIN(root));
                GList *row = gtk_container_get_children(GTK_CONTAINER(hbox));
                f.left  = GTK_WIDGET(g_list_nth_data(row, 0));
                f.right = GTK_WIDGET(g_list_nth_data(row, 2));
                GList *col = gtk_container_get_children(GTK_CONTAINER(g_list_nth_data(row, 1)));
                f.title = GTK_WIDGET(g_list_nth_data(col, 0));
                // The lists are copies owned by the caller; freeing them releases the links and
                // leaves the widgets alone.
                g_list_free(col);
                g_list_free(row);
                return f;
            }

            // A point of a frame widget in the window's coordinates.
            void at(GtkWidget *w, int x, int y, int *wx, int *wy)
            {
                // GTK 2 allocations are relative to the nearest ancestor with a GdkWindow of its
                // own, so the sum is a window coordinate as long as that ancestor sits at the
                // window's origin.
                GtkAllocation a;
                gtk_widget_get_allocation(w, &a);
                *wx = a.x + x;
                *wy = a.y + y;
            }

            // The plate's face: a blue of the theme, well off the background.
            void expect_plate(const Snapshot &shot, GtkWidget *w, int x, int y, const char *what)
            {
                int wx, wy;
                at(w, x, y, &wx, &wy);
                const rgb_t bg = to_rgb(0xcc / 255.0f, 0xcc / 255.0f, 0xcc / 255.0f);
                rgb_t c = shot.at(wx, wy);
                EXPECT_GT(distance(bg, c), 60) << what << " at " << wx << "," << wy << ": " << c;
                // Distance alone would also accept a very dark or light grey; a grey has equal
                // blue and red and fails here.
                EXPECT_GT(c.b, c.r) << what << " at " << wx << "," << wy << ": " << c;
            }

            // The parameter is an index that variant() turns into metadata.
            class VariantWindow: public ::testing::TestWithParam<size_t> {};
        }

        TEST_P(VariantWindow, ShowsWithRackEarsAndWithTitleBar)
        {
            const plugin_metadata_t *meta = variant(GetParam());
            ASSERT_NE(nullptr, meta);
            Gtk2Editor ed(meta, true);
            GtkWidget *root = static_cast<GtkWidget *>(ed.factory->root_widget());
            ASSERT_NE(nullptr, root);
            ed.show();
            frame_t f = frame_of(root);
            const std::string name = std::string("variant_") + meta->lv2_uid;

            {
                Snapshot shot(ed.window);
                ASSERT_TRUE(shot.valid());
                // A part beyond the screen would not be drawn.
                ASSERT_LE(shot.width(), gdk_screen_width());
                ASSERT_LE(shot.height(), gdk_screen_height());
                // Saved before the pixel checks, so that a failed check still leaves its picture
                // behind.
                ASSERT_FALSE(shot.save(name).empty());
                ASSERT_TRUE(gtk_widget_get_visible(f.left));
                ASSERT_FALSE(gtk_widget_get_visible(f.title));
                GtkAllocation a;
                gtk_widget_get_allocation(f.left, &a);
                // The x offset counts from the ear's own left edge; at() adds the ear's position
                // in the window.
                expect_plate(shot, f.left, 11, a.height / 2, "left ear");
                gtk_widget_get_allocation(f.right, &a);
                expect_plate(shot, f.right, 6, a.height / 2, "right ear");
            }

            IUIPort *mount = ed.ui->port("ui:mount_stud");
            // The visibility follows from notifyAll(); pump_events() then lets GTK lay out and
            // paint the new state before the next snapshot.
            mount->setValue(0.0f);
            mount->notifyAll();
            pump_events();
            {
                Snapshot shot(ed.window);
                ASSERT_FALSE(shot.save(name + "_title").empty());
                ASSERT_FALSE(gtk_widget_get_visible(f.left));
                ASSERT_TRUE(gtk_widget_get_visible(f.title));
                GtkAllocation a;
                gtk_widget_get_allocation(f.title, &a);
                // The plate is centred; its left end lies 18 pixels or more
                // left of the text, which is clear of the centre's sides.
                GtkRequisition r;
                gtk_widget_size_request(f.title, &r);
                // Takes the requested width less 44 as the text's width and probes 8 pixels left
                // of it. With a width of 600 and a request of 244 that is 300 - 100 - 8 = 192.
                expect_plate(shot, f.title, a.width / 2 - (r.width - 44) / 2 - 8, a.height / 2, "title bar");
            }
            mount->setValue(1.0f);
            mount->notifyAll();
        }

        // Range excludes its end, so the indices run from 0 to variant_count() - 1. The uid
        // becomes the test's name, which gtest needs to be unique and free of spaces and
        // punctuation.
        INSTANTIATE_TEST_SUITE_P(Variants, VariantWindow, ::testing::Range(size_t(0), variant_count()),
                                 [](const ::testing::TestParamInfo<size_t> &info)
                                 { return std::string(variant(info.param)->lv2_uid); });

        // The viewer program saves what it shows.
        TEST(LayoutViewer, SavesAScreenshotOfAVariant)
        {
            const std::string path = artefact_dir() + "/viewer_sc_dyna_processor_stereo.png";
            // Without this a picture left by an earlier run could pass for a new one.
            unlink(path.c_str());
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0)
            {
                execl(URX_GTK2_LAYOUT_VIEWER, URX_GTK2_LAYOUT_VIEWER, "--screenshot", path.c_str(),
                      "sc_dyna_processor_stereo", (char *)NULL);
                // Reached only if execl fails. _exit skips the exit handlers and buffered output
                // the child inherited from the test program.
                _exit(127);
            }
            int status = 0;
            ASSERT_EQ(pid, waitpid(pid, &status, 0));
            // An exit status has a meaning only if the child ended by itself and not by a signal.
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(0, WEXITSTATUS(status));

            GdkPixbuf *shot = gdk_pixbuf_new_from_file(path.c_str(), NULL);
            ASSERT_NE(nullptr, shot);
            EXPECT_GT(gdk_pixbuf_get_width(shot), 400);
            EXPECT_GT(gdk_pixbuf_get_height(shot), 300);
            g_object_unref(shot);
        }

        TEST(LayoutViewer, RefusesAnUnknownVariant)
        {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0)
            {
                execl(URX_GTK2_LAYOUT_VIEWER, URX_GTK2_LAYOUT_VIEWER, "no_such_variant", (char *)NULL);
                // 127 differs from the 2 expected below, so a viewer that could not be started
                // does not count as a refusal.
                _exit(127);
            }
            int status = 0;
            ASSERT_EQ(pid, waitpid(pid, &status, 0));
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(2, WEXITSTATUS(status));
        }
    }
}
