#ifndef URX_PLUGINS_DYNA_PROCESSOR_H_
#define URX_PLUGINS_DYNA_PROCESSOR_H_

#include <stddef.h>
#include <atomic>

#include <core/plugin.h>
#include <core/port.h>
#include <core/float_buffer.h>
#include <core/util/bypass.h>
#include <core/util/meter_graph.h>
#include <core/util/sidechain.h>
#include <core/util/triple_buffer.h>
#include <metadata/plugin_metadata.h>
#include <plugins/dynamic_processor.h>

namespace urx
{
    class ICanvas;
    struct mesh_t;

    // The dynamic processor plug-in: one or two channels, each a bypass, a
    // sidechain level detector, a dynamics curve with its envelope and five
    // level histories, bound to the adapter's ports by walking the variant's
    // port list in order. The variants only pick the metadata, whether
    // external sidechain inputs exist and the processing mode.
    class dyna_processor_base: public plugin_t
    {
        public:
            // Processing modes.
            static constexpr size_t PROC_MONO       = 0; // one channel
            static constexpr size_t PROC_STEREO     = 1; // two channels, one set of controls
            static constexpr size_t PROC_LEFT_RIGHT = 2; // two independent channels
            static constexpr size_t PROC_MID_SIDE   = 3; // independent mid and side

            // Sidechain types: the index of the sct item.
            static constexpr size_t SC_FEED_FORWARD = 0; // from the gained input
            static constexpr size_t SC_FEED_BACK    = 1; // from the outputs of the previous sample
            static constexpr size_t SC_EXTERNAL     = 2; // from the sidechain inputs

            static constexpr size_t BLOCK_SAMPLES     = 4096; // per processing block and channel buffer
            static constexpr size_t CURVE_POINTS      = 256;
            static constexpr size_t GRAPH_POINTS      = 400;
            static constexpr float  GRAPH_PERIOD      = 0.0125f; // seconds per point: 400 points cover 5 s
            static constexpr float  SC_MAX_REACTIVITY = 250.0f;  // milliseconds
            static constexpr float  BYPASS_FADE       = 0.005f;  // seconds

            // Mesh-sync bits.
            static constexpr size_t SYNC_CURVE = 1 << 0;
            static constexpr size_t SYNC_MODEL = 1 << 1;

            // Level histories.
            enum graph_t
            {
                GRAPH_IN,
                GRAPH_SC,
                GRAPH_ENV,
                GRAPH_GAIN,
                GRAPH_OUT,
                GRAPH_TOTAL
            };

            // Meters.
            enum level_t
            {
                LEVEL_IN,
                LEVEL_SC,
                LEVEL_ENV,
                LEVEL_GAIN,
                LEVEL_CURVE,
                LEVEL_OUT,
                LEVEL_TOTAL
            };

            static constexpr size_t DOTS      = DynamicProcessor::DOTS;
            static constexpr size_t REACTIONS = DynamicProcessor::REACTIONS; // default, then one per dot

        protected:
            // The setting ports of a channel, which the stereo variant's
            // second channel shares with the first.
            struct channel_settings_t
            {
                    IPort *p_sc_type                 = nullptr;
                    IPort *p_sc_mode                 = nullptr;
                    IPort *p_sc_listen               = nullptr;
                    IPort *p_sc_source               = nullptr;
                    IPort *p_sc_reactivity           = nullptr;
                    IPort *p_sc_preamp               = nullptr;
                    IPort *p_dot_on[DOTS]            = {};
                    IPort *p_dot_in[DOTS]            = {};
                    IPort *p_dot_out[DOTS]           = {};
                    IPort *p_dot_knee[DOTS]          = {};
                    IPort *p_attack_on[DOTS]         = {};
                    IPort *p_attack_level[DOTS]      = {};
                    IPort *p_attack_time[REACTIONS]  = {}; // atd, then at0..at3
                    IPort *p_release_on[DOTS]        = {};
                    IPort *p_release_level[DOTS]     = {};
                    IPort *p_release_time[REACTIONS] = {}; // rtd, then rt0..rt3
                    IPort *p_low_ratio               = nullptr;
                    IPort *p_high_ratio              = nullptr;
                    IPort *p_makeup                  = nullptr;
                    IPort *p_dry                     = nullptr;
                    IPort *p_wet                     = nullptr;
            };

