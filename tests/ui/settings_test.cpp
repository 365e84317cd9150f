/*
 * Tests how port values are written to and read from settings files, the line parser and the
 * escaping underneath, and the global configuration kept in the home folder. Most tests set port
 * values directly on a headless editor, export them, and then inspect the text or import it again,
 * sometimes into a second editor that starts from defaults. Some tests change the file size limit,
 * signal handling, the environment or the thread's locale, so the order of change, call and
 * restore inside them matters.
 */
#include <gtest/gtest.h>

#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <metadata/uri.h>
#include <ui/plugin_ui.h>
#include <ui/settings_file.h>
#include <ui/support/test_editor.h>
#include <ui/support/test_variant.h>

namespace urx
{
    using test::TestEditor;

    namespace
    {
        // A file that is absent and a file that is empty both give an empty string, so a missing
        // file shows up as a failed text check in the caller.
        std::string read_text(const std::string &path)
        {
            std::ifstream in(path);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }

#if defined(__SANITIZE_ADDRESS__)
        // What the thread allocates between the two calls is not reported as a leak. The calls
        // must come in pairs.
        void disable_leak_checks()  { __lsan_disable(); }
        void enable_leak_checks()   { __lsan_enable(); }
#else
        // Without the address sanitizer there is nothing to switch, and callers need no condition
        // of their own.
        void disable_leak_checks()  {}
        void enable_leak_checks()   {}
#endif

        void write_text(const std::string &path, const std::string &text)
        {
            // The temporary stream is closed at the end of the statement, so the text can be read
            // by others as soon as this returns.
            std::ofstream(path, std::ios::binary) << text;
        }
    }

    class Settings: public ::testing::Test
    {
        protected:
            // Must stay above the editor: members are built in order of declaration and destroyed
            // in reverse, so the temporary home exists before the editor starts and outlasts it.
            test::TempHome  home;
            TestEditor      e { &test::test_variant_metadata, &builtin_resource_set, false };

            std::string file(const char *name) { return home.dir + "/" + name; }

            // Imports a settings text into a fresh editor and returns it.
            void import(const std::string &text)
            {
                // Each call overwrites in.cfg and feeds the same editor, so a second import in one
                // test works on the values the first one left. A failed ASSERT leaves only this
                // helper, and the calling test goes on.
                write_text(file("in.cfg"), text);
                ASSERT_TRUE(e.ui->import_settings(file("in.cfg").c_str()));
            }
    };

    TEST_F(Settings, ExportAndImportRestoreEveryInputValue)
    {
        // Holds the characters that mean something in the file format: quote, backslash, newline,
        // comment sign and blanks.
        const char *path = "quote\" back\\slash\nnew line # and blanks";
        // The values differ from what a new editor starts with, such as gain 1, time 20 and count
        // 4, so a port lost on the way is noticed. The file holds six decimals, which 0.123457
        // just fits.
        e.find("enabled")->value    = 0.0f;
        e.find("mode")->value       = 3.0f;
        e.find("gain")->value       = 0.123457f;
        e.find("time")->value       = 4321.5f;
        e.find("count")->value      = 7.0f;
        e.find("samples")->value    = 999.0f;
        e.find("file")->path        = path;
        ASSERT_TRUE(e.ui->export_settings(file("out.cfg").c_str()));

        // A second editor is used so that values still held by the first cannot hide a failed
        // import.
        TestEditor other(&test::test_variant_metadata, &builtin_resource_set, false);
        ASSERT_TRUE(other.ui->import_settings(file("out.cfg").c_str()));
        for (test::TestUIPort *p: e.ports)
        {
            const port_t *m = p->metadata();
            // Only control inputs are compared in the loop. The path and the output port have
            // their own checks below.
            if ((m->role != ROLE_CONTROL) || (m->flags & FLAG_OUTPUT))
                continue;
            EXPECT_NEAR(other.find(m->id)->value, p->value, 1e-6f) << m->id;
        }
        EXPECT_EQ(other.find("file")->path, path);
        EXPECT_EQ(other.find("level")->value, 0.0f);    // outputs are not written
    }

