// The variant tables against an independent model: the base port rows and
// the group composition rules are restated here as data, the expected lists
// are assembled from them, and every field of every entry is compared.

#include <gtest/gtest.h>

#include <string.h>
#include <set>
#include <string>
#include <vector>

#include <metadata/dyna_processor.h>
#include <metadata/port_list.h>
#include <metadata/units.h>

using namespace urx;

namespace
{
    // One port as the model expects it. The same struct serves as a lookup row, keyed by id, and
    // as the set of expected values inside expected_t, where its own id and name are no longer
    // compared.
    struct row_t
    {
        const char         *id;
        const char         *name;
        // Unit, role and flags are plain numbers here, not named constants, so the test pins the
        // stored values themselves.
        int                 unit;
        int                 role;
        int                 flags;
        // Compared exactly as stored, whatever the role. The graph rows, for example, keep 256 or
        // 400 in start and 2 in step while min and max stay at zero.
        float               min, max, start, step;
        // Null for a port without an item list; expect_items then demands null in the port table
        // too.
        const char * const *items;
    };

    // Each list must end in null, because expect_items walks the expected list up to that entry
    // and has no separate length.
    const char * const sc_type[]    = { "Feed-forward", "Feed-back", nullptr };
    const char * const extsc_type[] = { "Feed-forward", "Feed-back", "External", nullptr };
    const char * const sc_modes[]   = { "Peak", "RMS", "Low-Pass", "Uniform", nullptr };
    const char * const sc_sources[] = { "Middle", "Side", "Left", "Right", nullptr };
    const char * const sel_lr[]     = { "Left", "Right", nullptr };
    const char * const sel_ms[]     = { "Middle", "Side", nullptr };

