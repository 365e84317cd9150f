/*
 * Drives an editor from the host's side, with no plug-in running: port events and hand-built atom
 * messages go in, and the recorded writes or the editor's own port values show the effect.
 * Fixtures open the mono variant, once with the URID map and once without, since the map decides
 * whether messages are exchanged and which index the latency has. Rejected input is mostly tested
 * by sending a value that would be visible if it were taken. A last test checks the descriptor
 * table, on whose order the fixtures depend when they pair entry 0 with variant 0.
 */
#include <math.h>
#include <string.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include <container/lv2ui/lv2ui_descriptors.h>
#include <container/lv2ui/lv2ui_variants.h>
#include <container/lv2ui/lv2ui_wrapper.h>
#include <lv2ui_test_host.h>
#include <metadata/uri.h>

// One editor through its UI descriptor on a real display: what it tells the
// processing side when its window is shown and hidden, and which port
// events and messages it takes.

namespace urx
{
    namespace test
    {
        namespace
        {
            const char MONO_PLUGIN[]    = URX_LV2_PLUGIN_URI_PREFIX "dyna_processor_mono";

            class Editor: public ::testing::Test
            {
                protected:
                    // Declared before host, which keeps a pointer to it and needs it until its own
                    // cleanup is done.
                    LV2TestHost     features;
                    LV2UITestHost   host{ &features };

                    // Takes the host features as a parameter so that a derived fixture can leave
                    // some out before the editor is opened.
                    explicit Editor(const lv2_host_features_t &f = lv2_host_features_t()): features(f) {}

                    void SetUp() override
                    {
                        ASSERT_TRUE(lv2ui_gen_descriptors());
                        ASSERT_TRUE(host.instantiate(&lv2ui_descriptors.load()[0], lv2ui_variants[0].metadata));
                    }

                    IUIPort *port(const char *id)
                    {
                        return static_cast<LV2UIWrapper *>(host.instance())->editor()->port(id);
                    }

                    LV2_URID urid(const char *uri)  { return features.map(uri); }
                    // Builds the URIDs below the mono plug-in's URI, so it fits the editor of
                    // variant 0.
                    LV2_URID plugin_urid(const char *suffix)
                    {
                        return urid((std::string(MONO_PLUGIN) + suffix).c_str());
                    }

                    // (id, type) of each object the editor wrote to in_ui.
                    std::vector<std::pair<LV2_URID, LV2_URID>> sent_objects()
                    {
                        // Expects atom writes alone, so a test must not mix in control edits
                        // before calling it. The list is emptied at the end, and the next call
                        // reports just what came since.
                        std::vector<std::pair<LV2_URID, LV2_URID>> out;
                        for (const lv2ui_write_t &w : host.writes)
                        {
                            EXPECT_EQ(w.index, host.in_ui());
                            EXPECT_EQ(w.format, urid(LV2_ATOM__eventTransfer));
                            EXPECT_EQ(w.atom()->type, urid(LV2_ATOM__Object));
                            // 8 bytes of atom header plus 8 of object body, the id and the type; a
                            // property would add to that.
                            EXPECT_EQ(w.size, 16u) << "an object without properties";
                            const LV2_Atom_Object *obj = reinterpret_cast<const LV2_Atom_Object *>(w.atom());
                            out.emplace_back(obj->body.id, obj->body.otype);
                        }
                        host.writes.clear();
                        return out;
                    }

                    // A state change from the processing side: key = value.
                    std::vector<uint64_t> state_change(LV2_URID key, const LV2_Atom *value)
                    {
                        // 512 bytes, far more than is used: with a float value the message takes
                        // 40, namely 8 of atom header, 8 of object body, 8 of key and context and
                        // 16 of padded value. The real length stands in the atom header, not in
                        // the size of the vector.
                        std::vector<uint64_t> buf(64);
                        LV2_Atom_Forge forge;
                        // The forge maps its types through the same map as the editor, so both
                        // sides mean the same thing by each number.
                        lv2_atom_forge_init(&forge, map_feature());
                        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t *>(buf.data()), buf.size() * 8);
                        LV2_Atom_Forge_Frame frame;
                        lv2_atom_forge_object(&forge, &frame, plugin_urid("/state"),
                                              urid(URX_LV2_TYPES_URI "/types#StateChange"));
                        lv2_atom_forge_key(&forge, key);
                        // The value is a finished atom already, so header and body are copied as
                        // one piece, 12 bytes for a float, and the forge pads them to 16.
                        lv2_atom_forge_write(&forge, value, sizeof(LV2_Atom) + value->size);
                        lv2_atom_forge_pop(&forge, &frame);
                        return buf;
                    }

