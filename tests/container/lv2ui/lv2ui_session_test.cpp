/*
 * Runs the plug-in and its editor in one process and carries their messages across by hand, so
 * that a test sees both ends of the exchange. The fixture brings up variant 0 on both sides, the
 * plug-in first, because the editor takes its features and URID map from the plug-in's host. From
 * then on cycle() is the clock: editor writes go in, one block of sine runs, messages and output
 * values come back. Showing, hiding or dragging merely records writes, so the plug-in learns of
 * them at the next cycle. Screen changes need the GTK loop pumped instead, which wait_for_change()
 * does.
 */
#include <math.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include <container/lv2ui/lv2ui_descriptors.h>
#include <container/lv2ui/lv2ui_variants.h>
#include <container/lv2ui/lv2ui_wrapper.h>
#include <core/mesh.h>
#include <lv2ui_test_host.h>
#include <metadata/uri.h>
#include <ui/gtk2/support/gui.h>

// The editor beside the real plug-in library, with our hosts passing the
// messages between them as an LV2 host does: what the editor's ports receive
// once it is connected, and what the plug-in does with the editor's edits.

namespace urx
{
    namespace test
    {
        namespace
        {
            // One block is 512 / 48000 s, about 10.7 ms, so 24 runs cover 12288 samples or 256 ms
            // of audio.
            constexpr uint32_t BLOCK        = 512;
            constexpr size_t OUT_CAPACITY   = 1 << 16;
            // Enough runs for several pacing ticks at 48 kHz.
            constexpr int RUNS              = 24;

            // The margin is strict and must hold against both other channels: (100, 151, 100)
            // counts as green, (100, 150, 100) does not, and greys never do.
            bool green(const rgb_t &c)
            {
                return (c.g > c.r + 50) && (c.g > c.b + 50);
            }

            // The order of the members matters: editor keeps a pointer to plugin, so plugin is
            // constructed before it and destroyed after it, and the editor's cleanup still finds
            // its host.
            class Session: public ::testing::Test
            {
                protected:
                    LV2TestHost                 plugin;
                    LV2UITestHost               editor{ &plugin };
                    const plugin_metadata_t    *meta = lv2ui_variants[0].metadata;
                    // Carried over from cycle to cycle. A block holds 10 2/3 periods of the sine,
                    // so starting each one at zero would put a jump at every block boundary.
                    double                      phase = 0.0;

                    void SetUp() override
                    {
                        const LV2_Descriptor *d = lv2_library_descriptor(0);
                        ASSERT_NE(d, nullptr);
                        // The port list in meta is what connect_all() wires up, so the library's
                        // descriptor 0 has to be the same variant.
                        ASSERT_STREQ(d->URI, lv2ui_variants[0].plugin_uri);
                        ASSERT_TRUE(plugin.instantiate(d, 48000.0));
                        plugin.connect_all(meta->ports, BLOCK, OUT_CAPACITY);
                        plugin.activate();
                        ASSERT_TRUE(lv2ui_gen_descriptors());
                        ASSERT_TRUE(editor.instantiate(&lv2ui_descriptors.load()[0], meta));
                    }

                    // Looks behind the LV2 interface into the editor's own port, so it needs an
                    // editor that was instantiated.
                    IUIPort *port(const char *id)
                    {
                        return static_cast<LV2UIWrapper *>(editor.instance())->editor()->port(id);
                    }

                    // One host cycle: the editor's writes in, a 1 kHz sine
                    // of that amplitude through, the messages and outputs
                    // back out; the output's RMS.
                    float cycle(float amplitude = 0.5f)
                    {
                        // Delivering before the run makes an edit count in this very block; the
                        // drag test relies on that.
                        editor.deliver(plugin);
                        std::vector<float> &in = plugin.buffer("in");
                        for (uint32_t i = 0; i < BLOCK; ++i, phase += 2.0 * M_PI * 1000.0 / 48000.0)
                            in[i] = amplitude * float(sin(phase));
                        plugin.run(BLOCK);
                        editor.receive(plugin);
                        const std::vector<float> &out = plugin.buffer("out");
                        double sum = 0.0;
                        for (uint32_t i = 0; i < BLOCK; ++i)
                            sum += double(out[i]) * out[i];
                        return float(sqrt(sum / BLOCK));
                    }

