/*
 * Builds each plug-in variant with one plain port per metadata entry, lets the base class bind
 * them, and reads back which port each pointer reached. Probe does the building and turns its
 * protected pointers into pairs of field name and port identifier; expected() derives the same
 * pairs from the naming rules alone, and the first test compares the two. The second test hands
 * the ports over with two of them exchanged and requires the plug-in to stay unbound. Ports must
 * be added in list order before init(), and the plug-in must be destroyed before they are deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include <core/wrapper.h>
#include <metadata/dyna_processor.h>
#include <metadata/port_list.h>
#include <plugins/dyna_processor.h>

// The identifier behind every port pointer that the binding sets, for every
// variant, against the port lists' naming: a swap of two ports of the same
// kind shows as a wrong identifier.

using namespace urx;

namespace
{
    // What it takes to construct one variant, plus the two facts expected() needs to work out its
    // port names: whether there is a sidechain input and how the channels are processed.
    struct variant_t
    {
        // Points at the static metadata; its port list ends at an entry whose id is null.
        const plugin_metadata_t    *meta;
        bool                        sidechain;
        size_t                      mode;
    };

    // One row per URX_VARIANT line of variants.def, so a variant added there is tested here with
    // no further edit.
    const variant_t variants[] =
    {
#define URX_VARIANT(name, sidechain, mode) { &name##_metadata::metadata, sidechain, dyna_processor_base::mode },
#include <metadata/variants.def>
#undef URX_VARIANT
    };

    // A plug-in of one variant with a plain port per list entry.
    class Probe: public dyna_processor_base
    {
        public:
            IWrapper                wrapper;
            // The ports in the order they were handed over. Probe created them and deletes them
            // itself.
            std::vector<IPort *>    owned;

            // The default pair { 0, 0 } exchanges the first port with itself, which leaves the
            // list order intact. Other values are indices into the metadata's port list and must
            // lie inside it.
            explicit Probe(const variant_t &v, std::pair<size_t, size_t> swapped = { 0, 0 }):
                dyna_processor_base(*v.meta, v.sidechain, v.mode)
            {
                for (const port_t *p = v.meta->ports; p->id != nullptr; ++p)
                    owned.push_back(new IPort(p));
                // The exchange comes before add_port(), so the plug-in receives a well-formed set
                // of ports with two in each other's place.
                std::swap(owned[swapped.first], owned[swapped.second]);
                for (IPort *p : owned)
                    add_port(p);
                // Binding happens in here, from the ports added above; the bound flag and the
                // pointers mean something only afterwards.
                init(&wrapper);
            }

            ~Probe() override
            {
                // The plug-in lets go first, while the ports it points at still exist.
                destroy();
                for (IPort *p : owned)
                    delete p;
            }

            bool is_bound() const   { return bound; }

            // "id" of the port behind every pointer of channel i, "-" for null.
            std::vector<std::pair<std::string, std::string>> channel_ports(size_t i) const
            {
                // There is no range check: i must be below the variant's channel count, 1 for mono
                // and 2 otherwise.
                const channel_t *c = &channels[i];
                std::vector<std::pair<std::string, std::string>> v;
                // The field name travels with the identifier, so a mismatch in the test output
                // names the pointer that went wrong.
                auto add = [&v](const std::string &field, const IPort *p) {
                    v.emplace_back(field, (p != nullptr) ? p->metadata()->id : "-");
                };
                add("p_in", c->p_in);
                add("p_out", c->p_out);
                add("p_sc_in", c->p_sc_in);
                // Listed in the order of the graph enum, because the loop indexes it by j. A graph
                // added to the enum needs a name here too, or the loop runs past the array.
                const char * const graphs[] = { "GRAPH_IN", "GRAPH_SC", "GRAPH_ENV", "GRAPH_GAIN", "GRAPH_OUT" };
                for (size_t j = 0; j < GRAPH_TOTAL; ++j)
                    add(graphs[j], c->p_graph[j]);
                // The same rule holds for the level enum and its meters.
                const char * const levels[] = { "LEVEL_IN", "LEVEL_SC", "LEVEL_ENV", "LEVEL_GAIN", "LEVEL_CURVE", "LEVEL_OUT" };
                for (size_t j = 0; j < LEVEL_TOTAL; ++j)
                    add(levels[j], c->p_meter[j]);
                add("p_sc_type", c->p_sc_type);
                add("p_sc_mode", c->p_sc_mode);
                add("p_sc_listen", c->p_sc_listen);
                add("p_sc_source", c->p_sc_source);
                add("p_sc_reactivity", c->p_sc_reactivity);
                add("p_sc_preamp", c->p_sc_preamp);
                for (size_t j = 0; j < DOTS; ++j)
                {
                    const std::string n = std::to_string(j);
                    add("p_dot_on" + n, c->p_dot_on[j]);
                    add("p_dot_in" + n, c->p_dot_in[j]);
                    add("p_dot_out" + n, c->p_dot_out[j]);
                    add("p_dot_knee" + n, c->p_dot_knee[j]);
                    add("p_attack_on" + n, c->p_attack_on[j]);
                    add("p_attack_level" + n, c->p_attack_level[j]);
                    add("p_release_on" + n, c->p_release_on[j]);
                    add("p_release_level" + n, c->p_release_level[j]);
                }
                // There are more reaction times than dots to name them after: index 0 is the
                // default time and the rest are numbered from zero in the port list, as expected()
                // spells out.
                for (size_t j = 0; j < REACTIONS; ++j)
                {
                    const std::string n = std::to_string(j);
                    add("p_attack_time" + n, c->p_attack_time[j]);
                    add("p_release_time" + n, c->p_release_time[j]);
                }
                add("p_low_ratio", c->p_low_ratio);
                add("p_high_ratio", c->p_high_ratio);
                add("p_makeup", c->p_makeup);
                add("p_dry", c->p_dry);
                add("p_wet", c->p_wet);
                add("p_curve", c->p_curve);
                add("p_model", c->p_model);
                return v;
            }

            // The test compares this list unsorted, so the order of the calls below must match the
            // order of the literal there.
            std::vector<std::pair<std::string, std::string>> common_ports() const
            {
                std::vector<std::pair<std::string, std::string>> v;
                auto add = [&v](const std::string &field, const IPort *p) {
                    v.emplace_back(field, (p != nullptr) ? p->metadata()->id : "-");
                };
                add("p_bypass", p_bypass);
                add("p_in_gain", p_in_gain);
                add("p_out_gain", p_out_gain);
                add("p_pause", p_pause);
                add("p_clear", p_clear);
                add("p_ms_listen", p_ms_listen);
                return v;
            }
    };

    // The identifiers each pointer should reach, from the lists' naming:
    // audio ports carry _l/_r in every two-channel variant; the settings
    // carry the channel's postfix only where each channel has its own; the
    // level graphs and meters of the input and output are per channel
    // whenever there are two.
    std::vector<std::pair<std::string, std::string>> expected(const variant_t &v, size_t i)
    {
        const bool mono     = v.mode == dyna_processor_base::PROC_MONO;
        const bool stereo   = v.mode == dyna_processor_base::PROC_STEREO;
        const bool ms       = v.mode == dyna_processor_base::PROC_MID_SIDE;
        const std::string audio     = (mono) ? "" : (i == 0) ? "_l" : "_r";
        // For the second channel this gives "_s" in mid/side, "_r" in left/right and stereo, and
        // nothing in mono.
        const std::string own       = (ms) ? ((i == 0) ? "_m" : "_s") : audio;
        // The stereo variant has one set of controls, so both of its channels are expected to
        // point at the same ports, such as "sct" without a postfix.
        const std::string settings  = (stereo) ? "" : own;
        // The stereo variant's second channel has no level, envelope, gain
        // or curve outputs of its own.
        const bool outputs  = !(stereo && (i > 0));
        // Replaces the identifier by "-", the text Probe writes for a null pointer, where the
        // channel should have no such output.
        auto out = [outputs](const std::string &id) { return (outputs) ? id : std::string("-"); };

        // A mono variant has no source selector, and one without a sidechain has no sidechain
        // input; both pointers must stay null rather than reach some other port.
        std::vector<std::pair<std::string, std::string>> e =
        {
            { "p_in", "in" + audio },
            { "p_out", "out" + audio },
            { "p_sc_in", (v.sidechain) ? "sc" + audio : "-" },
            { "GRAPH_IN", "isg" + own },
            { "GRAPH_SC", out("scg" + settings) },
            { "GRAPH_ENV", out("evg" + settings) },
            { "GRAPH_GAIN", out("grg" + settings) },
            { "GRAPH_OUT", "osg" + own },
            { "LEVEL_IN", "ilm" + own },
            { "LEVEL_SC", out("slm" + settings) },
            { "LEVEL_ENV", out("elm" + settings) },
            { "LEVEL_GAIN", out("rlm" + settings) },
            { "LEVEL_CURVE", out("clm" + settings) },
            { "LEVEL_OUT", "olm" + own },
            { "p_sc_type", "sct" + settings },
            { "p_sc_mode", "scm" + settings },
            { "p_sc_listen", "scl" + settings },
            { "p_sc_source", (mono) ? "-" : "scs" + settings },
            { "p_sc_reactivity", "scr" + settings },
            { "p_sc_preamp", "scp" + settings },
        };
        // Dot 2 of a left channel, for example, expects p_dot_in2 at "tl2_l" in the left/right
        // variant and at "tl2" in the stereo one.
        for (size_t j = 0; j < dyna_processor_base::DOTS; ++j)
        {
            const std::string n = std::to_string(j);
            e.insert(e.end(), {
                { "p_dot_on" + n, "pe" + n + settings },
                { "p_dot_in" + n, "tl" + n + settings },
                { "p_dot_out" + n, "gl" + n + settings },
                { "p_dot_knee" + n, "kn" + n + settings },
                { "p_attack_on" + n, "ae" + n + settings },
                { "p_attack_level" + n, "al" + n + settings },
                { "p_release_on" + n, "re" + n + settings },
                { "p_release_level" + n, "rl" + n + settings },
            });
        }
        // Time 0 applies by default and has identifiers of its own, without a number.
        e.insert(e.end(), {
            { "p_attack_time0", "atd" + settings },
            { "p_release_time0", "rtd" + settings },
        });
        // The port numbers lag the pointer index by one: p_attack_time1 belongs to "at0",
        // p_attack_time2 to "at1".
        for (size_t j = 1; j < dyna_processor_base::REACTIONS; ++j)
        {
            const std::string n = std::to_string(j - 1);
            e.insert(e.end(), {
                { "p_attack_time" + std::to_string(j), "at" + n + settings },
                { "p_release_time" + std::to_string(j), "rt" + n + settings },
            });
        }
        e.insert(e.end(), {
            { "p_low_ratio", "llr" + settings },
            { "p_high_ratio", "hlr" + settings },
            { "p_makeup", "omk" + settings },
            { "p_dry", "cdr" + settings },
            { "p_wet", "cwt" + settings },
            { "p_curve", out("ccg" + settings) },
            { "p_model", out("cmg" + settings) },
        });
        return e;
    }

    // Sorted by field, so that the two sides compare whatever order they
    // were listed in.
    std::vector<std::pair<std::string, std::string>> sorted(std::vector<std::pair<std::string, std::string>> v)
    {
        // Pairs order by field name first. The field names within one list are unique, so the
        // identifier does not affect the order.
        std::sort(v.begin(), v.end());
        return v;
    }
}

TEST(DynaProcessorBinding, EveryPointerReachesThePortOfItsIdentifier)
{
    for (const variant_t &v : variants)
    {
        SCOPED_TRACE(v.meta->lv2_uid);
        Probe probe(v);
        // Stops here when binding failed, as the pointers compared below would say nothing about
        // the naming.
        ASSERT_TRUE(probe.is_bound());

        const bool ms = v.mode == dyna_processor_base::PROC_MID_SIDE;
        // The mid/side listen switch exists in that variant alone; elsewhere its pointer must be
        // null.
        EXPECT_EQ(probe.common_ports(), (std::vector<std::pair<std::string, std::string>>{
            { "p_bypass", "bypass" }, { "p_in_gain", "g_in" }, { "p_out_gain", "g_out" },
            { "p_pause", "pause" }, { "p_clear", "clear" }, { "p_ms_listen", (ms) ? "msl" : "-" } }));

        const size_t channels = (v.mode == dyna_processor_base::PROC_MONO) ? 1 : 2;
        for (size_t i = 0; i < channels; ++i)
        {
            SCOPED_TRACE("channel " + std::to_string(i));
            EXPECT_EQ(sorted(probe.channel_ports(i)), sorted(expected(v, i)));
        }
    }
}

TEST(DynaProcessorBinding, PortsHandedOverInAnotherOrderLeaveThePluginUnbound)
{
    // Two knobs of the same range (tl0 and gl0) and two audio inputs.
    for (const variant_t &v : variants)
    {
        SCOPED_TRACE(v.meta->lv2_uid);
        const port_t *list = v.meta->ports;
        // Index 0 doubles as "not found yet", which the two assertions after the loop turn into a
        // failure.
        size_t tl0 = 0, gl0 = 0;
        for (size_t k = 0; list[k].id != nullptr; ++k)
        {
            // rfind() with position 0 tests for a prefix, so "tl0", "tl0_l" and "tl0_m" all match.
            // The first hit is kept, which picks the first channel's knob where there are two.
            const std::string id = list[k].id;
            if (id.rfind("tl0", 0) == 0)
                tl0 = (tl0 == 0) ? k : tl0;
            if (id.rfind("gl0", 0) == 0)
                gl0 = (gl0 == 0) ? k : gl0;
        }
        ASSERT_NE(tl0, 0u);
        ASSERT_NE(gl0, 0u);

        // The two ports have the same kind and range, so the identifier is what gives the exchange
        // away.
        Probe swapped_knobs(v, { tl0, gl0 });
        EXPECT_FALSE(swapped_knobs.is_bound());

        // The control case: exchanging a port with itself goes through the same constructor path
        // and must still bind, so the refusal above is due to the order.
        Probe same(v, { tl0, tl0 });
        EXPECT_TRUE(same.is_bound());
    }
}
