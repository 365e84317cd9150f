/*
 * Checks a built LV2 UI library from the outside. Two tests run command-line tools over the binary
 * and its bundle and compare the text they print. The other two get the library's entry function,
 * open real editors through a test host and look at what the editors write and draw. The table
 * lv2ui_variants ties these together: its order is the order the entry function must keep, and its
 * URIs are the expected values.
 */
#include <stdio.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include <container/lv2ui/lv2ui_variants.h>
#include <lv2ui_test_host.h>
#include <metadata/uri.h>
#include <ui/gtk2/support/gui.h>

// The built UI library as a host loads it: what it exports and links, its
// eight editors, and two editors of different variants open at once.

namespace urx
{
    namespace test
    {
        namespace
        {
            // Returns what the command prints to standard output, and an empty string when the
            // pipe can't be opened. The exit status is dropped, so callers judge by the text
            // alone. Error output is missing unless the command redirects it itself.
            std::string run(const std::string &command)
            {
                std::string out;
                FILE *p = popen(command.c_str(), "r");
                if (p == nullptr)
                    return out;
                char buf[4096];
                size_t n;
                while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
                    out.append(buf, n);
                pclose(p);
                return out;
            }

            // The editor's connect notification among the host's writes.
            bool connected(const LV2UITestHost &host, LV2TestHost &features, const char *plugin_uri)
            {
                const LV2_URID id = features.map((std::string(plugin_uri) + "/ui_connect").c_str());
                // The index and atom type are tested before the cast, because only an object atom
                // has an id to read.
                for (const lv2ui_write_t &w : host.writes)
                    if ((w.index == host.in_ui()) && (w.atom()->type == features.map(LV2_ATOM__Object)) &&
                        (reinterpret_cast<const LV2_Atom_Object *>(w.atom())->body.id == id))
                        return true;
                return false;
            }
        }

        TEST(UILibrary, ExportsOnlyItsEntryAndLinksNoAudioHost)
        {
            // The third column of nm is the symbol name. Comparing the whole output means that one
            // more exported symbol fails the test, and so does a failed nm, which gives an empty
            // string.
            const std::string symbols = run("nm -D --defined-only '" URX_LV2UI_LIBRARY "' | awk '{ print $3 }'");
            EXPECT_EQ(symbols, "lv2ui_descriptor\n");
            // The GTK entry has to be found, so empty readelf output can't pass as a library
            // without jack or ladspa.
            const std::string needed = run("readelf -d '" URX_LV2UI_LIBRARY "' | grep NEEDED");
            EXPECT_NE(needed.find("libgtk-x11-2.0"), std::string::npos) << needed;
            EXPECT_EQ(needed.find("jack"), std::string::npos) << needed;
            EXPECT_EQ(needed.find("ladspa"), std::string::npos) << needed;
        }

        TEST(UILibrary, LilvFindsEachPluginsGtkEditorInTheBundle)
        {
            for (size_t i = 0; i < lv2ui_variants_count; ++i)
            {
                const lv2ui_variant_t &v = lv2ui_variants[i];
                // LV2_PATH limits the lookup to the built bundle, so an installed copy of the
                // plug-in can't answer instead. Errors are merged into the output to show up in
                // the failure message.
                const std::string info = run(std::string("LV2_PATH='" URX_LV2_PATH "' lv2info '") + v.plugin_uri + "' 2>&1");
                // The text is matched as one run, tabs included, so this editor must come directly
                // after the "UIs:" heading with its class and binary path following.
                const std::string entry = std::string("UIs:\n\t\t") + v.uri + "\n"
                    "\t\t\tClass:  http://lv2plug.in/ns/extensions/ui#GtkUI\n"
                    "\t\t\tBinary: file://" URX_LV2UI_LIBRARY "\n";
                EXPECT_NE(info.find(entry), std::string::npos) << info;
            }
        }

        TEST(UILibrary, EightEditorsThatEachShowTheirLayout)
        {
            LV2UI_DescriptorFunction entry = lv2ui_library_entry();
            ASSERT_NE(entry, nullptr);
            // LV2 hosts count up from 0 until they get null, so the index after the last editor
            // must return it.
            EXPECT_EQ(entry(8), nullptr);
            EXPECT_EQ(entry(0), entry(0)) << "one table";
            for (uint32_t i = 0; i < 8; ++i)
            {
                const LV2UI_Descriptor *d = entry(i);
                ASSERT_NE(d, nullptr) << i;
                EXPECT_STREQ(d->URI, lv2ui_variants[i].uri);

                // A fresh host for each variant keeps the writes of one editor from satisfying the
                // check of the next. The features are declared first so that they outlive the host
                // that points to them.
                LV2TestHost features;
                LV2UITestHost host(&features);
                ASSERT_TRUE(host.instantiate(d, lv2ui_variants[i].metadata)) << d->URI;
                host.show();
                EXPECT_TRUE(connected(host, features, lv2ui_variants[i].plugin_uri)) << d->URI;
                Snapshot shot(host.toplevel());
                ASSERT_TRUE(shot.valid()) << d->URI;
                // The picture is kept under the variant's lv2_uid, which gives each editor its own
                // file name.
                EXPECT_TRUE(shot.save_to(lv2ui_artefact(std::string("editor_") + lv2ui_variants[i].metadata->lv2_uid)));
                // The whole layout, not an empty frame.
                EXPECT_GT(shot.width(), 400) << d->URI;
                EXPECT_GT(shot.height(), 300) << d->URI;
            }
        }

        TEST(UILibrary, TwoEditorsOfDifferentVariantsAtOnce)
        {
            LV2UI_DescriptorFunction entry = lv2ui_library_entry();
            ASSERT_NE(entry, nullptr);
            // Both hosts share one set of features, so a URI has the same URID for both editors,
            // while each host keeps its own list of writes.
            LV2TestHost features;
            LV2UITestHost mono(&features), sc_ms(&features);
            ASSERT_TRUE(mono.instantiate(entry(0), lv2ui_variants[0].metadata));
            ASSERT_TRUE(sc_ms.instantiate(entry(7), lv2ui_variants[7].metadata));
            mono.show();
            sc_ms.show();
            EXPECT_TRUE(connected(mono, features, lv2ui_variants[0].plugin_uri));
            EXPECT_TRUE(connected(sc_ms, features, lv2ui_variants[7].plugin_uri));
            EXPECT_FALSE(connected(mono, features, lv2ui_variants[7].plugin_uri)) << "each talks to its own plug-in";

            // Emptied here so that the last check can only be met by a connect message sent after
            // the other editor was closed.
            sc_ms.writes.clear();
            Snapshot a(mono.toplevel()), b(sc_ms.toplevel());
            ASSERT_TRUE(a.valid());
            ASSERT_TRUE(b.valid());
            a.save_to(lv2ui_artefact("two_editors_mono"));
            b.save_to(lv2ui_artefact("two_editors_sc_ms"));

            // Closing one leaves the other working.
            mono.cleanup();
            // Hiding and showing again has to make the remaining editor announce itself once more.
            sc_ms.hide();
            sc_ms.show();
            EXPECT_TRUE(connected(sc_ms, features, lv2ui_variants[7].plugin_uri));
        }
    }
}
