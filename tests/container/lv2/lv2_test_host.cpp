/*
 * Plays the part of an LV2 host for tests: it offers features, connects buffers to the ports, runs
 * the plug-in and stands in for the worker and the state store. connect_all() has to follow
 * instantiate() or adopt() and come before run(). The send functions queue events that the next
 * run() places in the editor input; that run then copies the events found in the editor output
 * into messages that last until the following run. Plug-in callbacks are static functions whose
 * handle is the host object, so it must stay at one address while an instance is alive.
 */
#include "lv2_test_host.h"

#include <string.h>
#include <algorithm>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>

#include <container/lv2/shared/lv2_port_rules.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Bytes in the editor input and in each MIDI buffer. The events queued for one run,
            // plus 16 bytes of sequence header, have to fit.
            constexpr size_t IN_UI_CAPACITY = 65536;

            // Rounds a byte count up to whole 64-bit words, for example 17 bytes to 3 words.
            // Buffers are made of such words because atoms have to be aligned to 8 bytes.
            inline size_t words(size_t bytes)
            {
                return (bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t);
            }
        }

        // Takes a copy of the atom, header and body, since the output buffer it comes from is
        // written again in the next run.
        LV2Message::LV2Message(const LV2_Atom *atom):
            storage(words(sizeof(LV2_Atom) + atom->size))
        {
            memcpy(storage.data(), atom, sizeof(LV2_Atom) + atom->size);
        }

        const LV2_Atom *LV2Message::atom() const
        {
            return reinterpret_cast<const LV2_Atom *>(storage.data());
        }

        // Returns null unless the atom has the given object type and is large enough to hold an
        // object's id and type.
        const LV2_Atom_Object *LV2Message::object(LV2_URID object_urid) const
        {
            const LV2_Atom *a = atom();
            if ((a->type != object_urid) || (a->size < sizeof(LV2_Atom_Object_Body)))
                return nullptr;
            return reinterpret_cast<const LV2_Atom_Object *>(a);
        }

        // Valid only for a message that is an object, as the type is not checked here. The atoms
        // returned point into this message's storage and last no longer than it does.
        std::vector<std::pair<LV2_URID, const LV2_Atom *>> LV2Message::properties() const
        {
            std::vector<std::pair<LV2_URID, const LV2_Atom *>> props;
            const LV2_Atom_Object *obj = reinterpret_cast<const LV2_Atom_Object *>(atom());
            LV2_ATOM_OBJECT_FOREACH(obj, p)
                props.emplace_back(p->key, &p->value);
            return props;
        }

        // Header and body without the padding that follows an atom in a sequence.
        size_t LV2Message::total_size() const
        {
            return sizeof(LV2_Atom) + atom()->size;
        }

        LV2TestHost::LV2TestHost(const lv2_host_features_t &features):
            offered(features),
            descriptor(nullptr),
            handle(nullptr),
            index_count(0),
            in_ui(words(IN_UI_CAPACITY)),
            raw_input(false),
            latency(-1.0f),
            draw_requests(0),
            refuse_work(false)
        {
            // Each feature carries this host as its handle, which the static callbacks cast back.
            map_feature         = { this, map_uri };
            unmap_feature       = { this, unmap_urid };
            schedule_feature    = { this, schedule_work };
            display_feature     = { this, queue_draw };

            if (offered.map)
            {
                // Map goes in first, because tests look for it at index 0 of the feature list.
                feature_storage.push_back({ LV2_URID__map, &map_feature });
                feature_storage.push_back({ LV2_URID__unmap, &unmap_feature });
            }
            if (offered.worker)
                feature_storage.push_back({ LV2_WORKER__schedule, &schedule_feature });
            if (offered.inline_display)
                feature_storage.push_back({ LV2_INLINEDISPLAY__queue_draw, &display_feature });
            // Pointers are taken only once the storage is complete, since a later push_back could
            // move its elements.
            for (const LV2_Feature &f : feature_storage)
                feature_list.push_back(&f);
            // LV2 expects the feature array to end with a null pointer.
            feature_list.push_back(nullptr);
        }

        LV2TestHost::~LV2TestHost()
        {
            cleanup();
        }

        // Can be called repeatedly: the handle is cleared after use, so an instance is cleaned up
        // once, whether by a replacement or by the destructor.
        void LV2TestHost::cleanup()
        {
            if ((descriptor != nullptr) && (handle != nullptr))
                descriptor->cleanup(handle);
            handle      = nullptr;
            descriptor  = nullptr;
        }

        // A URID is the position in the list plus one, so the first URI gets 1 and 0 stays free,
        // as LV2 reserves it for no URID. A URI seen before gets the same number again.
        LV2_URID LV2TestHost::map(const char *uri)
        {
            for (size_t i = 0; i < uris.size(); ++i)
                if (uris[i] == uri)
                    return LV2_URID(i + 1);
            uris.push_back(uri);
            return LV2_URID(uris.size());
        }

        // Zero and numbers never given out yield an empty string, not null.
        const char *LV2TestHost::unmap(LV2_URID urid) const
        {
            return ((urid >= 1) && (urid <= uris.size())) ? uris[urid - 1].c_str() : "";
        }

        LV2_URID LV2TestHost::map_uri(LV2_URID_Map_Handle h, const char *uri)
        {
            return static_cast<LV2TestHost *>(h)->map(uri);
        }

        const char *LV2TestHost::unmap_urid(LV2_URID_Unmap_Handle h, LV2_URID urid)
        {
            return static_cast<LV2TestHost *>(h)->unmap(urid);
        }

        // The previous instance is cleaned up first. The descriptor is kept only on success, so
        // after a failure there is nothing for cleanup() to release.
        bool LV2TestHost::instantiate(const LV2_Descriptor *d, double sample_rate)
        {
            cleanup();
            handle      = d->instantiate(d, sample_rate, "/nonexistent/bundle/", features());
            descriptor  = (handle != nullptr) ? d : nullptr;
            return handle != nullptr;
        }

        // Takes over an instance made elsewhere; from here on cleanup() releases it through the
        // given descriptor.
        void LV2TestHost::adopt(const LV2_Descriptor *d, LV2_Handle h)
        {
            cleanup();
            descriptor  = d;
            handle      = h;
        }

        const void *LV2TestHost::extension(const char *uri) const
        {
            return descriptor->extension_data(uri);
        }

        void LV2TestHost::connect(uint32_t index, void *data)
        {
            descriptor->connect_port(handle, index, data);
        }

        // Gives each port that has an LV2 index a buffer, numbering them in list order. Ports
        // without an index are skipped and use up no number. After the last come the editor input,
        // the editor output and the latency: with 7 indexed ports these are 7, 8 and 9. The
        // plug-in keeps the raw addresses, so a buffer may be written to but not resized
        // afterwards.
        void LV2TestHost::connect_all(const port_t *ports, size_t block, size_t out_capacity)
        {
            buffers.clear();
            sequences.clear();
            midi_outputs.clear();
            uint32_t index = 0;
            // The port list ends with an entry whose id is null.
            for (const port_t *p = ports; p->id != nullptr; ++p)
            {
                if (!lv2_has_port_index(p))
                    continue;
                if (p->role == ROLE_MIDI)
                {
                    std::vector<uint64_t> &seq = sequences[p->id];
                    seq.assign(words(IN_UI_CAPACITY), 0);
                    LV2_Atom_Sequence *s = reinterpret_cast<LV2_Atom_Sequence *>(seq.data());
                    s->atom.type    = map(LV2_ATOM__Sequence);
                    // A size of just the sequence body means a sequence without events.
                    s->atom.size    = sizeof(LV2_Atom_Sequence_Body);
                    // Remembered by id, because run() has to prepare outputs and empty inputs in
                    // different ways.
                    if (p->flags & FLAG_OUTPUT)
                        midi_outputs.push_back(p->id);
                    connect(index++, seq.data());
                    continue;
                }
                std::vector<float> &b = buffers[p->id];
                // Audio gets one float per sample, so a run must not be longer than block; any
                // other port has a single float that begins at its start value.
                if (p->role == ROLE_AUDIO)
                    b.assign(block, 0.0f);
                else
                    b.assign(1, p->start);
                connect(index++, b.data());
            }
            index_count = index;
            // The capacity is rounded up to a multiple of 8 bytes. Zero leaves the buffer empty, a
            // case run() checks for.
            out_ui.assign(words(out_capacity), 0);
            connect(index, in_ui.data());
            connect(index + 1, out_ui.data());
            // Latency starts at -1 in the constructor, so a value written by the plug-in can be
            // told from none.
            connect(index + 2, &latency);
        }

        // An unknown id fails the test without ending it, so a shared dummy buffer is returned to
        // give the caller something to index.
        std::vector<float> &LV2TestHost::buffer(const char *id)
        {
            auto it = buffers.find(id);
            EXPECT_NE(it, buffers.end()) << "no LV2 port " << id;
            static std::vector<float> none(1, 0.0f);
            return (it != buffers.end()) ? it->second : none;
        }

        // An unknown id fails the test and gives null, so the result can be used only for MIDI
        // ports that were connected.
        LV2_Atom_Sequence *LV2TestHost::sequence(const char *id)
        {
            auto it = sequences.find(id);
            EXPECT_NE(it, sequences.end()) << "no MIDI port " << id;
            return (it != sequences.end()) ? reinterpret_cast<LV2_Atom_Sequence *>(it->second.data()) : nullptr;
        }

        void LV2TestHost::activate()
        {
            // LV2 lets a plug-in leave activate and deactivate null.
            if (descriptor->activate != nullptr)
                descriptor->activate(handle);
        }

        void LV2TestHost::deactivate()
        {
            if (descriptor->deactivate != nullptr)
                descriptor->deactivate(handle);
        }

        // Delivers the queued events, prepares the outputs, runs the plug-in and collects what it
        // sent. Input is emptied at the end, so an event is seen by one run only.
        void LV2TestHost::run(uint32_t samples)
        {
            LV2_Atom_Sequence *in = reinterpret_cast<LV2_Atom_Sequence *>(in_ui.data());
            // After send_raw_body() the buffer already holds the exact bytes to deliver, and
            // building a header here would overwrite its chosen size.
            if (!raw_input)
            {
                in->atom.type   = map(LV2_ATOM__Sequence);
                // Counts the sequence body but not the atom header: one queued event of 24 bytes
                // gives 8 + 24 = 32.
                in->atom.size   = uint32_t(sizeof(LV2_Atom_Sequence_Body) + pending.size());
                in->body.unit   = 0;
                in->body.pad    = 0;
                if (!pending.empty())
                    memcpy(in + 1, pending.data(), pending.size());
            }
            pending.clear();
            raw_input   = false;

            LV2_Atom_Sequence *out = reinterpret_cast<LV2_Atom_Sequence *>(out_ui.data());
            if (!out_ui.empty())
            {
                // By LV2 convention an output sequence is handed over as a chunk whose size tells
                // the plug-in how much room it has.
                out->atom.size  = uint32_t(out_ui.size() * sizeof(uint64_t));
                out->atom.type  = map(LV2_ATOM__Chunk);
            }

            for (const std::string &id : midi_outputs)
            {
                // MIDI outputs need the same preparation before each run, as the plug-in replaced
                // type and size in the last one.
                LV2_Atom_Sequence *s = sequence(id.c_str());
                s->atom.size    = IN_UI_CAPACITY;
                s->atom.type    = map(LV2_ATOM__Chunk);
            }

            descriptor->run(handle, samples);

            received.clear();
            // The type is still a chunk if the plug-in wrote no sequence, and then there is
            // nothing to read.
            if ((!out_ui.empty()) && (out->atom.type == map(LV2_ATOM__Sequence)))
                LV2_ATOM_SEQUENCE_FOREACH(out, ev)
                    received.emplace_back(&ev->body);

            // The host empties the input sequences after each run.
            in->atom.type   = map(LV2_ATOM__Sequence);
            in->atom.size   = sizeof(LV2_Atom_Sequence_Body);
            for (auto &entry : sequences)
            {
                LV2_Atom_Sequence *s = reinterpret_cast<LV2_Atom_Sequence *>(entry.second.data());
                // MIDI outputs are left alone so that a test can read them after the run.
                if (std::find(midi_outputs.begin(), midi_outputs.end(), entry.first) == midi_outputs.end())
                    s->atom.size    = sizeof(LV2_Atom_Sequence_Body);
            }
        }

        // Appends an event at frame 0: an 8-byte time stamp and the atom, padded to 8. A float
        // atom of 12 bytes takes 8 + 16 = 24. The padding is needed because a reader steps from
        // event to event by padded sizes.
        void LV2TestHost::send_atom(const LV2_Atom *atom)
        {
            const size_t total  = lv2_atom_pad_size(uint32_t(sizeof(LV2_Atom) + atom->size));
            const size_t at     = pending.size();
            pending.resize(at + sizeof(int64_t) + total, 0);
            const int64_t frames = 0;
            memcpy(&pending[at], &frames, sizeof(frames));
            memcpy(&pending[at + sizeof(frames)], atom, sizeof(LV2_Atom) + atom->size);
        }

        // Sends an object without properties, such as a request. It takes 16 bytes, so the 32 of
        // buf are enough.
        void LV2TestHost::send_object(LV2_URID id, LV2_URID type)
        {
            uint64_t buf[4];
            LV2_Atom_Forge forge;
            // The forge uses the host's own map, which works even if the feature is not offered to
            // the plug-in.
            lv2_atom_forge_init(&forge, &map_feature);
            lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t *>(buf), sizeof(buf));
            LV2_Atom_Forge_Frame frame;
            lv2_atom_forge_object(&forge, &frame, id, type);
            lv2_atom_forge_pop(&forge, &frame);
            send_atom(reinterpret_cast<const LV2_Atom *>(buf));
        }

        void LV2TestHost::send_property(LV2_URID id, LV2_URID type, LV2_URID key, const LV2_Atom *value)
        {
            // The object header and the property's key and context take 24 bytes, so the extra 64
            // also cover the padding after the value.
            std::vector<uint64_t> buf(words(64 + sizeof(LV2_Atom) + value->size));
            LV2_Atom_Forge forge;
            lv2_atom_forge_init(&forge, &map_feature);
            lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t *>(buf.data()), uint32_t(buf.size() * sizeof(uint64_t)));
            LV2_Atom_Forge_Frame frame;
            lv2_atom_forge_object(&forge, &frame, id, type);
            lv2_atom_forge_key(&forge, key);
            lv2_atom_forge_write(&forge, value, uint32_t(sizeof(LV2_Atom) + value->size));
            lv2_atom_forge_pop(&forge, &frame);
            send_atom(reinterpret_cast<const LV2_Atom *>(buf.data()));
        }

        // Writes the sequence body byte for byte, with a size in its header that may disagree with
        // the bytes given. Events queued earlier are dropped, and those queued before the next run
        // are lost as well, since that run clears them without delivering them.
        void LV2TestHost::send_raw_body(const void *bytes, size_t size, uint32_t atom_size)
        {
            pending.clear();
            LV2_Atom_Sequence *in = reinterpret_cast<LV2_Atom_Sequence *>(in_ui.data());
            in->atom.type   = map(LV2_ATOM__Sequence);
            in->atom.size   = atom_size;
            in->body.unit   = 0;
            in->body.pad    = 0;
            memcpy(in + 1, bytes, size);
            raw_input       = true;
        }

        LV2_Worker_Status LV2TestHost::schedule_work(LV2_Worker_Schedule_Handle h, uint32_t size, const void *data)
        {
            LV2TestHost *host = static_cast<LV2TestHost *>(h);
            // Lets a test act out a full queue: the plug-in is told there is no space and nothing
            // is stored.
            if (host->refuse_work)
                return LV2_WORKER_ERR_NO_SPACE;
            const uint8_t *bytes = static_cast<const uint8_t *>(data);
            // The data is copied because the plug-in's memory need not outlast the call, while the
            // work is done later in run_worker().
            host->work_queue.emplace_back(bytes, bytes + size);
            return LV2_WORKER_SUCCESS;
        }

        // Accepts a worker's response and drops it; work_response is not called by this host.
        LV2_Worker_Status LV2TestHost::respond(LV2_Worker_Respond_Handle, uint32_t, const void *)
        {
            return LV2_WORKER_SUCCESS;
        }

        // Calls the worker directly in the test's own thread. The plug-in has to provide the
        // worker extension.
        LV2_Worker_Status LV2TestHost::work(const void *data, uint32_t size)
        {
            const LV2_Worker_Interface *worker =
                static_cast<const LV2_Worker_Interface *>(extension(LV2_WORKER__interface));
            return worker->work(handle, respond, this, size, data);
        }

        size_t LV2TestHost::run_worker()
        {
            std::vector<std::vector<uint8_t>> queue;
            // The queue is taken over as a whole, so work scheduled while this loop runs waits for
            // the next call and does not disturb the iteration.
            queue.swap(work_queue);
            for (const std::vector<uint8_t> &msg : queue)
                EXPECT_EQ(work(msg.data(), uint32_t(msg.size())), LV2_WORKER_SUCCESS);
            return queue.size();
        }

        void LV2TestHost::queue_draw(LV2_Inline_Display_Handle h)
        {
            ++static_cast<LV2TestHost *>(h)->draw_requests;
        }

        // Keeps a copy of the value under its key, replacing an earlier one.
        LV2_State_Status LV2TestHost::store(LV2_State_Handle h, uint32_t key, const void *value,
                                            size_t size, uint32_t type, uint32_t flags)
        {
            const uint8_t *bytes = static_cast<const uint8_t *>(value);
            static_cast<LV2TestHost *>(h)->state[key] = { type, flags, std::vector<uint8_t>(bytes, bytes + size) };
            return LV2_STATE_SUCCESS;
        }

        // Returns null for an unknown key and then leaves size, type and flags untouched.
        // Otherwise the pointer leads into the stored entry and holds until that entry changes.
        const void *LV2TestHost::retrieve(LV2_State_Handle h, uint32_t key, size_t *size,
                                          uint32_t *type, uint32_t *flags)
        {
            LV2TestHost *host = static_cast<LV2TestHost *>(h);
            auto it = host->state.find(key);
            if (it == host->state.end())
                return nullptr;
            *size   = it->second.data.size();
            *type   = it->second.type;
            *flags  = it->second.flags;
            return it->second.data.data();
        }

        // Has the plug-in write its values through store(). Entries already in state are not
        // cleared first, so keys that are not written again remain.
        LV2_State_Status LV2TestHost::save()
        {
            const LV2_State_Interface *iface =
                static_cast<const LV2_State_Interface *>(extension(LV2_STATE__interface));
            return iface->save(handle, store, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features());
        }

        // Has the plug-in read back through retrieve() whatever state holds, including entries a
        // test has put there by hand.
        LV2_State_Status LV2TestHost::restore()
        {
            const LV2_State_Interface *iface =
                static_cast<const LV2_State_Interface *>(extension(LV2_STATE__interface));
            return iface->restore(handle, retrieve, this, 0, features());
        }

        // Passes on the surface pointer the plug-in returns, without a copy; the plug-in has to
        // provide the inline display extension.
        LV2_Inline_Display_Image_Surface *LV2TestHost::render(uint32_t width, uint32_t height)
        {
            const LV2_Inline_Display_Interface *iface =
                static_cast<const LV2_Inline_Display_Interface *>(extension(LV2_INLINEDISPLAY__interface));
            return iface->render(handle, width, height);
        }
    }
}
