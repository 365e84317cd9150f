// Two copies of the toolkit in one process (two plug-in libraries in one
// host): each registers its GObject types under names of its own.
#include <dlfcn.h>
#include <string.h>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/support/test_variant.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            typedef int (*probe_t)(char *names, size_t size);

            struct probe_result_t
            {
                int                         painted;
                std::vector<std::string>    names;
            };

            probe_result_t run(probe_t probe)
            {
                char buf[512];
                probe_result_t r;
                r.painted = probe(buf, sizeof(buf));
                std::istringstream in(buf);
                for (std::string s; in >> s; )
                    r.names.push_back(s);
                return r;
            }

            // "Family-vN" into the family and N.
            std::pair<std::string, long> split(const std::string &name)
            {
                size_t v = name.rfind("-v");
                if (v == std::string::npos)
                    return { name, -1 };
                return { name.substr(0, v), strtol(name.c_str() + v + 2, nullptr, 10) };
            }
        }

        TEST(Gtk2TwoCopies, EachCopyRegistersItsOwnTypes)
        {
            void *a = dlopen(URX_GTK2_COPY_A, RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(nullptr, a) << dlerror();
            void *b = dlopen(URX_GTK2_COPY_B, RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(nullptr, b) << dlerror();
            ASSERT_NE(a, b);
            probe_t probe_a = reinterpret_cast<probe_t>(dlsym(a, "urx_gtk2_copy_probe"));
            probe_t probe_b = reinterpret_cast<probe_t>(dlsym(b, "urx_gtk2_copy_probe"));
            ASSERT_NE(nullptr, probe_a);
            ASSERT_NE(nullptr, probe_b);
            // Nothing but the probe leaves a copy.
            EXPECT_EQ(nullptr, dlsym(a, "_ZN3urx16Gtk2CustomWidget11custom_typeE"));

            probe_result_t ra = run(probe_a);
            probe_result_t rb = run(probe_b);
            EXPECT_EQ(1, ra.painted);
            EXPECT_EQ(1, rb.painted);
            ASSERT_EQ(4u, ra.names.size());
            ASSERT_EQ(4u, rb.names.size());

            const char *families[] = { "Gtk2CustomWidget", "CustomGtkFrame", "CustomGtkHSeparator", "CustomGtkHSeparator" };
            for (size_t i = 0; i < 4; ++i)
            {
                auto na = split(ra.names[i]), nb = split(rb.names[i]);
                EXPECT_EQ(families[i], na.first);
                EXPECT_EQ(families[i], nb.first);
                EXPECT_GE(na.second, 0);
                EXPECT_GT(nb.second, na.second) << ra.names[i] << " " << rb.names[i];
                EXPECT_NE(GType(0), g_type_from_name(ra.names[i].c_str()));
                EXPECT_NE(GType(0), g_type_from_name(rb.names[i].c_str()));
            }
            // The two separators of one copy take two numbers of one name,
            // the one registered first the lower.
            EXPECT_EQ(split(ra.names[2]).second + 1, split(ra.names[3]).second);
            EXPECT_EQ(split(rb.names[2]).second + 1, split(rb.names[3]).second);

            // A copy keeps its types; the program's own copy takes yet another.
            EXPECT_EQ(ra.names, run(probe_a).names);
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *ear = ed.create(W_MSTUD);
            std::string own = G_OBJECT_TYPE_NAME(ear->widget());
            EXPECT_NE(ra.names[0], own);
            EXPECT_NE(rb.names[0], own);
            EXPECT_EQ("Gtk2CustomWidget", split(own).first);
            gtk_widget_destroy(ear->widget());

            // The types stay registered: GLib never unloads them, so the
            // libraries stay loaded too.
        }
    }
}