    // Looked up by id through add, so the order of the rows is free; the port order comes from the
    // add_* functions. An id may appear only once, since the first match wins. The per-dot ports
    // are missing here because add_dot builds them from the dot number.
    const row_t rows[] =
    {
        { "in", "Input", 0, 1, 0x000, 0, 0, 0, 0, nullptr },
        { "out", "Output", 0, 1, 0x001, 0, 0, 0, 0, nullptr },
        { "sc", "Sidechain input", 0, 1, 0x000, 0, 0, 0, 0, nullptr },
        { "in_l", "Input L", 0, 1, 0x000, 0, 0, 0, 0, nullptr },
        { "in_r", "Input R", 0, 1, 0x000, 0, 0, 0, 0, nullptr },
        { "out_l", "Output L", 0, 1, 0x001, 0, 0, 0, 0, nullptr },
        { "out_r", "Output R", 0, 1, 0x001, 0, 0, 0, 0, nullptr },
        { "sc_l", "Sidechain input Left", 0, 1, 0x000, 0, 0, 0, 0, nullptr },
        { "sc_r", "Sidechain input Right", 0, 1, 0x000, 0, 0, 0, 0, nullptr },
        { "bypass", "Bypass", 1, 2, 0x000, 0, 0, 0, 0, nullptr },
        { "g_in", "Input gain", 20, 2, 0x01E, 0, 10, 1, 0.1f, nullptr },
        { "g_out", "Output gain", 20, 2, 0x01E, 0, 10, 1, 0.1f, nullptr },
        { "pause", "Pause graph analysis", 1, 2, 0x000, 0, 0, 0, 0, nullptr },
        { "clear", "Clear graph analysis", 1, 2, 0x040, 0, 0, 0, 0, nullptr },
        { "psel_lr", "Processor selector", 27, 2, 0x000, 0, 0, 0, 0, sel_lr },
        { "psel_ms", "Processor selector", 27, 2, 0x000, 0, 0, 0, 0, sel_ms },
        { "msl", "Mid/Side listen", 1, 2, 0x000, 0, 0, 0, 0, nullptr },
        { "sct", "Sidechain type", 27, 2, 0x000, 0, 0, 0, 0, sc_type },
        { "scm", "Sidechain mode", 27, 2, 0x000, 0, 0, 1, 0, sc_modes },
        { "scl", "Sidechain listen", 1, 2, 0x000, 0, 0, 0, 0, nullptr },
        { "scs", "Sidechain source", 27, 2, 0x000, 0, 0, 0, 0, sc_sources },
        { "scr", "Sidechain reactivity", 18, 2, 0x01E, 0, 250, 10, 0.01f, nullptr },
        { "scp", "Sidechain preamp", 20, 2, 0x01E, 0, 100, 1, 0.1f, nullptr },
        { "atd", "Attack time default", 18, 2, 0x01E, 0, 5000, 20, 0.01f, nullptr },
        { "rtd", "Release time default", 18, 2, 0x01E, 0, 5000, 100, 0.01f, nullptr },
        { "llr", "Low-level ratio", 0, 2, 0x01E, 0.01f, 100, 1, 0.01f, nullptr },
        { "hlr", "High-level ratio", 0, 2, 0x01E, 0.01f, 100, 1, 0.01f, nullptr },
        { "omk", "Overall makeup gain", 20, 2, 0x01E, 0.00025f, 15.84893f, 1, 0.05f, nullptr },
        { "cdr", "Dry gain", 20, 2, 0x01E, 0, 10, 0, 0.1f, nullptr },
        { "cwt", "Wet gain", 20, 2, 0x01E, 0, 10, 1, 0.1f, nullptr },
        { "cmv", "Curve modelling visibility", 1, 2, 0x000, 0, 0, 1, 0, nullptr },
        { "slv", "Sidechain level visibility", 1, 2, 0x000, 0, 0, 1, 0, nullptr },
        { "elv", "Envelope level visibility", 1, 2, 0x000, 0, 0, 1, 0, nullptr },
        { "grv", "Gain reduction visibility", 1, 2, 0x000, 0, 0, 1, 0, nullptr },
        { "cmg", "Curve modelling graph", 0, 4, 0x001, 0, 0, 256, 2, nullptr },
        { "ccg", "Curve graph", 0, 4, 0x001, 0, 0, 256, 2, nullptr },
        { "scg", "Sidechain graph", 0, 4, 0x001, 0, 0, 400, 2, nullptr },
        { "evg", "Envelope graph", 0, 4, 0x001, 0, 0, 400, 2, nullptr },
        { "grg", "Gain reduciton", 0, 4, 0x001, 0, 0, 400, 2, nullptr },
        { "slm", "Sidechain level meter", 20, 3, 0x017, 0, 15.84893f, 0, 0, nullptr },
        { "clm", "Curve level meter", 20, 3, 0x017, 0, 15.84893f, 0, 0, nullptr },
        { "elm", "Envelope level meter", 20, 3, 0x017, 0, 15.84893f, 0, 0, nullptr },
        { "rlm", "Reduction level meter", 20, 3, 0x217, 0, 251.18861f, 1, 0, nullptr },
        { "ilv", "Input level visibility", 1, 2, 0x000, 0, 0, 1, 0, nullptr },
        { "olv", "Output level visibility", 1, 2, 0x000, 0, 0, 1, 0, nullptr },
        { "isg", "Input signal graph", 0, 4, 0x001, 0, 0, 400, 2, nullptr },
        { "osg", "Output signal graph", 0, 4, 0x001, 0, 0, 400, 2, nullptr },
        { "ilm", "Input level meter", 20, 3, 0x217, 0, 15.84893f, 0, 0, nullptr },
        { "olm", "Output level meter", 20, 3, 0x217, 0, 15.84893f, 0, 0, nullptr },
    };

    // The id and name are the composed ones, with suffix and channel word, while row supplies the
    // remaining fields. The strings are owned here because they are joined at run time.
    struct expected_t
    {
        std::string         id;
        std::string         name;
        row_t               row;
    };

    using list_t = std::vector<expected_t>;