            struct channel_t: public channel_settings_t
            {
                    Bypass           bypass;
                    Sidechain        sidechain;
                    DynamicProcessor processor;
                    MeterGraph       graphs[GRAPH_TOTAL];

                    // Block buffers inside storage. The stereo variant's second
                    // channel shares the first one's level, envelope and gain.
                    float *in_buf;   // gained input
                    float *out_buf;  // processed output: out_own, or the host's buffer
                    float *out_own;  // the channel's own output buffer
                    float *sc_buf;   // sidechain level
                    float *env_buf;  // envelope
                    float *gain_buf; // gain factors
                    float *ext_buf;  // cleaned external sidechain input (sc_ variants)

                    bool                sc_listen;
                    std::atomic<size_t> sync; // raised from the editor's thread
                    size_t              sc_type;
                    float               makeup;
                    float               feedback; // last output sample (feed-back sidechain)
                    float               sc_peak;  // largest magnitude in sc_buf, from the sidechain; NaN: unknown
                    float               out_peak; // largest magnitude in out_buf, from the pass that wrote it; NaN: unknown
                    float               gain_max; // largest magnitude in gain_buf, from the output pass; NaN: unknown
                    float               gain_min; // smallest magnitude in gain_buf, known with gain_max
                    float               env_peak; // largest magnitude in env_buf, from the output pass; NaN: unknown
                    float               dry_gain; // both include the output gain
                    float               wet_gain;
                    float               mix_wet;   // wet gain times makeup
                    bool                mixes_dry; // the output takes mix_wet and dry_gain
                    // Moving dot of the curve graph; the inline display
                    // reads the copy that processing publishes.
                    float dot_in;
                    float dot_out;

                    IPort *p_in;
                    IPort *p_out;
                    IPort *p_sc_in;
                    IPort *p_graph[GRAPH_TOTAL];
                    IPort *p_meter[LEVEL_TOTAL];
                    IPort *p_curve;
                    IPort *p_model;

                    channel_t();
                    ~channel_t();
            };

            // What the inline display draws, as the audio thread last saw it.
            struct display_state_t
            {
                    DynamicProcessor::curve_t curves[2];
                    float                     makeup[2]  = { 1.0f, 1.0f };
                    float                     dot_in[2]  = { 0.0f, 0.0f };
                    float                     dot_out[2] = { 0.0f, 0.0f };
                    bool                      bypassing  = false;
            };

            // A history with a port, as send_histories() walks them.
            struct history_port_t
            {
                    MeterGraph *graph;
                    IPort      *port;
            };

            // A history whose port carries a mesh: the mesh of a bound port
            // stays the same, so it is asked for once, not in every cycle.
            struct history_mesh_t
            {
                    MeterGraph *graph;
                    mesh_t     *mesh;
            };

        protected:
            size_t                        mode;
            bool                          has_sidechain;
            channel_t                    *channels;     // null before init
            float                        *curve_levels; // 256 input levels of the curve graphs
            float                        *time_axis;    // 400 times of the history graphs
            bool                          pause;
            bool                          clear;
            bool                          display_drawn; // the host may ask for the inline display
            bool                          ms_listen;
            bool                          uses_external; // a channel's sidechain reads the sidechain inputs
            size_t                        feedback_mask; // bit i: channel i's sidechain is fed back
            float                         input_gain;
            float_buffer_t               *display_buffer;
            TripleBuffer<display_state_t> display_state;              // audio thread to drawing thread
            history_port_t                histories[2 * GRAPH_TOTAL]; // channel by channel, in graph order
            size_t                        history_count;
            history_mesh_t                history_meshes[2 * GRAPH_TOTAL]; // those of histories with a mesh
            size_t                        history_mesh_count;
            bool                          history_meshes_known; // taken from the ports since they were bound

