/*
 * Drives a probe plug-in through a simulated host and checks the messages that pass between it and
 * an editor. Messages are queued the way an editor would send them, host->run() delivers them, and
 * the checks then read port values, the probe's counters or whatever the run sent back. Queued
 * input reaches a single run and the host keeps only the latest run's output, so a check must
 * directly follow the run it is about. The cases go from the full state dump and its splitting
 * through range checks, paths and malformed input to the pacing of meshes and small output
 * buffers.
 */
#include <math.h>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>

#include "lv2_probe_fixture.h"

// The processing side of the editor atom protocol, seen from the editor:
// what arrives on in_ui changes the ports, what out_ui carries and when.

namespace urx
{
    namespace test
    {
        namespace
        {
            // Size in bytes, atom header included, that a state object has to pass before it is
            // closed and the next one begins.
            constexpr size_t STATE_LIMIT = 4095;
        }

        TEST_F(LV2ProbeTest, NothingGoesOutWithoutAnEditor)
        {
            // A meter value that differs from its start would be news for an editor, so silence
            // here comes from the missing connection and not from a lack of changes.
            plugin->meter_values = { 0.5f };
            for (int i = 0; i < 8; ++i)
            {
                host->run(512);
                EXPECT_TRUE(host->messages().empty()) << i;
            }
            // The probe fills the mesh in the first run. Nothing sends it, so it is not handed
            // back for another fill in the seven runs that follow.
            EXPECT_EQ(plugin->mesh_fills, 1u) << "the mesh keeps its data until an editor connects";
        }

        // A 4-byte value takes 24 bytes as a property: 16 of key, context and atom header, then
        // the body padded to 8. With the object's own 16 bytes, 169 values make 4072 bytes and 170
        // make 4096, the first size past 4095, so an object closes there and the remaining values
        // go into another one.
        TEST_F(LV2ProbeTest, StateRequestSendsEveryValueSplitPast4095Bytes)
        {
            connect_ui();
            request_state();
            host->run(512);

            const std::vector<const LV2Message *> objects = state_changes();
            ASSERT_GE(objects.size(), 2u) << "199 values do not fit into one object";
            for (size_t i = 0; i < objects.size(); ++i)
            {
                const LV2Message *m = objects[i];
                // The space the last property takes, padding included. Without it the object must
                // still be within the limit, which proves that it was closed at the first property
                // to pass it.
                const size_t last   = sizeof(LV2_Atom_Property_Body) + lv2_atom_pad_size(m->properties().back().second->size);
                EXPECT_LE(m->total_size() - last, STATE_LIMIT) << "closed once it passed the limit, object " << i;
                // The last object holds whatever is left over, so only the ones before it have to
                // be past the limit.
                if (i + 1 < objects.size())
                {
                    EXPECT_GT(m->total_size(), STATE_LIMIT) << "split only past the limit, object " << i;
                }
            }

            // Every control, meter, port set and unindexed path, once, with its value.
            const std::map<LV2_URID, const LV2_Atom *> values = state_values();
            // The five are gain, meter, peak, band and file; the 64 rows of 3 members add 192,
            // which makes 197.
            EXPECT_EQ(values.size(), 5 + PROBE_BANDS * PROBE_BAND_MEMBERS);
            const LV2_URID f = urid(LV2_ATOM__Float);
            for (const char *id : { "gain", "meter", "peak", "freq_5", "q_63", "on_0" })
            {
                auto it = values.find(port_urid(id));
                ASSERT_NE(it, values.end()) << id;
                EXPECT_EQ(it->second->type, f) << id;
                EXPECT_EQ(float_of(it->second), value(id)) << id;
            }
            ASSERT_EQ(values.count(port_urid("band")), 1u);
            EXPECT_EQ(values.at(port_urid("band"))->type, urid(LV2_ATOM__Int));
            ASSERT_EQ(values.count(port_urid("file")), 1u);
            const LV2_Atom *file = values.at(port_urid("file"));
            EXPECT_EQ(file->type, urid(LV2_ATOM__Path));
            EXPECT_EQ(file->size, 1u) << "an empty path with its NUL";
            // Meshes travel in messages of their own and audio is not a value, so neither belongs
            // in the state.
            EXPECT_EQ(values.count(port_urid("curve")), 0u);
            EXPECT_EQ(values.count(port_urid("in")), 0u);

            // Answered once: afterwards only changed outputs go out.
            plugin->meter_values = { 0.5f };
            host->run(512);
            const std::map<LV2_URID, const LV2_Atom *> changed = state_values();
            ASSERT_EQ(changed.size(), 1u);
            EXPECT_EQ(float_of(changed.at(port_urid("meter"))), 0.5f);
            host->run(512);
            EXPECT_TRUE(state_values().empty()) << "the meter did not change";
        }