    // Appends the row of a base id with the channel decoration: suffix goes onto the id and word
    // onto the name, so each brings its own separator. "ilm" with "_l" and " Left" gives "ilm_l"
    // and "Input level meter Left". The row is copied, so a caller may change the new entry
    // without touching the table.
    void add(list_t &l, const char *base, const char *suffix = "", const char *word = "")
    {
        for (const row_t &r : rows)
            if (!strcmp(r.id, base))
            {
                // Two rows describe the selector because their items differ, but the port is
                // called "psel" in both layouts. Any base id starting with these four letters is
                // shortened in the same way.
                std::string id = (!strncmp(base, "psel", 4)) ? "psel" : base;
                l.push_back({ id + suffix, std::string(r.name) + word, r });
                return;
            }
        // Reached only for a base id with no row. The failure is not fatal and nothing is
        // appended, so the list also comes out one entry short and the size check of the port list
        // test fails as well.
        ADD_FAILURE() << "no row " << base;
    }

    // The per-dot ports: n is the dot number.
    void add_dot(list_t &l, int n, const char *suffix, const char *word)
    {
        // Start values of the level ports, indexed by dot number, so n must stay within 0 to 3.
        // Threshold, gain, attack level and relative level of one dot all start at the same value.
        static const float levels[] = { 0.25119f, 0.0631f, 0.01585f, 0.00398f };
        const std::string d = std::to_string(n);
        const float lv = levels[n];
        // The templates leave id and name null, since both are composed from the dot table below
        // and the row's own are never read.
        const row_t sw  = { nullptr, nullptr, 1, 2, 0, 0, 0, 0, 0, nullptr };
        const row_t lev = { nullptr, nullptr, 20, 2, 0x01E, 0.00025f, 15.84893f, lv, 0.05f, nullptr };
        const row_t kn  = { nullptr, nullptr, 20, 2, 0x01E, 0.0631f, 1, 0.50118f, 0.05f, nullptr };
        const row_t at  = { nullptr, nullptr, 18, 2, 0x01E, 0, 5000, 20, 0.01f, nullptr };
        const row_t rt  = { nullptr, nullptr, 18, 2, 0x01E, 0, 5000, 100, 0.01f, nullptr };
        row_t pe = sw;
        // Only dot 0 starts enabled; the two other switches of a dot, attack enable and release
        // enable, start at 0 for each dot.
        pe.start = (n == 0) ? 1.0f : 0.0f;
        const struct { const char *id; const char *name; row_t row; } dot[] =
        {
            { "pe", "Point enable ", pe }, { "tl", "Threshold ", lev }, { "gl", "Gain ", lev },
            { "kn", "Knee ", kn }, { "ae", "Attack enable ", sw }, { "al", "Attack level ", lev },
            { "at", "Attack time ", at }, { "re", "Release enable ", sw },
            { "rl", "Relative level ", lev }, { "rt", "Release time ", rt },
        };
        // The dot number comes before the channel part in both strings: n = 0 with "_l" and "
        // Left" yields "pe0_l" and "Point enable 0 Left". Each call appends ten ports.
        for (const auto &p : dot)
            l.push_back({ p.id + d + suffix, p.name + d + word, p.row });
    }

    // Appends five ports, or six when source is set. The mono layout passes false, as it has no
    // source selector.
    void add_sidechain(list_t &l, bool ext, bool source, const char *s, const char *w)
    {
        add(l, "sct", s, w);
        // Patches the entry just appended, so this must directly follow the add of "sct". Only the
        // copy in the list changes; the shared row keeps its two items for the variants without an
        // external input.
        if (ext)
            l.back().row.items = extsc_type;
        add(l, "scm", s, w);
        add(l, "scl", s, w);
        if (source)
            add(l, "scs", s, w);
        add(l, "scr", s, w);
        add(l, "scp", s, w);
    }

