// The bank chunk of the probe plug-in: its layout, the round trip, and
// restoring chunks that are foreign, newer, cut or malformed.

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <container/vst/vst_chunk.h>
#include <container/vst/vst_chunk_codec.h>
#include <container/vst/vst_ui_ports.h>
#include <container/vst/wrapper/vst_wrapper.h>
#include <vst_probe_plugin.h>
#include <vst_test_host.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Both constants have to agree with the probe's metadata: the layout test expects them
            // in a chunk the wrapper wrote, and the version test counts up from 1203.
            const int32_t PROBE_UID     = vst_fourcc('p', 'r', 'b', '1');
            const int32_t PROBE_VERSION = 1203;

            // A chunk as this system writes one, entries given whole.
            struct chunk_builder_t
            {
                std::vector<uint8_t>    bytes;
                uint32_t                entries = 0;

                // The header starts as zeros, so bytes 28 to 219 stay zero as the layout test
                // expects. The byte size at 4 and the entry count at 220 are left for done(),
                // since they depend on the entries added.
                chunk_builder_t(int32_t uid = PROBE_UID, int32_t version = PROBE_VERSION, uint32_t programs = 0):
                    bytes(VST_CHUNK_HEADER_SIZE, 0)
                {
                    memcpy(&bytes[0], "CcnK", 4);
                    memcpy(&bytes[8], "FBCh", 4);
                    vst_write_be32(&bytes[12], 1);
                    vst_write_be32(&bytes[16], uint32_t(uid));
                    vst_write_be32(&bytes[20], uint32_t(version));
                    vst_write_be32(&bytes[24], programs);
                }

                // Appends one length byte, the identifier without a terminator, then the value
                // bytes as given. Nothing is checked, which lets tests add values that are too
                // short or identifiers that are too long. The length must fit in one byte; the
                // longest used here is 64.
                chunk_builder_t &raw(const std::string &id, const std::vector<uint8_t> &value)
                {
                    bytes.push_back(uint8_t(id.size()));
                    bytes.insert(bytes.end(), id.begin(), id.end());
                    bytes.insert(bytes.end(), value.begin(), value.end());
                    ++entries;
                    return *this;
                }

                // An entry of these bytes, its length byte included.
                chunk_builder_t &entry(const std::vector<uint8_t> &b)
                {
                    bytes.insert(bytes.end(), b.begin(), b.end());
                    ++entries;
                    return *this;
                }

                chunk_builder_t &value(const std::string &id, float v)
                {
                    std::vector<uint8_t> b(4);
                    vst_write_be_float(b.data(), v);
                    return raw(id, b);
                }

                // Same four bytes of space as value(), but holding a big-endian integer instead of
                // a float. Port sets store their selected row this way; -1 goes in as 0xFFFFFFFF.
                chunk_builder_t &row(const std::string &id, int32_t r)
                {
                    std::vector<uint8_t> b(4);
                    vst_write_be32(b.data(), uint32_t(r));
                    return raw(id, b);
                }

                // A negative argument means the true figure: the byte size leaves out the first 8
                // bytes, so a bare header of 224 bytes records 216. Zero or more is written as it
                // stands, for chunks that misstate their size or count. The result is a copy, so
                // it outlives the temporary builder it is called on.
                std::vector<uint8_t> done(long byte_size = -1, long count = -1)
                {
                    vst_write_be32(&bytes[4], uint32_t((byte_size >= 0) ? byte_size : long(bytes.size()) - 8));
                    vst_write_be32(&bytes[220], uint32_t((count >= 0) ? count : long(entries)));
                    return bytes;
                }
            };
        }

        // Each test gets a new host and a new probe, so values start at their defaults, such as
        // 1000 for "freq", 4 for "voices" and row 1 for "band".
        class VSTChunk: public ::testing::Test
        {
            protected:
                VSTTestHost     host;
                ProbePlugin    *plugin = nullptr;

                void SetUp() override
                {
                    // The host is selected before the effect is made, because the callback handed
                    // to the effect is a static function that is not given a host. Tests that make
                    // a host of their own keep the same order.
                    host.select();
                    AEffect *e = make_probe_effect(&plugin, VSTTestHost::host_callback());
                    ASSERT_NE(e, nullptr);
                    host.adopt(e);
                }

                VSTWrapper *wrapper() const { return static_cast<VSTWrapper *>(host.effect()->object); }

                // Finds a port by identifier with a linear search. Callers use the result without
                // a check, so an identifier that does not exist ends in a null dereference, not in
                // a failed expectation.
                VSTUIPort *ui_port(const char *id) const
                {
                    for (size_t i = 0, n = wrapper()->ui_port_count(); i < n; ++i)
                        if (strcmp(wrapper()->ui_port(i)->metadata()->id, id) == 0)
                            return wrapper()->ui_port(i);
                    return nullptr;
                }

                float value(const char *id) { return plugin->port(id)->getValue(); }

                // Processes 16 frames of silence on one channel. Tests that write to UI ports call
                // this before they take a chunk, so that the plug-in has had a processing call in
                // which to pick up the new values.
                void run()
                {
                    std::vector<std::vector<float>> in(1, std::vector<float>(16, 0.0f)), out(in);
                    host.process(in, out);
                }

                // Restores a chunk; what it printed.
                std::string restore(const std::vector<uint8_t> &chunk, intptr_t expected = 1)
                {
                    ::testing::internal::CaptureStderr();
                    // The default of 1 also holds for chunks that are ignored or broken, so the
                    // return value does not tell success from failure; the printed text and the
                    // port values do. The check is not fatal, so the capture is always ended.
                    EXPECT_EQ(host.set_chunk(chunk), expected);
                    return ::testing::internal::GetCapturedStderr();
                }
        };

        TEST_F(VSTChunk, LayoutOfAWrittenChunk)
        {
            const std::vector<uint8_t> c = host.get_chunk();
            ASSERT_GE(c.size(), VST_CHUNK_HEADER_SIZE);
            EXPECT_EQ(memcmp(&c[0], "CcnK", 4), 0);
            EXPECT_EQ(memcmp(&c[8], "FBCh", 4), 0);
            EXPECT_EQ(vst_read_be32(&c[12]), 1u);
            EXPECT_EQ(int32_t(vst_read_be32(&c[16])), PROBE_UID);
            EXPECT_EQ(int32_t(vst_read_be32(&c[20])), PROBE_VERSION);
            EXPECT_EQ(vst_read_be32(&c[24]), 0u);
            for (size_t i = 28; i < 220; ++i)
                ASSERT_EQ(c[i], 0) << i;

            // Seven parameters, the path (empty), the port set and its four
            // members, in creation order.
            const char * const ids[] =
            {
                "on", "mode", "freq", "delay", "voices", "thresh", "threshold_level",
                "file", "band", "gain_0", "freq_0", "gain_1", "freq_1"
            };
            // The 224 header bytes less the 8 not counted. The 13 identifiers take 74 bytes, their
            // length bytes 13, twelve values of 4 bytes 48 and the empty path 1, which gives 216 +
            // 136 = 352 and a chunk of 360 bytes.
            size_t expected = 216;
            for (const char *id : ids)
                expected   += 1 + strlen(id) + ((strcmp(id, "file") == 0) ? 1 : 4);
            EXPECT_EQ(vst_read_be32(&c[4]), expected);
            EXPECT_EQ(c.size(), expected + 8);
            EXPECT_EQ(vst_read_be32(&c[220]), 13u);

            size_t pos = 224;
            for (const char *id : ids)
            {
                // Fatal, because a wrong length would put every later position off. Comparing
                // lengths as well as text also keeps "thresh" apart from "threshold_level".
                ASSERT_EQ(c[pos], strlen(id));
                EXPECT_EQ(std::string(reinterpret_cast<const char *>(&c[pos + 1]), c[pos]), id);
                pos += 1 + strlen(id) + ((strcmp(id, "file") == 0) ? 1 : 4);
            }
            // "on" (1 + 2 + 4 bytes), then "mode" at 0.
            EXPECT_EQ(vst_read_be_float(&c[224 + 7 + 1 + 4]), 0.0f);
            EXPECT_EQ(vst_read_be_float(&c[224 + 1 + 2]), 1.0f);
        }

        TEST_F(VSTChunk, ALongPathHasATwoBytePrefix)
        {
            const std::string path = "/" + std::string(199, 'p');
            ui_port("file")->write(path.data(), path.size());
            run();
            const std::vector<uint8_t> c = host.get_chunk();
            // Two literals on purpose: written as one, the hexadecimal escape would take in the
            // "f" of "file" as another digit.
            const std::string key = "\x04" "file";
            auto at = std::search(c.begin(), c.end(), key.begin(), key.end());
            ASSERT_NE(at, c.end());
            const size_t pos = size_t(at - c.begin()) + key.size();
            // The path is 200 bytes long, 0xC8. The set top bit of the first byte marks a two-byte
            // length, and its other bits hold the high part, here 0.
            EXPECT_EQ(c[pos], 0x80);
            EXPECT_EQ(c[pos + 1], 0xC8);
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(&c[pos + 2]), 200), path);
        }

        TEST_F(VSTChunk, RoundTripOfEveryKindOfValue)
        {
            // Parameter indices follow creation order: "on" is 0, "mode" 1 and "freq" 2. The
            // values differ from the defaults, so a restore that did nothing would show.
            host.set_parameter(2, 0.3f);                    // freq
            host.set_parameter(1, 3.0f);                    // mode
            ui_port("band")->setValue(0.0f);
            ui_port("gain_1")->setValue(1.75f);
            ui_port("file")->write("/tmp/a.wav", 10);
            run();
            const std::vector<uint8_t> saved = host.get_chunk();

            VSTTestHost other;
            other.select();
            ProbePlugin *p2 = nullptr;
            other.adopt(make_probe_effect(&p2, VSTTestHost::host_callback()));
            ASSERT_EQ(other.set_chunk(saved), 1);
            std::vector<std::vector<float>> in(1, std::vector<float>(16, 0.0f)), out(in);
            other.process(in, out);

            // Compared with the first plug-in and not with 0.3, so the test does not depend on how
            // a host parameter is mapped to a frequency.
            EXPECT_EQ(p2->port("freq")->getValue(), value("freq"));
            EXPECT_EQ(p2->port("mode")->getValue(), 3.0f);
            EXPECT_EQ(p2->port("band")->getValue(), 0.0f);
            EXPECT_EQ(p2->port("gain_1")->getValue(), 1.75f);
            // The path must arrive exactly once, and only after the processing call above.
            ASSERT_EQ(p2->paths_taken.size(), 1u);
            EXPECT_EQ(p2->paths_taken[0], "/tmp/a.wav");
            // Saving again must give the same bytes, which also covers the entries not compared
            // one by one.
            EXPECT_EQ(other.get_chunk(), saved);
            // Parameters told the host; members of port sets are no parameters.
            EXPECT_EQ(other.automation().size(), 7u);
        }

        TEST_F(VSTChunk, ForeignChunksAreIgnoredSilently)
        {
            const float before = value("freq");
            // Kept in a variable because the cut case below needs both iterators from the same
            // vector; two calls of done() would return two different ones.
            const std::vector<uint8_t> empty = chunk_builder_t().done();
            // In order: another plug-in's identifier, a byte size one below the minimum of 216, a
            // program count other than 0, a header one byte short, 300 bytes without the magic,
            // and no bytes at all.
            const std::vector<uint8_t> cases[] =
            {
                chunk_builder_t(PROBE_UID + 1).value("freq", 440.0f).done(),
                chunk_builder_t().value("freq", 440.0f).done(215),
                chunk_builder_t(PROBE_UID, PROBE_VERSION, 1).value("freq", 440.0f).done(),
                std::vector<uint8_t>(empty.begin(), empty.begin() + 223),
                std::vector<uint8_t>(300, 0),
                std::vector<uint8_t>(),
            };
            for (const auto &c : cases)
            {
                // Clears what SetUp or the previous case recorded, so the automation check speaks
                // for this case alone.
                host.clear_records();
                EXPECT_EQ(restore(c), "");
                EXPECT_EQ(value("freq"), before);
                EXPECT_TRUE(host.automation().empty());
            }
        }

        TEST_F(VSTChunk, ANewerEffectVersionIsRefused)
        {
            EXPECT_EQ(restore(chunk_builder_t(PROBE_UID, PROBE_VERSION + 1).value("freq", 440.0f).done()),
                      "[ERR] Unsupported effect version (1204)\n");
            // The version is checked before any entry is applied, so "freq" keeps its default.
            EXPECT_EQ(value("freq"), 1000.0f);
            // Older ones are read.
            EXPECT_EQ(restore(chunk_builder_t(PROBE_UID, 1000).value("freq", 440.0f).done()), "");
            EXPECT_EQ(value("freq"), 440.0f);
        }

        TEST_F(VSTChunk, AnUnknownIdentifierStopsAndEarlierValuesStay)
        {
            // Entries are applied as they are read, with no rollback: "freq" before the unknown
            // one takes effect, "voices" after it keeps its default of 4.
            const std::string out = restore(chunk_builder_t()
                .value("freq", 440.0f).value("nope", 1.0f).value("voices", 9.0f).done());
            EXPECT_EQ(out, "[ERR] Bank data corrupted: port id=nope not found\n");
            EXPECT_EQ(value("freq"), 440.0f);
            EXPECT_EQ(value("voices"), 4.0f);
        }

        TEST_F(VSTChunk, MalformedEntries)
        {
            // Two kinds of message are expected. Where the entry itself cannot be read, no port is
            // named; where the identifier is good but the value is not, the port is. In the last
            // case 0x81 0x00 announces 256 bytes of path and only one follows. Each chunk starts
            // with a valid "freq", which the loop uses to show that earlier entries stay.
            const struct
            {
                const char             *what;
                std::vector<uint8_t>    chunk;
                const char             *message;
            } cases[] =
            {
                { "more entries than bytes", chunk_builder_t().value("freq", 440.0f).done(-1, 2),
                  "[ERR] Bank data corrupted\n" },
                { "identifier past the end", chunk_builder_t().value("freq", 440.0f).entry({ 9, 'v', 'o' }).done(),
                  "[ERR] Bank data corrupted\n" },
                { "identifier longer than 63", chunk_builder_t().value("freq", 440.0f).value(std::string(64, 'x'), 1.0f).done(),
                  "[ERR] Bank data corrupted\n" },
                { "value cut short", chunk_builder_t().value("freq", 440.0f).raw("voices", { 0x41, 0x10 }).done(),
                  "[ERR] bank data corrupted, could not deserialize port id=voices\n" },
                { "a meter has no stored value", chunk_builder_t().value("freq", 440.0f).value("level", 1.0f).done(),
                  "[ERR] bank data corrupted, could not deserialize port id=level\n" },
                { "path longer than its bytes", chunk_builder_t().value("freq", 440.0f).raw("file", { 0x81, 0x00, 'a' }).done(),
                  "[ERR] bank data corrupted, could not deserialize port id=file\n" },
            };
            for (const auto &c : cases)
            {
                // Puts "freq" back to 1000, so that the 440 checked below can only come from this
                // case.
                ASSERT_EQ(restore(chunk_builder_t().value("freq", 1000.0f).done()), "");
                EXPECT_EQ(restore(c.chunk), c.message) << c.what;
                EXPECT_EQ(value("freq"), 440.0f) << c.what;
            }
        }

        TEST_F(VSTChunk, ReadsStopAtTheSizeTheHostPassed)
        {
            // The byte size claims more than the host hands over: the last
            // entry is cut at the host's size.
            std::vector<uint8_t> c = chunk_builder_t().value("freq", 440.0f).value("voices", 9.0f).done();
            // The full chunk has 244 bytes and now claims 1000 more than that, while only 242 are
            // passed. "voices" is left with two of its four value bytes, so the smaller of the two
            // sizes has to be the limit.
            vst_write_be32(&c[4], uint32_t(c.size() + 1000));
            c.resize(c.size() - 2);
            EXPECT_EQ(restore(c), "[ERR] bank data corrupted, could not deserialize port id=voices\n");
            EXPECT_EQ(value("freq"), 440.0f);
            EXPECT_EQ(value("voices"), 4.0f);
        }

        TEST_F(VSTChunk, EveryCutOfAChunkKeepsWhatCameBeforeTheCut)
        {
            const std::vector<uint8_t> full = chunk_builder_t()
                .value("freq", 440.0f).row("band", 0).value("voices", 9.0f).done();
            // Header, length byte, "freq" and its value end at 233. The "band" entry takes 9 bytes
            // more and "voices" 11, so the full chunk has 253.
            const size_t after_freq = 224 + 1 + 4 + 4;
            for (size_t n = 0; n <= full.size(); ++n)
            {
                // The previous round may have changed all three ports, so each round starts from
                // known values that differ from those in the full chunk.
                ASSERT_EQ(restore(chunk_builder_t().value("freq", 1000.0f).row("band", 1).value("voices", 4.0f).done()), "");
                std::vector<uint8_t> cut(full.begin(), full.begin() + n);
                // The size field is made to match the cut, so the test shows the effect of missing
                // entries and not of a wrong size. Below 8 bytes the field is not complete and
                // cannot be written. The entry count still says 3.
                if (n >= 8)
                    vst_write_be32(&cut[4], uint32_t(n - 8));
                // The text is dropped because it depends on where the cut falls; restore() still
                // checks the return value.
                restore(cut);
                EXPECT_EQ(value("freq"), (n >= after_freq) ? 440.0f : 1000.0f) << n;
                EXPECT_EQ(value("voices"), (n == full.size()) ? 9.0f : 4.0f) << n;
            }
        }

        TEST_F(VSTChunk, StoredNanAndRowsOutsideTheSet)
        {
            // None of these values is an error: nothing is printed and reading goes on to
            // "voices". The set has rows 0 and 1, so 7 and -1 lie outside it on either side.
            EXPECT_EQ(restore(chunk_builder_t()
                .value("freq", NAN).row("band", 7).row("band", -1).value("voices", 9.0f).done()), "");
            EXPECT_EQ(value("freq"), 1000.0f);      // the default
            EXPECT_EQ(value("band"), 1.0f);         // unchanged
            EXPECT_EQ(value("voices"), 9.0f);
        }

        TEST(VSTChunkless, APlugInWithoutStoredPortsHasNoChunk)
        {
            VSTTestHost host;
            host.select();
            ProbePlugin *plugin = nullptr;
            host.adopt(make_probe_effect(&plugin, VSTTestHost::host_callback(), probe_audio_metadata));
            ASSERT_NE(host.effect(), nullptr);
            EXPECT_FALSE(host.effect()->flags & VST_FLAG_PROGRAM_CHUNKS);
            void *data = nullptr;
            EXPECT_EQ(host.dispatch(23, 0, 0, &data), 0);
            // A header with no entries. The result is 0 here, where the probe with stored ports
            // returns 1 even for chunks it ignores.
            EXPECT_EQ(host.set_chunk(chunk_builder_t(vst_fourcc('p', 'r', 'b', '2'), 1000).done()), 0);
        }
    }
}
