/*
 * Implements a plug-in whose behaviour a test can steer and observe through plain members. Static
 * tables declare its ports; each block then writes the listed meter values, passes MIDI through,
 * fills the mesh when it is empty and asks for a display redraw. Counters and lists record what
 * the wrapper called and delivered. The factory at the end joins the plug-in to an LV2Wrapper and
 * gives the caller both the LV2 handle and the plug-in itself.
 */
#include "lv2_probe_plugin.h"

#include <string.h>

#include <container/lv2/lv2_callbacks.h>
#include <container/lv2/lv2_wrapper.h>
#include <core/canvas/canvas.h>
#include <core/mesh.h>
#include <core/path.h>
#include <dsp/dsp.h>
#include <metadata/units.h>

namespace urx
{
    namespace test
    {
        namespace
        {
// Adjacent string literals join, so the prefix "b3" yields "b30" to "b37". The eight prefixes make
// 64 names, "b00" to "b77", and PROBE_BANDS has to equal that.
#define PROBE_ROWS8(p) p "0", p "1", p "2", p "3", p "4", p "5", p "6", p "7"
            const char * const band_names[] =
            {
                PROBE_ROWS8("b0"), PROBE_ROWS8("b1"), PROBE_ROWS8("b2"), PROBE_ROWS8("b3"),
                PROBE_ROWS8("b4"), PROBE_ROWS8("b5"), PROBE_ROWS8("b6"), PROBE_ROWS8("b7"),
                nullptr
            };
#undef PROBE_ROWS8
            static_assert(sizeof(band_names) / sizeof(band_names[0]) == PROBE_BANDS + 1, "one name per row");

            constexpr int BOUNDED = FLAG_UPPER | FLAG_LOWER;