    // Appends 60 ports for one channel set: 2 default times, 4 dots of 10 ports each, and the 18
    // listed below. The sequence matters because the port list is compared by index.
    void add_dynamics(list_t &l, const char *s, const char *w)
    {
        add(l, "atd", s, w);
        add(l, "rtd", s, w);
        for (int n = 0; n < 4; ++n)
            add_dot(l, n, s, w);
        for (const char *id : { "llr", "hlr", "omk", "cdr", "cwt", "cmv", "slv", "elv", "grv",
                                "cmg", "ccg", "scg", "evg", "grg", "slm", "clm", "elm", "rlm" })
            add(l, id, s, w);
    }

    void add_meters(list_t &l, const char *s, const char *w)
    {
        for (const char *id : { "ilv", "olv", "isg", "osg", "ilm", "olm" })
            add(l, id, s, w);
    }

    // MONO and STEREO have a single set of sidechain and dynamics ports, LR and MS have two.
    // STEREO still doubles its meters, one set for each channel.
    enum layout_t { MONO, STEREO, LR, MS };

    // Builds the whole port list of a variant in table order: audio ports, five global controls,
    // then the groups of the layout. Mono without sidechain input gives 2 + 5 + 5 + 60 + 6 = 78,
    // which must agree with the count written in the variant table.
    list_t expected_list(layout_t layout, bool ext)
    {
        list_t l;
        if (layout == MONO)
        {
            add(l, "in");
            add(l, "out");
            if (ext)
                add(l, "sc");
        }
        else
        {
            for (const char *id : { "in_l", "in_r", "out_l", "out_r" })
                add(l, id);
            if (ext)
            {
                // With an external sidechain the input ports follow the outputs, which moves each
                // later index up by two here and by one in mono.
                add(l, "sc_l");
                add(l, "sc_r");
            }
        }
        for (const char *id : { "bypass", "g_in", "g_out", "pause", "clear" })
            add(l, id);

        switch (layout)
        {
            case MONO:
                add_sidechain(l, ext, false, "", "");
                add_dynamics(l, "", "");
                add_meters(l, "", "");
                break;
            case STEREO:
                add_sidechain(l, ext, true, "", "");
                add_dynamics(l, "", "");
                add_meters(l, "_l", " Left");
                add_meters(l, "_r", " Right");
                break;
            case LR:
            case MS:
            {
                // The channel word differs from the selector items: names end in "Mid", while the
                // selector list says "Middle".
                const char *s0 = (layout == LR) ? "_l" : "_m", *w0 = (layout == LR) ? " Left" : " Mid";
                const char *s1 = (layout == LR) ? "_r" : "_s", *w1 = (layout == LR) ? " Right" : " Side";
                add(l, (layout == LR) ? "psel_lr" : "psel_ms");
                if (layout == MS)
                    add(l, "msl");
                // Both channels of one group are placed before the next group starts, so the ports
                // of one channel are not contiguous. For LR the sum is 4 + 5 + 1 + 12 + 120 + 12 =
                // 154; MS has one more for "msl".
                add_sidechain(l, ext, true, s0, w0);
                add_sidechain(l, ext, true, s1, w1);
                add_dynamics(l, s0, w0);
                add_dynamics(l, s1, w1);
                add_meters(l, s0, w0);
                add_meters(l, s1, w1);
                break;
            }
        }
        return l;
    }

    // Compares the lists by text, so the port table may use its own arrays. The fatal assertions
    // return from this helper only, and the calling test goes on with its next port.
    void expect_items(const char * const *actual, const char * const *expected, const std::string &id)
    {
        if (expected == nullptr)
        {
            EXPECT_EQ(nullptr, actual) << id;
            return;
        }
        ASSERT_NE(nullptr, actual) << id;
        size_t i = 0;
        for (; expected[i] != nullptr; ++i)
        {
            // Must be fatal: if the actual list ends early, going on would read beyond its null.
            ASSERT_NE(nullptr, actual[i]) << id << " item " << i;
            EXPECT_STREQ(expected[i], actual[i]) << id << " item " << i;
        }
        // Here i equals the expected length, so the actual list has to end at this place. With two
        // expected items, a third one such as "External" is reported.
        EXPECT_EQ(nullptr, actual[i]) << id << " has more items";
    }

