#ifndef URX_CONTAINER_LV2_LV2_WRAPPER_H_
#define URX_CONTAINER_LV2_LV2_WRAPPER_H_

#include <stddef.h>
#include <stdint.h>

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <container/lv2/lv2_port.h>
#include <container/lv2/shared/lv2_extensions.h>
#include <container/lv2/shared/lv2_inline_display.h>
#include <core/control_scan.h>
#include <core/cvector.h>
#include <core/plugin.h>
#include <core/wrapper.h>

namespace urx
{
    class CairoCanvas;
    class LV2MeshPort;
    class LV2InputPort;
    class LV2OutputPort;

    // One LV2 instance: the plug-in, its ports, the extra LV2 ports (editor
    // atoms in and out, latency out), the executor and the inline-display
    // canvas. It owns all of them and the instance's LV2Extensions.
    class LV2Wrapper: public IWrapper
    {
        private:
            cvector<LV2Port>                 ext_ports;       // with an LV2 index, in index order
            cvector<LV2Port>                 all_ports;       // every port object; owned
            cvector<LV2Port>                 plugin_ports;    // handed to the plug-in; by URID
            cvector<LV2MeshPort>             mesh_ports;      // by URID
            cvector<LV2InputPort>            inputs;          // the control inputs among all_ports
            cvector<LV2InputPort>            row_inputs;      // those without an LV2 index
            control_scan_t<LV2InputPort>     scan;            // the host values of those with one
            cvector<LV2OutputPort>           outputs;         // the control outputs among all_ports
            cvector<LV2OutputPort>           peaks;           // the peak meters among outputs
            cvector<LV2OutputPort>           indexed_peaks;   // those with an LV2 index
            cvector<LV2OutputPort>           row_peaks;       // those without
            cvector<LV2OutputPort>           held_outputs;    // the outputs but indexed_peaks: they keep their values once handed on
            cvector<LV2Port>                 stepped;         // the other ports with cycle steps (MIDI, paths)
            cvector<port_t>                  cloned_metadata; // port-set rows; owned
            plugin_t                        *plugin;
            LV2Extensions                   *ext;
            IExecutor                       *executor;       // created on first use
            LV2_Atom_Sequence               *atom_in;        // in_ui, or null
            LV2_Atom_Sequence               *atom_out;       // out_ui, or null
            float                           *latency_out;    // or null
            long                             state_requests; // not yet answered
            long                             tx_countdown;   // samples to the next pacing tick
            long                             tx_period;      // samples between pacing ticks
            long                             ui_clients;     // connected editors
            bool                             ui_check;       // ui_clients changed: the next block compares it with the plug-in's flag
            bool                             redraw_pending; // the plug-in asked for a redraw
            bool                             update_pending; // update_settings before the next process
            bool                             other_steps;    // row_inputs, row_peaks or stepped hold a port
            CairoCanvas                     *canvas;         // created on the first render
            LV2_Inline_Display_Image_Surface display_image;

        public:
            // Host thread (instantiate and cleanup): takes ownership of the
            // plug-in and the record.
            LV2Wrapper(plugin_t *plugin, LV2Extensions *ext);
            virtual ~LV2Wrapper() override;

        public:
            // Host thread: creates the ports, initialises the plug-in and
            // hands it the sample rate. False when memory runs out; the
            // caller then destroys and deletes the wrapper.
            bool init(float sample_rate);
            // Host thread: releases everything; harmless twice.
            void destroy();

            // Audio thread: binds an LV2 port index to its host buffer.
            void connect(uint32_t index, void *data);
            // Host thread.
            void activate();
            void deactivate();
            // Audio thread: one block of samples frames.
            void run(size_t samples);

            // Host thread (state): the ports without an LV2 index.
            LV2_State_Status save_state(LV2_State_Store_Function store, LV2_State_Handle handle);
            LV2_State_Status restore_state(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

            // Host thread: the inline display, or null when the
            // plug-in drew nothing.
            LV2_Inline_Display_Image_Surface *render_inline_display(uint32_t width, uint32_t height);

            // Plug-in: the host's worker when offered, else a thread of our
            // own; created on the first call.
            virtual IExecutor *get_executor() override;
            // Audio thread: forwarded to the host at the next pacing tick.
            virtual void query_display_draw() override;
            virtual bool draws_inline_display() const override;

        private:
            struct cycle_steps_t;
            class port_creator_t;

            bool create_ports(const port_t *list);
            // Host thread (init): the scan of the indexed inputs, the others
            // into row_inputs; false when memory runs out.
            bool init_scan();
            // Host thread (init): the peak meters by whether they have an
            // LV2 index (those that do start at 0 again once handed on),
            // and the other outputs; false when memory runs out.
            bool init_output_lists();
            // Host thread: the peak meters with an LV2 index start at 0 once
            // the plug-in is set up or activated, as after each cycle, so
            // that no cycle needs a step for them before processing.
            void reset_indexed_peaks();
            // The scan reads a connected input's new buffer.
            void connect_scan(LV2Port *port, const float *data);
            // The port object of one entry into *port, null for entries
            // without one; false when memory runs out.
            bool create_port(const port_t *p, LV2Port **port);
            bool hand_over(LV2Port *port);

            // Audio thread: whether in_ui is long enough for one event; most
            // blocks get a sequence without events, and skip the call.
            bool atoms_to_receive() const
            {
                return (atom_in != nullptr) && (atom_in->atom.size >= sizeof(LV2_Atom_Sequence_Body) + sizeof(LV2_Atom_Event));
            }
            void receive_atoms();
            // Audio thread: every mesh that was sent becomes empty for the
            // plug-in, at a pacing tick and before the first block.
            void release_meshes();

            // Audio thread: the messages to the editor after processing.
            // Without an editor, before the next pacing tick and with no
            // state request, they are an empty sequence, written here
            // inline: most blocks are such, and skip the call.
            void transmit(size_t samples)
            {
                if (atom_out == nullptr)
                    return;
                tx_countdown -= long(samples);
                if ((tx_countdown > 0) && (ui_clients <= 0) && (state_requests <= 0))
                    put_empty_sequence();
                else
                    transmit_atoms();
            }
            // Audio thread: what the forge leaves in out_ui for a sequence
            // without events, written without it. A buffer too small for it
            // is left alone, as the forge leaves it.
            void put_empty_sequence()
            {
                if (atom_out->atom.size < sizeof(LV2_Atom_Sequence))
                    return;
                atom_out->atom.size = sizeof(LV2_Atom_Sequence_Body);
                atom_out->atom.type = ext->forge.Sequence;
                atom_out->body.unit = 0;
                atom_out->body.pad  = 0;
            }
            void receive_state_change(const LV2_Atom_Object *obj);
            void receive_patch_set(const LV2_Atom_Object *obj);
            // Audio thread: transmit() with the countdown taken.
            void transmit_atoms();
            bool transmit_state(bool answer);
            bool transmit_meshes();
    };

}

#endif // URX_CONTAINER_LV2_LV2_WRAPPER_H_
