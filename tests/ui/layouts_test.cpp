/*
 * Runs the rows of a variant table through one fixture: SetUp() builds an editor whose factory
 * records the widgets, and the tests compare the recorded attributes with the host ports.
 * references() and bound() collect port names from those widgets, and resolve() turns a name into
 * the host port behind it. What a bracketed name such as tl0[psel] stands for depends on an index
 * port, so tests loop over selections() and call select() before resolving. ChannelSelection
 * reuses the fixture for variants with an index port.
 */
#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <metadata/dyna_processor.h>
#include <metadata/port_list.h>
#include <metadata/units.h>
#include <ui/expression.h>
#include <ui/plugin_ui.h>
#include <ui/support/test_editor.h>
#include <ui/ui_switched_port.h>

// The builtin layouts of all eight variants, built through a recording
// factory over the variants' real port lists: every port an attribute names
// must exist, and every input must have its widget.

namespace urx
{
    using test::RecordingWidget;
    using test::TestEditor;
    using test::TestUIPort;

    namespace
    {
        struct variant_t
        {
            const plugin_metadata_t    *meta;
            const char                 *selector;       // index port choosing the channel, or null
        };

        // GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
        // variant_t. Without it a failing parameter would be printed as raw bytes.
        void PrintTo(const variant_t &v, std::ostream *os)
        {
            *os << v.meta->lv2_uid;
        }

        // The order matters: the second INSTANTIATE_TEST_SUITE_P picks rows 2, 3, 6 and 7 by
        // index, and those must be the rows with a selector.
        const variant_t variants[] =
        {
            { &dyna_processor_mono_metadata::metadata,          nullptr },
            { &dyna_processor_stereo_metadata::metadata,        nullptr },
            { &dyna_processor_lr_metadata::metadata,            "psel" },
            { &dyna_processor_ms_metadata::metadata,            "psel" },
            { &sc_dyna_processor_mono_metadata::metadata,       nullptr },
            { &sc_dyna_processor_stereo_metadata::metadata,     nullptr },
            { &sc_dyna_processor_lr_metadata::metadata,         "psel" },
            { &sc_dyna_processor_ms_metadata::metadata,         "psel" },
        };

        // The length is tested first because s.size() - n would wrap around for a shorter string.
        // With the tail "_id", "hue_id" is compared from position 3, and "id" is turned down at
        // once.
        bool ends_with(const std::string &s, const char *tail)
        {
            size_t n = strlen(tail);
            return (s.size() >= n) && (s.compare(s.size() - n, n, tail) == 0);
        }

        // Port names inside an expression (":name").
        std::vector<std::string> expression_ports(const std::string &text)
        {
            std::vector<std::string> res;
            for (size_t i = 0; i < text.size(); ++i)
            {
                // A colon starts a name only when a letter or underscore follows, so one at the
                // end of the text or before a digit is passed over.
                if ((text[i] != ':') || (i + 1 >= text.size()) ||
                    !(isalpha((unsigned char)text[i + 1]) || text[i + 1] == '_'))
                    continue;
                size_t j = i + 1;
                while ((j < text.size()) && (isalnum((unsigned char)text[j]) || (text[j] == '_')))
                    ++j;
                res.push_back(text.substr(i + 1, j - i - 1));
                // Stops on the last character of the name, as ++i then moves to the one after it.
                // In ":mode == 1" the colon is at 0 and j stops at 5, so "mode" is stored and the
                // scan goes on from 5.
                i = j - 1;
            }
            return res;
        }
    }

    class Layouts: public ::testing::TestWithParam<variant_t>
    {
        protected:
            test::TempHome      home;
            TestEditor         *e       = nullptr;
            std::string         errors;

            void SetUp() override
            {
                // The constructor already builds the layout, so the capture has to start before it
                // and end right after it.
                testing::internal::CaptureStderr();
                e       = new TestEditor(GetParam().meta);
                errors  = testing::internal::GetCapturedStderr();
            }

            void TearDown() override
            {
                delete e;
            }

            // Values of the selector to try: every channel, or none.
            std::vector<float> selections()
            {
                const char *sel = GetParam().selector;
                // A variant without an index port still gets one entry, so loops over the result
                // run their body once.
                if (sel == nullptr)
                    return { 0.0f };
                const port_t *m = e->find(sel)->metadata();
                std::vector<float> res;
                for (size_t i = 0; i < list_size(m->items); ++i)
                    res.push_back(float(i));
                return res;
            }