    // The expected record of one variant. ports is written by hand and not derived from the model,
    // so a slip in the composition rules can't quietly agree with itself.
    struct variant_t
    {
        const plugin_metadata_t    *meta;
        const char                 *name;
        const char                 *description;
        const char                 *acronym;
        const char                 *uid;
        const char                 *vst;
        uint32_t                    ladspa;
        size_t                      ports;
        layout_t                    layout;
        bool                        ext;
        // Compared by address, not by content; the groups themselves are checked in the PortGroups
        // test. Null for mono without a sidechain input.
        const port_group_t         *groups;
    };

    // The test parameter is an index into this table, so a new row also needs a larger range in
    // the instantiation below.
    const variant_t variants[] =
    {
        { &dyna_processor_mono_metadata::metadata, "Dynamikprozessor Mono", "Dynamic Processor Mono",
          "DP1M", "dyna_processor_mono", "lqpm", 4868978, 78, MONO, false, nullptr },
        { &dyna_processor_stereo_metadata::metadata, "Dynamikprozessor Stereo", "Dynamic Processor Stereo",
          "DP1S", "dyna_processor_stereo", "aat9", 4868979, 87, STEREO, false, stereo_plugin_port_groups },
        { &dyna_processor_lr_metadata::metadata, "Dynamikprozessor LeftRight", "Dynamic Processor LeftRight",
          "DP1LR", "dyna_processor_lr", "hl9g", 4868980, 154, LR, false, stereo_plugin_port_groups },
        { &dyna_processor_ms_metadata::metadata, "Dynamikprozessor MidSide", "Dynamic Processor MidSide",
          "DP1MS", "dyna_processor_ms", "uvrg", 4868981, 155, MS, false, stereo_plugin_port_groups },
        { &sc_dyna_processor_mono_metadata::metadata, "Sidechain-Dynamikprozessor Mono", "Sidechain Dynamic Processor Mono",
          "SCDP1M", "sc_dyna_processor_mono", "apkx", 4868982, 79, MONO, true, mono_plugin_sidechain_port_groups },
        { &sc_dyna_processor_stereo_metadata::metadata, "Sidechain-Dynamikprozessor Stereo", "Sidechain Dynamic Processor Stereo",
          "SCDP1S", "sc_dyna_processor_stereo", "fqne", 4868983, 89, STEREO, true, stereo_plugin_sidechain_port_groups },
        { &sc_dyna_processor_lr_metadata::metadata, "Sidechain-Dynamikprozessor LeftRight", "Sidechain Dynamic Processor LeftRight",
          "SCDP1LR", "sc_dyna_processor_lr", "sxmi", 4868984, 156, LR, true, stereo_plugin_sidechain_port_groups },
        { &sc_dyna_processor_ms_metadata::metadata, "Sidechain-Dynamikprozessor MidSide", "Sidechain Dynamic Processor MidSide",
          "SCDP1MS", "sc_dyna_processor_ms", "fcj9", 4868985, 157, MS, true, stereo_plugin_sidechain_port_groups },
    };

    class DynaProcessorVariantMetadata: public ::testing::TestWithParam<size_t> {};
}

TEST_P(DynaProcessorVariantMetadata, RecordMatchesItsDescription)
{
    const variant_t &v = variants[GetParam()];
    const plugin_metadata_t *m = v.meta;
    EXPECT_STREQ(v.name, m->name);
    EXPECT_STREQ(v.description, m->description);
    EXPECT_STREQ(v.acronym, m->acronym);
    EXPECT_STREQ(v.uid, m->lv2_uid);
    EXPECT_STREQ(v.vst, m->vst_uid);
    EXPECT_EQ(4u, strlen(m->vst_uid));
    EXPECT_EQ(v.ladspa, m->ladspa_id);
    EXPECT_EQ(0x010000u, m->version);
    EXPECT_EQ(&dyna_processor_developer, m->developer);
    EXPECT_EQ(v.groups, m->port_groups);

    // The closing -1 is compared as well, so a class added or dropped before it is noticed.
    const int classes[] = { 4, 6, 7, 8, 9, 10, -1 };
    for (size_t i = 0; i < sizeof(classes) / sizeof(classes[0]); ++i)
        EXPECT_EQ(classes[i], m->classes[i]) << "class " << i;
}