                    // Walks the feature array up to its closing null; a host without the map
                    // yields null.
                    LV2_URID_Map *map_feature()
                    {
                        for (const LV2_Feature * const *f = features.features(); *f != nullptr; ++f)
                            if (!strcmp((*f)->URI, LV2_URID__map))
                                return static_cast<LV2_URID_Map *>((*f)->data);
                        return nullptr;
                    }

                    // Size and format are free here, so that a test can claim something other than
                    // what the buffer holds.
                    void send(const std::vector<uint64_t> &buf, uint32_t size, uint32_t format)
                    {
                        host.port_event(host.out_ui(), size, format, buf.data());
                    }
                    // The well-formed case: the size comes from the atom's own header and the
                    // format is the one for messages.
                    void send(const std::vector<uint64_t> &buf)
                    {
                        const LV2_Atom *a = reinterpret_cast<const LV2_Atom *>(buf.data());
                        send(buf, uint32_t(sizeof(LV2_Atom) + a->size), urid(LV2_ATOM__eventTransfer));
                    }
            };

            class EditorWithoutMap: public Editor
            {
                protected:
                    // Static, because it runs to supply the base class's argument before there is
                    // an object.
                    static lv2_host_features_t no_map()
                    {
                        lv2_host_features_t f;
                        f.map = false;
                        return f;
                    }
                    EditorWithoutMap(): Editor(no_map()) {}
            };
        }

        TEST_F(Editor, ShowingAndHidingTellsTheProcessingSide)
        {
            EXPECT_TRUE(host.writes.empty()) << "nothing before the window is mapped";

            // The order counts, as the test compares message by message: connect, then the
            // patch:Get, then the request for the state.
            const std::pair<LV2_URID, LV2_URID> opened[] =
            {
                { plugin_urid("/ui_connect"), urid(URX_LV2_TYPES_URI "/types#UINotification") },
                { urid(LV2_ATOM__Chunk), urid(LV2_PATCH__Get) },
                { plugin_urid("/state"), urid(URX_LV2_TYPES_URI "/types#StateRequest") },
            };
            const std::pair<LV2_URID, LV2_URID> closed = { plugin_urid("/ui_disconnect"), urid(URX_LV2_TYPES_URI "/types#UINotification") };

            // The second round shows that reopening the window announces the editor anew in full.
            for (int round = 0; round < 2; ++round)
            {
                host.show();
                const auto sent = sent_objects();
                ASSERT_EQ(sent.size(), 3u) << "round " << round;
                for (size_t i = 0; i < 3; ++i)
                    EXPECT_EQ(sent[i], opened[i]) << "round " << round << ", message " << i;

                host.hide();
                const auto gone = sent_objects();
                ASSERT_EQ(gone.size(), 1u) << "round " << round;
                EXPECT_EQ(gone[0], closed);
            }
        }

        TEST_F(Editor, EditsGoToTheirIndex)
        {
            // Far above the port's range; the host must receive the limited value, the port's max,
            // and as a plain float.
            port("g_in")->setValue(1e9f);
            ASSERT_EQ(host.writes.size(), 1u);
            EXPECT_EQ(host.writes[0].index, host.index_of("g_in"));
            EXPECT_EQ(host.writes[0].size, 4u);
            EXPECT_EQ(host.writes[0].format, 0u);
            EXPECT_EQ(host.writes[0].value(), port("g_in")->metadata()->max);
        }

