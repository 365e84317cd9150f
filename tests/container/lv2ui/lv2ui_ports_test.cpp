/*
 * Drives single port objects without opening an editor. The fixture gives them an LV2Extensions
 * whose write function is record(), so a port's setValue() or write() ends up as a copied entry in
 * writes, which the tests decode. In the other direction the tests hand raw floats to notify() or
 * atoms to deserialize() and read the result with getValue() or getBuffer(). Ports take the
 * extensions at construction and live inside the test body, so they are gone before TearDown()
 * deletes them.
 */
#include <math.h>
#include <string.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include <container/lv2ui/lv2ui_float_port.h>
#include <container/lv2ui/lv2ui_mesh_port.h>
#include <container/lv2ui/lv2ui_path_port.h>
#include <container/lv2ui/lv2ui_port_group.h>
#include <dsp/dsp.h>
#include <lv2_test_host.h>
#include <metadata/units.h>
#include <metadata/uri.h>

// The editor's LV2 ports on their own: values from port events and
// messages, and what each sends back, read with LV2's own helpers.

namespace urx
{
    namespace test
    {
        namespace
        {
            const char PLUGIN_URI[] = "http://example.org/urx-test";
            // State changes are expected at this index. It differs from the indices 0, 2 and 4
            // given to single ports below, so the two routes can't be confused.
            constexpr long IN_UI    = 7;

            // One call of the write function, with its data copied, since the caller's buffer may
            // be reused once the call returns. The 64-bit elements give the 8-byte alignment that
            // atoms need. object() is meaningful for atom formats and value() for format 0.
            struct write_t
            {
                uint32_t                index;
                uint32_t                format;
                std::vector<uint64_t>   data;

                const LV2_Atom_Object  *object() const  { return reinterpret_cast<const LV2_Atom_Object *>(data.data()); }
                float                   value() const   { return *reinterpret_cast<const float *>(data.data()); }
            };

