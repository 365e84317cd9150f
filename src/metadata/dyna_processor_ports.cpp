/*
 * Defines the port lists of eight dynamics processor variants. Small macros each fill one entry;
 * larger ones chain them into audio, common, sidechain, dynamics and meter groups, and a list
 * strings those groups together up to a null entry. The variants differ in how often a group is
 * repeated: stereo has one set of dynamics controls and two sets of meters, while left/right and
 * mid/side have two of both. The sidechain variants add audio inputs and a third sidechain type.
 */
#include <metadata/dyna_processor.h>
#include <metadata/units.h>

// The port lists are built from a few groups that repeat per channel. A
// group macro takes the id suffix and the name suffix of its copy ("_l" and
// " Left", or two empty texts), so every copy differs only in id and name.

namespace urx
{
    // The tables keep their own column layout.
    // clang-format off
    const char * const dyna_proc_sc_type[]      = { "Feed-forward", "Feed-back", nullptr };
    // External comes last so that indices 0 and 1 mean the same as in the list without it.
    const char * const dyna_proc_extsc_type[]   = { "Feed-forward", "Feed-back", "External", nullptr };
    // DP_SC_HEAD defaults to index 1, RMS, so reordering these names would change the default.
    const char * const dyna_proc_sc_modes[]     = { "Peak", "RMS", "Low-Pass", "Uniform", nullptr };
    const char * const dyna_proc_sc_sources[]   = { "Middle", "Side", "Left", "Right", nullptr };
    const char * const dyna_proc_sel_lr[]       = { "Left", "Right", nullptr };
    const char * const dyna_proc_sel_ms[]       = { "Middle", "Side", nullptr };

// Knobs: bounded, stepped and shown on a logarithmic scale.
#define DP_KNOB             (FLAG_UPPER | FLAG_LOWER | FLAG_STEP | FLAG_LOG)
// Level meters: outputs with bounds on a logarithmic scale.
#define DP_LEVEL            (FLAG_OUTPUT | FLAG_UPPER | FLAG_LOWER | FLAG_LOG)

// Field order for the entries below: id, name, unit, role, flags, minimum, maximum, default, step,
// item list and a last pointer that stays null.
#define DP_AUDIO_IN(id, name) \
    { id, name, UNIT_NONE, ROLE_AUDIO, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
#define DP_AUDIO_OUT(id, name) \
    { id, name, UNIT_NONE, ROLE_AUDIO, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
#define DP_SWITCH(id, name, dflt) \
    { id, name, UNIT_BOOL, ROLE_CONTROL, 0, 0.0f, 0.0f, dflt, 0.0f, nullptr, nullptr }
#define DP_TRIGGER(id, name) \
    { id, name, UNIT_BOOL, ROLE_CONTROL, FLAG_TRIGGER, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
// The default is a zero-based index into items, written as a float; the null that closes items
// marks its length.
#define DP_ENUM(id, name, dflt, items) \
    { id, name, UNIT_ENUM, ROLE_CONTROL, 0, 0.0f, 0.0f, dflt, 0.0f, items, nullptr }
#define DP_KNOB_PORT(id, name, unit, min, max, dflt, step) \
    { id, name, unit, ROLE_CONTROL, DP_KNOB, min, max, dflt, step, nullptr, nullptr }
// A mesh has no default or step, so those two fields carry its size instead: 256.0f and 2.0f mean
// two buffers of 256 items.
#define DP_MESH(id, name, items, buffers) \
    { id, name, UNIT_NONE, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f, items, buffers, nullptr, nullptr }
// The flags are an argument because some meters add FLAG_PEAK to DP_LEVEL.
#define DP_METER(id, name, flags, max, dflt) \
    { id, name, UNIT_GAIN_AMP, ROLE_METER, flags, 0.0f, max, dflt, 0.0f, nullptr, nullptr }

// Level range of the curve controls: -72 dB to +24 dB.
#define DP_LEVEL_PORT(id, name, dflt) \
    DP_KNOB_PORT(id, name, UNIT_GAIN_AMP, 0.00025f, 15.84893f, dflt, 0.05f)
#define DP_TIME_PORT(id, name, dflt) \
    DP_KNOB_PORT(id, name, UNIT_MS, 0.0f, 5000.0f, dflt, 0.01f)
// The values are linear factors: 10 is +20 dB, and the minimum of 0 allows silence.
#define DP_GAIN_PORT(id, name, dflt) \
    DP_KNOB_PORT(id, name, UNIT_GAIN_AMP, 0.0f, 10.0f, dflt, 0.1f)

#define DP_MONO_AUDIO \
    DP_AUDIO_IN("in", "Input"), \
    DP_AUDIO_OUT("out", "Output")

#define DP_STEREO_AUDIO \
    DP_AUDIO_IN("in_l", "Input L"), \
    DP_AUDIO_IN("in_r", "Input R"), \
    DP_AUDIO_OUT("out_l", "Output L"), \
    DP_AUDIO_OUT("out_r", "Output R")

#define DP_MONO_SC_INPUT \
    DP_AUDIO_IN("sc", "Sidechain input")

#define DP_STEREO_SC_INPUTS \
    DP_AUDIO_IN("sc_l", "Sidechain input Left"), \
    DP_AUDIO_IN("sc_r", "Sidechain input Right")

// Appears once in each list, so its ids take no suffix even where the other controls are doubled.
#define DP_COMMON \
    DP_SWITCH("bypass", "Bypass", 0.0f), \
    DP_GAIN_PORT("g_in", "Input gain", 1.0f), \
    DP_GAIN_PORT("g_out", "Output gain", 1.0f), \
    DP_SWITCH("pause", "Pause graph analysis", 0.0f), \
    DP_TRIGGER("clear", "Clear graph analysis")

#define DP_SELECTOR(items) \
    DP_ENUM("psel", "Processor selector", 0.0f, items)

#define DP_MS_LISTEN \
    DP_SWITCH("msl", "Mid/Side listen", 0.0f)

// Adjacent string literals join, so "sct" with "_l" gives the id sct_l. Both suffixes must
// therefore be literals, and an empty one is passed as "".
#define DP_SC_HEAD(types, s, w) \
    DP_ENUM("sct" s, "Sidechain type" w, 0.0f, types), \
    DP_ENUM("scm" s, "Sidechain mode" w, 1.0f, dyna_proc_sc_modes), \
    DP_SWITCH("scl" s, "Sidechain listen" w, 0.0f)

#define DP_SC_SOURCE(s, w) \
    DP_ENUM("scs" s, "Sidechain source" w, 0.0f, dyna_proc_sc_sources)

// The preamp reaches a factor of 100, or +40 dB; its default of 1 leaves the level unchanged.
#define DP_SC_TAIL(s, w) \
    DP_KNOB_PORT("scr" s, "Sidechain reactivity" w, UNIT_MS, 0.0f, 250.0f, 10.0f, 0.01f), \
    DP_KNOB_PORT("scp" s, "Sidechain preamp" w, UNIT_GAIN_AMP, 0.0f, 100.0f, 1.0f, 0.1f)

// One channel has no pair to pick a source from.
#define DP_MONO_SIDECHAIN(types) \
    DP_SC_HEAD(types, "", ""), \
    DP_SC_TAIL("", "")

// The source selector sits between head and tail, which is why those are separate macros: the mono
// form leaves it out.
#define DP_SIDECHAIN(types, s, w) \
    DP_SC_HEAD(types, s, w), \
    DP_SC_SOURCE(s, w), \
    DP_SC_TAIL(s, w)

// The ten ports of dot n; level is the dot's default threshold, output,
// attack and release level.
#define DP_DOT(n, on, level, s, w) \
    DP_SWITCH("pe" #n s, "Point enable " #n w, on), \
    DP_LEVEL_PORT("tl" #n s, "Threshold " #n w, level), \
    DP_LEVEL_PORT("gl" #n s, "Gain " #n w, level), \
    DP_KNOB_PORT("kn" #n s, "Knee " #n w, UNIT_GAIN_AMP, 0.0631f, 1.0f, 0.50118f, 0.05f), \
    DP_SWITCH("ae" #n s, "Attack enable " #n w, 0.0f), \
    DP_LEVEL_PORT("al" #n s, "Attack level " #n w, level), \
    DP_TIME_PORT("at" #n s, "Attack time " #n w, 20.0f), \
    DP_SWITCH("re" #n s, "Release enable " #n w, 0.0f), \
    DP_LEVEL_PORT("rl" #n s, "Relative level " #n w, level), \
    DP_TIME_PORT("rt" #n s, "Release time " #n w, 100.0f)

// The dot defaults are 12 dB apart: 0.25119, 0.0631, 0.01585 and 0.00398 are about -12, -24, -36
// and -48 dB. Only dot 0 starts enabled. With the suffix _l, dot 1 yields ids such as tl1_l. The
// two curve meshes hold 256 items per buffer, the other three 400. The reduction meter rests at 1,
// unity gain, rather than 0, and its maximum of 251.18861 is +48 dB.
#define DP_DYNAMICS(s, w) \
    DP_TIME_PORT("atd" s, "Attack time default" w, 20.0f), \
    DP_TIME_PORT("rtd" s, "Release time default" w, 100.0f), \
    DP_DOT(0, 1.0f, 0.25119f, s, w), \
    DP_DOT(1, 0.0f, 0.0631f, s, w), \
    DP_DOT(2, 0.0f, 0.01585f, s, w), \
    DP_DOT(3, 0.0f, 0.00398f, s, w), \
    DP_KNOB_PORT("llr" s, "Low-level ratio" w, UNIT_NONE, 0.01f, 100.0f, 1.0f, 0.01f), \
    DP_KNOB_PORT("hlr" s, "High-level ratio" w, UNIT_NONE, 0.01f, 100.0f, 1.0f, 0.01f), \
    DP_LEVEL_PORT("omk" s, "Overall makeup gain" w, 1.0f), \
    DP_GAIN_PORT("cdr" s, "Dry gain" w, 0.0f), \
    DP_GAIN_PORT("cwt" s, "Wet gain" w, 1.0f), \
    DP_SWITCH("cmv" s, "Curve modelling visibility" w, 1.0f), \
    DP_SWITCH("slv" s, "Sidechain level visibility" w, 1.0f), \
    DP_SWITCH("elv" s, "Envelope level visibility" w, 1.0f), \
    DP_SWITCH("grv" s, "Gain reduction visibility" w, 1.0f), \
    DP_MESH("cmg" s, "Curve modelling graph" w, 256.0f, 2.0f), \
    DP_MESH("ccg" s, "Curve graph" w, 256.0f, 2.0f), \
    DP_MESH("scg" s, "Sidechain graph" w, 400.0f, 2.0f), \
    DP_MESH("evg" s, "Envelope graph" w, 400.0f, 2.0f), \
    DP_MESH("grg" s, "Gain reduciton" w, 400.0f, 2.0f), \
    DP_METER("slm" s, "Sidechain level meter" w, DP_LEVEL, 15.84893f, 0.0f), \
    DP_METER("clm" s, "Curve level meter" w, DP_LEVEL, 15.84893f, 0.0f), \
    DP_METER("elm" s, "Envelope level meter" w, DP_LEVEL, 15.84893f, 0.0f), \
    DP_METER("rlm" s, "Reduction level meter" w, DP_LEVEL | FLAG_PEAK, 251.18861f, 1.0f)

// Kept apart from DP_DYNAMICS because the stereo lists need a pair of these beside a single set of
// dynamics controls.
#define DP_METERS(s, w) \
    DP_SWITCH("ilv" s, "Input level visibility" w, 1.0f), \
    DP_SWITCH("olv" s, "Output level visibility" w, 1.0f), \
    DP_MESH("isg" s, "Input signal graph" w, 400.0f, 2.0f), \
    DP_MESH("osg" s, "Output signal graph" w, 400.0f, 2.0f), \
    DP_METER("ilm" s, "Input level meter" w, DP_LEVEL | FLAG_PEAK, 15.84893f, 0.0f), \
    DP_METER("olm" s, "Output level meter" w, DP_LEVEL | FLAG_PEAK, 15.84893f, 0.0f)

// The null id is what ends a list, so this entry must stay last.
#define DP_END \
    { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }

    const port_t dyna_processor_mono_ports[] =
    {
        DP_MONO_AUDIO,
        DP_COMMON,
        DP_MONO_SIDECHAIN(dyna_proc_sc_type),
        DP_DYNAMICS("", ""),
        DP_METERS("", ""),
        DP_END
    };

    // One sidechain set and one dynamics set with bare ids serve both channels; only the meters
    // take _l and _r.
    const port_t dyna_processor_stereo_ports[] =
    {
        DP_STEREO_AUDIO,
        DP_COMMON,
        DP_SIDECHAIN(dyna_proc_sc_type, "", ""),
        DP_DYNAMICS("", ""),
        DP_METERS("_l", " Left"),
        DP_METERS("_r", " Right"),
        DP_END
    };

    const port_t dyna_processor_lr_ports[] =
    {
        DP_STEREO_AUDIO,
        DP_COMMON,
        DP_SELECTOR(dyna_proc_sel_lr),
        DP_SIDECHAIN(dyna_proc_sc_type, "_l", " Left"),
        DP_SIDECHAIN(dyna_proc_sc_type, "_r", " Right"),
        DP_DYNAMICS("_l", " Left"),
        DP_DYNAMICS("_r", " Right"),
        DP_METERS("_l", " Left"),
        DP_METERS("_r", " Right"),
        DP_END
    };

    // Control and meter ids use _m and _s, but the audio ids remain in_l, in_r, out_l and out_r.
    const port_t dyna_processor_ms_ports[] =
    {
        DP_STEREO_AUDIO,
        DP_COMMON,
        DP_SELECTOR(dyna_proc_sel_ms),
        DP_MS_LISTEN,
        DP_SIDECHAIN(dyna_proc_sc_type, "_m", " Mid"),
        DP_SIDECHAIN(dyna_proc_sc_type, "_s", " Side"),
        DP_DYNAMICS("_m", " Mid"),
        DP_DYNAMICS("_s", " Side"),
        DP_METERS("_m", " Mid"),
        DP_METERS("_s", " Side"),
        DP_END
    };

    // The sc input follows the main audio pair, and the type list gains External to go with it.
    const port_t sc_dyna_processor_mono_ports[] =
    {
        DP_MONO_AUDIO,
        DP_MONO_SC_INPUT,
        DP_COMMON,
        DP_MONO_SIDECHAIN(dyna_proc_extsc_type),
        DP_DYNAMICS("", ""),
        DP_METERS("", ""),
        DP_END
    };

    const port_t sc_dyna_processor_stereo_ports[] =
    {
        DP_STEREO_AUDIO,
        DP_STEREO_SC_INPUTS,
        DP_COMMON,
        DP_SIDECHAIN(dyna_proc_extsc_type, "", ""),
        DP_DYNAMICS("", ""),
        DP_METERS("_l", " Left"),
        DP_METERS("_r", " Right"),
        DP_END
    };

    // Matches dyna_processor_lr_ports group for group apart from the sidechain inputs and type
    // list. A port added here directly, not in a shared macro, will be absent there.
    const port_t sc_dyna_processor_lr_ports[] =
    {
        DP_STEREO_AUDIO,
        DP_STEREO_SC_INPUTS,
        DP_COMMON,
        DP_SELECTOR(dyna_proc_sel_lr),
        DP_SIDECHAIN(dyna_proc_extsc_type, "_l", " Left"),
        DP_SIDECHAIN(dyna_proc_extsc_type, "_r", " Right"),
        DP_DYNAMICS("_l", " Left"),
        DP_DYNAMICS("_r", " Right"),
        DP_METERS("_l", " Left"),
        DP_METERS("_r", " Right"),
        DP_END
    };

    // The sidechain inputs stay left and right here too, while Mid and Side are separate control
    // sets, each with its own source selector.
    const port_t sc_dyna_processor_ms_ports[] =
    {
        DP_STEREO_AUDIO,
        DP_STEREO_SC_INPUTS,
        DP_COMMON,
        DP_SELECTOR(dyna_proc_sel_ms),
        DP_MS_LISTEN,
        DP_SIDECHAIN(dyna_proc_extsc_type, "_m", " Mid"),
        DP_SIDECHAIN(dyna_proc_extsc_type, "_s", " Side"),
        DP_DYNAMICS("_m", " Mid"),
        DP_DYNAMICS("_s", " Side"),
        DP_METERS("_m", " Mid"),
        DP_METERS("_s", " Side"),
        DP_END
    };
    // clang-format on
}
