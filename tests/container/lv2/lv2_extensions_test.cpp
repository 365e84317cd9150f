/*
 * Tests how LV2Extensions picks the host's features from a null-terminated list and fills its
 * URIDs through the map it found. A test host supplies the features and turns URIDs back into
 * text, so the results are compared as strings. The other cases cover a host without a map, a null
 * list, URIs that only resemble a known one, a feature given twice and a text too long to map.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>

#include <container/lv2/shared/lv2_extensions.h>

#include "lv2_test_host.h"

namespace urx
{
    namespace test
    {
        namespace
        {
            // The state and the UI connect and disconnect URIs are built below the plug-in's own
            // URI, the other URIs of our own below TYPES.
            const char PLUGIN[] = "http://urx-plugins.org/plugins/lv2/dyna_processor_mono";
            const char TYPES[]  = "http://urx-plugins.org/types/lv2";
        }

        TEST(LV2Extensions, MapsEveryUridFromItsText)
        {
            LV2TestHost host;
            LV2Extensions ext(host.features(), PLUGIN, nullptr, nullptr);
            ASSERT_TRUE(ext.mapped());

            const std::string p = PLUGIN, t = TYPES;
            // Each URID is unmapped again, so a member that was mapped from the wrong text fails
            // with both strings in the message.
            const struct { LV2_URID urid; std::string uri; } table[] =
            {
                { ext.urid_atom_transfer,   LV2_ATOM__atomTransfer },
                { ext.urid_event_transfer,  LV2_ATOM__eventTransfer },
                { ext.urid_object,          LV2_ATOM__Object },
                { ext.urid_state,           p + "/state" },
                { ext.urid_ui_connect,      p + "/ui_connect" },
                { ext.urid_ui_notification, t + "/types#UINotification" },
                { ext.urid_ui_disconnect,   p + "/ui_disconnect" },
                { ext.urid_state_request,   t + "/types#StateRequest" },
                { ext.urid_state_change,    t + "/types#StateChange" },
                { ext.urid_mesh,            t + "/types#Mesh" },
                { ext.urid_path,            LV2_ATOM__Path },
                { ext.urid_midi_event,      LV2_MIDI__MidiEvent },
                { ext.urid_patch_get,       LV2_PATCH__Get },
                { ext.urid_patch_set,       LV2_PATCH__Set },
                { ext.urid_patch_message,   LV2_PATCH__Message },
                { ext.urid_patch_property,  LV2_PATCH__property },
                { ext.urid_patch_value,     LV2_PATCH__value },
                { ext.urid_atom_urid,       LV2_ATOM__URID },
                { ext.urid_chunk,           LV2_ATOM__Chunk },
            };
            for (const auto &row : table)
                EXPECT_STREQ(host.unmap(row.urid), row.uri.c_str());

            // The forge maps the same atom types.
            EXPECT_EQ(ext.forge.Path, ext.urid_path);
            EXPECT_EQ(ext.forge.URID, ext.urid_atom_urid);
            EXPECT_EQ(ext.forge.Chunk, ext.urid_chunk);
            EXPECT_STREQ(host.unmap(ext.forge.Float), LV2_ATOM__Float);

            // map_uri() formats like printf before it maps, so these arguments give the plug-in
            // URI followed by /ports#g_in, and the same text has the same URID.
            EXPECT_EQ(ext.map_uri("%s/ports#%s", PLUGIN, "g_in"), host.map((p + "/ports#g_in").c_str()));
            EXPECT_EQ(ext.in_ui_index, -1);
            EXPECT_EQ(ext.out_ui_index, -1);
            EXPECT_EQ(ext.ui_buffer, nullptr);
        }

        TEST(LV2Extensions, WithoutTheMapEveryUridIsNone)
        {
            lv2_host_features_t offered;
            // The choice has to be made before the host is constructed from it. Only the map is
            // withdrawn, which is why the schedule and queue_draw features must still be found
            // below.
            offered.map = false;
            LV2TestHost host(offered);
            LV2Extensions ext(host.features(), PLUGIN, nullptr, nullptr);

            EXPECT_FALSE(ext.mapped());
            EXPECT_EQ(ext.map_uri("%s", "http://example.org/anything"), LV2_URID_NONE);
            for (LV2_URID u : { ext.urid_object, ext.urid_state, ext.urid_mesh, ext.urid_chunk, ext.urid_midi_event })
                EXPECT_EQ(u, LV2_URID_NONE);
            EXPECT_NE(ext.schedule, nullptr);
            EXPECT_NE(ext.queue_draw, nullptr);

            // A null feature list is allowed and leaves the feature pointers null.
            LV2Extensions none(nullptr, PLUGIN, nullptr, nullptr);
            EXPECT_EQ(none.map, nullptr);
            EXPECT_EQ(none.unmap, nullptr);
            EXPECT_EQ(none.schedule, nullptr);
            EXPECT_EQ(none.queue_draw, nullptr);
        }

        TEST(LV2Extensions, TakesFeaturesByWholeUriAndTheLaterOneWins)
        {
            // The longer URI has the map's URI as its beginning, and worker#sched is itself a
            // beginning of the schedule URI. Together they catch a comparison by prefix in either
            // direction.
            LV2_URID_Map longer = {}, first = {}, second = {};
            LV2_Worker_Schedule schedule = {};
            const std::string extended = std::string(LV2_URID__map) + "x";
            const LV2_Feature f_longer  = { extended.c_str(), &longer };
            const LV2_Feature f_first   = { LV2_URID__map, &first };
            const LV2_Feature f_second  = { LV2_URID__map, &second };
            const LV2_Feature f_prefix  = { "http://lv2plug.in/ns/ext/worker#sched", &schedule };

            // Each map answers with its own number, so the URIDs tell which
            // map was taken.
            first.map   = [](LV2_URID_Map_Handle, const char *) -> LV2_URID { return 1; };
            second.map  = [](LV2_URID_Map_Handle, const char *) -> LV2_URID { return 2; };

            // Both maps have the exact URI, and the second must replace the first.
            const LV2_Feature *list[] = { &f_longer, &f_first, &f_prefix, &f_second, nullptr };
            LV2Extensions ext(list, PLUGIN, nullptr, nullptr);
            EXPECT_EQ(ext.map, &second);
            EXPECT_EQ(ext.schedule, nullptr);
            // The value 2 shows that the URIDs were mapped after the whole list was read; mapping
            // at the first match would have given 1.
            EXPECT_EQ(ext.urid_state, 2u);

            const LV2_Feature *only_longer[] = { &f_longer, nullptr };
            LV2Extensions ext2(only_longer, PLUGIN, nullptr, nullptr);
            EXPECT_EQ(ext2.map, nullptr);
        }

        TEST(LV2Extensions, MapsAtMost1023Characters)
        {
            LV2TestHost host;
            LV2Extensions ext(host.features(), PLUGIN, nullptr, nullptr);
            // The text is cut, not refused: of 1500 characters the first 1023 are mapped, which
            // with the final NUL make 1024 bytes. Two texts that differ only after that point
            // would share a URID.
            const std::string text(1500, 'a');
            const LV2_URID u = ext.map_uri("%s", text.c_str());
            EXPECT_EQ(std::string(host.unmap(u)), std::string(1023, 'a'));
        }
    }
}
