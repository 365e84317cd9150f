/*
 * Checks what the atom reader accepts and refuses, using atoms written word by word into memory.
 * Each test walks a table of cases, copies a case into a Words buffer, views it as an atom and
 * compares the reader's count or verdict with the expected one. The type numbers come from a forge
 * set up with the test host's URID map, so the tables are built inside the tests, after the
 * fixture exists.
 */
#include <string.h>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>

#include <container/lv2/shared/lv2_atom_reader.h>

#include "lv2_test_host.h"

// The reader against byte layouts built by hand: every event and property it
// hands out must lie inside its container, and values must have the size
// their type needs.

namespace urx
{
    namespace test
    {
        namespace
        {
            // A sequence or object body of 32-bit words, 8-byte aligned.
            class Words
            {
                public:
                    // The 64-bit elements give the alignment, and 256 of them hold up to 512
                    // words; add() does not check this limit. Because of the zero fill, bytes
                    // behind a short case read as zero.
                    std::vector<uint64_t>   storage;
                    size_t                  count;

                    Words(): storage(256, 0), count(0) {}

                    Words &add(uint32_t w)
                    {
                        reinterpret_cast<uint32_t *>(storage.data())[count++] = w;
                        return *this;
                    }
                    Words &add_float(float f)
                    {
                        uint32_t w;
                        memcpy(&w, &f, sizeof(w));
                        return add(w);
                    }
                    template <class T>
                    const T *as() const { return reinterpret_cast<const T *>(storage.data()); }
                    uint32_t bytes() const { return uint32_t(count * 4); }
            };

            struct LV2AtomReaderTest: public ::testing::Test
            {
                LV2TestHost     host;
                LV2_Atom_Forge  forge;
                LV2_URID        object;

                LV2AtomReaderTest()
                {
                    // The host has to list the URID map as its first feature, since the cast does
                    // not check. The forge and the object type are then numbered by the same map,
                    // as comparing types requires.
                    LV2_URID_Map *map = static_cast<LV2_URID_Map *>(host.features()[0]->data);
                    lv2_atom_forge_init(&forge, map);
                    object = host.map(LV2_ATOM__Object);
                }

                size_t count_events(const Words &w)
                {
                    lv2_atom_cursor_t c;
                    lv2_sequence_begin(&c, w.as<LV2_Atom_Sequence>(), forge.Sequence);
                    size_t n = 0;
                    // The count stops at the first null, which comes at the end of the sequence or
                    // at the first event that does not fit.
                    for (const LV2_Atom_Event *ev = lv2_sequence_next(&c); ev != nullptr; ev = lv2_sequence_next(&c), ++n)
                    {
                        // The event body starts right behind the event header, at ev + 1, while
                        // the size of a sequence counts from its own body, unit and pad included.
                        const uint8_t *end  = reinterpret_cast<const uint8_t *>(ev + 1) + ev->body.size;
                        const uint8_t *last = reinterpret_cast<const uint8_t *>(&w.as<LV2_Atom_Sequence>()->body) +
                                              w.as<LV2_Atom_Sequence>()->atom.size;
                        EXPECT_LE(end, last);
                    }
                    return n;
                }

                size_t count_properties(const Words &w)
                {
                    const LV2_Atom_Object *obj = lv2_atom_object(w.as<LV2_Atom>(), object);
                    // A refused object must differ from an accepted one without properties, which
                    // gives 0.
                    if (obj == nullptr)
                        return size_t(-1);
                    lv2_atom_cursor_t c;
                    lv2_object_begin(&c, obj);
                    size_t n = 0;
                    while (lv2_object_next(&c) != nullptr)
                        ++n;
                    return n;
                }
            };
        }