            // Assigning value just stores the number; notifyAll() is what makes switched ports and
            // widgets follow. Does nothing without a selector, so callers need not check for one.
            void select(float v)
            {
                const char *sel = GetParam().selector;
                if (sel == nullptr)
                    return;
                e->find(sel)->value = v;
                e->find(sel)->notifyAll();
            }

            // The host port a name stands for under the current selection.
            TestUIPort *resolve(const std::string &name)
            {
                // The editor's own lookup is used, so aliases and templates count as well.
                // Comparing the result by address with the host ports also gives back the concrete
                // type without a cast.
                IUIPort *p = e->ui->port(name.c_str());
                if (p == nullptr)
                    return nullptr;
                for (TestUIPort *h: e->ports)
                    if (h == p)
                        return h;
                // Otherwise a template, possibly reached through an alias.
                UISwitchedPort *sp = dynamic_cast<UISwitchedPort *>(p);
                if (sp == nullptr)
                    return nullptr;
                // The target changes with the index port, so the answer holds until the next
                // select(). A null target matches no host port and ends in null.
                IUIPort *t = sp->current();
                for (TestUIPort *h: e->ports)
                    if (h == t)
                        return h;
                return nullptr;
            }

            // Every (widget, attribute, port name) the layout refers to.
            struct ref_t { RecordingWidget *w; std::string att; std::string port; };

            // Collects the names as the layout writes them, without resolving, so one list can be
            // checked again under every selection.
            std::vector<ref_t> references()
            {
                std::vector<ref_t> refs;
                for (RecordingWidget *w: e->factory->created)
                {
                    for (auto &a: w->attributes)
                    {
                        const std::string &n = a.first, &v = a.second;
                        bool label_text = (w->getClass() == W_LABEL) && (n == "id");
                        if ((n == "id") || (n == "id2") || ends_with(n, "_id") || label_text)
                            refs.push_back({ w, n, v });
                        else if (n == "visibility")
                            for (const std::string &p: expression_ports(v))
                                refs.push_back({ w, n, p });
                        else if (n == "coord")
                        {
                            // Items are separated by semicolons, and one that starts with a colon
                            // names a port. "0;:a;1" gives "0", then ":a", which is stored as "a",
                            // then "1".
                            size_t start = 0;
                            while (start <= v.size())
                            {
                                size_t end = v.find(';', start);
                                // Without a further semicolon end is npos; the count then exceeds
                                // what is left, and substr() cuts it to the end of the text.
                                std::string item = v.substr(start, end - start);
                                if ((!item.empty()) && (item[0] == ':'))
                                    refs.push_back({ w, n, item.substr(1) });
                                if (end == std::string::npos)
                                    break;
                                start = end + 1;
                            }
                        }
                    }
                }
                for (PortAlias *a: e->factory->aliases)
                    refs.push_back({ nullptr, "alias", a->alias() });
                return refs;
            }

            // The host ports that widgets of a kind name through attribute att.
            std::set<TestUIPort *> bound(widget_t kind, std::initializer_list<const char *> atts)
            {
                // The set is the union over the selections: a knob on tl0[psel] counts for that
                // port of both channels. Names that do not resolve are passed over here, since
                // EveryReferencedPortExists reports them. Afterwards the last channel stays
                // selected.
                std::set<TestUIPort *> res;
                for (float s: selections())
                {
                    select(s);
                    for (RecordingWidget *w: e->factory->of_kind(kind))
                        for (const char *att: atts)
                            if (w->attribute(att) != nullptr)
                                if (TestUIPort *p = resolve(w->attribute(att)))
                                    res.insert(p);
                }
                return res;
            }
    };

    TEST_P(Layouts, BuildsWithoutComplaint)
    {
        EXPECT_EQ(errors, "");
        EXPECT_EQ(e->factory->of_kind(W_PLUGIN).size(), 1u);
        EXPECT_EQ(e->factory->of_kind(W_GRAPH).size(), 2u);
    }

    TEST_P(Layouts, EveryReferencedPortExists)
    {
        std::vector<ref_t> refs = references();
        // The floor keeps the loops below from passing on an almost empty list, as they would if
        // the layout had not been built.
        ASSERT_GT(refs.size(), 100u);
        for (float s: selections())
        {
            select(s);
            for (const ref_t &r: refs)
                EXPECT_NE(resolve(r.port), nullptr)
                    << ((r.w != nullptr) ? r.w->label() : std::string("port alias")) << " " << r.att
                    << "=" << r.port << " (selection " << s << ")";
        }
    }

