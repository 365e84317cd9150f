// The standalone program as a user runs it: under a jackd and an Xvfb of
// the test's own, its exit statuses, the client's ports as Debian's
// jack_lsp shows them, each variant's window photographed and checked by
// its pixels, and the lost-server dialog.
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include <container/jack/support/child_process.h>
#include <container/jack/support/jack_server.h>
#include <container/jack/support/x_server.h>
#include <core/color.h>
#include <plugins/plugin_factory.h>
#include <ui/theme.h>

namespace urx
{
    namespace
    {
        // An exit status keeps the low 8 bits of the returned value, so -10 arrives as 246 and -11
        // as 245.
        constexpr int STATUS_UNKNOWN_VARIANT    = 256 - 10;
        constexpr int STATUS_JACK_FAILURE       = 256 - 11;
        constexpr double WINDOW_TIMEOUT         = 30.0;

        // Compared as one block with the program's output, so the entries must stay complete and
        // in byte order; "mono" sorts before "ms" because 'o' is below 's'.
        const char IDENTIFIERS[] =
            "  dyna_processor_lr\n"
            "  dyna_processor_mono\n"
            "  dyna_processor_ms\n"
            "  dyna_processor_stereo\n"
            "  sc_dyna_processor_lr\n"
            "  sc_dyna_processor_mono\n"
            "  sc_dyna_processor_ms\n"
            "  sc_dyna_processor_stereo\n";

        // For the mono variant this gives "URX Dynamic Processor Mono - Dynamikprozessor Mono
        // (Client ID: dyna_processor_mono)". It must match the window's title, by which the helper
        // finds it.
        std::string title_of(const plugin_metadata_t *m)
        {
            return std::string("URX ") + m->description + " - " + m->name + " (Client ID: " + m->lv2_uid + ")";
        }

        // Cuts newlines and blanks at the end alone; a text of nothing else becomes empty, which
        // the tests read as no window.
        std::string trim(const std::string &s)
        {
            const size_t e = s.find_last_not_of("\n ");
            return (e == std::string::npos) ? std::string() : s.substr(0, e + 1);
        }

        // The id of the window with that title, or empty.
        std::string wait_window(const std::string &title)
        {
            std::string out;
            const std::string t = std::to_string(WINDOW_TIMEOUT);
            if (test::run_program({ URX_XWINDOW, "wait", title, t }, &out) != 0)
                return std::string();
            return trim(out);
        }

        std::vector<std::string> dialogs_of(const std::string &window)
        {
            std::string out;
            test::run_program({ URX_XWINDOW, "transients", window }, &out);
            std::vector<std::string> ids;
            std::istringstream in(out);
            for (std::string line; std::getline(in, line); )
                if (!line.empty())
                    ids.push_back(line);
            return ids;
        }

        bool close_window(const std::string &window)
        {
            return test::run_program({ URX_XWINDOW, "close", window }) == 0;
        }

        bool screenshot(const std::string &window, const std::string &file)
        {
            return test::run_program({ URX_XWINDOW, "shot", window, file }) == 0;
        }

        // Signed, so that differences can go below zero and theme_color() can return -1 for a
        // missing colour.
        struct rgb_t { int r, g, b; };

        // A saved screenshot, read back for pixel checks.
        class Picture
        {
            private:
                cairo_surface_t *s;

            public:
                // cairo returns an error surface and not null when the file cannot be read, so the
                // destructor needs no check, but ok() has to be asked before the pixels.
                explicit Picture(const std::string &file): s(cairo_image_surface_create_from_png(file.c_str())) {}
                ~Picture() { cairo_surface_destroy(s); }

                bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
                int width() const { return cairo_image_surface_get_width(s); }
                int height() const { return cairo_image_surface_get_height(s); }
                // The caller keeps the position inside the picture. Rows are stride bytes apart,
                // which can be more than four times the width. A pixel is a 32-bit number in
                // native byte order with red in bits 16 to 23: 0x00112233 gives 17, 34, 51.
                rgb_t at(int x, int y) const
                {
                    const uint8_t *row = cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s));
                    uint32_t px;
                    memcpy(&px, row + size_t(x) * 4, 4);
                    return { int((px >> 16) & 0xff), int((px >> 8) & 0xff), int(px & 0xff) };
                }
        };

        int distance(const rgb_t &a, const rgb_t &b)
        {
            // The largest difference of a channel counts: (10, 20, 30) and (12, 19, 30) are 2
            // apart.
            return std::max(abs(a.r - b.r), std::max(abs(a.g - b.g), abs(a.b - b.b)));
        }

        rgb_t theme_color(const char *name)
        {
            Theme theme;
            Color c;
            if ((!theme.load("theme.xml")) || (!theme.findColor(name, &c)))
                return { -1, -1, -1 };
            // Adding 0.5 before the cut rounds to the nearest step: 0.5 gives 128 and 1.0 gives
            // 255.
            return { int(c.red() * 255.0f + 0.5f), int(c.green() * 255.0f + 0.5f), int(c.blue() * 255.0f + 0.5f) };
        }

        // Serves the TEST_F cases and the TEST_P one. googletest treats them as two suites, so the
        // shared server, display and home folder are made and removed once for each, and the
        // statics are filled again for the second. GetParam() belongs in the TEST_P body alone.
        class JackProgramTest: public ::testing::TestWithParam<size_t>
        {
            protected:
                static test::XServer       *x;
                static test::JackServer    *jack;
                static std::string          home;

                static void SetUpTestSuite()
                {
                    char dir[] = "/tmp/urx-jack-home-XXXXXX";
                    ASSERT_NE(nullptr, mkdtemp(dir));
                    home = dir;
                    // Programs started by the tests inherit the environment, so they find the
                    // temporary home folder in place of the user's.
                    setenv("HOME", dir, 1);
                    // gprof's profile of each run goes with the home folder.
                    setenv("GMON_OUT_PREFIX", (home + "/gmon").c_str(), 1);
                    x = new test::XServer();
                    ASSERT_TRUE(x->start()) << "Xvfb did not start";
                    jack = new test::JackServer();
                    ASSERT_TRUE(jack->start(1024)) << "jackd did not start";
                }

                static void TearDownTestSuite()
                {
                    delete jack;
                    jack = nullptr;
                    delete x;
                    x = nullptr;
                    const std::string cmd = "rm -rf '" + home + "'";
                    EXPECT_EQ(0, system(cmd.c_str()));
                }

                void SetUp() override
                {
                    // Set anew for each test, because one test points the variable at a server
                    // that does not exist and another restarts the server.
                    setenv("JACK_DEFAULT_SERVER", jack->name().c_str(), 1);
                }
        };

        test::XServer      *JackProgramTest::x = nullptr;
        test::JackServer   *JackProgramTest::jack = nullptr;
        std::string         JackProgramTest::home;

        // The ids consist of letters and underscores, which googletest accepts in a test name.
        std::string variant_name(const ::testing::TestParamInfo<size_t> &info)
        {
            return plugin_factories[info.param].metadata->lv2_uid;
        }
    }

    TEST_F(JackProgramTest, WithoutAnIdentifierItListsTheIdentifiersInByteOrder)
    {
        test::ChildProcess p;
        ASSERT_TRUE(p.start({ URX_PROFILE_PROGRAM }));
        EXPECT_EQ(STATUS_UNKNOWN_VARIANT, p.wait(30.0));
        EXPECT_EQ(std::string("\nPlugin identifier required to be passed as first parameter. Available identifiers:\n") +
            IDENTIFIERS, p.err());
        EXPECT_EQ("", p.out());
    }

    TEST_F(JackProgramTest, AWrongIdentifierListsTheIdentifiers)
    {
        // A prefix of a real identifier is no identifier.
        for (const char *id : { "dyna_processor", "Dyna_processor_mono", "dyna_processor_mono " })
        {
            // Besides the prefix, a wrong case and a trailing space must be refused too, so the
            // comparison has to be exact.
            test::ChildProcess p;
            ASSERT_TRUE(p.start({ URX_PROFILE_PROGRAM, id }));
            EXPECT_EQ(STATUS_UNKNOWN_VARIANT, p.wait(30.0)) << id;
            EXPECT_EQ(std::string("\nInvalid plugin identifier '") + id + "'. Available identifiers:\n" + IDENTIFIERS, p.err());
        }
    }

    TEST_F(JackProgramTest, WithoutAServerItFailsAfterTheVariantLinesAndStartsNone)
    {
        // The process id makes the name unlikely to meet a running server. SetUp() restores the
        // variable for the next test.
        const std::string none = "urx-test-none-" + std::to_string(getpid());
        setenv("JACK_DEFAULT_SERVER", none.c_str(), 1);
        test::ChildProcess p;
        ASSERT_TRUE(p.start({ URX_PROFILE_PROGRAM, "dyna_processor_stereo" }));
        EXPECT_EQ(STATUS_JACK_FAILURE, p.wait(60.0));
        // The variant's lines are printed before the connection is tried, so they must appear even
        // though the run fails.
        EXPECT_EQ("Plugin name:         Dynamikprozessor Stereo (Dynamic Processor Stereo)\n"
                  "Plugin version:      1.0.0\n"
                  "LV2 URI:             http://urx-plugins.org/plugins/lv2/dyna_processor_stereo\n"
                  "VST identifier:      aat9\n"
                  "LADSPA identifier:   4868979\n", p.out());
        const std::string err = p.err();
        EXPECT_NE(std::string::npos, err.find("[ERR] Could not connect to JACK (status=0x")) << err;
        EXPECT_NE(std::string::npos, err.find("[ERR] Error initializing Jack wrapper\n")) << err;
        EXPECT_FALSE(test::server_answers(none)) << "the program started a server";
    }

    TEST_F(JackProgramTest, GtkOptionsAfterTheIdentifierReachGtk)
    {
        // The display comes only from the option.
        const std::string display = x->display();
        // A display that is not expected to exist: if the option were ignored, no window would
        // appear. The child has its own copy of the environment after start(), and the variable is
        // put back at once because the window helper needs the real display.
        setenv("DISPLAY", ":9999", 1);
        test::ChildProcess p;
        ASSERT_TRUE(p.start({ URX_PROFILE_PROGRAM, "dyna_processor_mono", "--display", display }));
        setenv("DISPLAY", display.c_str(), 1);
        const std::string w = wait_window(title_of(plugin_factories[VARIANT_dyna_processor_mono].metadata));
        ASSERT_FALSE(w.empty()) << p.err();
        EXPECT_TRUE(close_window(w));
        EXPECT_EQ(0, p.wait(60.0)) << p.err();
    }

    TEST_P(JackProgramTest, TheVariantRunsAsAJackClientWithItsEditorWindow)
    {
        const plugin_metadata_t *meta = plugin_factories[GetParam()].metadata;
        test::ChildProcess p;
        ASSERT_TRUE(p.start({ URX_PROFILE_PROGRAM, meta->lv2_uid }));
        const std::string w = wait_window(title_of(meta));
        ASSERT_FALSE(w.empty()) << p.err();

        // What jack_lsp -t lists of the client: every audio port with its
        // type, nothing else.
        std::string lsp;
        ASSERT_EQ(0, test::run_program({ "jack_lsp", "-t" }, &lsp));
        std::vector<std::string> listed, expected;
        std::istringstream in(lsp);
        // The colon closes the client name, so a client whose name merely begins the same does not
        // match.
        const std::string prefix = std::string(meta->lv2_uid) + ":";
        // jack_lsp -t prints the type on the line after the port. That line is read together with
        // a matching name; for other clients it fails the prefix test by itself.
        for (std::string line, type; std::getline(in, line); )
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                std::getline(in, type);
                listed.push_back(line + " " + type);
            }
        // Ports with another role must not show up in JACK, and comparing whole lists also catches
        // extra ones. Sorting both removes the dependence on the order in which jack_lsp prints.
        for (const port_t *port = meta->ports; port->id != nullptr; ++port)
            if (port->role == ROLE_AUDIO)
                expected.push_back(prefix + port->id + " \t32 bit float mono audio");
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, listed) << lsp;

        // Let the layout settle, then photograph it.
        usleep(500 * 1000);
        const std::string file = std::string(URX_JACK_ARTEFACT_DIR "/") + meta->lv2_uid + ".png";
        ASSERT_TRUE(screenshot(w, file));
        Picture pic(file);
        ASSERT_TRUE(pic.ok()) << file;
        EXPECT_GE(pic.width(), 500);
        EXPECT_GE(pic.height(), 300);

        // The frame's edges show the theme's background above and below the
        // rack ears' badges; the left ear carries the logo in its colour.
        const rgb_t bg = theme_color("background");
        const rgb_t logo = theme_color("logo_face");
        ASSERT_GE(bg.r, 0);
        const int h = pic.height(), wd = pic.width();
        // With a height of 400 these are rows 100 and 300. The columns lie one pixel inside the
        // border, and a difference of 2 per channel is tolerated.
        for (const int y : { h / 4, (3 * h) / 4 })
        {
            EXPECT_LE(distance(bg, pic.at(1, y)), 2) << "left edge at y=" << y;
            EXPECT_LE(distance(bg, pic.at(wd - 2, y)), 2) << "right edge at y=" << y;
        }
        // One matching pixel in the leftmost 100 columns is enough; the flag in both loop
        // conditions ends the search.
        bool logo_seen = false;
        for (int y = 0; (y < h) && (!logo_seen); ++y)
            for (int xx = 0; (xx < std::min(wd, 100)) && (!logo_seen); ++xx)
                logo_seen = distance(logo, pic.at(xx, y)) <= 2;
        EXPECT_TRUE(logo_seen) << "no logo in the left rack ear of " << file;

        // Checked before closing, so that the status 0 below comes from the closed window and not
        // from an earlier exit.
        EXPECT_TRUE(p.running());
        EXPECT_TRUE(close_window(w));
        EXPECT_EQ(0, p.wait(60.0)) << p.err();
    }

    // Makes one test per index from 0 to VARIANTS_COUNT - 1, named after the variant's id.
    INSTANTIATE_TEST_SUITE_P(Variants, JackProgramTest, ::testing::Range<size_t>(0, VARIANTS_COUNT), variant_name);

    TEST_F(JackProgramTest, ALostServerIsReportedOnceAndTheProgramEndsNormally)
    {
        // The suite's server goes, and comes back for the tests after this
        // one: a host holds only a few JACK servers at once.
        const plugin_metadata_t *meta = plugin_factories[VARIANT_dyna_processor_mono].metadata;
        test::ChildProcess p;
        ASSERT_TRUE(p.start({ URX_PROFILE_PROGRAM, meta->lv2_uid }));
        const std::string w = wait_window(title_of(meta));
        ASSERT_FALSE(w.empty()) << p.err();
        // No dialog may exist yet, or the one found later could not be tied to the lost server.
        EXPECT_TRUE(dialogs_of(w).empty());

        jack->stop();
        std::vector<std::string> dialogs;
        // Up to 600 looks 50 ms apart, so at least 30 seconds; it ends at the first dialog.
        for (int i = 0; (i < 600) && (dialogs.empty()); ++i)
        {
            usleep(50 * 1000);
            dialogs = dialogs_of(w);
        }
        ASSERT_EQ(1u, dialogs.size()) << "the warning dialog";
        ASSERT_TRUE(screenshot(dialogs[0], URX_JACK_ARTEFACT_DIR "/server_lost_dialog.png"));
        Picture pic(URX_JACK_ARTEFACT_DIR "/server_lost_dialog.png");
        EXPECT_TRUE(pic.ok());

        // Answered, it does not come back however many ticks follow.
        EXPECT_TRUE(close_window(dialogs[0]));
        // A second leaves time for a repeated dialog to appear.
        usleep(1000 * 1000);
        EXPECT_TRUE(dialogs_of(w).empty());
        EXPECT_TRUE(p.running()) << "the editor stays open";

        EXPECT_TRUE(close_window(w));
        EXPECT_EQ(0, p.wait(60.0)) << p.err();
        // Later tests in the suite use the same object; SetUp() then reads its name again.
        EXPECT_TRUE(jack->start(1024));
    }
}