    TEST_F(Settings, WritesTheDocumentedLayout)
    {
        // 0.5 is the lowest value written as true. The end of this test exports 0.49 and expects
        // false.
        e.find("enabled")->value = 0.5f;
        e.find("file")->path = "a\"b";
        ASSERT_TRUE(e.ui->export_settings(file("out.cfg").c_str()));
        std::string text = read_text(file("out.cfg"));
        std::string rule = "#" + std::string(79, '-') + "\n";

        // The two extra characters are the hash and the newline of the second line.
        EXPECT_EQ(text.compare(0, rule.size() + 2, rule + "#\n"), 0);
        // Each part is searched for on its own: the lines inside a part must follow one another
        // exactly, but the order of the parts is not checked.
        for (const char *part: {
                "# This file contains configuration of the audio plugin.\n"
                "#   Plugin name:         Testprozessor (Test Processor)\n"
                "#   Plugin version:      1.2.3\n",
                "#   LV2 URI:             " URX_LV2_PLUGIN_URI_PREFIX "test_variant\n"
                "#   VST identifier:      tstv\n#   LADSPA identifier:   1193046\n#\n",
                "# Enabled: true/false\nenabled = true\n\n",
                "# Mode: 0..3\n#   0: Zero\n#   1: One\n#   2: Two\n#   3: Three\nmode = 0\n\n",
                "# Gain [G]: 0.000000..10.000000\ngain = 1.000000\n\n",
                "# Time [ms]: 0.000000..5000.000000\ntime = 20.000000\n\n",
                "# Count: 0..16\ncount = 4\n\n",
                "# Samples [samp]: 0..1000\nsamples = 0\n\n",
                "# File [pathname]\nfile = \"a\\\"b\"\n\n" })
            EXPECT_NE(text.find(part), std::string::npos) << part;
        // The leading newline ties the key to the start of a line, so the same word inside a
        // comment does not match.
        EXPECT_EQ(text.find("\nlevel ="), std::string::npos);
        EXPECT_EQ(text.find("\ngraph ="), std::string::npos);
        EXPECT_EQ(text.find("\nin ="), std::string::npos);
        // The closing rule must be the very last thing in the file.
        EXPECT_EQ(text.substr(text.size() - rule.size()), rule);

        e.find("enabled")->value = 0.49f;
        ASSERT_TRUE(e.ui->export_settings(file("out.cfg").c_str()));
        EXPECT_NE(read_text(file("out.cfg")).find("enabled = false\n"), std::string::npos);
        EXPECT_FALSE(e.ui->export_settings((home.dir + "/missing/dir/x.cfg").c_str()));
    }

    TEST_F(Settings, FailedExportKeepsTheOldFile)
    {
        const std::string old_text = "gain = 0.5\n";
        write_text(file("out.cfg"), old_text);

        // The file size limit makes every write past 256 bytes fail, as a
        // full disk would.
        struct rlimit saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        small.rlim_cur = 256;
        // By default SIGXFSZ ends the process. When it is ignored, the write returns an error that
        // the export can handle.
        void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked only after the limit and the handler are back, because
        // both apply to the whole process, including the test's own output.
        const bool exported = e.ui->export_settings(file("out.cfg").c_str());
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, handler);

