/*
 * Parses Turtle through an external tool and compares it with the C++ metadata it was made from.
 * read_turtle() fills a Graph with triples kept as plain text, and the tests look terms up with
 * iri(), literal() and integer(), which must spell them exactly as the tool does. One group of
 * tests walks the variants and reads the file of each; the other, on the LV2MadeUpGroups fixture,
 * first writes a file from its own metadata into a temporary directory. Where sets are compared,
 * missing and surplus entries both fail.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <container/lv2/lv2_variants.h>
#include <metadata/uri.h>

#include "plugin_turtle.h"
#include "turtle_writer.h"

// The Turtle of the bundle read back as triples with Debian's sordi: which
// ports a host takes for the sidechain, which channel of which group every
// port carries, what the groups are, who made the plug-ins and which release
// they are. The real variants are read from the bundle in the build tree;
// made-up metadata goes through the generator's own functions.

namespace urx
{
    namespace test
    {
        namespace
        {
            const std::string LV2   = "http://lv2plug.in/ns/lv2core#";
            const std::string PG    = "http://lv2plug.in/ns/ext/port-groups#";
            const std::string DOAP  = "http://usefulinc.com/ns/doap#";
            const std::string FOAF  = "http://xmlns.com/foaf/0.1/";
            const std::string RDF   = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
            const std::string RDFS  = "http://www.w3.org/2000/01/rdf-schema#";
            const std::string XSD   = "http://www.w3.org/2001/XMLSchema#";

            // Terms as N-Triples writes them.
            std::string iri(const std::string &ns, const std::string &name = "")
            {
                // With no name the first argument is the whole URI, which is how plug-in and group
                // nodes are written.
                return "<" + ns + name + ">";
            }

            std::string literal(const std::string &text)
            {
                // Nothing is escaped, so this fits only text without quotes, backslashes or line
                // breaks.
                return "\"" + text + "\"";
            }

            std::string integer(unsigned v)
            {
                // A bare number in Turtle comes back as a typed literal: 3 becomes "3" followed by
                // ^^ and the IRI of the XML Schema integer.
                return literal(std::to_string(v)) + "^^" + iri(XSD, "integer");
            }

            struct triple_t
            {
                std::string     s, p, o;
            };

            class Graph
            {
                public:
                    std::vector<triple_t>   triples;

                    std::vector<std::string> objects(const std::string &s, const std::string &p) const
                    {
                        std::vector<std::string> result;
                        for (const triple_t &t : triples)
                            if ((t.s == s) && (t.p == p))
                                result.push_back(t.o);
                        return result;
                    }

                    // The one object, or the empty text when there are none
                    // or several.
                    std::string object(const std::string &s, const std::string &p) const
                    {
                        const std::vector<std::string> all = objects(s, p);
                        // No object and several objects look alike here, so a comparison with a
                        // real term demands exactly one. Where none and several must be told
                        // apart, objects() is the one to use.
                        return (all.size() == 1) ? all[0] : std::string();
                    }

                    std::vector<std::string> subjects(const std::string &p, const std::string &o) const
                    {
                        std::vector<std::string> result;
                        for (const triple_t &t : triples)
                            if ((t.p == p) && (t.o == o))
                                result.push_back(t.s);
                        return result;
                    }

                    // For predicates with several values, such as the type of a node, where
                    // object() would give the empty text.
                    bool has(const std::string &s, const std::string &p, const std::string &o) const
                    {
                        const std::vector<std::string> all = objects(s, p);
                        return std::find(all.begin(), all.end(), o) != all.end();
                    }
            };

            // The file as sordi reads it: one triple a line, the object
            // running up to the final " .".
            ::testing::AssertionResult read_turtle(const std::string &file, Graph *g)
            {
                // The shell sees the name in single quotes, so it must not contain one itself.
                // Error output joins the triples: on failure it explains the exit, and a mere
                // warning fails the line check below.
                FILE *p = popen(("sordi '" + file + "' 2>&1").c_str(), "r");
                if (p == nullptr)
                    return ::testing::AssertionFailure() << "cannot run sordi";
                std::string out;
                char buf[4096];
                size_t n;
                // The pipe is drained before pclose, which waits for the child; a child still
                // writing would otherwise block on a full pipe or be cut off.
                while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
                    out.append(buf, n);
                const int status = pclose(p);
                // popen succeeds even when the shell finds no sordi; the shell then exits with 127
                // and the failure shows here.
                if ((!WIFEXITED(status)) || (WEXITSTATUS(status) != 0))
                    return ::testing::AssertionFailure() << "sordi " << file << ":\n" << out;

                g->triples.clear();
                size_t start = 0;
                while (start < out.size())
                {
                    size_t end = out.find('\n', start);
                    if (end == std::string::npos)
                        end = out.size();
                    const std::string line = out.substr(start, end - start);
                    start = end + 1;
                    // Subject and predicate are IRIs or blank nodes and hold no spaces, so the
                    // first two spaces end them, while the object may be a literal with spaces
                    // inside.
                    const size_t a = line.find(' ');
                    const size_t b = (a == std::string::npos) ? a : line.find(' ', a + 1);
                    // The length check keeps the subtraction for the object below from running
                    // under zero. An empty line has no space and is refused too.
                    if ((b == std::string::npos) || (line.size() < b + 3) || (line.compare(line.size() - 2, 2, " .") != 0))
                        return ::testing::AssertionFailure() << "not a triple: " << line;
                    // For the line s p "A B" . the spaces are at a = 1 and b = 3 and the length is
                    // 11, so the predicate has 3 - 1 - 1 = 1 character and the object 11 - 3 - 3 =
                    // 5, its quotes included. The 3 stands for the space before the object and the
                    // two characters that end the line.
                    g->triples.push_back({ line.substr(0, a), line.substr(a + 1, b - a - 1),
                                           line.substr(b + 1, line.size() - b - 3) });
                }
                return ::testing::AssertionSuccess();
            }

            // The ports of the plug-in by symbol.
            std::vector<std::pair<std::string, std::string>> ports(const Graph &g, const char *uri)
            {
                // Holds pairs of symbol and node. The symbol arrives as a literal, so its first
                // and last characters, the quotes, are cut off: sc_l in quotes has six characters
                // and leaves four. Each port needs exactly one symbol, because substr(1) on the
                // empty text throws.
                std::vector<std::pair<std::string, std::string>> result;
                for (const std::string &node : g.objects(iri(uri), iri(LV2, "port")))
                {
                    const std::string symbol = g.object(node, iri(LV2, "symbol"));
                    result.emplace_back(symbol.substr(1, symbol.size() - 2), node);
                }
                return result;
            }

            const port_group_t *find_group(const plugin_metadata_t *m, const std::string &id)
            {
                // A variant without groups has a null list; a list that exists ends at a null id.
                if (m->port_groups != nullptr)
                    for (const port_group_t *g = m->port_groups; g->id != nullptr; ++g)
                        if (id == g->id)
                            return g;
                return nullptr;
            }

            // The LV2 channel of each role of a group item.
            std::string channel(int32_t role)
            {
                switch (role)
                {
                    case PGR_CENTER:    return iri(PG, "center");
                    case PGR_LEFT:      return iri(PG, "left");
                    case PGR_RIGHT:     return iri(PG, "right");
                    // This text cannot equal an IRI of the file, so an unexpected role fails the
                    // comparison and names itself in the output.
                    default:            return "no channel for role " + std::to_string(role);
                }
            }

            std::string bundle_file(const lv2_variant_t &v)
            {
                return std::string(URX_LV2_PATH) + "/urx-plugins.lv2/" + v.factory->metadata->lv2_uid + ".ttl";
            }

            // The external sidechain inputs of each variant, as the port
            // lists name them.
            struct sidechain_case_t
            {
                const char                 *uid;
                std::set<std::string>       inputs;
            };

            // The rows without inputs matter as well: an empty set demands that no port of that
            // variant is marked.
            const sidechain_case_t sidechain_cases[] =
            {
                { "dyna_processor_mono",        { } },
                { "dyna_processor_stereo",      { } },
                { "dyna_processor_lr",          { } },
                { "dyna_processor_ms",          { } },
                { "sc_dyna_processor_mono",     { "sc" } },
                { "sc_dyna_processor_stereo",   { "sc_l", "sc_r" } },
                { "sc_dyna_processor_lr",       { "sc_l", "sc_r" } },
                { "sc_dyna_processor_ms",       { "sc_l", "sc_r" } },
            };
        }

        TEST(LV2PortGroups, EverySidechainInputAndOnlyThoseIsMarkedSideChain)
        {
            // A variant added to the table without a row here stops the test instead of going
            // unchecked.
            ASSERT_EQ(lv2_variants_count, sizeof(sidechain_cases) / sizeof(sidechain_cases[0]));
            for (const sidechain_case_t &c : sidechain_cases)
            {
                SCOPED_TRACE(c.uid);
                const lv2_variant_t *v = lv2_find_variant((std::string(URX_LV2_PLUGIN_URI_PREFIX) + c.uid).c_str());
                ASSERT_NE(v, nullptr);
                Graph g;
                ASSERT_TRUE(read_turtle(bundle_file(*v), &g));

                // Ports are collected by their mark alone, not by the expected names, so a mark on
                // a wrong port shows up as a surplus entry.
                std::set<std::string> marked;
                for (const auto &port : ports(g, v->uri))
                {
                    if (!g.has(port.second, iri(LV2, "portProperty"), iri(LV2, "isSideChain")))
                        continue;
                    marked.insert(port.first);
                    EXPECT_TRUE(g.has(port.second, iri(RDF, "type"), iri(LV2, "AudioPort"))) << port.first;
                    EXPECT_TRUE(g.has(port.second, iri(RDF, "type"), iri(LV2, "InputPort"))) << port.first;
                }
                EXPECT_EQ(marked, c.inputs);
            }
        }

        TEST(LV2PortGroups, EveryGroupedPortCarriesTheChannelOfItsGroupItem)
        {
            for (size_t i = 0; i < lv2_variants_count; ++i)
            {
                const lv2_variant_t &v = lv2_variants[i];
                const plugin_metadata_t *m = v.factory->metadata;
                SCOPED_TRACE(m->lv2_uid);
                Graph g;
                ASSERT_TRUE(read_turtle(bundle_file(v), &g));

                std::set<std::string> grouped;
                for (const auto &port : ports(g, v.uri))
                {
                    // This is the port's designation, which for a grouped port is its channel and
                    // is compared with channel(item->role) below; the group itself is in node.
                    const std::string group = g.object(port.second, iri(LV2, "designation"));
                    // objects() and not object(): a port in two groups must not pass as ungrouped.
                    // It goes on to the lookup below, where object() gives the empty text and no
                    // symbol is found.
                    if (g.objects(port.second, iri(PG, "group")).empty())
                    {
                        // Outside every group only the latency has a meaning.
                        if (port.first == "out_latency")
                            EXPECT_EQ(group, iri(LV2, "latency"));
                        else
                            EXPECT_EQ(group, "") << port.first;
                        continue;
                    }
                    const std::string node      = g.object(port.second, iri(PG, "group"));
                    const std::string symbol    = g.object(node, iri(LV2, "symbol"));
                    // The group has to be described in the same file; a mere reference to it has
                    // no symbol. The check also guards the cutting of the quotes in the next step,
                    // which needs a text that is not empty.
                    ASSERT_FALSE(symbol.empty()) << port.first << " is in an undeclared group " << node;
                    const port_group_t *pg      = find_group(m, symbol.substr(1, symbol.size() - 2));
                    ASSERT_NE(pg, nullptr) << port.first << " is in " << symbol;
                    const port_group_item_t *item = pg->items;
                    while ((item->id != nullptr) && (port.first != item->id))
                        ++item;
                    ASSERT_NE(item->id, nullptr) << port.first << " is no item of " << pg->id;
                    EXPECT_EQ(group, channel(item->role)) << port.first;
                    grouped.insert(port.first);
                }

                // And every item of the metadata is in its group.
                std::set<std::string> items;
                // The loop above shows that a grouped port is an item of its group. This is the
                // reverse: an item whose port is missing or ungrouped leaves the two sets unequal.
                if (m->port_groups != nullptr)
                    for (const port_group_t *pg = m->port_groups; pg->id != nullptr; ++pg)
                        for (const port_group_item_t *item = pg->items; item->id != nullptr; ++item)
                            items.insert(item->id);
                EXPECT_EQ(grouped, items);
            }
        }

        TEST(LV2PortGroups, GroupsAreTheMetadataGroupsWithTheirSidechainParent)
        {
            for (size_t i = 0; i < lv2_variants_count; ++i)
            {
                const lv2_variant_t &v = lv2_variants[i];
                const plugin_metadata_t *m = v.factory->metadata;
                SCOPED_TRACE(m->lv2_uid);
                Graph g;
                ASSERT_TRUE(read_turtle(bundle_file(v), &g));

                std::set<std::string> declared;
                // Nodes are gathered by class over the whole file, so a group that no port refers
                // to is found as well.
                for (const char *kind : { "InputGroup", "OutputGroup" })
                    for (const std::string &s : g.subjects(iri(RDF, "type"), iri(PG, kind)))
                        declared.insert(s);
                std::set<std::string> expected;
                if (m->port_groups != nullptr)
                    for (const port_group_t *pg = m->port_groups; pg->id != nullptr; ++pg)
                        expected.insert(iri(std::string(v.uri) + "#" + pg->id));
                EXPECT_EQ(declared, expected);

                // This must come after the comparison above, which for a variant without groups
                // has already demanded that none is declared.
                if (m->port_groups == nullptr)
                    continue;
                for (const port_group_t *pg = m->port_groups; pg->id != nullptr; ++pg)
                {
                    const std::string node = iri(std::string(v.uri) + "#" + pg->id);
                    SCOPED_TRACE(pg->id);
                    const std::vector<std::string> types = g.objects(node, iri(RDF, "type"));
                    // A group has exactly two classes, one for the direction and one for the
                    // width. Comparing sets makes their order in the file irrelevant, and a third
                    // class would fail. A group that is not stereo is expected to be mono.
                    const std::vector<std::string> classes = {
                        iri(PG, (pg->flags & PGF_OUT) ? "OutputGroup" : "InputGroup"),
                        iri(PG, (pg->type == GRP_STEREO) ? "StereoGroup" : "MonoGroup") };
                    EXPECT_EQ(std::set<std::string>(types.begin(), types.end()),
                              std::set<std::string>(classes.begin(), classes.end()));
                    EXPECT_EQ(g.object(node, iri(LV2, "symbol")), literal(pg->id));
                    EXPECT_EQ(g.object(node, iri(RDFS, "label")), literal(pg->name));
                    // The whole list is fetched so that no parent and several stay distinct: a
                    // null parent_id needs an empty list, any other exactly one entry, the node of
                    // that group.
                    const std::vector<std::string> parent = g.objects(node, iri(PG, "sideChainOf"));
                    if (pg->parent_id == nullptr)
                        EXPECT_TRUE(parent.empty());
                    else
                        EXPECT_EQ(parent, std::vector<std::string>{ iri(std::string(v.uri) + "#" + pg->parent_id) });
                }
            }
        }

        TEST(LV2PortGroups, MaintainerAndVersionAreTheMetadata)
        {
            for (size_t i = 0; i < lv2_variants_count; ++i)
            {
                const lv2_variant_t &v = lv2_variants[i];
                const plugin_metadata_t *m = v.factory->metadata;
                SCOPED_TRACE(m->lv2_uid);
                Graph g;
                ASSERT_TRUE(read_turtle(bundle_file(v), &g));

                const std::string plugin = iri(v.uri);
                EXPECT_TRUE(g.has(plugin, iri(RDF, "type"), iri(DOAP, "Project")));
                const std::string maintainer = g.object(plugin, iri(DOAP, "maintainer"));
                // With an empty maintainer the checks for an absent mail and homepage would find
                // nothing and pass for the wrong reason.
                ASSERT_FALSE(maintainer.empty());
                EXPECT_EQ(g.object(maintainer, iri(RDF, "type")), iri(FOAF, "Person"));
                EXPECT_EQ(g.object(maintainer, iri(FOAF, "name")), literal("URX Plug-ins"));
                EXPECT_EQ(g.object(maintainer, iri(FOAF, "nick")), literal("urx"));
                EXPECT_TRUE(g.objects(maintainer, iri(FOAF, "mbox")).empty()) << "the record has no mail";
                EXPECT_TRUE(g.objects(maintainer, iri(FOAF, "homepage")).empty()) << "the record has no homepage";
                // 1.0.0: the major number is in no URI of ours and no triple.
                EXPECT_EQ(g.object(plugin, iri(LV2, "minorVersion")), integer(0));
                EXPECT_EQ(g.object(plugin, iri(LV2, "microVersion")), integer(0));
            }
        }

        // Made-up metadata through the generator: a stereo input with a mono
        // sidechain, and a developer record with every field.
        class LV2MadeUpGroups: public ::testing::Test
        {
            protected:
                std::filesystem::path   dir;
                // The members point at one another: variant to factory, factory to metadata,
                // metadata to developer, port_list and groups, and groups to the item lists. A
                // test can therefore change one entry and generate() sees it. GoogleTest builds a
                // new fixture for each test, so a change does not reach the next one.
                developer_t             developer   = { "uid", "nick", "A Maker", "maker@example.org", "https://example.org/maker" };
                port_t                  port_list[5] =
                {
                    { "l",      "Left",         0, ROLE_AUDIO, 0,           0, 0, 0, 0, nullptr, nullptr },
                    { "r",      "Right",        0, ROLE_AUDIO, 0,           0, 0, 0, 0, nullptr, nullptr },
                    { "o",      "Out",          0, ROLE_AUDIO, FLAG_OUTPUT, 0, 0, 0, 0, nullptr, nullptr },
                    { "key",    "Key",          0, ROLE_AUDIO, 0,           0, 0, 0, 0, nullptr, nullptr },
                    { nullptr,  nullptr,        0, 0,          0,           0, 0, 0, 0, nullptr, nullptr }
                };
                port_group_item_t       main_items[3]   = { { "l", PGR_LEFT }, { "r", PGR_RIGHT }, { nullptr, 0 } };
                port_group_item_t       key_items[2]    = { { "key", PGR_CENTER }, { nullptr, 0 } };
                port_group_t            groups[3] =
                {
                    { "main",   "Main",         GRP_STEREO, PGF_IN,         main_items, nullptr },
                    { "keyed",  "Key input",    GRP_MONO,   PGF_SIDECHAIN,  key_items,  "main" },
                    { nullptr,  nullptr,        0,          0,              nullptr,    nullptr }
                };
                // The version holds one byte each for major, minor and micro, so 0x020305 is
                // 2.3.5. Minor and micro differ, so swapped fields would show, which the 1.0.0 of
                // the real variants cannot reveal.
                plugin_metadata_t       metadata = { "Made up", "Made up", "MU", &developer, "made_up", "mdup", 0,
                                                     0x020305, nullptr, port_list, groups };
                plugin_factory_t        factory = { &metadata, nullptr };
                lv2_variant_t           variant = { "urn:test:made-up", &factory };

                void SetUp() override
                {
                    // mkdtemp overwrites the six X in place, so the template must be a writable
                    // array. The fresh directory keeps tests that run at the same time apart.
                    char tmpl[] = "/tmp/urx-lv2-groups-XXXXXX";
                    ASSERT_NE(mkdtemp(tmpl), nullptr);
                    dir = tmpl;
                }

                void TearDown() override
                {
                    // TearDown runs even when SetUp failed; dir is then empty and nothing is
                    // removed. The error_code overload reports trouble without throwing, so a
                    // failed removal does not fail the test.
                    std::error_code ec;
                    std::filesystem::remove_all(dir, ec);
                }

                // The description as the generator writes it; false when it
                // refuses the metadata.
                bool generate(const std::string &file)
                {
                    lv2ttl::TurtleWriter w;
                    if (!w.open(file.c_str()))
                        return false;
                    // Turtle needs a prefix declared before its first use, so this goes before the
                    // plug-in.
                    lv2ttl::write_prefixes(w);
                    const bool ok = lv2ttl::write_plugin(w, variant);
                    // close() stands first so that the file is closed even when the metadata was
                    // refused; with ok in front, the short circuit would skip it.
                    return w.close() && ok;
                }
        };

        TEST_F(LV2MadeUpGroups, EveryFieldOfTheRecordReachesTheTurtle)
        {
            const std::string file = (dir / "made_up.ttl").string();
            ASSERT_TRUE(generate(file));
            Graph g;
            ASSERT_TRUE(read_turtle(file, &g));

            const std::string plugin = iri(variant.uri);
            const std::string maintainer = g.object(plugin, iri(DOAP, "maintainer"));
            EXPECT_EQ(g.object(maintainer, iri(FOAF, "name")), literal("A Maker"));
            EXPECT_EQ(g.object(maintainer, iri(FOAF, "nick")), literal("nick"));
            EXPECT_EQ(g.object(maintainer, iri(FOAF, "mbox")), iri("mailto:maker@example.org"));
            EXPECT_EQ(g.object(maintainer, iri(FOAF, "homepage")), iri("https://example.org/maker"));
            EXPECT_EQ(g.object(plugin, iri(LV2, "minorVersion")), integer(3));
            EXPECT_EQ(g.object(plugin, iri(LV2, "microVersion")), integer(5));

            const std::string main = iri("urn:test:made-up#main"), keyed = iri("urn:test:made-up#keyed");
            EXPECT_EQ(g.object(keyed, iri(PG, "sideChainOf")), main);
            EXPECT_TRUE(g.has(keyed, iri(RDF, "type"), iri(PG, "InputGroup")));
            EXPECT_TRUE(g.has(keyed, iri(RDF, "type"), iri(PG, "MonoGroup")));

            struct expected_t { const char *symbol; std::string group, designation; bool sidechain; };
            // The port "o" belongs to no group, so object() must give the empty text for both
            // terms. Only "key", whose group carries PGF_SIDECHAIN, is marked; "l" and "r" lie in
            // the parent group and stay unmarked.
            const expected_t expected[] =
            {
                { "l",      main,   iri(PG, "left"),    false },
                { "r",      main,   iri(PG, "right"),   false },
                { "o",      "",     "",                 false },
                { "key",    keyed,  iri(PG, "center"),  true },
            };
            const auto found = ports(g, variant.uri);
            for (const expected_t &e : expected)
            {
                SCOPED_TRACE(e.symbol);
                auto it = std::find_if(found.begin(), found.end(), [&](const auto &p) { return p.first == e.symbol; });
                ASSERT_NE(it, found.end());
                EXPECT_EQ(g.object(it->second, iri(PG, "group")), e.group);
                EXPECT_EQ(g.object(it->second, iri(LV2, "designation")), e.designation);
                EXPECT_EQ(g.has(it->second, iri(LV2, "portProperty"), iri(LV2, "isSideChain")), e.sidechain);
            }
        }

        TEST_F(LV2MadeUpGroups, GroupTypeOrRoleWithoutLV2TermIsRefused)
        {
            struct refusal_t { int32_t type, role; const char *message; };
            // Each row has one wrong value beside a valid one, so the message shows which check
            // refused it.
            const refusal_t cases[] =
            {
                { 2,        PGR_CENTER, "[ERR] Port group 'keyed': type 2 has no LV2 group class\n" },
                { GRP_MONO, 1,          "[ERR] Port 'key': role 1 in group 'keyed' has no LV2 channel\n" },
            };
            for (const refusal_t &c : cases)
            {
                SCOPED_TRACE(c.message);
                // Both fields are set for each row; otherwise the wrong type of the first row
                // would stay and hide the wrong role of the second.
                groups[1].type      = c.type;
                key_items[0].role   = c.role;
                const std::string file = (dir / "refused.ttl").string();
                testing::internal::CaptureStderr();
                const bool ok = generate(file);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
                EXPECT_FALSE(ok);
            }
        }
    }
}