        TEST_F(Editor, PortEvents)
        {
            const float one = 1.0f;
            // A peak record is 12 bytes with the peak in the last place. The three values differ,
            // so reading the wrong one would show: the first would give 0, the right one gives
            // 0.5.
            const float peak[3] = { 0.0f, 512.0f, 0.5f };
            host.port_value(host.index_of("g_in"), 2.0f);
            EXPECT_EQ(port("g_in")->getValue(), 2.0f);

            // The first call has a good pointer but size 0, the second a good size but no buffer.
            // Taking the first would turn the 2 into a 1.
            host.port_event(host.index_of("g_in"), 0, 0, &one);
            host.port_event(host.index_of("g_in"), 4, 0, nullptr);
            EXPECT_EQ(port("g_in")->getValue(), 2.0f) << "an empty or absent buffer changes nothing";

            host.port_event(host.index_of("g_in"), sizeof(peak), 0, peak);
            EXPECT_EQ(port("g_in")->getValue(), 2.0f) << "a control takes no peak record";
            host.port_event(host.index_of("ilm"), sizeof(peak), 0, peak);
            EXPECT_EQ(port("ilm")->getValue(), 0.5f) << "a meter takes the peak of a peak record";

            // Unknown indices are ignored; the latency answers at N + 2.
            host.port_value(host.out_ui() + 5, 3.0f);
            // With N indexed ports out_ui() is N + 1, so this is N + 2, while the 3.0 above went
            // to N + 6, where no port is.
            host.port_value(host.out_ui() + 1, 64.0f);
            EXPECT_EQ(port("out_latency")->getValue(), 64.0f);
        }

        // Each rejected send changes one thing about the same message: format, size or atom type.
        // The unchanged message goes last and is accepted, which proves that the earlier refusals
        // were due to the change and not to a badly built message.
        TEST_F(Editor, StateChangesReachTheirPorts)
        {
            const LV2_Atom_Float v = { { sizeof(float), urid(LV2_ATOM__Float) }, 1.5f };
            const std::vector<uint64_t> msg = state_change(plugin_urid("/ports#g_out"), &v.atom);
            const LV2_Atom *a = reinterpret_cast<const LV2_Atom *>(msg.data());
            const uint32_t size = uint32_t(sizeof(LV2_Atom) + a->size);

            send(msg, size, 0);
            send(msg, size, urid(LV2_ATOM__atomTransfer));
            EXPECT_NE(port("g_out")->getValue(), 1.5f) << "only atom:eventTransfer carries messages";
            // The atom says it is 40 bytes long while the host vouches for 39.
            send(msg, size - 1, urid(LV2_ATOM__eventTransfer));
            EXPECT_NE(port("g_out")->getValue(), 1.5f) << "an atom longer than the host's buffer is not read";
            // An atom header takes 8 bytes, so with 4 not even the size field and type can both be
            // read.
            send(msg, 4, urid(LV2_ATOM__eventTransfer));
            EXPECT_NE(port("g_out")->getValue(), 1.5f) << "a buffer without a whole atom header";

            std::vector<uint64_t> not_object = msg;
            reinterpret_cast<LV2_Atom *>(not_object.data())->type = urid(LV2_ATOM__Tuple);
            send(not_object);
            EXPECT_NE(port("g_out")->getValue(), 1.5f) << "only objects";

            send(msg);
            EXPECT_EQ(port("g_out")->getValue(), 1.5f);
        }

        TEST_F(Editor, MessageAtAFourByteBoundaryIsRead)
        {
            // jalv hands its messages over at 4-byte boundaries.
            const LV2_Atom_Float v = { { sizeof(float), urid(LV2_ATOM__Float) }, 2.5f };
            const std::vector<uint64_t> msg = state_change(plugin_urid("/ports#g_out"), &v.atom);
            const uint32_t size = uint32_t(sizeof(LV2_Atom) + reinterpret_cast<const LV2_Atom *>(msg.data())->size);
            // One word more than the message makes room for the shift. The vector's storage is
            // aligned to 8 bytes, so 4 bytes in is a multiple of 4 but not of 8.
            std::vector<uint64_t> shifted(msg.size() + 1);
            uint8_t *at = reinterpret_cast<uint8_t *>(shifted.data()) + 4;
            memcpy(at, msg.data(), size);
            host.port_event(host.out_ui(), size, urid(LV2_ATOM__eventTransfer), at);
            EXPECT_EQ(port("g_out")->getValue(), 2.5f);
        }