        TEST_F(LV2ProbeTest, StateChangeSetsUnindexedPortsWithinTheirRange)
        {
            host->run(512);
            // Baseline taken after a first run, so that updates reported while starting up are not
            // counted below.
            const size_t updates = plugin->updates;

            // One value above the range, one below it and one that is not a number, all queued for
            // the same run.
            send_float("freq_5", 2000.0f);
            send_float("q_7", -3.0f);
            send_float("freq_9", NAN);
            host->run(512);
            EXPECT_EQ(value("freq_5"), 1000.0f);
            EXPECT_EQ(value("q_7"), 1.0f);
            EXPECT_FLOAT_EQ(value("freq_9"), 1000.0f * 9.0f / 64.0f) << "a NaN falls back to the default";
            // Three ports changed in one cycle, yet update_settings is called once for all of
            // them.
            EXPECT_EQ(plugin->updates, updates + 1);
            host->run(512);
            EXPECT_EQ(plugin->updates, updates + 1) << "the change is reported once";

            // Wrong types, unknown ports and rows that do not exist change nothing.
            send_int("freq_5", 3);
            LV2_Atom_Float stray = { { sizeof(float), urid(LV2_ATOM__Float) }, 1.0f };
            host->send_property(state_id(), type_urid("StateChange"), urid("http://example.org/unknown"), &stray.atom);
            send_float("band", 2.0f);
            // Rows count from 0 to 63, so 64 is the first one that does not exist.
            send_int("band", int32_t(PROBE_BANDS));
            send_int("band", -1);
            host->run(512);
            EXPECT_EQ(value("freq_5"), 1000.0f);
            EXPECT_EQ(value("band"), 0.0f);

            // A row inside the range is taken, which shows that the selector was refused above for
            // its values and not for its type.
            send_int("band", 5);
            host->run(512);
            EXPECT_EQ(value("band"), 5.0f);
        }

        TEST_F(LV2ProbeTest, AnIndexedPortKeepsTheHostsValueOverAMessage)
        {
            host->buffer("gain")[0] = 4.0f;
            host->run(512);
            const size_t updates = plugin->updates;

            // The host's buffer holds its value: what a message sets gives
            // way to it in the same cycle, with no change reported, even
            // though the host's value kept its bits.
            send_float("gain", 7.0f);
            host->run(512);
            EXPECT_EQ(value("gain"), 4.0f);
            EXPECT_EQ(plugin->updates, updates);

            // A new value in the host's buffer is a real change and is reported, unlike the
            // message before it.
            host->buffer("gain")[0] = 5.0f;
            host->run(512);
            EXPECT_EQ(value("gain"), 5.0f);
            EXPECT_EQ(plugin->updates, updates + 1);
        }

        TEST_F(LV2ProbeTest, PathArrivesByPatchSetAndByStateChange)
        {
            std::vector<uint64_t> path = path_atom("/tmp/one.wav");
            // The property is named by a URID atom in the message body, so the port's URID has to
            // be wrapped in an atom of its own.
            LV2_Atom_URID target = { { sizeof(LV2_URID), urid(LV2_ATOM__URID) }, port_urid("file") };

            // patch:Set with the port in patch:property and the path in patch:value.
            std::vector<uint64_t> buf(64, 0);
            LV2_Atom_Forge forge;
            // The host puts the map feature first in its list, which makes index 0 the map as long
            // as the host offers it.
            LV2_URID_Map *map = static_cast<LV2_URID_Map *>(host->features()[0]->data);
            lv2_atom_forge_init(&forge, map);
            lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t *>(buf.data()), uint32_t(buf.size() * 8));
            LV2_Atom_Forge_Frame frame;
            lv2_atom_forge_object(&forge, &frame, urid(LV2_ATOM__Chunk), urid(LV2_PATCH__Set));
            lv2_atom_forge_key(&forge, urid(LV2_PATCH__property));
            lv2_atom_forge_write(&forge, &target, sizeof(target));
            lv2_atom_forge_key(&forge, urid(LV2_PATCH__value));
            // The path is already a complete atom, so its header is written along with its body.
            lv2_atom_forge_write(&forge, path.data(), uint32_t(sizeof(LV2_Atom) + reinterpret_cast<LV2_Atom *>(path.data())->size));
            lv2_atom_forge_pop(&forge, &frame);
            // The host copies the atom into its queue, so buf need not outlive this call.
            host->send_atom(reinterpret_cast<const LV2_Atom *>(buf.data()));
            host->run(512);
            ASSERT_EQ(plugin->paths_taken.size(), 1u);
            EXPECT_EQ(plugin->paths_taken[0], "/tmp/one.wav");

