#ifndef URX_TESTS_CONTAINER_LV2_LV2_TEST_HOST_H_
#define URX_TESTS_CONTAINER_LV2_LV2_TEST_HOST_H_

#include <stddef.h>
#include <stdint.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <container/lv2/shared/lv2_inline_display.h>
#include <metadata/port.h>

// An LV2 host of our own for the tests: it drives an instance only through
// the LV2 C interface, with its own URID map, worker, state store and
// inline-display feature, and it stands in for the editor on the two atom
// ports. Messages are written with LV2's forge and read with LV2's iteration
// helpers, independently of the library's own reader and writer.

namespace urx
{
    namespace test
    {
        // What the host offers.
        struct lv2_host_features_t
        {
            bool    map             = true;
            bool    worker          = true;
            bool    inline_display  = true;
        };

        // One message the plug-in wrote on out_ui: a copy of the event's atom.
        class LV2Message
        {
            private:
                std::vector<uint64_t>   storage;        // 8-byte aligned

            public:
                explicit LV2Message(const LV2_Atom *atom);

                const LV2_Atom         *atom() const;
                // Null when the atom is no object of the host's atom:Object.
                const LV2_Atom_Object  *object(LV2_URID object_urid) const;
                // Key and value of every property, in order.
                std::vector<std::pair<LV2_URID, const LV2_Atom *>> properties() const;
                // Bytes of the atom with its header.
                size_t                  total_size() const;
        };

        // A value the plug-in stored in the state.
        struct lv2_stored_t
        {
            uint32_t                type;
            uint32_t                flags;
            std::vector<uint8_t>    data;
        };

        class LV2TestHost
        {
            private:
                lv2_host_features_t                 offered;
                std::vector<std::string>            uris;       // URID i + 1
                LV2_URID_Map                        map_feature;
                LV2_URID_Unmap                      unmap_feature;
                LV2_Worker_Schedule                 schedule_feature;
                LV2_Inline_Display                  display_feature;
                std::vector<LV2_Feature>            feature_storage;
                std::vector<const LV2_Feature *>    feature_list;

                const LV2_Descriptor               *descriptor;
                LV2_Handle                          handle;

                std::map<std::string, std::vector<float>>   buffers;    // by port id
                std::map<std::string, std::vector<uint64_t>> sequences; // MIDI ports by id
                std::vector<std::string>            midi_outputs;
                size_t                              index_count;        // N
                std::vector<uint64_t>               in_ui;
                std::vector<uint64_t>               out_ui;
                std::vector<uint8_t>                pending;            // events for in_ui
                bool                                raw_input;          // in_ui set by send_raw_body
                float                               latency;
                std::vector<LV2Message>             received;

                std::vector<std::vector<uint8_t>>   work_queue;

            public:
                std::map<LV2_URID, lv2_stored_t>    state;
                size_t                              draw_requests;
                bool                                refuse_work;        // schedule_work fails

            public:
                explicit LV2TestHost(const lv2_host_features_t &features = lv2_host_features_t());
                ~LV2TestHost();

                LV2TestHost(const LV2TestHost &) = delete;
                LV2TestHost &operator = (const LV2TestHost &) = delete;

            public:
                LV2_URID                    map(const char *uri);
                // "" for an unknown URID.
                const char                 *unmap(LV2_URID urid) const;
                const LV2_Feature * const  *features() const    { return feature_list.data(); }

                // The instance: made here through the descriptor, or made
                // elsewhere and driven here; either way cleaned up here.
                bool                        instantiate(const LV2_Descriptor *d, double sample_rate);
                void                        adopt(const LV2_Descriptor *d, LV2_Handle h);
                LV2_Handle                  instance() const    { return handle; }
                const void                 *extension(const char *uri) const;

                // Connects every LV2 port of a variant's port list: audio
                // buffers of `block` frames, controls at their defaults, the
                // atom ports (out_ui with out_capacity bytes, rounded up to 8) and the
                // latency.
                void                        connect_all(const port_t *ports, size_t block, size_t out_capacity);
                void                        connect(uint32_t index, void *data);
                // Host buffer of an indexed port; fails the test when absent.
                std::vector<float>         &buffer(const char *id);
                // Atom sequence of a MIDI port (64 KiB); an output one gets
                // its capacity before each run, an input one is emptied after.
                LV2_Atom_Sequence          *sequence(const char *id);
                float                       latency_value() const   { return latency; }
                size_t                      port_count() const      { return index_count; }

                void                        activate();
                void                        deactivate();
                // One run; afterwards messages() holds what out_ui received.
                void                        run(uint32_t samples);
                const std::vector<LV2Message> &messages() const     { return received; }
                // out_ui as the last run left it, or null without one.
                const LV2_Atom_Sequence    *out_sequence() const
                {
                    return out_ui.empty() ? nullptr : reinterpret_cast<const LV2_Atom_Sequence *>(out_ui.data());
                }

                // Editor side: events for the next run's in_ui.
                void                        send_atom(const LV2_Atom *atom);
                void                        send_object(LV2_URID id, LV2_URID type);
                // An object with one property key = value.
                void                        send_property(LV2_URID id, LV2_URID type, LV2_URID key,
                                                          const LV2_Atom *value);
                // Replaces the whole in_ui body (after the sequence header)
                // for the next run, malformed or not.
                void                        send_raw_body(const void *bytes, size_t size, uint32_t atom_size);

                // Worker: delivers every scheduled message to work().
                size_t                      scheduled() const       { return work_queue.size(); }
                size_t                      run_worker();
                // A message of our own to work(), as a host would relay it.
                LV2_Worker_Status           work(const void *data, uint32_t size);

                LV2_State_Status            save();
                LV2_State_Status            restore();

                LV2_Inline_Display_Image_Surface *render(uint32_t width, uint32_t height);

            private:
                void                        cleanup();
                static LV2_URID             map_uri(LV2_URID_Map_Handle h, const char *uri);
                static const char          *unmap_urid(LV2_URID_Unmap_Handle h, LV2_URID urid);
                static LV2_Worker_Status    schedule_work(LV2_Worker_Schedule_Handle h, uint32_t size, const void *data);
                static void                 queue_draw(LV2_Inline_Display_Handle h);
                static LV2_State_Status     store(LV2_State_Handle h, uint32_t key, const void *value,
                                                  size_t size, uint32_t type, uint32_t flags);
                static const void          *retrieve(LV2_State_Handle h, uint32_t key, size_t *size,
                                                     uint32_t *type, uint32_t *flags);
                static LV2_Worker_Status    respond(LV2_Worker_Respond_Handle h, uint32_t size, const void *data);
        };
    }
}

#endif // URX_TESTS_CONTAINER_LV2_LV2_TEST_HOST_H_
