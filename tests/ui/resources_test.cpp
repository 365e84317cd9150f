/*
 * Checks the resource table built into the program and runs the resource compiler as a separate
 * process. The table tests read builtin_resources by index, look entries up through find_resource
 * and load the theme from them. The compiler tests share a fixture that gives each test its own
 * folder in /tmp, writes a one-line manifest and one input file there, and judges the run by its
 * exit status and by what is left in the folder.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <core/color.h>
#include <ui/color_names.h>
#include <ui/resource.h>
#include <ui/theme.h>

namespace urx
{
    namespace
    {
        // Reads a PNG integer, which is stored with its highest byte first, whatever the byte
        // order of the host. Bytes 00 00 00 40 give 64.
        uint32_t be32(const uint8_t *p)
        {
            // The bytes are widened before the shift: as a plain int, a byte of 0x80 or more
            // shifted by 24 would not fit.
            return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        }
    }

    TEST(BuiltinResources, TableHoldsTheRowsInOrder)
    {
        // The position counts: row i is compared with table entry i, and the fixed indices further
        // down refer to the same order. A row that moves in the table has to move here, and those
        // indices with it.
        struct row { int type; const char *id; } rows[] =
        {
            { 2, "pelo-logo.png" }, { 2, "vemta-logo.png" }, { 1, "dyna_processor_ms.xml" },
            { 1, "theme.xml" }, { 1, "dyna_processor_stereo.xml" }, { 1, "dyna_processor_mono.xml" },
            { 1, "sc_dyna_processor_mono.xml" }, { 1, "sc_dyna_processor_lr.xml" },
            { 1, "sc_dyna_processor_stereo.xml" }, { 1, "sc_dyna_processor_ms.xml" },
            { 1, "dyna_processor_lr.xml" }
        };
        size_t n = sizeof(rows) / sizeof(rows[0]);
        for (size_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(builtin_resources[i].type, rows[i].type) << i;
            EXPECT_STREQ(builtin_resources[i].id, rows[i].id) << i;
            EXPECT_GT(builtin_resources[i].size, 0u) << i;
        }
        // With 11 rows expected, entry 11 must be the terminator, so a row added to the table but
        // not to this list fails here.
        EXPECT_EQ(builtin_resources[n].type, RESOURCE_END);
        EXPECT_EQ(builtin_resources[n].id, nullptr);

        // The plain and the sidechain form of an arrangement share one stream.
        EXPECT_EQ(builtin_resources[6].data, builtin_resources[5].data);
        // Stereo is 8 and 4, mid/side 9 and 2, lr 10 and 7. Pointers are compared, so two equal
        // copies of a stream would fail.
        EXPECT_EQ(builtin_resources[8].data, builtin_resources[4].data);
        EXPECT_EQ(builtin_resources[9].data, builtin_resources[2].data);
        EXPECT_EQ(builtin_resources[10].data, builtin_resources[7].data);
        EXPECT_EQ(builtin_resource_set.table, builtin_resources);
        EXPECT_EQ(builtin_resource_set.dictionary, xml_dictionary);
        // The dictionary size counts the closing zero byte.
        EXPECT_EQ(xml_dictionary[builtin_resource_set.dictionary_size - 1], '\0');
    }

    TEST(BuiltinResources, LogosArePngImagesWithAlpha)
    {
        for (const char *name: { "pelo-logo.png", "vemta-logo.png" })
        {
            const resource_t *r = find_resource(&builtin_resource_set, RESOURCE_PNG, name);
            ASSERT_NE(r, nullptr) << name;
            const uint8_t *d = static_cast<const uint8_t *>(r->data);
            // The signature takes 8 bytes, the IHDR chunk 25 and the closing IEND chunk 12. The
            // test stops on less, because the reads below use fixed offsets.
            ASSERT_GT(r->size, 33u + 12u);
            EXPECT_EQ(memcmp(d, "\x89PNG\r\n\x1a\n", 8), 0) << name;
            EXPECT_EQ(memcmp(d + 12, "IHDR", 4), 0) << name;
            // The IHDR data starts at 16, after the signature, a length and the chunk type: width
            // at 16, height at 20, bit depth at 24, colour type at 25.
            uint32_t w = be32(d + 16), h = be32(d + 20);
            EXPECT_GE(w, 40u);
            EXPECT_LE(w, 80u);
            EXPECT_GE(h, 12u);
            EXPECT_LE(h, 24u);
            EXPECT_EQ(d[25], 6) << name << ": colour type RGBA";
            // IEND carries no data, so its type is followed only by a 4-byte checksum and starts 8
            // bytes before the end.
            EXPECT_EQ(memcmp(d + r->size - 8, "IEND", 4), 0) << name;
        }
        // The type has to match as well as the name: theme.xml is in the table, but not as an
        // image.
        EXPECT_EQ(find_resource(&builtin_resource_set, RESOURCE_PNG, "theme.xml"), nullptr);
    }

    TEST(BuiltinResources, ThemeDefinesEveryColourName)
    {
        Theme theme;
        ASSERT_TRUE(theme.load("theme.xml"));
        Color c;
        for (int i = 0; i < C_TOTAL; ++i)
            EXPECT_TRUE(theme.findColor(color_name(color_t(i)), &c)) << color_name(color_t(i));
        EXPECT_TRUE(theme.findColor("default", &c));
    }

    // The resource compiler refuses what the compact form cannot hold, so
    // that the build stops instead of shipping a broken document.
    class ResourceCompiler: public ::testing::Test
    {
        protected:
            std::filesystem::path   dir;

            void SetUp() override
            {
                // mkdtemp writes the final name over the X characters, so this must be a writable
                // array and not a pointer to a literal.
                char tmpl[] = "/tmp/urx-rescomp-XXXXXX";
                dir = mkdtemp(tmpl);
            }

            void TearDown() override
            {
                // With an error code passed in, a failed removal does not throw out of the
                // teardown.
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }

            // Exit status of the compiler on a manifest with one line, run
            // after the shell commands of setup.
            int compile(const std::string &line, const std::string &file, const std::string &content,
                        const std::string &setup = "")
            {
                // Both streams are temporaries that close at the end of their statement, so the
                // files are complete before the compiler starts.
                std::ofstream(dir / "resources.list") << line << "\n";
                std::ofstream(dir / file, std::ios::binary) << content;
                // The setup text runs in the same shell, so the compiler inherits its limits and
                // traps. It must end with its own separator.
                std::string cmd = setup + std::string(URX_RESCOMP) + " --manifest " +
                    (dir / "resources.list").string() + " --output " + (dir / "out.cpp").string() +
                    " --table t --dictionary d --set s 2>/dev/null";
                int rc = system(cmd.c_str());
                return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
            }
    };

    TEST_F(ResourceCompiler, AcceptsAnOrdinaryDocument)
    {
        EXPECT_EQ(compile("xml a.xml a.xml", "a.xml", "<ui:for id=\"i\"><b x=\"1\" y=\"2\" /></ui:for>"), 0);
        std::ifstream in(dir / "out.cpp");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("ui:for"), std::string::npos);
    }

    TEST_F(ResourceCompiler, FailedWriteKeepsTheOldOutput)
    {
        std::ofstream(dir / "out.cpp") << "old\n";
        // A file size limit of 1 KiB, as a full disk would, against an
        // output of some 20 KiB; the signal is ignored so that the write
        // fails instead of killing the compiler.
        const std::string doc = "<a x=\"" + std::string(5000, 'v') + "\"/>";
        // The limit applies only inside the shell, so the test itself can still write the document
        // of over 5000 bytes.
        EXPECT_NE(compile("xml a.xml a.xml", "a.xml", doc, "trap '' XFSZ; ulimit -f 1; "), 0);

        std::ifstream in(dir / "out.cpp");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "old\n");
        size_t entries = 0;
        for (auto &it: std::filesystem::directory_iterator(dir))
        {
            (void) it;
            ++entries;
        }
        EXPECT_EQ(entries, 3u) << "the manifest, the document and the old output only";
    }

    TEST_F(ResourceCompiler, RejectsWhatTheCompactFormCannotHold)
    {
        // One element with 255 attributes, a0 to a254.
        std::string many = "<a";
        for (int i = 0; i < 255; ++i)
            many += " a" + std::to_string(i) + "=\"v\"";
        many += "/>";

        // In turn: text content, too many attributes, an unclosed element, a PNG entry without PNG
        // data, an alias to a name that nothing defines, and a quote inside a resource name.
        EXPECT_NE(compile("xml a.xml a.xml", "a.xml", "<a>text</a>"), 0);
        EXPECT_NE(compile("xml a.xml a.xml", "a.xml", many), 0);
        EXPECT_NE(compile("xml a.xml a.xml", "a.xml", "<a><b></a>"), 0);
        EXPECT_NE(compile("png a.png a.png", "a.png", "not a png"), 0);
        EXPECT_NE(compile("alias a.xml missing.xml", "unused", ""), 0);
        EXPECT_NE(compile("xml a\"b a.xml", "a.xml", "<a/>"), 0);
    }
}