            const port_t band_members[] =
            {
                { "freq", "Frequency", UNIT_HZ, ROLE_CONTROL, BOUNDED | FLAG_GROWING, 0.0f, 1000.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "q", "Quality", UNIT_NONE, ROLE_CONTROL, BOUNDED | FLAG_LOWERING, 1.0f, 9.0f, 9.0f, 0.0f, nullptr, nullptr },
                { "on", "Enabled", UNIT_BOOL, ROLE_CONTROL, 0, 0.0f, 1.0f, 1.0f, 0.0f, nullptr, nullptr },
                { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
            };
            // The extra one is the null entry that ends the table, so PROBE_BAND_MEMBERS must be 3
            // here.
            static_assert(sizeof(band_members) / sizeof(band_members[0]) == PROBE_BAND_MEMBERS + 1, "members");

            // The methods below look ports up by these ids and use most results without a null
            // check, so renaming an entry means changing the matching port() calls too. The
            // "curve" entry carries the same item and buffer counts that process() fills, and
            // "band" combines the row names with the member table above.
            const port_t probe_ports[] =
            {
                { "in", "Input", UNIT_NONE, ROLE_AUDIO, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "out", "Output", UNIT_NONE, ROLE_AUDIO, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "gain", "Gain", UNIT_GAIN_AMP, ROLE_CONTROL, BOUNDED, 0.0f, 10.0f, 1.0f, 0.0f, nullptr, nullptr },
                { "meter", "Meter", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | BOUNDED, 0.0f, 2.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "peak", "Peak", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_UPPER | FLAG_PEAK, 0.0f, 2.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "midi_in", "MIDI input", UNIT_NONE, ROLE_MIDI, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "midi_out", "MIDI output", UNIT_NONE, ROLE_MIDI, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "curve", "Curve", UNIT_NONE, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f,
                  float(PROBE_MESH_ITEMS), float(PROBE_MESH_BUFFERS), nullptr, nullptr },
                { "file", "File", UNIT_NONE, ROLE_PATH, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "band", "Band", UNIT_ENUM, ROLE_PORT_SET, 0, 0.0f, 0.0f, 0.0f, 0.0f, band_names, band_members },
                { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
            };

            const int probe_classes[] = { -1 };
        }

        const char probe_uri[] = "http://urx-plugins.org/plugins/lv2/probe";

        const plugin_metadata_t probe_metadata =
        {
            "Probe", "Probe", "PRB", nullptr, "probe", "prob", 0, 0x010000, probe_classes, probe_ports, nullptr
        };

        ProbePlugin::ProbePlugin():
            plugin_t(probe_metadata),
            updates(0),
            ui_on(0),
            ui_off(0),
            mesh_fills(0),
            draw(true)
        {
            latency = 7;
        }

        IPort *ProbePlugin::port(const char *id) const
        {
            // Linear search by exact id; the first match wins and an unknown id gives null.
            for (size_t i = 0, n = ports.size(); i < n; ++i)
                if (!strcmp(ports.at(i)->metadata()->id, id))
                    return ports.at(i);
            return nullptr;
        }

        void ProbePlugin::ui_activated()
        {
            ++ui_on;
        }

        void ProbePlugin::ui_deactivated()
        {
            ++ui_off;
        }

        void ProbePlugin::update_settings()
        {
            // Counts each call, whether or not a path is waiting.
            ++updates;
            path_t *path = port("file")->getBuffer<path_t>();
            if ((path != nullptr) && (path->pending()))
            {
                // The path is read between accept() and commit(), so the request is recorded
                // before it is marked as finished. With nothing pending, paths_taken stays as it
                // is.
                path->accept();
                paths_taken.push_back(path->get_path());
                path->commit();
            }
        }

        // The block length is ignored and the audio ports are left alone.
        void ProbePlugin::process(size_t)
        {
            // All listed values go to the port within one block, in order, so a test can see what
            // the port makes of several writes between two reports.
            for (float v : meter_values)
                port("meter")->setValue(v);
            for (float v : peak_values)
                port("peak")->setValue(v);

            // Holds the input of the latest block only, so a test must look at it before running
            // another.
            midi_seen.clear();
            midi_t *in  = port("midi_in")->getBuffer<midi_t>();
            midi_t *out = port("midi_out")->getBuffer<midi_t>();
            if ((in != nullptr) && (out != nullptr))
                for (size_t i = 0; i < in->count; ++i)
                {
                    midi_seen.push_back(in->events[i]);
                    out->push(in->events[i]);
                }
            // Extra events follow the ones passed through, and are sent even when there is no
            // input buffer.
            if (out != nullptr)
                for (const midi_event_t &ev : midi_extra)
                    out->push(ev);

            mesh_t *mesh = port("curve")->getBuffer<mesh_t>();
            // A mesh that still holds data is left untouched, so mesh_fills counts actual fills
            // and not blocks.
            if ((mesh != nullptr) && (mesh->isEmpty()))
            {
                for (size_t b = 0; b < PROBE_MESH_BUFFERS; ++b)
                    for (size_t i = 0; i < PROBE_MESH_ITEMS; ++i)
                        mesh->arrays[b][i] = float(mesh_fills * 100 + b * 10 + i);
                mesh->data(PROBE_MESH_BUFFERS, PROBE_MESH_ITEMS);
                ++mesh_fills;
            }
            // Asked for in every block, whether or not anything changed.
            wrapper->query_display_draw();
        }

        bool ProbePlugin::inline_display(ICanvas *canvas, size_t width, size_t height)
        {
            // The height is capped at the width: a 200 x 50 request stays 200 x 50, while 50 x 200
            // becomes 50 x 50. With draw off, the canvas is not touched at all.
            if ((!draw) || (!canvas->init(width, (height < width) ? height : width)))
                return false;
            canvas->set_color_rgb(0xFF0000);
            canvas->paint();
            return true;
        }

        const LV2_Descriptor *probe_descriptor()
        {
            // Static, so every call returns the same pointer and it stays valid after the return.
            static const LV2_Descriptor d =
            {
                probe_uri, lv2_instantiate, lv2_connect_port, lv2_activate, lv2_run,
                lv2_deactivate, lv2_cleanup, lv2_extension_data
            };
            return &d;
        }

        // Builds the wrapper directly instead of through the descriptor's instantiate function,
        // which is how the caller gets hold of the ProbePlugin. The returned handle is the wrapper
        // itself.
        LV2_Handle make_probe_instance(const LV2_Feature * const *features, float sample_rate, ProbePlugin **plugin)
        {
            dsp::init();
            ProbePlugin *p      = new ProbePlugin();
            LV2Wrapper *w       = new LV2Wrapper(p, new LV2Extensions(features, probe_uri, nullptr, nullptr));
            if (!w->init(sample_rate))
            {
                // A failed init returns null and leaves *plugin unwritten, so the caller has to
                // test the handle and not the pointer.
                delete w;
                return nullptr;
            }
            *plugin = p;
            return w;
        }
    }
}