            // A long path is cut to 4095 bytes.
            const std::string longer(5000, 'p');
            std::vector<uint64_t> long_path = path_atom(longer);
            send_state("file", reinterpret_cast<const LV2_Atom *>(long_path.data()));
            host->run(512);
            // The probe's list grows across runs, so the second path is found behind the first.
            ASSERT_EQ(plugin->paths_taken.size(), 2u);
            EXPECT_EQ(plugin->paths_taken[1], std::string(4095, 'p'));
        }

        TEST_F(LV2ProbeTest, MalformedPropertiesAreSkippedAndTheRestIsRead)
        {
            // The URIDs are fetched up front because the events below are laid out by hand, word
            // by word.
            const uint32_t obj = urid(LV2_ATOM__Object), flt = urid(LV2_ATOM__Float), path = urid(LV2_ATOM__Path);
            float v = 500.0f;
            uint32_t bits;
            // Copies the float's bit pattern, so that it can stand in an array of 32-bit words.
            memcpy(&bits, &v, sizeof(bits));
            const uint32_t freq1 = port_urid("freq_1"), freq2 = port_urid("freq_2"), file = port_urid("file");
            // One event: a state change holding a 2-byte float, a path without
            // a NUL, then a good float; a second event whose object reaches
            // past the sequence.
            const uint32_t body[] =
            {
                0, 0,   80, obj,   state_id(), type_urid("StateChange"),
                        freq1, 0, 2, flt, bits, 0,
                        file, 0, 4, path, 0x64636261, 0,
                        freq2, 0, 4, flt, bits, 0,
                0, 0,   200, obj,  state_id(), type_urid("StateChange"),
                        freq1, 0, 4, flt, bits, 0,
            };
            // The first event is consistent: 8 bytes of object body and three properties of 24
            // make its 80. The second claims 200 bytes while only 32 follow its atom header. The
            // sequence size is honest, 8 bytes of sequence body plus the 144 of the array, so the
            // excess can be noticed by comparing the two.
            host->send_raw_body(body, sizeof(body), uint32_t(8 + sizeof(body)));
            host->run(512);
            // Covers both events: had either the 2-byte float or the overlong object been read,
            // freq_1 would have left its default of 15.625.
            EXPECT_FLOAT_EQ(value("freq_1"), 1000.0f / 64.0f);
            // The good float comes after two bad properties, so it arrives only if each of those
            // is stepped over by its padded size.
            EXPECT_EQ(value("freq_2"), 500.0f);
            EXPECT_TRUE(plugin->paths_taken.empty());
        }