                    // Compares the type inside the object body; the outer atom type is atom:Object
                    // for each message that gets that far.
                    size_t messages_of_type(const char *type_uri)
                    {
                        size_t n = 0;
                        const LV2_URID type = plugin.map(type_uri);
                        for (const LV2Message &m : plugin.messages())
                        {
                            const LV2_Atom_Object *obj = m.object(plugin.map(LV2_ATOM__Object));
                            if ((obj != nullptr) && (obj->body.otype == type))
                                ++n;
                        }
                        return n;
                    }

                    // Runs GTK (and with it the editor's 50 ms redraw timer)
                    // until the snapshot differs from before, at most 5 s.
                    bool wait_for_change(const Snapshot &before, int x0, int y0, int w, int h)
                    {
                        for (int i = 0; i < 250; ++i)
                        {
                            // The sleep lets the redraw timer fall due and the pump then runs it;
                            // 250 rounds of 20 ms make up the 5 s. Comparing just the given
                            // rectangle keeps changes elsewhere, such as falling meters, from
                            // ending the wait.
                            g_usleep(20000);
                            pump_events();
                            Snapshot now(editor.root());
                            for (int y = y0; y < y0 + h; ++y)
                                for (int x = x0; x < x0 + w; ++x)
                                    if (now.at(x, y) != before.at(x, y))
                                        return true;
                        }
                        return false;
                    }
            };
        }

        TEST_F(Session, StateAnswerBringsEveryValue)
        {
            plugin.buffer("g_in")[0]    = 2.0f;
            plugin.buffer("atd")[0]     = 55.0f;
            // Showing the window records the connect messages and the state request, which the
            // single cycle below delivers and has answered. receive() hands over plain floats for
            // outputs alone, so the two input values can reach the editor only inside that answer.
            editor.show();
            cycle();
            EXPECT_EQ(messages_of_type(URX_LV2_TYPES_URI "/types#StateChange"), 1u);
            EXPECT_EQ(port("g_in")->getValue(), 2.0f);
            EXPECT_EQ(port("atd")->getValue(), 55.0f);
        }

        TEST_F(Session, MetersAndMeshesArriveOnlyWhileConnected)
        {
            editor.show();
            // Summed over the runs, since meshes are paced and a single block need not bring one.
            size_t meshes = 0;
            for (int i = 0; i < RUNS; ++i)
            {
                cycle();
                meshes += messages_of_type(URX_LV2_TYPES_URI "/types#Mesh");
            }
            EXPECT_GT(meshes, 0u);
            EXPECT_GT(port("ilm")->getValue(), 0.45f) << "the input's peak";
            EXPECT_LE(port("ilm")->getValue(), 0.5f);
            for (const char *id : { "ccg", "isg", "osg" })
            {
                const mesh_t *m = port(id)->getBuffer<mesh_t>();
                ASSERT_NE(m, nullptr) << id;
                EXPECT_GT(m->buffers, 0u) << id;
                EXPECT_GT(m->items, 0u) << id;
            }
            // The level history holds the input's level somewhere.
            const mesh_t *in = port("isg")->getBuffer<mesh_t>();
            float top = 0.0f;
            for (size_t i = 0; i < in->items; ++i)
                top = fmaxf(top, in->arrays[1][i]);
            EXPECT_GT(top, 0.3f);

            // The inline display renders beside the open editor.
            LV2_Inline_Display_Image_Surface *img = plugin.render(128, 128);
            ASSERT_NE(img, nullptr);
            EXPECT_GT(img->width, 0);
            EXPECT_GT(img->height, 0);

            // Hiding just records the disconnect. The next cycle takes it to the plug-in, and the
            // counting starts with the cycle after that.
            editor.hide();
            cycle();        // the disconnect goes in
            for (int i = 0; i < RUNS; ++i)
            {
                cycle();
                EXPECT_EQ(messages_of_type(URX_LV2_TYPES_URI "/types#Mesh"), 0u) << i;
                EXPECT_EQ(messages_of_type(URX_LV2_TYPES_URI "/types#StateChange"), 0u) << i;
            }
        }

