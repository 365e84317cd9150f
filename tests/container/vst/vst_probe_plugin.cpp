/*
 * Defines a plug-in that copies its input to its output and records or replays everything else the
 * VST adapter exchanges with it. Two metadata tables describe it, one with many kinds of port and
 * one with audio only, and the same class serves both because it looks ports up by identifier and
 * skips those it does not find. Tests set public fields such as new_latency, peak_values and
 * midi_extra, which the next process() hands on, and read back what update_settings() and
 * process() stored. make_probe_effect() wraps a new instance into an effect and gives the caller a
 * pointer to it.
 */
#include <vst_probe_plugin.h>

#include <string.h>

#include <container/vst/vst_callbacks.h>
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
            // Four names for the values 0 to 3 of "mode"; the null pointer ends the list. Adding a
            // name means raising that port's maximum as well.
            const char * const modes[]  = { "Off", "Slow", "Fast", "Wild", nullptr };
            const char * const bands[]  = { "Low", "High", nullptr };

            // "freq" is also the identifier of a top-level port, with other bounds, so the two
            // must be told apart by more than this name. The row with a null identifier ends the
            // table.
            const port_t band_members[] =
            {
                { "gain", "Band gain", UNIT_GAIN_AMP, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER, 0.0f, 2.0f, 1.0f, 0.1f, nullptr, nullptr },
                { "freq", "Band frequency", UNIT_HZ, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER | FLAG_GROWING, 100.0f, 1000.0f, 100.0f, 1.0f, nullptr, nullptr },
                { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
            };

            // The last two numbers of "curve", 4 and 2, agree with the four points in two arrays
            // that process() writes, so change them together. "threshold_level" is longer than the
            // seven characters a short label keeps.
            const port_t probe_ports[] =
            {
                { "in", "Input", UNIT_NONE, ROLE_AUDIO, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "out", "Output", UNIT_NONE, ROLE_AUDIO, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "on", "Enabled", UNIT_BOOL, ROLE_CONTROL, 0, 0.0f, 1.0f, 1.0f, 0.0f, nullptr, nullptr },
                { "mode", "Mode", UNIT_ENUM, ROLE_CONTROL, 0, 0.0f, 3.0f, 0.0f, 1.0f, modes, nullptr },
                { "freq", "Frequency", UNIT_HZ, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER | FLAG_LOG, 20.0f, 20000.0f, 1000.0f, 0.01f, nullptr, nullptr },
                { "delay", "Delay", UNIT_SAMPLES, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER, 0.0f, 512.0f, 0.0f, 1.0f, nullptr, nullptr },
                { "voices", "Voices", UNIT_NONE, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER | FLAG_INTEGER, 1.0f, 16.0f, 4.0f, 1.0f, nullptr, nullptr },
                { "thresh", "Threshold", UNIT_GAIN_AMP, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER, 0.0f, 1.0f, 0.5f, 0.01f, nullptr, nullptr },
                { "threshold_level", "Threshold level", UNIT_DB, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER, -60.0f, 0.0f, -12.0f, 0.1f, nullptr, nullptr },
                { "level", "Level", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_UPPER | FLAG_LOWER, 0.0f, 4.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "peak", "Peak", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_PEAK, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "curve", "Curve", UNIT_NONE, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f, 4.0f, 2.0f, nullptr, nullptr },
                { "file", "Sample file", UNIT_NONE, ROLE_PATH, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "midi_in", "MIDI input", UNIT_NONE, ROLE_MIDI, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "midi_out", "MIDI output", UNIT_NONE, ROLE_MIDI, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "band", "Band", UNIT_ENUM, ROLE_PORT_SET, 0, 0.0f, 1.0f, 1.0f, 1.0f, bands, band_members },
                { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
            };

            // With this table the lookups of "file", "peak", "curve" and the MIDI ports give null,
            // which is why each use of them is guarded.
            const port_t probe_audio_ports[] =
            {
                { "in", "Input", UNIT_NONE, ROLE_AUDIO, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { "out", "Output", UNIT_NONE, ROLE_AUDIO, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
                { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
            };

            const int probe_classes[] = { 22, -1 };
        }

        const plugin_metadata_t probe_metadata =
        {
            "Probe", "Probe of every port kind", "PRB", nullptr, "probe", "prb1", 0,
            0x010203, probe_classes, probe_ports, nullptr
        };

        const plugin_metadata_t probe_audio_metadata =
        {
            "Audio probe", "Probe of audio ports", "PRA", nullptr, "probe_audio", "prb2", 0,
            0x010000, probe_classes, probe_audio_ports, nullptr
        };

        // A rate of -1 means that update_sample_rate() has not been called yet, as no real rate is
        // negative.
        ProbePlugin::ProbePlugin(const plugin_metadata_t &meta):
            plugin_t(meta),
            rate(-1),
            updates(0),
            new_latency(0),
            fill_mesh(false)
        {
        }

        // Compares identifiers in the order of ports, so the first match wins if one occurs twice.
        // Gives null when none matches.
        IPort *ProbePlugin::port(const char *id) const
        {
            for (size_t i = 0, n = ports.size(); i < n; ++i)
                if (strcmp(ports[i]->metadata()->id, id) == 0)
                    return ports[i];
            return nullptr;
        }

        void ProbePlugin::update_sample_rate(long sr)
        {
            rate    = sr;
        }

        void ProbePlugin::update_settings()
        {
            // Counted before the lookup, so that calls are also seen on a probe without a "file"
            // port.
            ++updates;
            IPort *p = port("file");
            if (p == nullptr)
                return;
            path_t *path = p->getBuffer<path_t>();
            if (path->pending())
            {
                // The path is read between accept() and commit(), while the request is being
                // handled. paths_taken keeps its own string, so the record does not depend on the
                // port's buffer afterwards.
                path->accept();
                paths_taken.push_back(path->get_path());
                path->commit();
            }
        }

        void ProbePlugin::process(size_t samples)
        {
            IPort *in = port("in"), *out = port("out");
            if ((in != nullptr) && (out != nullptr))
                memcpy(out->getBuffer<float>(), in->getBuffer<float>(), samples * sizeof(float));

            // A latency set by a test shows up only once a block has been processed.
            latency     = new_latency;

            IPort *peak = port("peak");
            // All the values are written within one block, in order, so what remains of them is
            // decided by the port and not here.
            if (peak != nullptr)
                for (float v : peak_values)
                    peak->setValue(v);

            IPort *curve = port("curve");
            mesh_t *mesh = (curve != nullptr) ? curve->getBuffer<mesh_t>() : nullptr;
            // A mesh that still holds data is left alone, so it is refilled only after its reader
            // has emptied it. The values name their place: array 0 gets 0 to 3 and array 1 gets 10
            // to 13.
            if ((fill_mesh) && (mesh != nullptr) && (mesh->isEmpty()))
            {
                for (size_t b = 0; b < 2; ++b)
                    for (size_t i = 0; i < 4; ++i)
                        mesh->arrays[b][i] = float(b * 10 + i);
                // Comes after the loops, so that the points are in place when the mesh is marked
                // as holding two arrays of four.
                mesh->data(2, 4);
            }

            IPort *mi = port("midi_in"), *mo = port("midi_out");
            // Ends the call for a probe without MIDI ports; work that does not concern MIDI
            // belongs above this line.
            if ((mi == nullptr) || (mo == nullptr))
                return;
            midi_t *qi = mi->getBuffer<midi_t>(), *qo = mo->getBuffer<midi_t>();
            // Replaces the previous record, so a block without events leaves midi_seen empty.
            midi_seen.assign(qi->events, qi->events + qi->count);
            for (size_t i = 0; i < qi->count; ++i)
                qo->push(qi->events[i]);
            // midi_extra is not cleared, so its events go out again in every block until the test
            // empties it.
            for (const midi_event_t &ev : midi_extra)
                qo->push(ev);
        }

        AEffect *make_probe_effect(ProbePlugin **plugin, vst_host_callback_t callback, const plugin_metadata_t &meta)
        {
            // As vst_instantiate does before it makes a plug-in.
            dsp::init();
            // The caller's pointer is set before wrapping, so it is already valid if the host
            // callback runs during vst_wrap_plugin().
            ProbePlugin *p  = new ProbePlugin(meta);
            *plugin         = p;
            return vst_wrap_plugin(p, "/nonexistent", callback);
        }
    }
}
