// The window's 50 ms timer on a real display: while a signal plays through
// the hosted variant, meters and meshes reach the editor-side mirrors, whose
// widgets hear of it, and the window gets the inline display as its icon.
#include <atomic>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <container/jack/jack_ui_sync.h>
#include <container/jack/support/hosted_variant.h>
#include <container/jack/support/jack_server.h>
#include <core/mesh.h>
#include <jack_player.h>
#include <support/uniform_noise.h>
#include <ui/ui_port_listener.h>

namespace urx
{
    namespace
    {
        class CountingListener: public IUIPortListener
        {
            public:
                int     count = 0;
                virtual void notify(IUIPort *) override { ++count; }
        };

        gboolean stop_loop(gpointer loop)
        {
            g_main_loop_quit(static_cast<GMainLoop *>(loop));
            return FALSE;
        }
    }

    TEST(JackUiTimer, MetersAndMeshesReachTheEditorWhileASignalPlays)
    {
        test::JackServer server;
        ASSERT_TRUE(server.start(1024));

        test::HostedVariant v(plugin_factories[VARIANT_dyna_processor_stereo]);
        ASSERT_EQ(STATUS_OK, v.init());

        JACKUIPort *meter   = v.mirror("ilm_l");
        JACKUIPort *mesh    = v.mirror("isg_l");
        ASSERT_NE(nullptr, meter);
        ASSERT_NE(nullptr, mesh);
        CountingListener meter_heard, mesh_heard;
        meter->bind(&meter_heard);
        mesh->bind(&mesh_heard);

        GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_show_all(window);
        ui_timer_state state = { v.host(), window, false, 0 };
        const guint timer = g_timeout_add(1000 / MESH_REFRESH_RATE, jack_ui_synchronize, &state);

        std::mt19937 rng(7);
        std::vector<std::vector<float>> signal(2, uniform_noise(rng, 48000 * 3, 0.5f));
        JackPlayer player;
        ASSERT_TRUE(player.open("urx_test_player", 2, 0));
        ASSERT_TRUE(player.connect(v.audio_ports(false), {}, 30.0));
        std::atomic<bool> played(false);
        std::thread playing([&] { played = player.play(signal, 0, 60.0); });

        // The loop ends when everything arrived, at the latest after 20 s.
        GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
        const guint deadline = g_timeout_add(20000, stop_loop, loop);
        struct watch_t { CountingListener *a, *b; GtkWidget *w; GMainLoop *loop; } watch = { &meter_heard, &mesh_heard, window, loop };
        const guint watcher = g_timeout_add(10, [](gpointer p) -> gboolean {
            watch_t *w = static_cast<watch_t *>(p);
            if ((w->a->count > 0) && (w->b->count > 0) && (gtk_window_get_icon(GTK_WINDOW(w->w)) != nullptr))
            {
                g_main_loop_quit(w->loop);
                return FALSE;
            }
            return TRUE;
        }, &watch);
        g_main_loop_run(loop);
        g_source_remove(deadline);
        g_source_remove(watcher);
        g_source_remove(timer);
        g_main_loop_unref(loop);
        playing.join();
        EXPECT_TRUE(played);

        EXPECT_GT(meter_heard.count, 0);
        EXPECT_GT(meter->getValue(), 0.0f) << "the input peak of a playing signal";
        EXPECT_GT(mesh_heard.count, 0);
        mesh_t *m = static_cast<mesh_t *>(mesh->getBuffer());
        ASSERT_NE(nullptr, m);
        EXPECT_TRUE(m->containsData());
        EXPECT_GT(m->items, 0u);
        EXPECT_NE(nullptr, gtk_window_get_icon(GTK_WINDOW(window))) << "the inline display as the icon";
        EXPECT_FALSE(state.shutdown_reported);

        meter->unbind(&meter_heard);
        mesh->unbind(&mesh_heard);
        gtk_widget_destroy(window);
    }
}