            // The null ends the list. The three rows have the numbers 0 to 2, which matches the
            // range of the port set below.
            const char * const rows[] = { "A", "B", "C", nullptr };
            const port_t members[] =
            {
                { "m", "Member", UNIT_NONE, ROLE_CONTROL, 0, 0.0f, 1.0f, 0.0f, 0.0f, nullptr, nullptr },
                { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
            };
            // The first three numbers are minimum, maximum and default. The tests count on a range
            // of -12 to 12 and a default of 3.
            const port_t gain       = { "gain", "Gain", UNIT_DB, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER, -12.0f, 12.0f, 3.0f, 0.1f, nullptr, nullptr };
            const port_t meter      = { "meter", "Meter", UNIT_NONE, ROLE_METER, FLAG_OUTPUT | FLAG_UPPER | FLAG_LOWER, 0.0f, 2.0f, 0.0f, 0.0f, nullptr, nullptr };
            const port_t set        = { "set", "Set", UNIT_ENUM, ROLE_PORT_SET, 0, 0.0f, 2.0f, 1.0f, 1.0f, rows, members };
            const port_t file       = { "file", "File", UNIT_NONE, ROLE_PATH, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr };
            // For the mesh, the last two numbers are sizes: room for 8 items in each of 3 buffers.
            // The refused messages below go one past these, with 9 items and 4 buffers.
            const port_t curve      = { "curve", "Curve", UNIT_NONE, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f, 8.0f, 3.0f, nullptr, nullptr };

            class UIPorts: public ::testing::Test
            {
                protected:
                    LV2TestHost             host;
                    LV2Extensions          *ext = nullptr;
                    std::vector<write_t>    writes;

                    void SetUp() override
                    {
                        dsp::init();
                        // The fixture itself is passed as the controller, which is how the static
                        // record() finds its way back to writes.
                        ext = new LV2Extensions(host.features(), PLUGIN_URI, this, record);
                        // Large enough for the longest message sent here, a path of 4096 bytes
                        // plus its atom headers.
                        ext->ui_buffer_size = 8192;
                        ext->ui_buffer      = new uint8_t[ext->ui_buffer_size];
                        ext->in_ui_index    = IN_UI;
                        ext->out_ui_index   = IN_UI + 1;
                    }

                    void TearDown() override
                    {
                        delete ext;
                    }

                    // Static because LV2 takes a plain function pointer. It stands in for the
                    // host's write function.
                    static void record(LV2UI_Controller c, uint32_t index, uint32_t size, uint32_t format, const void *buf)
                    {
                        // The size is rounded up to whole 8-byte words, with at least one word
                        // even for size 0. A 4-byte float takes 4 / 8 + 1 = 1 word.
                        write_t w{ index, format, std::vector<uint64_t>(size / 8 + 1, 0) };
                        memcpy(w.data.data(), buf, size);
                        // Format 0 is LV2's plain float, which has no atom header whose size could
                        // be checked.
                        if (format != 0)
                        {
                            EXPECT_EQ(size, w.object()->atom.size + sizeof(LV2_Atom)) << "the whole object";
                        }
                        static_cast<UIPorts *>(c)->writes.push_back(w);
                    }

                    LV2_URID urid(const char *uri)  { return host.map(uri); }
                    LV2_URID port_urid(const char *id)
                    {
                        // Must follow the same scheme as the ports' own URIs, because the key
                        // checks compare the mapped numbers.
                        return urid((std::string(PLUGIN_URI) + "/ports#" + id).c_str());
                    }

                    // The one property of a state change that the port sent.
                    const LV2_Atom *sent_state_change(const write_t &w, const char *id)
                    {
                        // These are EXPECT checks because gtest's ASSERT macros can't be used in a
                        // function that returns a value. Callers therefore test the result for
                        // null before reading it. The returned pointer points into the data of the
                        // write, so it is good only as long as that write is kept.
                        EXPECT_EQ(w.index, uint32_t(IN_UI));
                        EXPECT_EQ(w.format, urid(LV2_ATOM__eventTransfer));
                        const LV2_Atom_Object *obj = w.object();
                        EXPECT_EQ(obj->atom.type, urid(LV2_ATOM__Object));
                        EXPECT_EQ(obj->body.id, ext->urid_state);
                        EXPECT_EQ(obj->body.otype, ext->urid_state_change);
                        const LV2_Atom *value = nullptr;
                        size_t n = 0;
                        LV2_ATOM_OBJECT_FOREACH(obj, prop)
                        {
                            EXPECT_EQ(prop->key, port_urid(id));
                            value = &prop->value;
                            // Counted so that a second property fails the test; otherwise only the
                            // last one would be looked at.
                            ++n;
                        }
                        EXPECT_EQ(n, 1u);
                        return value;
                    }
            };

            // A mesh message as the processing side writes it, with LV2's
            // forge; counts and vectors given freely.
            struct MeshMessage
            {
                // 8192 bytes, held as 64-bit words to keep the forged atoms aligned.
                std::vector<uint64_t>   buf = std::vector<uint64_t>(1024);
                LV2_Atom_Forge          forge;
                LV2_Atom_Forge_Frame    frame;
                LV2TestHost            *host;

                MeshMessage(LV2TestHost *host, LV2_URID id): host(host)
                {
                    // The forge needs the raw map feature, so it is picked out of the host's
                    // null-terminated list. Using the host's own map makes the forge's type
                    // numbers agree with those the port sees.
                    LV2_URID_Map *map = nullptr;
                    for (const LV2_Feature * const *f = host->features(); *f != nullptr; ++f)
                        if (!strcmp((*f)->URI, LV2_URID__map))
                            map = static_cast<LV2_URID_Map *>((*f)->data);
                    lv2_atom_forge_init(&forge, map);
                    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t *>(buf.data()), buf.size() * 8);
                    // Opens the object and leaves it open, so that the properties added later
                    // become part of it. The id is the URID of the port the message is meant for.
                    lv2_atom_forge_object(&forge, &frame, id, host->map(URX_LV2_TYPES_URI "/types#Mesh"));
                }

                LV2_URID key(const char *name)
                {
                    return host->map((std::string(URX_LV2_TYPES_URI "/Mesh#") + name).c_str());
                }

                // Properties land in the message in the order of the calls, which lets a test put
                // the counts the wrong way round. Returning the message allows the calls to be
                // chained.
                MeshMessage &count(const char *name, int32_t v)
                {
                    lv2_atom_forge_key(&forge, key(name));
                    lv2_atom_forge_int(&forge, v);
                    return *this;
                }

                // Writes the property "dimension0", "dimension1" and so on. The vector's length
                // comes from v alone and isn't compared with the item count, so the two can be
                // made to disagree.
                MeshMessage &vector(int dim, const std::vector<float> &v)
                {
                    lv2_atom_forge_key(&forge, key(("dimension" + std::to_string(dim)).c_str()));
                    lv2_atom_forge_vector(&forge, sizeof(float), forge.Float, uint32_t(v.size()), v.data());
                    return *this;
                }

                const LV2_Atom *atom()
                {
                    // Closes the object opened in the constructor. It was the first thing forged,
                    // so the atom starts at the beginning of the buffer, and the result is valid
                    // only while this message exists.
                    lv2_atom_forge_pop(&forge, &frame);
                    return reinterpret_cast<const LV2_Atom *>(buf.data());
                }
            };
        }