    TEST_P(Layouts, EveryVisibilityExpressionParses)
    {
        size_t n = 0;
        for (RecordingWidget *w: e->factory->created)
        {
            const char *v = w->attribute("visibility");
            if (v == nullptr)
                continue;
            Expression expr;
            expr.init(e->ui, nullptr);
            EXPECT_TRUE(expr.parse(v)) << w->label() << ": " << v;
            ++n;
        }
        EXPECT_GT(n, 0u);
    }

    TEST_P(Layouts, EveryInputHasItsWidget)
    {
        std::set<TestUIPort *> knobs    = bound(W_KNOB, { "id" });
        std::set<TestUIPort *> toggles  = bound(W_SWITCH, { "id" });
        std::set<TestUIPort *> buttons  = bound(W_BUTTON, { "id" });
        std::set<TestUIPort *> combos   = bound(W_COMBO, { "id" });
        std::set<TestUIPort *> meters   = bound(W_METER, { "id", "id2" });
        std::set<TestUIPort *> meshes   = bound(W_MESH, { "id" });
        // A boolean input may be served by a switch or by a button, so the two sets are merged.
        toggles.insert(buttons.begin(), buttons.end());

        for (TestUIPort *p: e->ports)
        {
            const port_t *m = p->metadata();
            std::string id  = m->id;
            // The role decides first: meters and meshes have widgets of their own, and roles other
            // than these and ROLE_CONTROL are skipped. For controls the unit then picks the
            // widget, with a knob for whatever is neither UNIT_BOOL nor UNIT_ENUM.
            if (m->role == ROLE_METER)
                EXPECT_EQ(meters.count(p), 1u) << id << " has no meter";
            else if (m->role == ROLE_MESH)
                EXPECT_EQ(meshes.count(p), 1u) << id << " is drawn by no mesh";
            else if (m->role != ROLE_CONTROL)
                continue;
            else if (m->unit == UNIT_BOOL)
                EXPECT_EQ(toggles.count(p), 1u) << id << " has no switch or button";
            else if (m->unit == UNIT_ENUM)
                EXPECT_EQ(combos.count(p), 1u) << id << " has no combo box";
            else
                EXPECT_EQ(knobs.count(p), 1u) << id << " has no knob";
        }
    }

    TEST_P(Layouts, CurveGraphHasAxesGridCurvesAndDots)
    {
        // Relies on the curve graph being the first in the factory's list of graphs.
        RecordingWidget *curve = e->factory->of_kind(W_GRAPH)[0];
        std::map<widget_t, int> kinds;
        for (IWidget *c: curve->children)
            ++kinds[c->getClass()];
        EXPECT_EQ(kinds[W_AXIS], 2);
        EXPECT_GE(kinds[W_MARKER], 14);
        EXPECT_EQ(kinds[W_CENTER], 1);
        EXPECT_GE(kinds[W_TEXT], 2);

        for (float s: selections())
        {
            select(s);
            int editable = 0, led = 0;
            // A set, so that two editable dots on the same port would leave fewer than four
            // entries.
            std::set<TestUIPort *> thresholds;
            for (IWidget *c: curve->children)
            {
                // The cast holds because this editor's factory records graph objects too; the
                // editor in RealGraphObjectsBindToTheirPorts would not allow it.
                RecordingWidget *d = static_cast<RecordingWidget *>(c);
                if (d->getClass() != W_DOT)
                    continue;
                if ((d->attribute("editable") != nullptr) && (std::string(d->attribute("editable")) == "true"))
                {
                    ++editable;
                    thresholds.insert(resolve(d->attribute("hpos_id")));
                }
                if ((d->attribute("led") != nullptr) && (std::string(d->attribute("led")) == "true"))
                {
                    // The moving level dot: envelope level in, curve level out.
                    ++led;
                    TestUIPort *in = resolve(d->attribute("hpos_id")), *out = resolve(d->attribute("vpos_id"));
                    ASSERT_NE(in, nullptr);
                    ASSERT_NE(out, nullptr);
                    EXPECT_EQ(std::string(in->metadata()->id).substr(0, 3), "elm");
                    EXPECT_EQ(std::string(out->metadata()->id).substr(0, 3), "clm");
                }
            }
            EXPECT_EQ(editable, 4);
            EXPECT_EQ(led, 1);
            EXPECT_EQ(thresholds.size(), 4u);
        }
    }

