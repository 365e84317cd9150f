// The file loader on a real display: the chosen file reaches the path
// port, a right double click clears it, and the screen shows the status or
// the waveform in their colours.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <functional>
#include <string>
#include <core/status.h>
#include <ui/gtk2/gtk2_file.h>
#include <ui/gtk2/display_ports.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // One file widget in an editor on the display test ports. The attributes decide which
            // ports it is bound to. Creating and showing are separate steps, so a test can set
            // port values before the first paint.
            struct FileScene
            {
                // Declared before the widget pointer, since the constructor body needs the
                // finished editor to create the widget.
                Gtk2Editor  ed;
                Gtk2File   *file = nullptr;

                explicit FileScene(const attributes_t &atts): ed(&display_test_metadata, false)
                {
                    file = static_cast<Gtk2File *>(ed.create(W_FILE, atts));
                }

                void show() { ed.show(file->widget()); }

                // The value is stored before the notification, so listeners that read the port see
                // the new one. The id must name a port of the test variant, as the result of
                // find() is used unchecked.
                void feed(const char *id, float v)
                {
                    ed.find(id)->value = v;
                    ed.find(id)->notifyAll();
                }
            };

            // The screen of 128 x 49 lies at (12, 12) of the 154 x 75 widget.
            const int SX = 12, SY = 12, SW = 128, SH = 49;

            // Looks only at the screen's pixels, columns 12 to 139 and rows 12 to 60, so the frame
            // around it cannot add to the count. The fixed position holds for the default widget
            // size only.
            size_t count(const Snapshot &shot, const std::function<bool(const rgb_t &)> &pred)
            {
                size_t n = 0;
                for (int y = SY; y < SY + SH; ++y)
                    for (int x = SX; x < SX + SW; ++x)
                        if (pred(shot.at(x, y)))
                            ++n;
                return n;
            }

            // The three colour tests exclude each other: green needs red below 60 where yellow
            // needs it above 200, and red needs green below 60.
            bool is_green(const rgb_t &c)  { return (c.g > 200) && (c.r < 60) && (c.b < 60); }
            bool is_yellow(const rgb_t &c) { return (c.r > 200) && (c.g > 200) && (c.b < 60); }
            bool is_red(const rgb_t &c)    { return (c.r > 200) && (c.g < 60) && (c.b < 60); }

            // Answers the file chooser from inside its modal loop: selects
            // the file, waits until the chooser has taken it (its folder
            // loads in the main loop) and accepts, or cancels.
            struct ChooserAnswer
            {
                // Must be the absolute path in the form the chooser reports it, because poll()
                // compares the two strings exactly. It is not used when cancelling.
                std::string     path;
                // Has no initial value, so it must be set before install().
                bool            accept;
                std::string     title;
                int             polls = 0;
                // Set as soon as a visible chooser is seen, while answered waits until poll() has
                // sent its response. A chooser that never takes the file therefore leaves opened
                // true and answered false.
                bool            opened = false;
                bool            answered = false;

                // Ends the modal loop of any chooser still open, which would otherwise block the
                // test for good. Hidden choosers are included, unlike in poll().
                void cancel_all()
                {
                    GList *tops = gtk_window_list_toplevels();
                    for (GList *l = tops; l != nullptr; l = l->next)
                        if (GTK_IS_FILE_CHOOSER_DIALOG(l->data))
                            gtk_dialog_response(GTK_DIALOG(l->data), GTK_RESPONSE_CANCEL);
                    // The caller owns the list but not the windows in it, so only the list is
                    // freed.
                    g_list_free(tops);
                }

                // Looks for the chooser every 20 ms while the main loop runs,
                // inside its modal loop too; a bound on the rounds ends the
                // test when the chooser never takes the file.
                guint install() { return g_timeout_add(20, poll, this); }

                // One round of the timer: TRUE asks for another, FALSE removes the source. It
                // waits until a chooser is visible, then cancels it, or selects the file over as
                // many rounds as needed before accepting. The timer holds a bare pointer to this
                // object, so the object must live until the source is gone.
                static gboolean poll(gpointer data)
                {
                    ChooserAnswer *self = static_cast<ChooserAnswer *>(data);
                    // Gives up in round 501, so after 500 rounds of 20 ms or about 10 seconds.
                    // answered stays false, which the tests then report.
                    if (++self->polls > 500)
                    {
                        self->cancel_all();
                        return FALSE;
                    }
                    GtkWidget *dialog = nullptr;
                    GList *tops = gtk_window_list_toplevels();
                    for (GList *l = tops; l != nullptr; l = l->next)
                        if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
                            dialog = GTK_WIDGET(l->data);
                    g_list_free(tops);
                    // The chooser has not opened yet, or the click has not been handled; look
                    // again in the next round.
                    if (dialog == nullptr)
                        return TRUE;

                    self->title = gtk_window_get_title(GTK_WINDOW(dialog));
                    self->opened = true;
                    if (!self->accept)
                    {
                        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
                        self->answered = true;
                        return FALSE;
                    }
                    // The chooser returns a newly allocated string, or null while nothing is
                    // selected. The null test comes first because a std::string must not be
                    // compared with a null pointer.
                    char *chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                    bool ready = (chosen != nullptr) && (self->path == chosen);
                    g_free(chosen);
                    if (!ready)
                    {
                        // The selection takes effect only once the folder has loaded, so it is not
                        // read back here but in the next round. Accepting at once could close the
                        // chooser without the file.
                        gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), self->path.c_str());
                        return TRUE;
                    }
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
                    self->answered = true;
                    return FALSE;
                }
            };

            // Creates an empty file in the home directory, or empties an existing one, so that the
            // chooser has something real to select. The path is returned even if the file could
            // not be opened.
            std::string make_file(const char *name)
            {
                // The chooser keeps its recent files there.
                g_mkdir_with_parents((std::string(g_get_home_dir()) + "/.local/share").c_str(), 0755);
                std::string path = std::string(g_get_home_dir()) + "/" + name;
                FILE *f = fopen(path.c_str(), "w");
                if (f != nullptr)
                    fclose(f);
                return path;
            }
        }

        TEST(Gtk2File, ChosenFileReachesThePathPort)
        {
            FileScene s(attributes_t{ { "id", "path" } });
            ASSERT_NE(s.file, nullptr);
            s.show();
            ChooserAnswer answer;
            answer.path     = make_file("song.wav");
            answer.accept   = true;
            // The timer must run before the click: the chooser's modal loop starts while the click
            // is being handled, and the test gets no turn until it ends.
            answer.install();
            // (77, 37) is the middle of the 154 x 75 widget and well inside the screen.
            ASSERT_TRUE(pointer_click(s.file->widget(), 77, 37, 1));
            EXPECT_TRUE(answer.answered);
            EXPECT_EQ(answer.title, "Load File");
            EXPECT_EQ(s.ed.find("path")->path, answer.path);
            // Exactly one write: a second one would mean the choice was handed over twice.
            EXPECT_EQ(s.ed.find("path")->writes, 1);
            save_screenshot(s.file->widget(), "file_chosen");
        }

        TEST(Gtk2File, CancelledChooserWritesNothing)
        {
            FileScene s(attributes_t{ { "id", "path" } });
            s.show();
            ChooserAnswer answer;
            answer.accept = false;
            make_file("other.wav");
            answer.install();
            ASSERT_TRUE(pointer_click(s.file->widget(), 77, 37, 1));
            EXPECT_TRUE(answer.answered);
            // The answer alone proves that the chooser opened; together with no write it shows
            // that cancelling leaves the port untouched.
            EXPECT_EQ(s.ed.find("path")->writes, 0);
        }

        // A click beside the screen, a right click, or a press that leaves
        // the screen before it is let go opens no chooser.
        TEST(Gtk2File, OnlyALeftClickOnTheScreenOpensTheChooser)
        {
            FileScene s(attributes_t{ { "id", "path" } });
            s.show();
            ChooserAnswer answer;
            answer.accept = false;
            // The source id is kept because here no chooser should appear, so the timer is
            // normally still running at the end.
            guint watch = answer.install();
            // Left of and above the screen, which starts at (12, 12).
            ASSERT_TRUE(pointer_click(s.file->widget(), 2, 2, 1));
            ASSERT_TRUE(pointer_click(s.file->widget(), 77, 37, 3));
            // Pressed on the screen, let go beside it.
            ASSERT_TRUE(pointer_press(s.file->widget(), 77, 37, 1));
            // Still inside the 154 x 75 widget but past the screen's last column 139 and last row
            // 60.
            ASSERT_TRUE(pointer_move(s.file->widget(), 150, 70));
            ASSERT_TRUE(pointer_release(s.file->widget(), 150, 70, 1));
            EXPECT_FALSE(answer.opened);
            // The timer points to a local object and must not outlive it. After an answer the
            // source has already removed itself, and its id is no longer valid.
            if (!answer.answered)
                g_source_remove(watch);
        }

        TEST(Gtk2File, RightDoubleClickClearsThePath)
        {
            FileScene s(attributes_t{ { "id", "path" } });
            s.show();
            // Assigned to the field directly, so writes counts only what the widget does.
            s.ed.find("path")->path = "/a/b/song.wav";
            ASSERT_TRUE(pointer_move(s.file->widget(), 77, 37));
            // Both clicks come from one command, 30 ms apart, so that GTK takes them as a double
            // click; two separate helper calls could be too slow.
            ASSERT_TRUE(run_xdotool({ "click", "--repeat", "2", "--delay", "30", "3" }));
            pump_events();
            EXPECT_EQ(s.ed.find("path")->path, "");
            EXPECT_GE(s.ed.find("path")->writes, 1);
        }

        TEST(Gtk2File, ScreenShowsTheStatusInItsColour)
        {
            // The last three columns are the colours expected on the screen. Without a status port
            // the text is green, and a status beyond STATUS_TOTAL must show none of the three
            // colours.
            struct { const char *why; float status; bool port; bool green, yellow, red; } cases[] =
            {
                { "no_status",  0.0f,                   false, true,  false, false },
                { "loading",    float(STATUS_LOADING),  true,  false, true,  false },
                { "not_found",  float(STATUS_NOT_FOUND), true, false, false, true },
                { "no_text",    float(STATUS_TOTAL) + 3, true, false, false, false },
            };
            for (const auto &c: cases)
            {
                attributes_t atts = { { "id", "path" } };
                // Without this attribute the widget is not tied to the status port, so the value
                // fed below must make no difference.
                if (c.port)
                    atts.push_back({ "status_id", "status" });
                FileScene s(atts);
                s.feed("status", c.status);
                s.show();
                Snapshot shot(s.file->widget());
                ASSERT_TRUE(shot.valid());
                // count() relies on the default layout, so a different size would make the colour
                // checks meaningless.
                ASSERT_EQ(shot.width(), 154);
                ASSERT_EQ(shot.height(), 75);
                shot.save(std::string("file_status_") + c.why);
                // Comparing the truth values checks absence as well as presence: up to 20 matching
                // pixels count as none.
                EXPECT_EQ(count(shot, is_green) > 20, c.green) << c.why;
                EXPECT_EQ(count(shot, is_yellow) > 20, c.yellow) << c.why;
                EXPECT_EQ(count(shot, is_red) > 20, c.red) << c.why;
            }
        }

        TEST(Gtk2File, ScreenShowsTheWaveformAndItsFades)
        {
            FileScene s(attributes_t{ { "id", "path" }, { "status_id", "status" }, { "mesh_id", "wave" },
                          { "length_id", "length" }, { "fadein_id", "fadein" } });
            // Each channel is constant, so its height is the same along the whole width, and the
            // different levels 0.8 and 0.4 would reveal swapped channels.
            std::vector<float> left(64), right(64);
            for (size_t i = 0; i < 64; ++i)
            {
                left[i]     = 0.8f;
                right[i]    = 0.4f;
            }
            s.ed.find("wave")->fill_mesh({ left, right });
            s.ed.find("path")->path = "/a/b/song.wav";
            s.feed("length", 1000.0f);
            s.feed("status", float(STATUS_OK));
            s.show();
            Snapshot plain(s.file->widget());
            plain.save("file_waveform");

            // Left channel above the centre line (0.8 of the upper half), the
            // right one below (0.4 of the lower half), filled half
            // transparent in their colours (#ff2060, #2080ff) under the glare.
            int mid = SY + SH / 2;
            // The centre line is at 12 + 24 = 36. The left channel reaches up about 0.8 * 24 = 19
            // rows to row 17, so row 26 is inside it and row 14 above it. The right one reaches
            // down about 0.4 * 24 = 10 rows to row 46, so row 40 is inside and row 51 below it.
            rgb_t l = plain.at(SX + 100, mid - 10), r = plain.at(SX + 100, mid + 4);
            EXPECT_GT(l.r, 110);
            // The order of the components is compared rather than exact values, because
            // transparency and glare shift the colours.
            EXPECT_GT(l.r, l.b + 50);
            EXPECT_GT(l.b, l.g);
            EXPECT_GT(r.b, 110);
            EXPECT_GT(r.b, r.g + 30);
            EXPECT_GT(r.g, r.r);
            EXPECT_LT(plain.at(SX + 100, SY + 2).r, 60);    // above the left channel's 0.8
            // Past the right channel's extent the glass shows.
            EXPECT_LT(plain.at(SX + 100, mid + 15).b, 60);

            // A fade-in over the whole span covers the left half diagonally.
            s.feed("fadein", 1000.0f);
            // The widget is already on the screen, so it has to be painted again before the second
            // snapshot can show the fade.
            s.ed.ui->redraw();
            pump_events();
            Snapshot faded(s.file->widget());
            faded.save("file_fadein");
            rgb_t top_left = faded.at(SX + 8, SY + 4);
            EXPECT_GT(top_left.r, 150);
            EXPECT_GT(top_left.g, 120);
            // This point lies in the right half, which the fade must leave as it was; the
            // tolerance of 10 allows for small differences in drawing.
            EXPECT_LE(distance(faded.at(SX + 120, SY + 20), plain.at(SX + 120, SY + 20)), 10);
        }

        TEST(Gtk2File, SizeRequestFollowsTheScreen)
        {
            // With no attributes the default screen of 128 x 49 applies, and the frame adds 26
            // each way: 128 + 26 = 154 and 49 + 26 = 75. Below, 200 x 60 gives 226 x 86 in the
            // same way.
            FileScene dflt(attributes_t{});
            size_t w = 0, h = 0;
            dflt.file->resize(w, h);
            EXPECT_EQ(w, 154u);
            EXPECT_EQ(h, 75u);
            FileScene big(attributes_t{ { "width", "200" }, { "height", "60" } });
            // Cleared so that the sizes of the first widget cannot pass for results of the second.
            w = h = 0;
            big.file->resize(w, h);
            EXPECT_EQ(w, 226u);
            EXPECT_EQ(h, 86u);
        }
    }
}