        TEST_F(UIPorts, FloatPortEventsByBufferSize)
        {
            // The byte size tells the forms apart: 4 bytes are one float, 12 bytes a peak record
            // whose third float is the peak, and 8 bytes neither. So { 0, 0, 1.5 } sets the meter
            // to 1.5 but leaves the gain at its default of 3, and a peak of 9 is limited to the
            // meter's maximum of 2.
            struct { const port_t *meta; std::vector<float> buffer; float expected; } cases[] =
            {
                { &gain,  { 1.5f },              1.5f },     // a plain float
                { &gain,  { 0.0f, 0.0f, 1.5f },  3.0f },     // a peak record means nothing to a control
                { &gain,  { 99.0f },             12.0f },    // clamped to the maximum
                { &gain,  { -99.0f },            -12.0f },
                { &gain,  { NAN },               3.0f },     // not a number: the default
                { &meter, { 0.25f },             0.25f },
                { &meter, { 0.0f, 0.0f, 1.5f },  1.5f },     // the peak field of a peak record
                { &meter, { 0.0f, 0.0f, 9.0f },  2.0f },
                { &meter, { 1.0f, 1.0f },        0.0f },     // no 8-byte form
            };
            for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
            {
                // The role picks the class, as only the peak port understands peak records. A new
                // port for each case makes "unchanged" mean the default value.
                LV2UIFloatPort *port = (cases[i].meta->role == ROLE_METER) ?
                    new LV2UIPeakPort(cases[i].meta, ext) : new LV2UIFloatPort(cases[i].meta, ext);
                // The size is passed in bytes, so the number of floats has to be multiplied.
                port->notify(cases[i].buffer.data(), 0, cases[i].buffer.size() * sizeof(float));
                EXPECT_EQ(port->getValue(), cases[i].expected) << "case " << i;
                delete port;
            }
            EXPECT_TRUE(writes.empty()) << "values from the host go nowhere";
        }