            IPort *p_bypass;
            IPort *p_in_gain;
            IPort *p_out_gain;
            IPort *p_pause;
            IPort *p_clear;
            IPort *p_ms_listen;

            void *storage; // every float buffer, one allocation

            // Until both hold, processing passes the input through.
            bool   bound;            // init completed
            bool   rate_ready;       // every unit accepted the sample rate
            bool   settings_pending; // process() must apply the ports first
            size_t graph_period;     // samples per history point; 0: no history

        private:
            static constexpr size_t channels_of(size_t mode) { return (mode == PROC_MONO) ? 1 : 2; }
            size_t                  channel_count() const { return channels_of(mode); }
            bool                    ready() const { return bound && rate_ready; }
            void                    bind_ports();
            void                    pass_through(size_t samples);

            // process() after the settings, for the mode's blocks. The
            // stages' scans: the block ends the histories' period, so that
            // they scan it.
            template <size_t MODE>
            void process_mode(size_t samples);
            template <size_t MODE>
            void input_stage(float * const *in, size_t count, bool scans);
            // in_buf = src times the input gain, cleaned of NaN and
            // infinities; returns its largest magnitude, NaN when the meter
            // must scan it.
            float gain_input(channel_t *c, const float *src, size_t count);
            // out_buf = src times gain; returns the largest magnitude, NaN
            // when the meter must scan it.
            float apply_gain(channel_t *c, const float *src, const float *gain, size_t count);
            template <size_t MODE>
            void sidechain_stage(const float * const *sc, size_t count, bool scans);
            // The stereo variant's outputs: both inputs times the first
            // channel's gain.
            void apply_stereo_gain(size_t count, bool scans);
            // sc_buf, env_buf and gain_buf of a channel without feedback.
            void follow_sidechain(channel_t *c, const float **sc, size_t count, bool scans);
            template <size_t MODE>
            void output_stage(size_t count);
            void mix_dry(channel_t *c, size_t count);
            template <size_t MODE>
            void feed_levels(size_t count, bool scans);

            // The gain history of a block that ends a period; returns the
            // largest factor for the meter.
            float feed_gain_periods(channel_t *c, size_t count);

            void send_histories();
            void send_curves(channel_t *c);
            void send_curve(channel_t *c, IPort *p, size_t bit);
            void publish_display();

            struct axes_t; // level-to-pixel mapping of the inline display
            // The channels with curves of their own.
            size_t display_channels() const { return ((mode == PROC_MONO) || (mode == PROC_STEREO)) ? 1 : 2; }
            void   draw_curves(ICanvas *cv, const axes_t &ax, const display_state_t &st);
            void   draw_dots(ICanvas *cv, const axes_t &ax, const display_state_t &st);

        protected:
            void  process_non_feedback(channel_t *c, const float **sc, size_t count);
            float process_feedback(channel_t *c, size_t i, size_t n_channels);

        public:
            dyna_processor_base(const plugin_metadata_t &meta, bool sidechain, size_t mode);
            virtual ~dyna_processor_base() override;

        public:
            // Host thread, after the adapter added one port per list entry.
            virtual void init(IWrapper *wrapper) override;
            // Host thread, between processing calls.
            virtual void update_sample_rate(long sr) override;
            // Host thread; a second call does nothing.
            virtual void destroy() override;
            // Any thread: an editor connected; both curve meshes are sent again.
            virtual void ui_activated() override;
            // Audio thread, before process() when a port changed.
            virtual void update_settings() override;
            // Audio thread.
            virtual void process(size_t samples) override;
            // Drawing thread of the adapter; may run while process() runs.
            virtual bool inline_display(ICanvas *cv, size_t width, size_t height) override;
    };
}

#endif // URX_PLUGINS_DYNA_PROCESSOR_H_