        // Finds the dot by comparing pictures with it on and off, drags it with real pointer
        // events, and compares the output level of the cycles before and after.
        TEST_F(Session, DraggedDotChangesTheSoundOnTheNextCycle)
        {
            editor.show();
            for (int i = 0; i < RUNS; ++i)
                cycle();
            // Starts from an empty list, so that a gl0 write found later stems from what follows.
            ASSERT_TRUE(editor.writes.empty());

            // The dot is where the picture changes when dot 0 is switched
            // off; its centre is the middle of what changed.
            GtkWidget *root = editor.root();
            gtk_widget_queue_draw(root);
            pump_events();
            Snapshot on(root);
            ASSERT_TRUE(on.valid());
            on.save_to(lv2ui_artefact("session_dot_shown"));
            // Goes to the editor alone; the plug-in's own pe0 buffer is not touched here.
            editor.port_value(editor.index_of("pe0"), 0.0f);
            // The curve graph fills the left of the top row (the meters
            // right of it fall back on their own timer); only what lies on
            // the screen counts, and only the dot's green.
            int ox, oy;
            screen_position(root, 0, 0, &ox, &oy);
            // A picture 1000 wide at x = 400 on a 1024 wide screen gives min(750, 624) = 624
            // columns.
            const int gw = std::min(on.width() * 3 / 4, gdk_screen_width() - ox);
            const int gh = std::min(on.height() / 3, gdk_screen_height() - oy);
            ASSERT_TRUE(wait_for_change(on, 0, 0, gw, gh)) << "switching dot 0 off never showed";
            Snapshot off(root);
            off.save_to(lv2ui_artefact("session_dot_hidden"));
            long sx = 0, sy = 0, n = 0;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x)
                    if ((green(on.at(x, y))) && (!green(off.at(x, y))))
                    {
                        sx += x;
                        sy += y;
                        ++n;
                    }
            // Also keeps the division below from dividing by zero.
            ASSERT_GT(n, 20) << "the dot covers some pixels";
            const int cx = int(sx / n), cy = int(sy / n);
            editor.port_value(editor.index_of("pe0"), 1.0f);
            // The dot has to be on screen again before it can be pressed.
            ASSERT_TRUE(wait_for_change(off, cx - 5, cy - 5, 10, 10)) << "the dot came not back at " << cx << "," << cy << " from " << n;

            const float before = cycle();
            EXPECT_NEAR(before, 0.5f / sqrtf(2.0f), 0.02f) << "the untouched curve leaves the level";

            // Up by 40 pixels: more output gain at the dot.
            ASSERT_TRUE(pointer_press(root, cx, cy, 1));
            // Screen y grows downwards, so subtracting moves up: ten steps of 4 pixels, ending
            // where the button is released.
            for (int dy = 4; dy <= 40; dy += 4)
                ASSERT_TRUE(pointer_move(root, cx, cy - dy));
            ASSERT_TRUE(pointer_release(root, cx, cy - 40, 1));
            Snapshot(editor.toplevel()).save_to(lv2ui_artefact("session_dot_dragged"));

            // The last gl0 write wins. Without one the value stays NAN, which equals nothing, so
            // the comparison below fails.
            float written = NAN;
            for (const lv2ui_write_t &w : editor.writes)
                if (w.index == editor.index_of("gl0"))
                    written = w.value();
            const float gl0 = port("gl0")->getValue();
            EXPECT_EQ(written, gl0) << "the drag wrote the dot's gain to the host";
            // -12 dB is 10^(-12/20) = 0.25119, so an unmoved dot stays just under this limit.
            EXPECT_GT(gl0, 0.2512f) << "above the -12 dB it started at";

            const float after = cycle();
            EXPECT_GT(after, before * 1.1f) << "louder on the very next cycle";
            EXPECT_EQ(plugin.buffer("gl0")[0], gl0);
        }
    }
}