        EXPECT_FALSE(exported);
        EXPECT_EQ(read_text(file("out.cfg")), old_text);
        size_t entries = 0;
        // The .config folder is left out of the count, so only the old out.cfg may remain.
        for (auto &it: std::filesystem::directory_iterator(home.dir))
            if (it.path().filename() != ".config")
                ++entries;
        EXPECT_EQ(entries, 1u) << "no temporary file is left";
    }

    TEST_F(Settings, ExportReplacesTheFileALinkNamesAndRefusesSpecialFiles)
    {
        // The link stays a link: the file it names takes the settings.
        write_text(file("real.cfg"), "old\n");
        ASSERT_EQ(symlink(file("real.cfg").c_str(), file("link.cfg").c_str()), 0);
        // Exporting through the link must change real.cfg. Renaming a new file over link.cfg would
        // turn the link into a plain file and leave the old text behind it.
        ASSERT_TRUE(e.ui->export_settings(file("link.cfg").c_str()));
        EXPECT_TRUE(std::filesystem::is_symlink(file("link.cfg")));
        EXPECT_NE(read_text(file("real.cfg")).find("gain = "), std::string::npos);

        // A device or a pipe is never replaced by a plain file.
        ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
        // Opening a pipe for writing normally waits for a reader, and there is none here, so the
        // refusal has to come before such an open. A hang at this point would mean that it does
        // not.
        EXPECT_FALSE(e.ui->export_settings(file("pipe").c_str()));
        EXPECT_TRUE(std::filesystem::is_fifo(file("pipe")));
        size_t entries = 0;
        for (auto &it: std::filesystem::directory_iterator(home.dir))
            if (it.path().filename() != ".config")
                ++entries;
        // The three are real.cfg, link.cfg and the pipe.
        EXPECT_EQ(entries, 3u) << "no temporary file is left";
    }

    TEST_F(Settings, AppliesValuesByPortKind)
    {
        // Capturing ends with the matching Get call, so the later imports of this test are not
        // part of the checked text.
        testing::internal::CaptureStderr();
        import("enabled = TRUE\nmode = 2.9\ncount = 3.5\ngain=0.25\ntime = nan\nsamples = inf\n"
               "level = 5\ngraph = 1\nnobody = 3\nfile = \"x y\"\n");
        std::string err = testing::internal::GetCapturedStderr();
        // The word true is accepted in capitals too.
        EXPECT_EQ(e.find("enabled")->value, 1.0f);
        EXPECT_EQ(e.find("mode")->value, 2.0f);         // discrete: base-10 integer
        EXPECT_EQ(e.find("count")->value, 3.5f);        // integer flag alone reads a float
        EXPECT_EQ(e.find("gain")->value, 0.25f);
        // 20 is the value the port had before the import: a refused value leaves the port alone.
        EXPECT_EQ(e.find("time")->value, 20.0f);        // non-finite values are refused ...
        EXPECT_EQ(e.find("samples")->value, 0.0f);
        EXPECT_NE(err.find("[WRN] "), std::string::npos);   // ... with a warning each
        EXPECT_NE(err.find("time"), std::string::npos);
        EXPECT_NE(err.find("samples"), std::string::npos);
        // An output port cannot be set from a file. The lines for level, graph and the unknown key
        // nobody do not stop the import either, since the file line after them is still applied.
        EXPECT_EQ(e.find("level")->value, 0.0f);
        EXPECT_EQ(e.find("file")->path, "x y");

        import("enabled = 1\n");
        // Besides the word, the number 1 also counts as true.
        EXPECT_EQ(e.find("enabled")->value, 1.0f);
        import("enabled = yes\ngain\nfile\n");
        // Any value must overwrite the 1 set just before: yes is not a known word and gives 0. In
        // the same way gain drops from 0.25 to 0 and the path from "x y" to nothing.
        EXPECT_EQ(e.find("enabled")->value, 0.0f);
        EXPECT_EQ(e.find("gain")->value, 0.0f);         // a key alone applies the empty value
        EXPECT_EQ(e.find("file")->path, "");
        EXPECT_FALSE(e.ui->import_settings(file("absent.cfg").c_str()));
    }

    TEST_F(Settings, AFileThatCannotBeReadIsAFailedImport)
    {
        // Taken from the port and not written as a number, so the check holds whatever the default
        // gain is.
        const float before = e.find("gain")->value;
        EXPECT_FALSE(e.ui->import_settings(home.dir.c_str()));     // a folder opens but reads nothing
        EXPECT_EQ(e.find("gain")->value, before);
    }

    TEST_F(Settings, LastLineWithoutNewlineIsApplied)
    {
        import("gain = 2\ntime = 30");
        // The first line shows that ordinary reading works. The second ends at the end of the
        // file, and its 30 differs from the default of 20.
        EXPECT_EQ(e.find("gain")->value, 2.0f);
        EXPECT_EQ(e.find("time")->value, 30.0f);
    }

    TEST_F(Settings, LongLinesAreReadWholeUpToTheLimit)
    {
        // Far longer than an ordinary line, yet below the limit, so it must arrive without being
        // cut.
        std::string path(10000, 'p');
        import("file = \"" + path + "\"\n");
        EXPECT_EQ(e.find("file")->path, path);

        testing::internal::CaptureStderr();
        // The value alone exceeds the limit, before the key and the quotes are added.
        std::string huge(MAX_SETTINGS_LINE + 10, 'q');
        import("file = \"" + huge + "\"\ngain = 3\n");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(e.find("file")->path, path);          // the oversized line is skipped ...
        EXPECT_EQ(e.find("gain")->value, 3.0f);         // ... and reading goes on
        // rfind with position 0 only matches at the very start, so this asks whether the output
        // begins with the warning.
        EXPECT_EQ(err.rfind("[WRN] ", 0), 0u) << err;
        // One newline means one message: the rest of the oversized line must be thrown away with
        // it and not be parsed as further lines.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    }

    TEST(SettingsFile, ParsesLines)
    {
        // Each case gives the line, whether it is accepted, and the expected key and value, which
        // are null where the line is refused. Inside quotes a backslash turns n into a newline and
        // keeps a quote or backslash as it is. Outside them it protects a blank or a hash. Before
        // any other character, as in \x, the backslash itself stays in the value.
        struct { const char *line; bool ok; const char *key; const char *value; } cases[] =
        {
            { "key = value\n",                  true,  "key", "value" },
            { "  key=value  # comment\n",       true,  "key", "value" },
            { "\tk_1 =\t\"a # b\"  #c\n",       true,  "k_1", "a # b" },
            { "key = a\\ b\\#c\n",              true,  "key", "a b#c" },
            { "key = \"q\\\"b\\\\s\\nn\\x\"\n", true,  "key", "q\"b\\s\nn\\x" },
            { "key = a\\x\n",                   true,  "key", "a\\x" },
            { "key\n",                          true,  "key", "" },
            { "key # only\n",                   true,  "key", "" },
            { "key = \n",                       true,  "key", "" },
            { "key = \"\"\n",                   true,  "key", "" },
            { "key = 1\r\n",                    true,  "key", "1" },
            { "key = last",                     true,  "key", "last" },
            { "key = two words\n",              false, nullptr, nullptr },
            { "key = \"quoted\" word\n",        false, nullptr, nullptr },
            { "key = a\"b\n",                   false, nullptr, nullptr },
            { "key = \"open\n",                 false, nullptr, nullptr },
            { "= value\n",                      false, nullptr, nullptr },
            { "ke-y = 1\n",                     false, nullptr, nullptr },
            { "# comment\n",                    false, nullptr, nullptr },
            { "   \n",                          false, nullptr, nullptr },
            { "",                               false, nullptr, nullptr },
        };
        for (auto &c: cases)
        {
            buffer_t buf;
            init_buf(&buf, 16);
            append_buf(&buf, c.line);
            // The two strings are never freed here and are compared before the buffer is
            // destroyed. Keep that order.
            char *key = nullptr, *value = nullptr;
            EXPECT_EQ(parse_line(&buf, &key, &value), c.ok) << c.line;
            // After a refused line the two pointers are not looked at.
            if (c.ok)
            {
                EXPECT_STREQ(key, c.key) << c.line;
                EXPECT_STREQ(value, c.value) << c.line;
            }
            destroy_buf(&buf);
        }
    }

    TEST(SettingsFile, EscapesWhatTheReaderUnescapes)
    {
        // The quote, the backslash and the newline each become two characters, so 7 characters
        // grow to 10. The caller releases the result with free.
        char *s = escape_characters("a\"b\\c\nd");
        EXPECT_STREQ(s, "a\\\"b\\\\c\\nd");
        free(s);
        EXPECT_EQ(escape_characters(nullptr), nullptr);
    }

    // A locale with a decimal comma on the calling thread changes nothing:
    // numbers are written and read in the "C" conventions.
    TEST_F(Settings, NumbersIgnoreTheThreadLocale)
    {
        // The locale is built inside the temporary home, so the test does not depend on the
        // locales installed on the machine.
        std::string loc = home.dir + "/locales";
        std::filesystem::create_directories(loc);
        std::string cmd = "localedef -i de_DE -f UTF-8 " + loc + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (system(cmd.c_str()) != 0)
            GTEST_SKIP() << "localedef cannot build de_DE";
        // newlocale looks for the locale in this folder. The variable is removed right after the
        // call so that nothing later sees it.
        setenv("LOCPATH", loc.c_str(), 1);
        disable_leak_checks();      // glibc's newlocale never frees its copy of LOCPATH
        locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", (locale_t)0);
        enable_leak_checks();
        unsetenv("LOCPATH");
        ASSERT_NE(de, (locale_t)0);

        // Changes the locale of this thread only and returns the previous one, which is needed for
        // the restore.
        locale_t old = uselocale(de);
        char probe[16];
        // Proves that the decimal comma is really in force. Otherwise the test could pass without
        // testing anything.
        snprintf(probe, sizeof(probe), "%.1f", 1.5);
        EXPECT_STREQ(probe, "1,5");

        e.find("gain")->value = 1.5f;
        // EXPECT and not ASSERT from here on: leaving the test early would skip the restore of the
        // locale below.
        EXPECT_TRUE(e.ui->export_settings(file("out.cfg").c_str()));
        // Cleared so that the 1.5 checked below can only come from the file.
        e.find("gain")->value = 0.0f;
        EXPECT_TRUE(e.ui->import_settings(file("out.cfg").c_str()));
        EXPECT_EQ(e.find("gain")->value, 1.5f);
        EXPECT_EQ(uselocale((locale_t)0), de);      // the thread keeps its locale

        // The old locale goes back first, because a locale must not be freed while a thread still
        // uses it.
        uselocale(old);
        freelocale(de);
        // The round trip alone would also succeed if writer and reader both used a comma, so the
        // text itself is checked for the point.
        EXPECT_NE(read_text(file("out.cfg")).find("gain = 1.500000\n"), std::string::npos);
    }

    TEST_F(Settings, GlobalConfigurationIsReplacedWhole)
    {
        IUIPort *stud = e.ui->port("ui:mount_stud");
        // Setting the port is enough to write the file: the test makes no call to save it.
        stud->setValue(0.0f);
        std::string cfg = home.config_file();
        std::string text = read_text(cfg);
        EXPECT_NE(text.find("# This file contains global configuration of plugins.\n"), std::string::npos);
        // In the file the key stands without the ui: prefix of the port.
        EXPECT_NE(text.find("# Visibility of mount studs in the UI: true/false\nmount_stud = false\n"),
                  std::string::npos);
        EXPECT_EQ(text.find("Plugin name"), std::string::npos);

        // Nothing but the file is left in its folder.
        size_t entries = 0;
        for (auto &it: std::filesystem::directory_iterator(home.dir + "/.config/urx-plugins"))
        {
            EXPECT_EQ(it.path().filename(), "urx-plugins.cfg");
            ++entries;
        }
        EXPECT_EQ(entries, 1u);

        // A new editor starts from the file.
        TestEditor other(&test::test_variant_metadata, &builtin_resource_set, false);
        // No import is called here, so the value was picked up while the editor was being built.
        EXPECT_EQ(other.ui->port("ui:mount_stud")->getValue(), 0.0f);
    }

    TEST_F(Settings, GlobalConfigurationNeedsAHome)
    {
        IUIPort *stud = e.ui->port("ui:mount_stud");
        // Without HOME there is no place for the file, and saving reports failure.
        unsetenv("HOME");
        EXPECT_FALSE(e.ui->save_global_config());
        stud->setValue(0.0f);
        EXPECT_EQ(stud->getValue(), 0.0f);              // the change still takes effect

        // The parent of .config does not exist either, so creating the folder fails.
        setenv("HOME", (home.dir + "/absent/home").c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(e.ui->save_global_config());
        // The whole output is compared, so exactly one message is allowed, and it names the folder
        // that could not be made.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[ERR] Error while trying to create configuration directory " + home.dir + "/absent/home/.config\n");

        write_text(home.dir + "/plain", "");
        // A plain file of that name does not count as the folder, while a folder that already
        // exists counts as success.
        EXPECT_FALSE(plugin_ui::create_directory((home.dir + "/plain").c_str()));
        EXPECT_TRUE(plugin_ui::create_directory(home.dir.c_str()));
    }
}