        // Two ways to fail with one warning: a known port given an Int instead of a Float, and a
        // key that names no port.
        TEST_F(Editor, UnknownPortOrBadTypeIsReported)
        {
            const LV2_Atom_Int i = { { sizeof(int32_t), urid(LV2_ATOM__Int) }, 3 };
            const LV2_Atom_Float f = { { sizeof(float), urid(LV2_ATOM__Float) }, 0.5f };
            const LV2_URID unknown = plugin_urid("/ports#nothing");

            ::testing::internal::CaptureStderr();
            send(state_change(plugin_urid("/ports#g_out"), &i.atom));
            send(state_change(unknown, &f.atom));
            // Ends the capture, so it comes before the checks, whose own output should not be
            // swallowed.
            const std::string err = ::testing::internal::GetCapturedStderr();

            // The warning gives the URID as a number and also the URI behind it, so the editor
            // must be able to map back.
            EXPECT_NE(err.find("[WRN] Port id=" + std::to_string(plugin_urid("/ports#g_out")) + " (" +
                               MONO_PLUGIN + "/ports#g_out) not found or has bad type\n"), std::string::npos) << err;
            EXPECT_NE(err.find("[WRN] Port id=" + std::to_string(unknown) + " (" + MONO_PLUGIN +
                               "/ports#nothing) not found or has bad type\n"), std::string::npos) << err;
            // The Int 3 was dropped as well as reported: the port still has its start value.
            EXPECT_EQ(port("g_out")->getValue(), port("g_out")->metadata()->start);
        }

        TEST_F(EditorWithoutMap, ControlsOnlyAndNoMessages)
        {
            host.show();
            host.hide();
            EXPECT_TRUE(host.writes.empty()) << "no atom messages without the URID map";

            port("g_in")->setValue(2.0f);
            // Plain float writes need no URIDs, so controls keep working without the map.
            ASSERT_EQ(host.writes.size(), 1u);
            EXPECT_EQ(host.writes[0].index, host.index_of("g_in"));

            // The latency answers directly after the indexed ports.
            host.port_value(host.in_ui(), 32.0f);
            // Without the map the two message ports take no index, so the latency moves from N + 2
            // down to N, the number that in_ui() returns.
            EXPECT_EQ(port("out_latency")->getValue(), 32.0f);
            EXPECT_EQ(port("ccg")->getBuffer(), nullptr) << "a mesh port that carries nothing";
        }

        // The UI table, the variant table and the list here must agree entry by entry, because
        // other tests use the same index in both tables.
        TEST(EditorTable, EightEditorsInVariantOrder)
        {
            ASSERT_TRUE(lv2ui_gen_descriptors());
            const LV2UI_Descriptor *table = lv2ui_descriptors.load();
            const char *uids[] =
            {
                "dyna_processor_mono", "dyna_processor_stereo", "dyna_processor_lr", "dyna_processor_ms",
                "sc_dyna_processor_mono", "sc_dyna_processor_stereo", "sc_dyna_processor_lr", "sc_dyna_processor_ms"
            };
            ASSERT_EQ(lv2ui_descriptors_count, 8u);
            for (size_t i = 0; i < 8; ++i)
            {
                EXPECT_EQ(std::string(table[i].URI), std::string(URX_LV2_UI_URI_PREFIX) + uids[i]);
                EXPECT_EQ(std::string(lv2ui_variants[i].plugin_uri), std::string(URX_LV2_PLUGIN_URI_PREFIX) + uids[i]);
                EXPECT_STREQ(lv2ui_variants[i].metadata->lv2_uid, uids[i]);
                // Null means the editor does not offer the idle interface, so a host has no idle
                // function to call.
                EXPECT_EQ(table[i].extension_data(LV2_UI__idleInterface), nullptr);
            }

            LV2TestHost features;
            // A copy, so the shared table stays as it is. The function is that of entry 0, so the
            // refusal shows that it looks at the URI of the descriptor it is given.
            LV2UI_Descriptor unknown = table[0];
            unknown.URI = URX_LV2_UI_URI_PREFIX "dyna_processor_none";
            LV2UI_Widget w = nullptr;
            EXPECT_EQ(unknown.instantiate(&unknown, "", "", nullptr, nullptr, &w, features.features()), nullptr);
        }
    }
}