        TEST_F(LV2AtomReaderTest, SequenceEventsMustLieInsideTheSequence)
        {
            const uint32_t seq = forge.Sequence, f = forge.Float;
            // Sizes exclude the 8-byte atom header. A float event takes 16 bytes of header, 4 of
            // body and 4 of padding, so two events plus unit and pad give 8 + 24 + 24 = 56. With a
            // 9-byte second body the end is at 8 + 24 + 16 + 9 = 57, one too far. The huge size
            // 0xFFFFFFF0 plus the 16-byte header is 0 in 32 bits, so a sum kept in 32 bits would
            // let it pass.
            struct { const char *what; std::vector<uint32_t> words; size_t events; } cases[] =
            {
                // size, type, unit, pad, then events: time (2 words), size, type, body
                { "two floats",            { 56, seq, 0, 0,  0, 0, 4, f, 0, 0,  0, 0, 4, f, 0, 0 }, 2 },
                { "second body cut",       { 48, seq, 0, 0,  0, 0, 4, f, 0, 0,  0, 0, 4, f }, 1 },
                { "body past the end",     { 56, seq, 0, 0,  0, 0, 4, f, 0, 0,  0, 0, 9, f, 0, 0 }, 1 },
                { "huge body size",        { 32, seq, 0, 0,  0, 0, 0xFFFFFFF0u, f, 0, 0 }, 0 },
                { "header only",           { 8, seq, 0, 0 }, 0 },
                { "event header cut",      { 20, seq, 0, 0,  0, 0, 0 }, 0 },
                { "no room for the body header", { 4, seq, 0, 0 }, 0 },
                { "not a sequence",        { 24, f, 0, 0,  0, 0, 0, f }, 0 },
                { "event without body",    { 24, seq, 0, 0,  0, 0, 0, f }, 1 },
            };
            for (const auto &c : cases)
            {
                Words w;
                for (uint32_t x : c.words)
                    w.add(x);
                EXPECT_EQ(count_events(w), c.events) << c.what;
            }
        }

        TEST_F(LV2AtomReaderTest, ObjectPropertiesMustLieInsideTheObject)
        {
            const uint32_t f = forge.Float;
            // A property also has a 16-byte header, here behind 8 bytes of id and otype. The
            // 12-byte value would end at 8 + 16 + 12 = 36 in an object of 32, and the cut header
            // has only 20 - 8 = 12 bytes.
            struct { const char *what; std::vector<uint32_t> words; size_t properties; } cases[] =
            {
                // size, type, id, otype, then properties: key, context, size, type, body
                { "two properties",        { 56, object, 1, 2,  7, 0, 4, f, 0, 0,  8, 0, 4, f, 0, 0 }, 2 },
                { "no properties",         { 8, object, 1, 2 }, 0 },
                { "second value cut",      { 48, object, 1, 2,  7, 0, 4, f, 0, 0,  8, 0, 4, f }, 1 },
                { "value past the end",    { 32, object, 1, 2,  7, 0, 12, f, 0, 0 }, 0 },
                { "property header cut",   { 20, object, 1, 2,  7, 0, 4 }, 0 },
            };
            for (const auto &c : cases)
            {
                Words w;
                for (uint32_t x : c.words)
                    w.add(x);
                EXPECT_EQ(count_properties(w), c.properties) << c.what;
            }

            Words small;
            small.add(4).add(object).add(1);
            EXPECT_EQ(lv2_atom_object(small.as<LV2_Atom>(), object), nullptr) << "no room for id and type";
            // Apart from the type word this equals the accepted case without properties, so the
            // type alone must cause the refusal.
            Words other;
            other.add(8).add(f).add(1).add(2);
            EXPECT_EQ(lv2_atom_object(other.as<LV2_Atom>(), object), nullptr) << "not an object";
        }

        TEST_F(LV2AtomReaderTest, ValuesMustHaveTheSizeOfTheirType)
        {
            const uint32_t path = forge.Path, vec = forge.Vector;
            // The path words rely on little-endian order: 0x00636261 lies in memory as 61 62 63
            // 00. A vector's size includes 8 bytes of child size and child type, so 16 leaves room
            // for two floats. The vector of doubles is consistent in itself and is refused for its
            // element type.
            struct { const char *what; std::vector<uint32_t> words; bool valid; } cases[] =
            {
                { "float",                 { 4, forge.Float, 0 }, true },
                { "float of 2 bytes",      { 2, forge.Float, 0 }, false },
                { "float of 8 bytes",      { 8, forge.Float, 0, 0 }, false },
                { "int of 0 bytes",        { 0, forge.Int }, false },
                { "urid",                  { 4, forge.URID, 9 }, true },
                { "urid of 3 bytes",       { 3, forge.URID, 9 }, false },
                { "path",                  { 4, path, 0x00636261 }, true },        // "abc\0"
                { "path without NUL",      { 4, path, 0x64636261 }, false },       // "abcd"
                { "empty path",            { 0, path }, false },
                { "vector of floats",      { 16, vec, 4, forge.Float, 0, 0 }, true },
                { "vector header only",    { 8, vec, 4, forge.Float }, true },
                { "vector of doubles",     { 16, vec, 8, forge.Double, 0, 0 }, false },
                { "vector without header", { 4, vec, 4 }, false },
                { "other type",            { 3, forge.Chunk, 0 }, true },
            };
            for (const auto &c : cases)
            {
                Words w;
                for (uint32_t x : c.words)
                    w.add(x);
                EXPECT_EQ(lv2_atom_value_valid(&forge, w.as<LV2_Atom>()), c.valid) << c.what;
            }
        }
    }
}