        TEST_F(UIPorts, IndexedControlWritesItsFloat)
        {
            LV2UIFloatPort port(&gain, ext);
            // With an index of its own the port writes a bare float straight to that index, not a
            // message to the shared input.
            port.set_lv2_index(4);
            // 20 is above the maximum of 12. The host must get the limited value, and the port
            // must keep the same one, or the two would disagree.
            port.setValue(20.0f);
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0].index, 4u);
            EXPECT_EQ(writes[0].format, 0u);
            EXPECT_EQ(writes[0].value(), 12.0f) << "limited first";
            EXPECT_EQ(port.getValue(), 12.0f);
        }

        TEST_F(UIPorts, UnindexedControlSendsAStateChange)
        {
            LV2UIFloatPort port(&gain, ext);
            // No index was set, so the value has to travel as an object whose single property is
            // keyed by the port's URID.
            port.setValue(-5.0f);
            ASSERT_EQ(writes.size(), 1u);
            const LV2_Atom *v = sent_state_change(writes[0], "gain");
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->type, urid(LV2_ATOM__Float));
            EXPECT_EQ(reinterpret_cast<const LV2_Atom_Float *>(v)->body, -5.0f);
        }

        TEST_F(UIPorts, NothingGoesOutWithoutTheHostsWriteFunction)
        {
            // Cleared before the ports are made. Both routes, the indexed one and the state
            // change, must cope with the null pointer and still store the value locally.
            ext->write_function = nullptr;
            LV2UIFloatPort indexed(&gain, ext), plain(&gain, ext);
            indexed.set_lv2_index(0);
            indexed.setValue(1.0f);
            plain.setValue(1.0f);
            EXPECT_EQ(indexed.getValue(), 1.0f);
            EXPECT_TRUE(writes.empty());
        }

        TEST_F(UIPorts, PortSetRowsOnlyInRangeAndOnChange)
        {
            LV2UIPortGroup port(&set, ext);
            EXPECT_EQ(port.getValue(), 1.0f) << "starts at the default";
            // None of these may change the row or send anything. -1 and 3 lie outside rows 0 to 2,
            // 1 is the current row, and 1.9 is cut to 1, so it is no change either. For NaN, the
            // infinities and 1e30 a conversion to an integer is undefined in C++, so they have to
            // be refused as floats.
            for (float v : { -1.0f, 3.0f, 1.0f, NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 1.9f })
            {
                port.setValue(v);
                EXPECT_TRUE(writes.empty()) << v;
                EXPECT_EQ(port.getValue(), 1.0f) << v;
            }
            // The fraction is dropped, not rounded up: 2.5 becomes row 2, the last one. It is a
            // new row, so exactly one message goes out, with the row as an integer.
            port.setValue(2.5f);
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(port.getValue(), 2.0f);
            const LV2_Atom *v = sent_state_change(writes[0], "set");
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->type, urid(LV2_ATOM__Int));
            EXPECT_EQ(reinterpret_cast<const LV2_Atom_Int *>(v)->body, 2);

            // Rows from messages: only those that exist.
            for (int32_t row : { -1, 3, 1000 })
            {
                // The first part is the atom header, with the size of the body and its type; the
                // row itself follows. Row 3 is the nearest one past the end, and the port must
                // stay at row 2.
                const LV2_Atom_Int a = { { sizeof(int32_t), urid(LV2_ATOM__Int) }, row };
                port.deserialize(&a.atom);
                EXPECT_EQ(port.getValue(), 2.0f) << row;
            }
            // Row 0 shows that the refusals above are about the range, not about messages in
            // general, and that the lowest row counts as valid.
            const LV2_Atom_Int a = { { sizeof(int32_t), urid(LV2_ATOM__Int) }, 0 };
            port.deserialize(&a.atom);
            EXPECT_EQ(port.getValue(), 0.0f);
        }

        TEST_F(UIPorts, LongPathIsCutBeforeItIsSent)
        {
            LV2UIPathPort port(&file, ext);
            // Longer than the port's 4096-byte buffer, which leaves room for 4095 characters and
            // the NUL. Both the stored text and the one sent must be cut at the same place.
            const std::string text(5000, 'x');
            port.write(text.data(), text.size());
            EXPECT_EQ(strlen(static_cast<const char *>(port.getBuffer())), 4095u);
            ASSERT_EQ(writes.size(), 1u);
            const LV2_Atom *v = sent_state_change(writes[0], "file");
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->type, urid(LV2_ATOM__Path));
            EXPECT_EQ(v->size, 4096u) << "4095 bytes and the NUL";
            EXPECT_EQ(std::string(static_cast<const char *>(LV2_ATOM_BODY_CONST(v))), text.substr(0, 4095));

            // A null pointer empties the path even though the length given isn't 0, so the length
            // mustn't be used to read from it.
            port.write(nullptr, 10);
            EXPECT_STREQ(static_cast<const char *>(port.getBuffer()), "");
        }

        TEST_F(UIPorts, IndexedPathSendsThePatchSet)
        {
            LV2UIPathPort port(&file, ext);
            // The index switches the port from a state change to a patch:Set message, the standard
            // LV2 way to set a property.
            port.set_lv2_index(2);
            // 10 is the length of the text without its NUL. The string comparison at the end
            // relies on the port adding one to the value it sends.
            port.write("/tmp/a.wav", 10);
            ASSERT_EQ(writes.size(), 1u);
            const LV2_Atom_Object *obj = writes[0].object();
            EXPECT_EQ(obj->body.id, urid(LV2_ATOM__Chunk));
            EXPECT_EQ(obj->body.otype, urid(LV2_PATCH__Set));
            // Both start as null because the lookup only fills in the keys it finds. The 0 at the
            // end of the call closes its list of key and pointer pairs.
            const LV2_Atom *property = nullptr, *value = nullptr;
            lv2_atom_object_get(obj, urid(LV2_PATCH__property), &property, urid(LV2_PATCH__value), &value, 0);
            ASSERT_NE(property, nullptr);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(property->type, urid(LV2_ATOM__URID));
            EXPECT_EQ(reinterpret_cast<const LV2_Atom_URID *>(property)->body, port_urid("file"));
            EXPECT_EQ(value->type, urid(LV2_ATOM__Path));
            EXPECT_STREQ(static_cast<const char *>(LV2_ATOM_BODY_CONST(value)), "/tmp/a.wav");
        }

        TEST_F(UIPorts, MeshValidOnlyAfterAWholeMessage)
        {
            LV2UIMeshPort port(&curve, ext);
            // Null is how the port says that it has no valid mesh, so readers must test for it
            // before they use the sizes or arrays.
            EXPECT_EQ(port.getBuffer(), nullptr) << "no message yet";

            MeshMessage good(&host, port.get_urid());
            // Stays within the limits, with 2 of 3 buffers and 3 of 8 items. The infinity is there
            // to show that copied values are made finite while their neighbours, 4 and -5, arrive
            // unchanged.
            good.count("dimensions", 2).count("items", 3).vector(0, { 1.0f, 2.0f, 3.0f }).vector(1, { 4.0f, INFINITY, -5.0f });
            port.deserialize(good.atom());
            // This pointer is kept to the end of the test. It still reaches the mesh's sizes when
            // getBuffer() has gone back to null.
            const mesh_t *mesh = static_cast<const mesh_t *>(port.getBuffer());
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->buffers, 2u) << "fewer buffers than the port has are taken";
            EXPECT_EQ(mesh->items, 3u);
            EXPECT_EQ(mesh->arrays[0][2], 3.0f);
            EXPECT_EQ(mesh->arrays[1][0], 4.0f);
            EXPECT_TRUE(isfinite(mesh->arrays[1][1])) << "copied saturated";
            EXPECT_EQ(mesh->arrays[1][2], -5.0f);

            // Each entry breaks one rule, named in its text, and the messages are filled in below
            // in the same order.
            struct { const char *what; MeshMessage m; } bad[] =
            {
                { "more buffers than the port has", MeshMessage(&host, port.get_urid()) },
                { "a negative buffer count", MeshMessage(&host, port.get_urid()) },
                { "more items than the port has", MeshMessage(&host, port.get_urid()) },
                { "a negative item count", MeshMessage(&host, port.get_urid()) },
                { "a vector shorter than the items", MeshMessage(&host, port.get_urid()) },
                { "a missing vector", MeshMessage(&host, port.get_urid()) },
                { "items before dimensions", MeshMessage(&host, port.get_urid()) },
            };
            // The four vectors are all present and long enough for one item, so the count of 4
            // against 3 buffers is the only reason to refuse it.
            bad[0].m.count("dimensions", 4).count("items", 1).vector(0, { 0 }).vector(1, { 0 }).vector(2, { 0 }).vector(3, { 0 });
            bad[1].m.count("dimensions", -1).count("items", 1);
            bad[2].m.count("dimensions", 1).count("items", 9).vector(0, std::vector<float>(9, 0.0f));
            // The lowest 32-bit integer, written as a subtraction because 2147483648 on its own
            // doesn't fit an int. It has no positive counterpart, so neither negating it nor
            // comparing it as a signed number with the maximum would catch it.
            bad[3].m.count("dimensions", 1).count("items", -2147483647 - 1);
            // Two floats for three items: copying by the item count would read past the end of the
            // vector.
            bad[4].m.count("dimensions", 1).count("items", 3).vector(0, { 1.0f, 2.0f });
            bad[5].m.count("dimensions", 2).count("items", 1).vector(0, { 1.0f });
            // The counts and the vector are fine by themselves. Only the order is wrong, as the
            // port expects the number of dimensions first.
            bad[6].m.count("items", 1).count("dimensions", 1).vector(0, { 1.0f });
            for (auto &b : bad)
            {
                // The good message makes the mesh valid again before each bad one. Without it,
                // null could be left over from the previous case instead of being caused by this
                // message.
                port.deserialize(good.atom());
                ASSERT_NE(port.getBuffer(), nullptr);
                port.deserialize(b.m.atom());
                EXPECT_EQ(port.getBuffer(), nullptr) << b.what;
            }

            // A negative count is refused whole: the sizes stay as they were.
            port.deserialize(good.atom());
            port.deserialize(bad[1].m.atom());
            // This message has an acceptable buffer count of 1 ahead of its negative item count.
            // The mesh must still say 2 buffers afterwards, so the first count mustn't be stored
            // before the second has been checked.
            port.deserialize(bad[3].m.atom());
            EXPECT_EQ(mesh->buffers, 2u);
            EXPECT_EQ(mesh->items, 3u);
        }
    }
}