TEST_P(DynaProcessorVariantMetadata, PortListMatchesTheGroupModel)
{
    const variant_t &v = variants[GetParam()];
    const port_t *ports = v.meta->ports;
    const list_t expected = expected_list(v.layout, v.ext);

    // Both sizes are fatal checks because the loop and the end entry below index the port table by
    // these counts.
    ASSERT_EQ(v.ports, expected.size());
    ASSERT_EQ(v.ports, port_list_size(ports));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const expected_t &e = expected[i];
        const port_t &p = ports[i];
        // Attaches the port id to each failure in this pass, including those raised inside
        // expect_items.
        SCOPED_TRACE(e.id);
        EXPECT_STREQ(e.id.c_str(), p.id) << "index " << i;
        EXPECT_STREQ(e.name.c_str(), p.name);
        EXPECT_EQ(e.row.unit, p.unit);
        EXPECT_EQ(e.row.role, p.role);
        EXPECT_EQ(e.row.flags, p.flags);
        // Tolerates only a few units in the last place, so the literals of the model need the same
        // digits as the port table.
        EXPECT_FLOAT_EQ(e.row.min, p.min);
        EXPECT_FLOAT_EQ(e.row.max, p.max);
        EXPECT_FLOAT_EQ(e.row.start, p.start);
        EXPECT_FLOAT_EQ(e.row.step, p.step);
        expect_items(p.items, e.row.items, e.id);
        EXPECT_EQ(nullptr, p.members);
    }

    // The entry right after the last port has to be the empty terminator that loops such as the
    // one over p->id rely on.
    const port_t &end = ports[v.ports];
    EXPECT_EQ(nullptr, end.id);
    EXPECT_EQ(nullptr, end.name);
    EXPECT_EQ(0, end.role);

    // The comparison by position would accept a duplicate that the model contains too; this check
    // doesn't depend on the model.
    std::set<std::string> ids;
    for (size_t i = 0; i < v.ports; ++i)
        EXPECT_TRUE(ids.insert(ports[i].id).second) << "duplicate id " << ports[i].id;
}

// The upper bound is exclusive: indices 0 to 7 cover the eight rows of the variant table, and a
// larger bound would read past it.
INSTANTIATE_TEST_SUITE_P(Variants, DynaProcessorVariantMetadata, ::testing::Range(size_t(0), size_t(8)));

TEST(DynaProcessorMetadata, LandmarksOfThePortLists)
{
    // Fixed positions, independent of the model. Mono has 2 audio ports and 5 globals, so "sct" is
    // at 7. LR has 4 + 5 + 1, so "sct_l" is at 10 and, six ports later, "sct_r" at 16. The left
    // dynamics start at 22, which puts "pe0_l" at 24 after the two default times, and the right
    // ones start 60 later at 82.
    EXPECT_STREQ("sct", dyna_processor_mono_ports[7].id);
    EXPECT_STREQ("sct_l", dyna_processor_lr_ports[10].id);
    EXPECT_STREQ("sct_r", dyna_processor_lr_ports[16].id);
    EXPECT_STREQ("atd_r", dyna_processor_lr_ports[82].id);
    EXPECT_STREQ("pe0_l", dyna_processor_lr_ports[24].id);
    EXPECT_STREQ("Point enable 0 Left", dyna_processor_lr_ports[24].name);

    const port_t *ilm = nullptr;
    for (const port_t *p = dyna_processor_ms_ports; p->id != nullptr; ++p)
        if (!strcmp(p->id, "ilm_m"))
            ilm = p;
    // Fatal, because the name is read through this pointer next and it stays null when no port
    // matches.
    ASSERT_NE(nullptr, ilm);
    EXPECT_STREQ("Input level meter Mid", ilm->name);
}