    // With the real graph objects the layout builds as quietly, and the
    // meshes listen to the mesh ports of the channel shown.
    TEST_P(Layouts, RealGraphObjectsBindToTheirPorts)
    {
        testing::internal::CaptureStderr();
        TestEditor real(GetParam().meta, &builtin_resource_set, true, true);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(real.factory->of_kind(W_MESH).empty());
        for (TestUIPort *p: real.ports)
        {
            std::string id = p->metadata()->id;
            // select() is not called on this editor, so its initial channel stays. With a
            // selector, ports ending in _r or _s belong to the channel not shown and may have no
            // listener; without one the suffix excuses nothing.
            bool hidden_channel = (GetParam().selector != nullptr) &&
                                  (ends_with(id, "_r") || ends_with(id, "_s"));
            if ((p->metadata()->role == ROLE_MESH) && (!hidden_channel))
            {
                EXPECT_GT(p->listener_count(), 0u) << id;
            }
        }
    }

    // A fixture of its own, because GoogleTest instantiates by fixture name: these tests run for
    // the selectable variants alone, and the inherited Layouts tests are not repeated.
    class ChannelSelection: public Layouts
    {
    };

    TEST_P(ChannelSelection, LeftRightAndMidSideShowTheSelectedChannel)
    {
        RecordingWidget *knob = nullptr;
        for (RecordingWidget *w: e->factory->of_kind(W_KNOB))
            if ((w->attribute("id") != nullptr) && (std::string(w->attribute("id")) == "tl0[psel]"))
                knob = w;
        ASSERT_NE(knob, nullptr);

        // A widget bound to the template hears of every change of channel.
        test::CountingListener heard;
        e->ui->port("tl0[psel]")->bind(&heard);
        const char *names[2] = { nullptr, nullptr };
        for (float s: selections())
        {
            heard.seen.clear();
            select(s);
            names[int(s)] = resolve("tl0[psel]")->metadata()->id;
            EXPECT_EQ(heard.seen.size(), 1u);
        }
        // Among the selectable variants, a uid ending in s goes with the id suffixes _m and _s,
        // any other with _l and _r.
        bool ms = GetParam().meta->lv2_uid[strlen(GetParam().meta->lv2_uid) - 1] == 's';
        EXPECT_STREQ(names[0], ms ? "tl0_m" : "tl0_l");
        EXPECT_STREQ(names[1], ms ? "tl0_s" : "tl0_r");
    }

    TEST_P(ChannelSelection, ZoneMarkersFollowTheChannelShown)
    {
        bool ms = GetParam().meta->lv2_uid[strlen(GetParam().meta->lv2_uid) - 1] == 's';
        RecordingWidget *marker = nullptr;
        for (RecordingWidget *w: e->factory->of_kind(W_MARKER))
            if ((w->attribute("id") != nullptr) && (std::string(w->attribute("id")) == "al0[psel]"))
                marker = w;
        ASSERT_NE(marker, nullptr);
        TestUIPort *first = e->find(ms ? "ae0_m" : "ae0_l");

        select(0.0f);
        EXPECT_FALSE(marker->isVisible());      // dot 0 is on, its attack zone off
        first->value = 1.0f;
        first->notifyAll();
        EXPECT_TRUE(marker->isVisible());
        // Switching away and back shows that the marker reads the port of the current channel: it
        // hides on channel 1 and shows again on channel 0, with nothing but the selector changed
        // in between.
        select(1.0f);
        EXPECT_FALSE(marker->isVisible());      // the other channel's zone is off
        select(0.0f);
        EXPECT_TRUE(marker->isVisible());
    }

    // The returned text becomes part of the test name, so each uid has to be unique and made of
    // letters, digits and underscores.
    static std::string variant_name(const ::testing::TestParamInfo<variant_t> &info)
    {
        return info.param.meta->lv2_uid;
    }

    INSTANTIATE_TEST_SUITE_P(AllVariants, Layouts, ::testing::ValuesIn(variants), variant_name);
    INSTANTIATE_TEST_SUITE_P(SelectableVariants, ChannelSelection,
        ::testing::Values(variants[2], variants[3], variants[6], variants[7]), variant_name);
}
