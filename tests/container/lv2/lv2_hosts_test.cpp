/*
 * Runs command-line LV2 tools on the built bundle and compares their text output, and the audio
 * that lv2apply writes, with the variant table and its port metadata. shell() collects the output
 * of a command, parse_ports() turns lv2info text into one map per port, and rms() measures one
 * channel of a WAV file. The fixture gives each test its own temporary directory. A change to the
 * ports, the groups or their order in the metadata shows up here when the bundle does not follow
 * it.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <container/lv2/lv2_variants.h>
#include <container/lv2/shared/lv2_port_rules.h>
#include <metadata/port_list.h>
#include <metadata/shared_ports.h>
#include <metadata/units.h>

// The bundle in the build tree as Debian's LV2 tools see it: the validator,
// the plug-in lister, the plug-in inspector and a host that processes a WAV
// file, checked with sox against the variants' metadata and the analytic
// gain of the transfer curve.

namespace urx
{
    namespace test
    {
        namespace
        {
            // Put in front of a command, this sets the search path for that command only, so
            // plug-ins installed elsewhere on the machine do not appear. The final space separates
            // it from what follows.
            const std::string LV2_ENV = std::string("LV2_PATH='") + URX_LV2_PATH + "' ";

            // Environment of a host process that loads our library: an
            // instrumented build needs the sanitizer runtime first, and the
            // host's own allocations are none of our business.
            std::string library_env()
            {
#ifdef URX_HOST_PRELOAD
                return LV2_ENV + "LD_PRELOAD='" URX_HOST_PRELOAD "' ASAN_OPTIONS=detect_leaks=0 ";
#else
                return LV2_ENV;
#endif
            }

            // Exit status and output (stdout and stderr) of a shell command.
            int shell(const std::string &cmd, std::string *output)
            {
                // Callers reuse one string for several commands, so the output of the previous one
                // must go first.
                output->clear();
                FILE *p = popen((cmd + " 2>&1").c_str(), "r");
                if (p == nullptr)
                    return -1;
                char buf[4096];
                size_t n;
                // Reads up to the end of the output before pclose(), which closes the pipe: a
                // command still writing would then be stopped by SIGPIPE and its status would be
                // wrong.
                while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
                    output->append(buf, n);
                const int status = pclose(p);
                // An exit status lies between 0 and 255, so -1 stands apart for a command that was
                // ended by a signal, for example a crashed host.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }

            bool have_tools()
            {
                std::string out;
                return shell("command -v sord_validate lv2ls lv2info lv2apply sox", &out) == 0;
            }

            // Splits at newlines without keeping them. A last line without a newline is kept, and
            // a final newline adds no empty line, so "a\nb" and "a\nb\n" both give two lines.
            std::vector<std::string> lines(const std::string &text)
            {
                std::vector<std::string> result;
                size_t start = 0;
                while (start < text.size())
                {
                    size_t end = text.find('\n', start);
                    if (end == std::string::npos)
                        end = text.size();
                    result.push_back(text.substr(start, end - start));
                    start = end + 1;
                }
                return result;
            }

            // One "Port N:" block of lv2info: each field with its values
            // (continuation lines and scale points appended).
            typedef std::map<std::string, std::vector<std::string>> port_info_t;

            // Goes by indentation: one tab and "Port " open a new block, two tabs start a field,
            // and a third tab or a space after the two adds a value to the field named last. For
            // example, two tabs and "Name:   Gain" store "Gain" under "Name". Text before the
            // first port is skipped.
            std::vector<port_info_t> parse_ports(const std::string &text)
            {
                std::vector<port_info_t> ports;
                std::string key;
                for (const std::string &l : lines(text))
                {
                    if (l.compare(0, 6, "\tPort ") == 0)
                    {
                        ports.emplace_back();
                        // Without this, a continuation line right after the heading would be filed
                        // under the last field name of the previous port.
                        key.clear();
                        continue;
                    }
                    // The length check also guarantees that rest has a first character to look at
                    // below.
                    if ((ports.empty()) || (l.size() < 3) || (l.compare(0, 2, "\t\t") != 0))
                        continue;
                    const std::string rest = l.substr(2);
                    if (rest[0] == '\t')
                        ports.back()[key].push_back(rest.substr(1));       // a scale point
                    else if (rest[0] == ' ')
                        ports.back()[key].push_back(rest.substr(rest.find_first_not_of(' ')));
                    else
                    {
                        const size_t colon = rest.find(':');
                        key = rest.substr(0, colon);
                        const size_t v = rest.find_first_not_of(' ', colon + 1);
                        // The lookup creates the field even when nothing follows the colon, so a
                        // bare heading such as "Scale Points:" exists with no values and the lines
                        // below it can be added.
                        std::vector<std::string> &values = ports.back()[key];
                        if (v != std::string::npos)
                            values.push_back(rest.substr(v));
                    }
                }
                return ports;
            }

            // Compares whole values, so a URI that merely contains the wanted one does not count.
            bool has(const port_info_t &info, const char *key, const std::string &value)
            {
                auto it = info.find(key);
                return (it != info.end()) && (std::find(it->second.begin(), it->second.end(), value) != it->second.end());
            }

            // Gives the first value, or an empty string when the field is missing or has no value;
            // the group test relies on this for ports without a group.
            std::string field(const port_info_t &info, const char *key)
            {
                auto it = info.find(key);
                return ((it != info.end()) && (!it->second.empty())) ? it->second[0] : std::string();
            }

            const std::string LV2 = "http://lv2plug.in/ns/lv2core#";

            // What lv2info must show for one of our port descriptions.
            void expect_port(const port_info_t &info, const port_t *p, const char *kind, const std::string &where)
            {
                SCOPED_TRACE(where + " port " + p->id);
                EXPECT_EQ(field(info, "Symbol"), p->id);
                EXPECT_EQ(field(info, "Name"), p->name);
                EXPECT_TRUE(has(info, "Type", LV2 + ((p->flags & FLAG_OUTPUT) ? "OutputPort" : "InputPort")));
                EXPECT_TRUE(has(info, "Type", kind));
                // Range, default, properties and scale points are checked for control ports only;
                // audio and atom ports are done here.
                if (strcmp(kind, (LV2 + "ControlPort").c_str()) != 0)
                    return;

                float min, max;
                get_port_parameters(p, &min, &max, nullptr);
                // The tolerance has a fixed and a relative part, because the limits pass through
                // decimal text and float. For a limit of 20000 it is about 0.02, and for 0 it is
                // still 1e-6.
                EXPECT_NEAR(atof(field(info, "Minimum").c_str()), min, 1e-6 + fabs(min) * 1e-6);
                EXPECT_NEAR(atof(field(info, "Maximum").c_str()), max, 1e-6 + fabs(max) * 1e-6);
                EXPECT_NEAR(atof(field(info, "Default").c_str()), p->start, 1e-6 + fabs(p->start) * 1e-6);

                // These compare two truth values, so a property that is shown without cause fails
                // just like one that is missing.
                EXPECT_EQ(has(info, "Properties", LV2 + "toggled"), p->unit == UNIT_BOOL);
                EXPECT_EQ(has(info, "Properties", LV2 + "enumeration"), p->unit == UNIT_ENUM);
                EXPECT_EQ(has(info, "Properties", LV2 + "integer"),
                          (p->unit == UNIT_ENUM) || (p->unit == UNIT_SAMPLES) || ((p->flags & FLAG_INTEGER) != 0));
                EXPECT_EQ(has(info, "Properties", "http://lv2plug.in/ns/ext/port-props#trigger"), (p->flags & FLAG_TRIGGER) != 0);
                // A logarithmic scale cannot start at zero or below, so the flag counts only with
                // a positive minimum.
                EXPECT_EQ(has(info, "Properties", "http://lv2plug.in/ns/ext/port-props#logarithmic"),
                          ((p->flags & FLAG_LOG) != 0) && (min > 0.0f));

                // Ports that are not enumerations expect 0 items, which also means that lv2info
                // must list no scale points for them.
                const size_t items = (p->unit == UNIT_ENUM) ? list_size(p->items) : 0;
                auto points = info.find("Scale Points");
                EXPECT_EQ((points != info.end()) ? points->second.size() : 0u, items);
                for (size_t i = 0; i < items; ++i)
                {
                    char expected[256];
                    // Item i has the value min + i, printed with one decimal: with a minimum of 0
                    // the third item is expected as 2.0 = "name".
                    snprintf(expected, sizeof(expected), "%.1f = \"%s\"", double(min + float(i)), p->items[i]);
                    EXPECT_TRUE(has(info, "Scale Points", expected)) << expected;
                }
            }

            // RMS amplitude of one channel from 1 s to the end.
            double rms(const std::string &file, size_t channel)
            {
                std::string out;
                // Skipping the first second leaves out the time in which the gain settles. remix
                // counts channels from 1, hence the + 1, and stat reports on stderr, which shell()
                // captures as well.
                EXPECT_EQ(shell("sox '" + file + "' -n trim 1 remix " + std::to_string(channel + 1) + " stat", &out), 0) << out;
                const size_t at = out.find("RMS     amplitude:");
                // 18 is the length of the label searched for, so atof() starts right behind its
                // colon. A missing label gives -1, whose logarithm is NaN, and the callers'
                // EXPECT_NEAR then fails.
                return (at == std::string::npos) ? -1.0 : atof(out.c_str() + at + 18);
            }

            // The port list ends at the entry with a null id. Side-chain inputs have the audio
            // role too and are counted as inputs.
            size_t audio_ports(const port_t *ports, bool output)
            {
                size_t n = 0;
                for (const port_t *p = ports; p->id != nullptr; ++p)
                    if ((p->role == ROLE_AUDIO) && (((p->flags & FLAG_OUTPUT) != 0) == output))
                        ++n;
                return n;
            }

            // The per-channel suffixes of the controls of a variant.
            std::vector<std::string> suffixes(const plugin_metadata_t *m)
            {
                // Only the id of the pe0 control is probed, so the other controls set by the
                // lv2apply test must use the same suffixes.
                for (const port_t *p = m->ports; p->id != nullptr; ++p)
                {
                    if (!strcmp(p->id, "pe0_l"))
                        return { "_l", "_r" };
                    if (!strcmp(p->id, "pe0_m"))
                        return { "_m", "_s" };
                }
                // One empty suffix, not an empty list, so that the caller's loop still runs once
                // and sets the controls by their plain names.
                return { "" };
            }
        }

        class LV2Hosts: public ::testing::Test
        {
            protected:
                // Stays empty until the directory exists, which tells TearDown whether there is
                // something to remove.
                std::string     dir;

                void SetUp() override
                {
                    // A failed assertion here skips the test body, but TearDown still runs.
                    ASSERT_TRUE(have_tools()) << "sord_validate, lv2ls, lv2info, lv2apply and sox are needed (scripts/install-deps.sh)";
                    // mkdtemp() replaces the six X in place, so this must be a writable array and
                    // not a pointer to a literal.
                    char tmpl[] = "/tmp/urx-lv2-hosts-XXXXXX";
                    ASSERT_NE(mkdtemp(tmpl), nullptr);
                    dir = tmpl;
                }

                void TearDown() override
                {
                    std::string out;
                    if (!dir.empty())
                        shell("rm -rf '" + dir + "'", &out);
                }
        };

        TEST_F(LV2Hosts, SordValidateFindsNoError)
        {
            // The schemas are those that lv2-dev installs; other
            // plug-ins installed beside them are not ours to validate.
            std::string out;
            // The schemas go into the same run as the bundle's files because the validator needs
            // their definitions to judge the terms that the bundle uses.
            const int status = shell("sord_validate $(find " URX_LV2_SCHEMAS " -name '*.ttl') '" URX_LV2_PATH "'/urx-plugins.lv2/*.ttl", &out);
            EXPECT_EQ(status, 0) << out;
            EXPECT_EQ(out.find("error:"), std::string::npos) << out;
            // The summary has to be present, so a run that stopped before its report does not pass
            // for lack of an error line.
            EXPECT_NE(out.find("Found 0 errors"), std::string::npos) << out;
        }

        TEST_F(LV2Hosts, Lv2lsListsExactlyOurUris)
        {
            std::string out;
            ASSERT_EQ(shell(LV2_ENV + "lv2ls", &out), 0) << out;
            std::vector<std::string> listed = lines(out);
            std::vector<std::string> ours;
            for (size_t i = 0; i < lv2_variants_count; ++i)
                ours.push_back(lv2_variants[i].uri);
            // The order in which lv2ls lists plug-ins is not part of the check, so both lists are
            // sorted. Comparing them whole finds missing, extra and repeated URIs, and also a
            // warning, since stderr is in the output.
            std::sort(listed.begin(), listed.end());
            std::sort(ours.begin(), ours.end());
            EXPECT_EQ(listed, ours);
        }

        TEST_F(LV2Hosts, Lv2infoShowsThePortsOfTheMetadataInIndexOrder)
        {
            for (size_t v = 0; v < lv2_variants_count; ++v)
            {
                const lv2_variant_t &variant = lv2_variants[v];
                std::string out;
                ASSERT_EQ(shell(LV2_ENV + "lv2info '" + variant.uri + "'", &out), 0) << out;
                const std::vector<port_info_t> ports = parse_ports(out);

                // Rebuilds the port order of the bundle: the metadata ports that have an index,
                // then the atom ports, and the latency port last. The position in this list is the
                // LV2 port index.
                std::vector<const port_t *> expected;
                std::vector<std::string> kinds;
                for (const port_t *p = variant.factory->metadata->ports; p->id != nullptr; ++p)
                {
                    // A port without an index takes no place; keeping it would shift the ones
                    // behind it.
                    if (!lv2_has_port_index(p))
                        continue;
                    expected.push_back(p);
                    kinds.push_back(LV2 + ((p->role == ROLE_AUDIO) ? "AudioPort" : "ControlPort"));
                }
                for (const port_t *p = lv2_atom_ports; p->id != nullptr; ++p)
                {
                    expected.push_back(p);
                    kinds.push_back("http://lv2plug.in/ns/ext/atom#AtomPort");
                }
                expected.push_back(&lv2_latency_port);
                kinds.push_back(LV2 + "ControlPort");

                // Must stop the test on a mismatch, because the loop below uses one index for both
                // lists.
                ASSERT_EQ(ports.size(), expected.size()) << variant.uri;
                for (size_t i = 0; i < expected.size(); ++i)
                    expect_port(ports[i], expected[i], kinds[i].c_str(), variant.factory->metadata->lv2_uid);

                const port_info_t &latency = ports.back();
                EXPECT_EQ(field(latency, "Designation"), LV2 + "latency");
                // Counted from the end, where the atom ports and the latency port stand, so the
                // number of metadata ports does not matter.
                EXPECT_TRUE(has(ports[ports.size() - 3], "Properties", LV2 + "connectionOptional"));
                // lv2info counts ports from 0, so in a plug-in with 40 ports the latency is
                // reported by port 39.
                EXPECT_NE(out.find("Has latency:       yes, reported by port " + std::to_string(ports.size() - 1)), std::string::npos);
                for (const char *ext : { "http://lv2plug.in/ns/ext/state#interface", "http://lv2plug.in/ns/ext/worker#interface",
                                         "http://harrisonconsoles.com/lv2/inlinedisplay#interface" })
                    EXPECT_NE(out.find(ext), std::string::npos) << ext;
            }
        }

        TEST_F(LV2Hosts, Lv2infoShowsTheGroupsChannelsSidechainAndAuthor)
        {
            // Gives the last part of the designation URI for a role. The lookup with at() throws
            // for a role that is not listed, so a new role has to be added here.
            const std::map<int32_t, std::string> channels = {
                { PGR_CENTER, "center" }, { PGR_LEFT, "left" }, { PGR_RIGHT, "right" } };
            for (size_t v = 0; v < lv2_variants_count; ++v)
            {
                const lv2_variant_t &variant = lv2_variants[v];
                const plugin_metadata_t *m = variant.factory->metadata;
                SCOPED_TRACE(m->lv2_uid);
                std::string out;
                ASSERT_EQ(shell(LV2_ENV + "lv2info '" + variant.uri + "'", &out), 0) << out;
                // The tab in front and the newline behind make this match the whole line, not just
                // the start of a longer name.
                EXPECT_NE(out.find("\tAuthor:            " + std::string(m->developer->name) + "\n"), std::string::npos) << out;

                size_t grouped = 0;
                for (const port_info_t &port : parse_ports(out))
                {
                    const std::string symbol = field(port, "Symbol");
                    const port_group_t *group = nullptr;
                    const port_group_item_t *item = nullptr;
                    // Both loops end as soon as item is set, so a port belongs to the first group
                    // that names it. A variant may have no group list at all, hence the null check
                    // on g.
                    for (const port_group_t *g = m->port_groups; (g != nullptr) && (g->id != nullptr) && (item == nullptr); ++g)
                        for (const port_group_item_t *i = g->items; (i->id != nullptr) && (item == nullptr); ++i)
                            if (symbol == i->id)
                            {
                                group   = g;
                                item    = i;
                            }
                    SCOPED_TRACE(symbol);
                    // A port outside the groups must show neither a group nor the side-chain mark.
                    if (item == nullptr)
                    {
                        EXPECT_EQ(field(port, "Group"), "");
                        EXPECT_FALSE(has(port, "Properties", LV2 + "isSideChain"));
                        continue;
                    }
                    ++grouped;
                    EXPECT_EQ(field(port, "Group"), std::string(variant.uri) + "#" + group->id);
                    EXPECT_EQ(field(port, "Designation"), "http://lv2plug.in/ns/ext/port-groups#" + channels.at(item->role));
                    EXPECT_EQ(has(port, "Properties", LV2 + "isSideChain"), (group->flags & PGF_SIDECHAIN) != 0);
                }
                // Every audio port of a variant with groups is in one.
                EXPECT_EQ(grouped, (m->port_groups != nullptr) ? audio_ports(m->ports, false) + audio_ports(m->ports, true) : 0u);
            }
        }

        TEST_F(LV2Hosts, Lv2applyProcessesAWavFileThroughEveryVariant)
        {
            for (size_t v = 0; v < lv2_variants_count; ++v)
            {
                const lv2_variant_t &variant = lv2_variants[v];
                SCOPED_TRACE(variant.uri);
                // Side-chain inputs are included, so the file has a channel for each of them as
                // well.
                const size_t inputs     = audio_ports(variant.factory->metadata->ports, false);
                const size_t outputs    = audio_ports(variant.factory->metadata->ports, true);

                // A 1 kHz sine of amplitude 0.5 on every input channel.
                const std::string in    = dir + "/in.wav";
                std::string out;
                // The file is written anew for each variant because the number of channels can
                // differ. It lasts 2 s, of which rms() measures the second half.
                ASSERT_EQ(shell("sox -n -r 48000 -c " + std::to_string(inputs) + " -b 32 -e floating-point '" + in +
                                "' synth 2 sine 1000 vol 0.5", &out), 0) << out;
                // The RMS of a sine is its amplitude divided by the root of 2, here about 0.3536.
                const double level      = 0.5 / sqrt(2.0);

                // Default settings: the curve is the identity.
                const std::string unity = dir + "/unity.wav";
                ASSERT_EQ(shell(library_env() + "lv2apply -i '" + in + "' -o '" + unity + "' '" + variant.uri + "'", &out), 0) << out;
                // The ratio is compared in dB, and 0.05 dB is a deviation of about 0.6 percent.
                for (size_t c = 0; c < outputs; ++c)
                    EXPECT_NEAR(20.0 * log10(rms(unity, c) / level), 0.0, 0.05) << "channel " << c;

                // A hard-knee 4:1 compressor at -20 dB: the steady gain of
                // the curve is (x / t)^(1/4 - 1) for the RMS level x.
                std::string controls;
                // Each suffix needs its own full set of controls, or that channel would keep the
                // default curve. For "_l" the text starts with -c pe0_l 1 -c tl0_l 0.1.
                for (const std::string &s : suffixes(variant.factory->metadata))
                    controls += " -c pe0" + s + " 1 -c tl0" + s + " 0.1 -c gl0" + s + " 0.1 -c kn0" + s + " 1 -c hlr" + s + " 4";
                const std::string squeezed = dir + "/compressed.wav";
                ASSERT_EQ(shell(library_env() + "lv2apply -i '" + in + "' -o '" + squeezed + "'" + controls + " '" + variant.uri + "'", &out), 0) << out;
                // In numbers: 0.3536 / 0.1 = 3.536, and 3.536 to the power -0.75 is about 0.388,
                // so an RMS of about 0.137 is expected. In dB the input at -9.03 lies 10.97 above
                // the threshold, a quarter of which remains: -20 + 2.74 = -17.26.
                const double expected   = level * pow(level / 0.1, 0.25 - 1.0);
                for (size_t c = 0; c < outputs; ++c)
                    EXPECT_NEAR(20.0 * log10(rms(squeezed, c) / expected), 0.0, 0.1) << "channel " << c;
            }
        }
    }
}