        // Run 5 ends at sample 2560 and is the first to pass 2205, and the mesh goes out in run 6.
        // The ticks at 4410 and 6615 fall in runs 9 and 13 in the same way and lead to runs 10 and
        // 14.
        TEST_F(LV2ProbeTest, MeshesAreSentOncePerPacingPeriod)
        {
            // 44100 Hz: a tick every 2205 samples, in runs 1, 5, 9, 13 of 512.
            make(44100.0f, 65536, lv2_host_features_t());
            connect_ui();

            std::vector<int> sent_in;
            std::vector<float> first_items;
            for (int run = 1; run <= 14; ++run)
            {
                host->run(512);
                const std::vector<const LV2Message *> meshes = messages(port_urid("curve"), type_urid("Mesh"));
                if (meshes.empty())
                    continue;
                ASSERT_EQ(meshes.size(), 1u);
                // Recorded before the items are checked, so sent_in.size() - 1 below is the
                // zero-based number of this mesh.
                sent_in.push_back(run);

                const auto props = meshes[0]->properties();
                // The order is fixed: the number of buffers, the items per buffer, then one vector
                // for each buffer.
                ASSERT_EQ(props.size(), 2 + PROBE_MESH_BUFFERS);
                EXPECT_EQ(props[0].first, urid("http://urx-plugins.org/types/lv2/Mesh#dimensions"));
                EXPECT_EQ(int_of(props[0].second), int32_t(PROBE_MESH_BUFFERS));
                EXPECT_EQ(props[1].first, urid("http://urx-plugins.org/types/lv2/Mesh#items"));
                EXPECT_EQ(int_of(props[1].second), int32_t(PROBE_MESH_ITEMS));
                for (size_t b = 0; b < PROBE_MESH_BUFFERS; ++b)
                {
                    EXPECT_EQ(props[2 + b].first, urid("http://urx-plugins.org/types/lv2/Mesh#dimension" + std::to_string(b)));
                    const LV2_Atom_Vector *vec = reinterpret_cast<const LV2_Atom_Vector *>(props[2 + b].second);
                    ASSERT_EQ(vec->atom.type, urid(LV2_ATOM__Vector));
                    EXPECT_EQ(vec->body.child_size, 4u);
                    EXPECT_EQ(vec->body.child_type, urid(LV2_ATOM__Float));
                    // Four floats make 16 bytes, and the vector's child size and type add 8, so
                    // the atom's size is 24.
                    ASSERT_EQ(vec->atom.size, sizeof(LV2_Atom_Vector_Body) + PROBE_MESH_ITEMS * 4);
                    const float *items = reinterpret_cast<const float *>(vec + 1);
                    EXPECT_EQ(items[3], items[0] + 3.0f);
                    // The probe adds 100 with each fill and 10 per buffer: buffer 1 of the second
                    // mesh starts at 1 * 10 + 1 * 100 = 110. Data sent twice would fail here.
                    EXPECT_EQ(items[0], float(b * 10) + float(sent_in.size() - 1) * 100.0f) << "a fresh fill";
                }
            }
            // Sent at the first run, then once after every further tick.
            EXPECT_EQ(sent_in, (std::vector<int>{ 1, 6, 10, 14 }));
            EXPECT_EQ(plugin->mesh_fills, 4u) << "the plug-in fills only a mesh handed back to it";
        }

        // The 100 long blocks cover 409600 samples, about 185 periods, but have only 100 runs to
        // send in. If the missed periods were owed, the short blocks after them would send a mesh
        // in run after run.
        TEST_F(LV2ProbeTest, BlocksLongerThanThePeriodDoNotRunThePacingAhead)
        {
            make(44100.0f, 65536, lv2_host_features_t());
            connect_ui();
            for (int run = 0; run < 100; ++run)
                host->run(4096);

            // Back to short blocks, the ticks come once per 2205 samples again.
            int sent = 0;
            for (int run = 1; run <= 14; ++run)
            {
                host->run(512);
                if (!messages(port_urid("curve"), type_urid("Mesh")).empty())
                    ++sent;
            }
            // 14 runs of 512 are 7168 samples, a little over three periods, so four meshes are the
            // most that regular pacing can give.
            EXPECT_LE(sent, 4);
        }

        TEST_F(LV2ProbeTest, MessagesThatDoNotFitAreLostWhole)
        {
            // 16 bytes hold the sequence header and nothing else. Even 2000 are too few for the
            // whole state, whose 197 values need 4728 bytes.
            for (size_t capacity : { size_t(16), size_t(40), size_t(296), size_t(2000) })
            {
                make(48000.0f, capacity, lv2_host_features_t());
                connect_ui();
                request_state();
                host->run(512);

                // Starts with the sequence's own header, 8 bytes of atom and 8 of sequence body.
                size_t bytes = 16;
                for (const LV2Message &m : host->messages())
                {
                    // An event is an 8-byte time stamp and the message, padded to a multiple of 8.
                    bytes  += 8 + lv2_atom_pad_size(uint32_t(m.total_size()));
                    // Every property lies inside its object.
                    size_t sum = sizeof(LV2_Atom_Object_Body);
                    for (const auto &p : m.properties())
                        sum    += sizeof(LV2_Atom_Property_Body) + lv2_atom_pad_size(p.second->size);
                    // A message cut off in the middle of a property would give a sum that differs
                    // from the size in its header.
                    EXPECT_EQ(sum, m.atom()->size);
                }
                EXPECT_LE(bytes, capacity);
                if (capacity >= 296)
                {
                    EXPECT_FALSE(host->messages().empty()) << capacity;
                }
            }
        }
    }
}
