/*
 * Drives one plug-in variant out of a built LADSPA or LV2 library through its C interface, on
 * buffers that the host object owns. The constructor numbers the ports into slots, finds the
 * variant's descriptor, instantiates it, connects the ports and activates it; a failure on the way
 * leaves the handle null and a text in failure. After that, set() and connect_input() change what
 * the next run() reads, and the output readers show what the last run() left behind. For LV2 a
 * separate state object holds the URID map and the two atom buffers, which run() prepares before
 * and empties after the instance's own call.
 */
#include "support/plugin_library_host.h"

#include <dlfcn.h>
#include <string.h>

#include <ladspa.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <container/lv2/shared/lv2_port_rules.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            constexpr size_t UI_CAPACITY = 1 << 18; // bytes of each atom port

            const char LV2_TYPES[] = "http://urx-plugins.org/types/lv2/types#";

            bool is_output(const port_t *p)
            {
                return (p->flags & FLAG_OUTPUT) != 0;
            }

            // The ports the LADSPA host sees, in its index order.
            bool ladspa_visible(const port_t *p)
            {
                // These roles have to match the ones the LADSPA adapter numbers, because a role
                // too many or too few here shifts the index of every port behind it.
                return (p->role == ROLE_AUDIO) || (p->role == ROLE_CONTROL) || (p->role == ROLE_METER);
            }
        }

        // The URID map and the atom ports of an LV2 instance.
        struct PluginLibraryHost::lv2_state_t
        {
                std::vector<std::string> uris; // URID i + 1
                LV2_URID_Map             map;
                LV2_URID_Unmap           unmap;
                LV2_Feature              map_feature;
                LV2_Feature              unmap_feature;
                const LV2_Feature       *features[3];
                // 32768 elements of 64 bits each; the element type keeps the buffers aligned for
                // atoms, which LV2 lays out on 8-byte boundaries.
                std::vector<uint64_t>    in_ui, out_ui;
                std::vector<uint8_t>     pending; // events for the next in_ui

                lv2_state_t():
                    in_ui(UI_CAPACITY / sizeof(uint64_t)),
                    out_ui(UI_CAPACITY / sizeof(uint64_t))
                {
                    // The map, the unmap and the features hold pointers into this object, so it
                    // must stay at its address for as long as the instance lives. It is therefore
                    // made with new and not copied.
                    map           = { this, map_uri };
                    unmap         = { this, unmap_urid };
                    map_feature   = { LV2_URID__map, &map };
                    unmap_feature = { LV2_URID__unmap, &unmap };
                    features[0]   = &map_feature;
                    features[1]   = &unmap_feature;
                    // LV2 ends the feature list with a null pointer, not with a count.
                    features[2]   = nullptr;
                }

                LV2_URID urid(const std::string &uri) { return map_uri(this, uri.c_str()); }

                // Gives a URI the same number each time: a known one is found by linear search, a
                // new one is appended. The first URI gets 1, as LV2 reserves 0 for "no URID".
                static LV2_URID map_uri(LV2_URID_Map_Handle h, const char *uri)
                {
                    lv2_state_t *s = static_cast<lv2_state_t *>(h);
                    for (size_t i = 0; i < s->uris.size(); ++i)
                        if (s->uris[i] == uri)
                            return LV2_URID(i + 1);
                    s->uris.emplace_back(uri);
                    return LV2_URID(s->uris.size());
                }

                static const char *unmap_urid(LV2_URID_Unmap_Handle h, LV2_URID urid)
                {
                    lv2_state_t *s = static_cast<lv2_state_t *>(h);
                    // URID 0 and numbers not handed out yet give null; URID 1 is uris[0].
                    return ((urid >= 1) && (urid <= s->uris.size())) ? s->uris[urid - 1].c_str() : nullptr;
                }

                // An object with no properties, as an editor sends it.
                void send_object(LV2_URID id, LV2_URID type)
                {
                    uint64_t       buf[16] = {};
                    LV2_Atom_Forge forge;
                    // The forge takes its type numbers from the same map the instance was given,
                    // so both sides agree on the URIDs in the message.
                    lv2_atom_forge_init(&forge, &map);
                    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t *>(buf), sizeof(buf));
                    LV2_Atom_Forge_Frame frame;
                    lv2_atom_forge_object(&forge, &frame, id, type);
                    lv2_atom_forge_pop(&forge, &frame);

                    const LV2_Atom *atom  = reinterpret_cast<const LV2_Atom *>(buf);
                    LV2_Atom_Event  event = {};
                    // An event is a time stamp followed by an atom. The time stays zero, the start
                    // of the block, and only the 8-byte atom header is copied here; the atom's
                    // body is appended separately below.
                    event.body            = *atom;
                    const uint8_t *head   = reinterpret_cast<const uint8_t *>(&event);
                    pending.insert(pending.end(), head, head + sizeof(event));
                    const uint8_t *body = reinterpret_cast<const uint8_t *>(atom + 1);
                    pending.insert(pending.end(), body, body + atom->size);
                    // The next event must start on an 8-byte boundary. An object without
                    // properties takes 16 bytes of event header and 8 of object body, so 24 bytes
                    // are queued and no padding is added.
                    pending.resize(lv2_atom_pad_size(uint32_t(pending.size())), 0);
                }

                void before_run()
                {
                    LV2_Atom_Sequence *in = reinterpret_cast<LV2_Atom_Sequence *>(in_ui.data());
                    in->atom.type         = urid(LV2_ATOM__Sequence);
                    // An atom's size leaves out its own 8-byte header but counts the sequence
                    // body. One queued object of 24 bytes gives 8 + 24 = 32, and an empty queue
                    // gives 8. The queue is cleared below, so each event is delivered in one run
                    // only.
                    in->atom.size         = uint32_t(sizeof(LV2_Atom_Sequence_Body) + pending.size());
                    in->body.unit         = 0;
                    in->body.pad          = 0;
                    if (!pending.empty())
                        memcpy(in + 1, pending.data(), pending.size());
                    pending.clear();

                    LV2_Atom_Sequence *out = reinterpret_cast<LV2_Atom_Sequence *>(out_ui.data());
                    // Before a run, the size of an output atom port tells the plug-in how much
                    // room it has, here 262144 - 8 bytes. The plug-in replaces it with the size of
                    // what it wrote, so it must be set again for every run.
                    out->atom.size         = uint32_t(UI_CAPACITY - sizeof(LV2_Atom));
                    out->atom.type         = urid(LV2_ATOM__Chunk);
                }

                // The host empties in_ui after the run.
                void after_run()
                {
                    LV2_Atom_Sequence *in = reinterpret_cast<LV2_Atom_Sequence *>(in_ui.data());
                    // A size of just the sequence body, 8 bytes, means no events.
                    in->atom.size         = sizeof(LV2_Atom_Sequence_Body);
                }
        };

        PluginLibraryHost::PluginLibraryHost(format_t format, const char *path, const plugin_metadata_t &meta,
                                             long sample_rate, size_t max_block, bool editor):
            format(format),
            meta(&meta),
            library(nullptr),
            descriptor(nullptr),
            handle(nullptr),
            lv2(nullptr),
            latency(0.0f)
        {
            // RTLD_NOW resolves every symbol here, so an unresolved one fails the load with a
            // message instead of stopping a later call. RTLD_LOCAL keeps the library's symbols
            // from being used by libraries loaded after it.
            library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr)
            {
                failure = dlerror();
                return;
            }

            uint32_t index = 0;
            for (const port_t *p = meta.ports; p->id != nullptr; ++p)
            {
                // A port that the format does not expose takes no index: for LADSPA, the list
                // audio, mesh, control is numbered 0, none, 1.
                const bool visible = (format == LADSPA) ? ladspa_visible(p) : lv2_has_port_index(p);
                if (!visible)
                    continue;
                port_slot_t slot;
                slot.meta  = p;
                slot.index = index++;
                // Audio ports start with a silent block of max_block frames, other ports with one
                // float holding their start value, so a run works without any set().
                slot.data.assign((p->role == ROLE_AUDIO) ? max_block : 1, (p->role == ROLE_AUDIO) ? 0.0f : p->start);
                if (p->role == ROLE_AUDIO)
                    (is_output(p) ? audio_out : audio_in).push_back(slots.size());
                else if (is_output(p))
                    control_out.push_back(slots.size());
                slots.push_back(std::move(slot));
            }

            if (format == LADSPA)
            {
                auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(library, "ladspa_descriptor"));
                const LADSPA_Descriptor *d = nullptr;
                // The library returns null past its last descriptor. A missing entry point also
                // leaves d null, so both cases reach the same failure below.
                for (unsigned long i = 0; (entry != nullptr) && ((d = entry(i)) != nullptr); ++i)
                    if (d->UniqueID == meta.ladspa_id)
                        break;
                if (d == nullptr)
                {
                    failure = "no LADSPA descriptor of the variant";
                    return;
                }
                descriptor = d;
                handle     = d->instantiate(d, (unsigned long)(sample_rate));
                if (handle == nullptr)
                {
                    failure = "LADSPA instantiate failed";
                    return;
                }
                // The instance keeps these addresses between runs. All slots exist by now, and
                // their data must not be resized from here on.
                for (port_slot_t &s : slots)
                    d->connect_port(handle, s.index, s.data.data());
                // The loop above left index at the number of visible ports, which is where the
                // adapter puts its latency output.
                d->connect_port(handle, index, &latency);
                if (d->activate != nullptr)
                    d->activate(handle);
                return;
            }

            auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
            const LV2_Descriptor *d      = nullptr;
            // The slash makes the whole last part of the URI count: "/comp" matches a URI ending
            // in "/comp" but not one ending in "/multicomp".
            const std::string     suffix = std::string("/") + meta.lv2_uid;
            for (uint32_t i = 0; (entry != nullptr) && ((d = entry(i)) != nullptr); ++i)
            {
                const size_t n = strlen(d->URI);
                if ((n >= suffix.size()) && (suffix == d->URI + n - suffix.size()))
                    break;
            }
            if (d == nullptr)
            {
                failure = "no LV2 descriptor of the variant";
                return;
            }
            descriptor = d;
            // Needed before instantiate, which receives the features that point into it. If
            // instantiate fails, the destructor still frees it.
            lv2        = new lv2_state_t();
            handle     = d->instantiate(d, double(sample_rate), "/nonexistent/bundle/", lv2->features);
            if (handle == nullptr)
            {
                failure = "LV2 instantiate failed";
                return;
            }
            for (port_slot_t &s : slots)
                d->connect_port(handle, s.index, s.data.data());
            // Three ports follow the listed ones: with 10 visible ports, in_ui is 10, out_ui is 11
            // and latency is 12.
            d->connect_port(handle, index, lv2->in_ui.data());
            d->connect_port(handle, index + 1, lv2->out_ui.data());
            d->connect_port(handle, index + 2, &latency);
            if (d->activate != nullptr)
                d->activate(handle);
            // This only queues the message; the instance sees it in in_ui during the first run().
            if (editor)
                lv2->send_object(lv2->urid(std::string(d->URI) + "/ui_connect"),
                                 lv2->urid(std::string(LV2_TYPES) + "UINotification"));
        }

        PluginLibraryHost::~PluginLibraryHost()
        {
            // The instance goes before its LV2 state, since it was given pointers to the map and
            // the atom buffers. A failed construction has no handle, so just the state, if there
            // is one, is deleted.
            if (handle != nullptr)
            {
                if (format == LADSPA)
                {
                    const LADSPA_Descriptor *d = static_cast<const LADSPA_Descriptor *>(descriptor);
                    if (d->deactivate != nullptr)
                        d->deactivate(handle);
                    d->cleanup(handle);
                }
                else
                {
                    const LV2_Descriptor *d = static_cast<const LV2_Descriptor *>(descriptor);
                    if (d->deactivate != nullptr)
                        d->deactivate(handle);
                    d->cleanup(handle);
                }
            }
            delete lv2;
            // The library stays loaded, as a host keeps the libraries it
            // used: the LV2 library leaves blocks behind at each unload,
            // which LeakSanitizer would report here.
        }

        void PluginLibraryHost::set(const char *base, float value)
        {
            const size_t n = strlen(base);
            for (port_slot_t &s : slots)
            {
                const char *id = s.meta->id;
                // The id must be base itself or base followed by an underscore: "gain" reaches
                // "gain" and "gain_l" but not "gain2". Whatever follows the underscore is
                // accepted. Since the first n characters matched, id[n] can be read. A base that
                // matches nothing changes nothing.
                if ((s.meta->role == ROLE_AUDIO) || (is_output(s.meta)) || (strncmp(id, base, n) != 0) ||
                    ((id[n] != '\0') && (id[n] != '_')))
                    continue;
                s.data[0] = value;
            }
        }

        std::vector<float> PluginLibraryHost::control_outputs() const
        {
            // Latency is not among the values, as it is kept outside the slots.
            std::vector<float> values;
            for (size_t i : control_out)
                values.push_back(slots[i].data[0]);
            return values;
        }

        std::vector<uint8_t> PluginLibraryHost::editor_messages() const
        {
            if (lv2 == nullptr)
                return std::vector<uint8_t>();
            const LV2_Atom_Sequence *out = reinterpret_cast<const LV2_Atom_Sequence *>(lv2->out_ui.data());
            const uint8_t           *b   = reinterpret_cast<const uint8_t *>(out);
            // The atom's size leaves out its header, so the header is added to get the full
            // length. Before the first run the buffer is all zero and the result is the bare
            // 8-byte header.
            return std::vector<uint8_t>(b, b + sizeof(LV2_Atom) + out->atom.size);
        }

        void PluginLibraryHost::connect_input(size_t i, float *data)
        {
            // The slot keeps its own buffer, so input(i) still returns that one although the
            // instance no longer reads it. Connecting input(i) again goes back to it. Requires
            // ok() and i below inputs().
            const uint32_t index = slots[audio_in[i]].index;
            if (format == LADSPA)
                static_cast<const LADSPA_Descriptor *>(descriptor)->connect_port(handle, index, data);
            else
                static_cast<const LV2_Descriptor *>(descriptor)->connect_port(handle, index, data);
        }

        void PluginLibraryHost::run(size_t samples)
        {
            // Requires ok(), and samples no larger than max_block, because the instance writes its
            // outputs into blocks of that length.
            if (format == LADSPA)
            {
                const LADSPA_Descriptor *d = static_cast<const LADSPA_Descriptor *>(descriptor);
                d->run(handle, (unsigned long)(samples));
                return;
            }
            const LV2_Descriptor *d = static_cast<const LV2_Descriptor *>(descriptor);
            lv2->before_run();
            d->run(handle, uint32_t(samples));
            lv2->after_run();
        }
    }
}
