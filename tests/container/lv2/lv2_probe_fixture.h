/*
 * Gives each test a running probe instance and short calls for talking to it as an editor would.
 * The sending helpers build URIs from port ids and message names, map them to URIDs through the
 * host and hand it atom messages. After a run, the reading helpers pick replies out of the host's
 * messages by object id and type, or read a port value straight from the plug-in. Mapping and
 * sending go through the current host, so make() has to come first.
 */
#ifndef URX_TESTS_CONTAINER_LV2_LV2_PROBE_FIXTURE_H_
#define URX_TESTS_CONTAINER_LV2_LV2_PROBE_FIXTURE_H_

#include <math.h>
#include <string.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include "lv2_probe_plugin.h"
#include "lv2_test_host.h"

// The probe plug-in in an LV2 instance driven by the test host, with the
// message vocabulary of the editor side.

namespace urx
{
    namespace test
    {
        class LV2ProbeTest: public ::testing::Test
        {
            protected:
                std::unique_ptr<LV2TestHost>    host;
                // Written by make_probe_instance(), and left as it was when the instance cannot be
                // made.
                ProbePlugin                    *plugin  = nullptr;

                void SetUp() override
                {
                    make(48000.0f, 65536, lv2_host_features_t());
                }

                // A test can call this again for another rate, output capacity or feature set,
                // which drops the earlier host. ASSERT_NE leaves only this method, so a test body
                // calling it directly goes on after a failure.
                void make(float rate, size_t out_capacity, const lv2_host_features_t &features)
                {
                    host.reset(new LV2TestHost(features));
                    LV2_Handle h = make_probe_instance(host->features(), rate, &plugin);
                    ASSERT_NE(h, nullptr);
                    host->adopt(probe_descriptor(), h);
                    // LV2 wants the ports connected and the instance activated before the first
                    // run.
                    host->connect_all(probe_metadata.ports, 512, out_capacity);
                    host->activate();
                }

                LV2_URID urid(const std::string &uri)     { return host->map(uri.c_str()); }
                LV2_URID port_urid(const char *id)        { return urid(std::string(probe_uri) + "/ports#" + id); }
                LV2_URID type_urid(const char *name)      { return urid(std::string("http://urx-plugins.org/types/lv2/types#") + name); }
                LV2_URID state_id()                       { return urid(std::string(probe_uri) + "/state"); }

                void connect_ui()       { host->send_object(urid(std::string(probe_uri) + "/ui_connect"), type_urid("UINotification")); }
                void disconnect_ui()    { host->send_object(urid(std::string(probe_uri) + "/ui_disconnect"), type_urid("UINotification")); }
                void request_state()    { host->send_object(state_id(), type_urid("StateRequest")); }

                void send_state(const char *id, const LV2_Atom *value)
                {
                    host->send_property(state_id(), type_urid("StateChange"), port_urid(id), value);
                }

                void send_float(const char *id, float v)
                {
                    // The size counts the body alone, without the atom header.
                    LV2_Atom_Float a = { { sizeof(float), urid(LV2_ATOM__Float) }, v };
                    send_state(id, &a.atom);
                }

                void send_int(const char *id, int32_t v)
                {
                    LV2_Atom_Int a = { { sizeof(int32_t), urid(LV2_ATOM__Int) }, v };
                    send_state(id, &a.atom);
                }

                // A path atom of the text, with its NUL.
                std::vector<uint64_t> path_atom(const std::string &text)
                {
                    // 64-bit words keep the atom 8-byte aligned, and the zeros fill its tail. A
                    // text of 3 characters gives (8 + 3 + 8) / 8 + 1 = 3 words, or 24 bytes, where
                    // header, text and NUL need 12.
                    std::vector<uint64_t> buf((sizeof(LV2_Atom) + text.size() + 8) / 8 + 1, 0);
                    LV2_Atom *a = reinterpret_cast<LV2_Atom *>(buf.data());
                    a->size     = uint32_t(text.size() + 1);
                    a->type     = urid(LV2_ATOM__Path);
                    memcpy(a + 1, text.c_str(), text.size() + 1);
                    return buf;
                }

                // The id must name an existing port, since port() returns null for any other.
                float value(const char *id)     { return plugin->port(id)->getValue(); }

                // Messages of the last run whose object has this id and type.
                std::vector<const LV2Message *> messages(LV2_URID id, LV2_URID type)
                {
                    // These are pointers, not copies, so they last only as long as the messages
                    // they point to.
                    std::vector<const LV2Message *> found;
                    for (const LV2Message &m : host->messages())
                    {
                        const LV2_Atom_Object *obj = m.object(urid(LV2_ATOM__Object));
                        if ((obj != nullptr) && (obj->body.id == id) && (obj->body.otype == type))
                            found.push_back(&m);
                    }
                    return found;
                }

                std::vector<const LV2Message *> state_changes()
                {
                    return messages(state_id(), type_urid("StateChange"));
                }

                // Every state-change property of the last run, by key; a key
                // sent twice fails the test.
                std::map<LV2_URID, const LV2_Atom *> state_values()
                {
                    // A repeated key keeps its first atom, and EXPECT_TRUE lets the loop go on to
                    // report further repeats.
                    std::map<LV2_URID, const LV2_Atom *> values;
                    for (const LV2Message *m : state_changes())
                        for (const auto &p : m->properties())
                            EXPECT_TRUE(values.emplace(p.first, p.second).second) << host->unmap(p.first);
                    return values;
                }

                // The atom's type is not checked in these two readers; the caller must know it.
                static float float_of(const LV2_Atom *a)     { return reinterpret_cast<const LV2_Atom_Float *>(a)->body; }
                static int32_t int_of(const LV2_Atom *a)     { return reinterpret_cast<const LV2_Atom_Int *>(a)->body; }
        };
    }
}

#endif // URX_TESTS_CONTAINER_LV2_LV2_PROBE_FIXTURE_H_