TEST(DynaProcessorMetadata, ItemListsAreTheEnumerations)
{
    // The counts leave out the closing null: the external list has three items and its last one is
    // at index 2.
    EXPECT_EQ(2u, list_size(dyna_proc_sc_type));
    EXPECT_EQ(3u, list_size(dyna_proc_extsc_type));
    EXPECT_STREQ("External", dyna_proc_extsc_type[2]);
    EXPECT_EQ(4u, list_size(dyna_proc_sc_modes));
    EXPECT_STREQ("Low-Pass", dyna_proc_sc_modes[2]);
    EXPECT_EQ(4u, list_size(dyna_proc_sc_sources));
    EXPECT_STREQ("Middle", dyna_proc_sel_ms[0]);
    EXPECT_STREQ("Right", dyna_proc_sel_lr[1]);
}

TEST(DynaProcessorMetadata, PortGroups)
{
    const port_group_t *g = stereo_plugin_port_groups;
    EXPECT_STREQ("stereo_in", g[0].id);
    EXPECT_STREQ("Stereo Input", g[0].name);
    EXPECT_EQ(GRP_STEREO, g[0].type);
    EXPECT_EQ(PGF_IN, g[0].flags);
    EXPECT_STREQ("in_l", g[0].items[0].id);
    EXPECT_EQ(PGR_LEFT, g[0].items[0].role);
    EXPECT_STREQ("in_r", g[0].items[1].id);
    EXPECT_EQ(PGR_RIGHT, g[0].items[1].role);
    // Both the items of a group and the groups themselves end with an entry whose id is null.
    EXPECT_EQ(nullptr, g[0].items[2].id);
    EXPECT_EQ(nullptr, g[0].parent_id);
    EXPECT_STREQ("stereo_out", g[1].id);
    EXPECT_STREQ("Stereo Output", g[1].name);
    EXPECT_EQ(PGF_OUT, g[1].flags);
    EXPECT_STREQ("out_r", g[1].items[1].id);
    EXPECT_EQ(nullptr, g[2].id);

    // The mono sidechain set has three groups, so index 3 is the terminator. The parent of the
    // sidechain group is given by id and has to name the main input group at index 0.
    g = mono_plugin_sidechain_port_groups;
    EXPECT_STREQ("mono_in", g[0].id);
    EXPECT_EQ(GRP_MONO, g[0].type);
    EXPECT_STREQ("in", g[0].items[0].id);
    EXPECT_EQ(PGR_CENTER, g[0].items[0].role);
    EXPECT_STREQ("Mono Output", g[1].name);
    EXPECT_STREQ("out", g[1].items[0].id);
    EXPECT_STREQ("sidechain_in", g[2].id);
    EXPECT_STREQ("Sidechain Input", g[2].name);
    EXPECT_EQ(PGF_SIDECHAIN, g[2].flags);
    EXPECT_STREQ("sc", g[2].items[0].id);
    EXPECT_STREQ("mono_in", g[2].parent_id);
    EXPECT_EQ(nullptr, g[3].id);

    // Same arrangement in stereo: the sidechain pair keeps the left, right order of the main input
    // and names "stereo_in" as its parent.
    g = stereo_plugin_sidechain_port_groups;
    EXPECT_STREQ("stereo_in", g[0].id);
    EXPECT_STREQ("stereo_out", g[1].id);
    EXPECT_STREQ("sidechain_in", g[2].id);
    EXPECT_EQ(GRP_STEREO, g[2].type);
    EXPECT_EQ(PGF_SIDECHAIN, g[2].flags);
    EXPECT_STREQ("sc_l", g[2].items[0].id);
    EXPECT_EQ(PGR_LEFT, g[2].items[0].role);
    EXPECT_STREQ("sc_r", g[2].items[1].id);
    EXPECT_EQ(PGR_RIGHT, g[2].items[1].role);
    EXPECT_STREQ("stereo_in", g[2].parent_id);
    EXPECT_EQ(nullptr, g[3].id);
}
