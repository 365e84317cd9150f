// LV2 atom input on arbitrary bytes: the body of the in_ui sequence of a
// running instance (the editor's messages) and of a MIDI input sequence must
// be read without leaving their buffers. Input: one byte that picks the
// variant, then the sequence body (events after the unit and padding words).
// URIDs are numbered from 1 in a fixed order, so inputs replay alike.

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <container/lv2/lv2_descriptors.h>
#include <container/lv2/lv2_midi_ports.h>
#include <container/lv2/lv2_variants.h>
#include <container/lv2/shared/lv2_port_rules.h>
#include <metadata/units.h>

namespace
{
    using namespace urx;

    // Size in bytes of each sequence buffer. The buffers are vectors of CAPACITY / 8 = 8192 64-bit
    // words, which gives them the 8-byte alignment that LV2 atoms need.
    constexpr size_t CAPACITY   = 65536;
    // Length of each audio buffer and also the frame count passed to run(), so the two cannot
    // drift apart and let a run leave its buffers.
    constexpr size_t FRAMES     = 64;

    // A URID is the position in uris plus one, since LV2 reserves 0 for "no URID". Entries are
    // only ever appended, so a number once handed out stays valid.
    class Map
    {
        public:
            std::vector<std::string>    uris;
            LV2_URID_Map                feature;

            // The feature stores the address of this object as its handle, so a Map must not be
            // copied or moved after construction.
            Map(): feature{ this, map } {}

            static LV2_URID map(LV2_URID_Map_Handle h, const char *uri)
            {
                Map *self = static_cast<Map *>(h);
                for (size_t i = 0; i < self->uris.size(); ++i)
                    if (self->uris[i] == uri)
                        return LV2_URID(i + 1);
                self->uris.push_back(uri);
                return LV2_URID(self->uris.size());
            }
    };

    // Memory connected to one plugin instance. The instance keeps raw pointers into it, latency
    // included, so it has to stay in place as long as the handle is in use.
    struct Instance
    {
        const LV2_Descriptor               *descriptor  = nullptr;
        LV2_Handle                          handle      = nullptr;
        // One inner vector per connected metadata port. Growing the outer vector moves the inner
        // ones, but their heap storage stays where it is, so addresses already connected remain
        // good.
        std::vector<std::vector<float>>     buffers;
        std::vector<uint64_t>               in_ui       = std::vector<uint64_t>(CAPACITY / 8);
        std::vector<uint64_t>               out_ui      = std::vector<uint64_t>(CAPACITY / 8);
        float                               latency     = 0.0f;
    };

    // Holds the whole host side: the URID map, the running plugin instances and a separate MIDI
    // input port. The map feature is set up in the initialiser list because instantiation in the
    // constructor body already needs it.
    class Harness
    {
        public:
            Map                             map;
            LV2_Feature                     map_feature;
            const LV2_Feature              *features[2];
            // The constructor fills one slot per descriptor, and the fuzz entry picks a slot
            // modulo 8, so the size here, that 8 and the number of descriptors have to agree.
            Instance                        instances[8];
            port_t                          midi_meta;
            LV2Extensions                  *midi_ext;
            LV2MidiInputPort               *midi;
            std::vector<uint64_t>           midi_in     = std::vector<uint64_t>(CAPACITY / 8);

            Harness():
                map_feature{ LV2_URID__map, &map.feature },
                features{ &map_feature, nullptr },
                midi_meta{ "midi_in", "MIDI input", UNIT_NONE, ROLE_MIDI, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
            {
                // The descriptor table must be generated before it is loaded. A failure here does
                // not depend on the input, so it traps at once instead of fuzzing nothing.
                if (!lv2_gen_descriptors())
                    __builtin_trap();
                const LV2_Descriptor *table = lv2_descriptors.load();
                // Descriptors and variants are taken by the same index, which pairs each
                // descriptor with the metadata that determines its port numbering.
                for (size_t i = 0; i < lv2_descriptors_count; ++i)
                    open(&instances[i], &table[i], lv2_variants[i].factory->metadata);
                midi_ext    = new LV2Extensions(features, lv2_variants[0].uri, nullptr, nullptr);
                midi        = new LV2MidiInputPort(&midi_meta, midi_ext);
                midi->bind(midi_in.data());
            }

            void open(Instance *in, const LV2_Descriptor *d, const plugin_metadata_t *meta)
            {
                in->descriptor  = d;
                in->handle      = d->instantiate(d, 48000.0, "", features);
                if (in->handle == nullptr)
                    __builtin_trap();
                uint32_t index = 0;
                for (const port_t *p = meta->ports; p->id != nullptr; ++p)
                {
                    // Skipped ports do not advance index, so the numbers stay consecutive over the
                    // ports that are connected.
                    if (!lv2_has_port_index(p))
                        continue;
                    // Audio ports get a full block and every other port a single float, all preset
                    // to the port's start value.
                    in->buffers.emplace_back((p->role == ROLE_AUDIO) ? FRAMES : 1, p->start);
                    d->connect_port(in->handle, index++, in->buffers.back().data());
                }
                // The three ports after the metadata ports are, in this order, the editor's input
                // sequence, the output sequence and the latency value. Everything is connected
                // before activate(), so a run finds no port without memory.
                d->connect_port(in->handle, index, in->in_ui.data());
                d->connect_port(in->handle, index + 1, in->out_ui.data());
                d->connect_port(in->handle, index + 2, &in->latency);
                d->activate(in->handle);
            }

            // The fuzz bytes as the events of a host sequence.
            void fill(std::vector<uint64_t> &buf, const uint8_t *data, size_t size)
            {
                LV2_Atom_Sequence *seq  = reinterpret_cast<LV2_Atom_Sequence *>(buf.data());
                // The 16-byte sequence header comes off the capacity, leaving 65520 bytes for
                // events; longer inputs are cut to that.
                const size_t room       = CAPACITY - sizeof(LV2_Atom_Sequence);
                const size_t n          = (size < room) ? size : room;
                seq->atom.type  = Map::map(&map, LV2_ATOM__Sequence);
                // An atom's size leaves out its own 8-byte header but includes the unit and pad
                // words: 10 fuzz bytes give 8 + 10 = 18. The length is honest, so only the events
                // inside are arbitrary.
                seq->atom.size  = uint32_t(sizeof(LV2_Atom_Sequence_Body) + n);
                seq->body.unit  = 0;
                seq->body.pad   = 0;
                memcpy(seq + 1, data, n);
            }
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once and kept: the instances stay reachable, so they are no leak.
    static Harness *h = new Harness();
    // The first byte selects the instance, so an empty input has nothing to run.
    if (size < 1)
        return 0;

    // A byte of 9 selects instance 1. Instances are not reset between inputs, so state from
    // earlier runs carries over.
    Instance *in = &h->instances[data[0] % 8];
    h->fill(in->in_ui, data + 1, size - 1);
    LV2_Atom_Sequence *out = reinterpret_cast<LV2_Atom_Sequence *>(in->out_ui.data());
    // Set again for each input, because a run may replace the header with that of the sequence it
    // wrote.
    out->atom.size  = CAPACITY;
    out->atom.type  = 0;
    in->descriptor->run(in->handle, FRAMES);

    // The same bytes then go through the MIDI reader, whatever instance was selected; pre_process
    // comes first and post_process closes the block, both with the same frame count.
    h->fill(h->midi_in, data + 1, size - 1);
    h->midi->pre_process(FRAMES);
    h->midi->post_process(FRAMES);
    return 0;
}
