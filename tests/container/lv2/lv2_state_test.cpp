#include <math.h>
#include <string.h>
#include <string>

#include <gtest/gtest.h>
#include <lv2/state/state.h>

#include "lv2_probe_fixture.h"

// State save and restore: the ports without an LV2 index keep their values
// in the host's state; the indexed ones are the host's own business.

namespace urx
{
    namespace test
    {
        namespace
        {
            template <class T>
            lv2_stored_t stored(uint32_t type, T v)
            {
                lv2_stored_t s;
                s.type  = type;
                s.flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
                s.data.resize(sizeof(T));
                memcpy(s.data.data(), &v, sizeof(T));
                return s;
            }
        }

        TEST_F(LV2ProbeTest, StateRoundTripKeepsUnindexedPorts)
        {
            std::vector<uint64_t> path = path_atom("/samples/kick.wav");
            send_float("freq_3", 123.0f);
            send_int("band", 7);
            send_state("file", reinterpret_cast<const LV2_Atom *>(path.data()));
            host->run(512);

            ASSERT_EQ(host->save(), LV2_STATE_SUCCESS);
            // One key per port without an index; the selector as an Int,
            // members as Floats, the path with its NUL; all plain data.
            EXPECT_EQ(host->state.size(), 2 + PROBE_BANDS * PROBE_BAND_MEMBERS);
            EXPECT_EQ(host->state.count(port_urid("gain")), 0u);
            EXPECT_EQ(host->state.count(port_urid("curve")), 0u);
            for (const auto &entry : host->state)
                EXPECT_EQ(entry.second.flags, uint32_t(LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE));
            const lv2_stored_t &file = host->state.at(port_urid("file"));
            EXPECT_EQ(file.type, urid(LV2_ATOM__Path));
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(file.data.data()), file.data.size()),
                      std::string("/samples/kick.wav", 18));
            EXPECT_EQ(host->state.at(port_urid("band")).type, urid(LV2_ATOM__Int));

            // A fresh instance takes everything back, reported as a change.
            std::map<LV2_URID, lv2_stored_t> saved = host->state;
            make(48000.0f, 65536, lv2_host_features_t());
            host->run(512);
            const size_t updates = plugin->updates;
            host->state = saved;
            ASSERT_EQ(host->restore(), LV2_STATE_SUCCESS);
            host->run(512);
            EXPECT_EQ(plugin->updates, updates + 1);
            EXPECT_EQ(value("freq_3"), 123.0f);
            EXPECT_EQ(value("band"), 7.0f);
            ASSERT_EQ(plugin->paths_taken.size(), 1u);
            EXPECT_EQ(plugin->paths_taken[0], "/samples/kick.wav");
        }

        TEST_F(LV2ProbeTest, RestoreChecksTypeSizeAndRange)
        {
            const uint32_t flt = urid(LV2_ATOM__Float), integer = urid(LV2_ATOM__Int);
            host->state[port_urid("freq_1")]  = stored(flt, 5000.0f);            // above the maximum
            host->state[port_urid("freq_2")]  = stored(flt, float(NAN));         // falls back to the default
            host->state[port_urid("freq_3")]  = stored(integer, int32_t(4));     // wrong type
            host->state[port_urid("freq_4")]  = stored(flt, double(4.0));        // wrong size
            host->state[port_urid("band")]    = stored(integer, int32_t(PROBE_BANDS));
            host->state[port_urid("gain")]    = stored(flt, 3.0f);               // indexed: the host's business
            ASSERT_EQ(host->restore(), LV2_STATE_SUCCESS);
            host->run(512);

            EXPECT_EQ(value("freq_1"), 1000.0f);
            EXPECT_FLOAT_EQ(value("freq_2"), 2000.0f / 64.0f);
            EXPECT_FLOAT_EQ(value("freq_3"), 3000.0f / 64.0f);
            EXPECT_FLOAT_EQ(value("freq_4"), 4000.0f / 64.0f);
            EXPECT_EQ(value("band"), 0.0f);
            EXPECT_EQ(value("gain"), 1.0f);
            // No stored path: an empty one is handed over.
            ASSERT_EQ(plugin->paths_taken.size(), 1u);
            EXPECT_EQ(plugin->paths_taken[0], "");
        }

        TEST_F(LV2ProbeTest, RestoredPathIsCutTo4095Bytes)
        {
            lv2_stored_t s;
            s.type  = urid(LV2_ATOM__Path);
            s.flags = LV2_STATE_IS_POD;
            s.data.assign(5000, 'x');
            host->state[port_urid("file")] = s;
            ASSERT_EQ(host->restore(), LV2_STATE_SUCCESS);
            host->run(512);
            ASSERT_EQ(plugin->paths_taken.size(), 1u);
            EXPECT_EQ(plugin->paths_taken[0], std::string(4095, 'x'));
        }
    }
}
