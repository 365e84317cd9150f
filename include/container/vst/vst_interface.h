/*
 * Gives host and effect one shared binary contract made of plain records, function pointer types
 * and numeric codes. The host works through the AEffect it is given: it reads the counts and
 * flags, then calls the function pointers stored in the record. General requests all pass through
 * dispatcher, where the opcode decides what index, value, ptr and opt mean, while audio and
 * parameter access have pointers of their own. Calls the other way go through one
 * vst_host_callback_t. Since the two sides are compiled separately, field order, field widths and
 * opcode numbers must stay exactly as they are.
 */
#ifndef URX_CONTAINER_VST_VST_INTERFACE_H_
#define URX_CONTAINER_VST_VST_INTERFACE_H_

#include <stddef.h>
#include <stdint.h>

// The VST 2.x binary interface as far as this system uses it: the effect
// record a host receives, the callbacks on both sides, the dispatcher and
// host opcodes, and the event, rectangle and parameter-property records.
// Every record is laid out as hosts expect it in both the 32-bit and the
// 64-bit build; the assertions below pin sizes and offsets.

struct AEffect;

// C linkage makes these pointer types match the extern "C" functions stored in the effect. AEffect
// is declared beforehand because the types name it and the record in turn holds them.
extern "C"
{
    // Host side: the host's callback; opcode, index, value, pointer, float.
    typedef intptr_t (*vst_host_callback_t)(AEffect *effect, int32_t opcode, int32_t index,
                                            intptr_t value, void *ptr, float opt);
    // Effect side.
    typedef intptr_t (*vst_dispatcher_t)(AEffect *effect, int32_t opcode, int32_t index,
                                         intptr_t value, void *ptr, float opt);
    // inputs and outputs are arrays with one pointer per channel, and each channel holds frames
    // samples.
    typedef void (*vst_process_t)(AEffect *effect, float **inputs, float **outputs, int32_t frames);
    typedef void (*vst_process_double_t)(AEffect *effect, double **inputs, double **outputs, int32_t frames);
    // VST 2 parameter values travel normalised to 0..1, so conversion to real units is the
    // effect's work.
    typedef void (*vst_set_parameter_t)(AEffect *effect, int32_t index, float value);
    typedef float (*vst_get_parameter_t)(AEffect *effect, int32_t index);
}

// The effect object handed to the host.
struct AEffect
{
        // Holds VST_MAGIC, by which a host recognises an effect. In a 64-bit build four padding
        // bytes follow, putting dispatcher at 8 instead of 4.
        int32_t              magic;
        vst_dispatcher_t     dispatcher;
        vst_process_t        process; // accumulating
        vst_set_parameter_t  setParameter;
        vst_get_parameter_t  getParameter;
        int32_t              numPrograms;
        int32_t              numParams;
        int32_t              numInputs;
        int32_t              numOutputs;
        // VST_FLAG_ bits combined with OR.
        int32_t              flags;
        // Pointer-sized, not int32_t: in a 64-bit build the two reserved words span 64 to 80, in a
        // 32-bit build 40 to 48, which fixes where initialDelay lands.
        intptr_t             reserved1;
        intptr_t             reserved2;
        // The effect's latency in samples, which hosts use for delay compensation.
        int32_t              initialDelay;
        int32_t              realQualities;
        int32_t              offQualities;
        float                ioRatio;
        void                *object; // the effect's own data
        void                *user;   // the host's own data
        // Four characters packed as by vst_fourcc; hosts tell plug-ins apart by it.
        int32_t              uniqueID;
        int32_t              version;
        vst_process_t        processReplacing;
        vst_process_double_t processDoubleReplacing;
        // Trailing room that completes the record: 136 + 56 = 192 bytes in a 64-bit build, 88 + 56
        // = 144 in a 32-bit one.
        char                 future[56];
};

// One event of a list; MIDI events are 32 bytes.
struct VstEvent
{
        int32_t type;
        int32_t byteSize;
        // Offset in samples from the start of the coming audio block.
        int32_t deltaFrames;
        int32_t flags;
        char    data[16];
};

// The first four fields match VstEvent, so a list entry is read as this type once its type field
// equals VST_EVENT_MIDI.
struct VstMidiEvent
{
        int32_t type;
        int32_t byteSize;
        int32_t deltaFrames;
        int32_t flags;
        int32_t noteLength;
        int32_t noteOffset;
        // Plain char may be signed: a status byte 0x90 can read as -112, so convert to uint8_t
        // before comparing or shifting.
        char    midiData[4];
        char    detune;
        char    noteOffVelocity;
        char    reserved1;
        char    reserved2;
};

// An event list: numEvents pointers follow in place of the two declared.
struct VstEvents
{
        int32_t   numEvents;
        intptr_t  reserved;
        // sizeof(VstEvents) covers two pointers only. A list of n needs offsetof(events) + n
        // pointers; five events in a 64-bit build take 16 + 5 * 8 = 56 bytes.
        VstEvent *events[2];
};

// The editor's rectangle, in pixels.
struct ERect
{
        // Vertical comes before horizontal, and the size is a difference: width is right - left,
        // height is bottom - top.
        int16_t top;
        int16_t left;
        int16_t bottom;
        int16_t right;
};

// Without pointers, the offsets are equal in both builds: 12 bytes of floats, the label up to 76,
// five integers up to 96.
struct VstParameterProperties
{
        float   stepFloat;
        float   smallStepFloat;
        float   largeStepFloat;
        char    label[64];
        // VST_PP_ bits that tell the host which of the step and range fields are filled in.
        int32_t flags;
        int32_t minInteger;
        int32_t maxInteger;
        int32_t stepInteger;
        int32_t largeStepInteger;
        char    shortLabel[8];
        int16_t displayIndex;
        int16_t category;
        int16_t numParametersInCategory;
        int16_t reserved;
        char    categoryLabel[24];
        char    future[16];
};

namespace urx
{
    // Four characters packed big-endian into one 32-bit word.
    constexpr int32_t vst_fourcc(char a, char b, char c, char d)
    {
        // The uint8_t step stops a negative char from spreading sign bits over the others, and
        // shifting unsigned avoids signed overflow. 'V', 's', 't', 'P' gives 0x56737450.
        return int32_t((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
                       (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d)));
    }

    constexpr int32_t VST_MAGIC    = vst_fourcc('V', 's', 't', 'P');
    constexpr int32_t VST_IDENTIFY = vst_fourcc('N', 'v', 'E', 'f');
    // Version 2.4 in the form VST_EFF_GET_VST_VERSION reports.
    constexpr int32_t VST_VERSION  = 2400;

    // Effect flags.
    constexpr int32_t VST_FLAG_HAS_EDITOR     = 0x01;
    // Each flag is a separate bit: editor, replacing and chunks together make 0x31.
    constexpr int32_t VST_FLAG_CAN_REPLACE    = 0x10;
    constexpr int32_t VST_FLAG_PROGRAM_CHUNKS = 0x20;
    constexpr int32_t VST_FLAG_IS_SYNTH       = 0x100;

    // Event types.
    constexpr int32_t VST_EVENT_MIDI = 1;

    // Parameter-property flags.
    constexpr int32_t VST_PP_IS_SWITCH       = 0x01;
    // Marks minInteger and maxInteger as valid; with VST_PP_INTEGER_STEP the flags become 0x0A.
    constexpr int32_t VST_PP_INTEGER_MIN_MAX = 0x02;
    constexpr int32_t VST_PP_FLOAT_STEP      = 0x04;
    constexpr int32_t VST_PP_INTEGER_STEP    = 0x08;

    // Host to effect.
    enum vst_effect_opcode_t
    {
        // The values are written out because the numbers are the protocol: gaps must stay, and a
        // new entry must not renumber others.
        VST_EFF_OPEN                           = 0,
        VST_EFF_CLOSE                          = 1,
        VST_EFF_GET_PARAM_LABEL                = 6,
        VST_EFF_GET_PARAM_DISPLAY              = 7,
        VST_EFF_GET_PARAM_NAME                 = 8,
        // The rate arrives in opt, whereas the block size of the next opcode arrives in value.
        VST_EFF_SET_SAMPLE_RATE                = 10,
        VST_EFF_SET_BLOCK_SIZE                 = 11,
        VST_EFF_MAINS_CHANGED                  = 12,
        // ptr is an ERect **, so the effect hands back the address of a rectangle that must
        // outlive the call.
        VST_EFF_EDIT_GET_RECT                  = 13,
        VST_EFF_EDIT_OPEN                      = 14,
        VST_EFF_EDIT_CLOSE                     = 15,
        VST_EFF_EDIT_IDLE                      = 19,
        VST_EFF_IDENTIFY                       = 22,
        // ptr is a void ** that receives the chunk's address, and the return value is its size in
        // bytes. For VST_EFF_SET_CHUNK ptr is the data and value its size.
        VST_EFF_GET_CHUNK                      = 23,
        VST_EFF_SET_CHUNK                      = 24,
        VST_EFF_PROCESS_EVENTS                 = 25,
        VST_EFF_CAN_BE_AUTOMATED               = 26,
        VST_EFF_GET_PLUG_CATEGORY              = 35,
        VST_EFF_SET_BLOCK_SIZE_AND_SAMPLE_RATE = 43,
        VST_EFF_GET_EFFECT_NAME                = 45,
        VST_EFF_GET_VENDOR_STRING              = 47,
        VST_EFF_GET_PRODUCT_STRING             = 48,
        VST_EFF_GET_VENDOR_VERSION             = 49,
        VST_EFF_CAN_DO                         = 51,
        VST_EFF_GET_PARAMETER_PROPERTIES       = 56,
        VST_EFF_GET_VST_VERSION                = 58
    };

    // Effect to host.
    enum vst_host_opcode_t
    {
        // index names the parameter and opt carries its new normalised value.
        VST_HOST_AUTOMATE       = 0,
        VST_HOST_VERSION        = 1,
        VST_HOST_PROCESS_EVENTS = 8
    };

    // Room the texts have in the host's buffers, NUL included.
    constexpr size_t VST_PARAM_TEXT_SIZE     = 9; // label, display, name
    // Leaves 31 characters before the NUL; longer names must be cut.
    constexpr size_t VST_EFFECT_NAME_SIZE    = 32;
    constexpr size_t VST_VENDOR_STRING_SIZE  = 64;
    constexpr size_t VST_PRODUCT_STRING_SIZE = 64;

    // The layout hosts were compiled against.
#if UINTPTR_MAX == 0xffffffffu
    static_assert(sizeof(AEffect) == 144, "AEffect is 144 bytes in a 32-bit build");
    static_assert(offsetof(AEffect, dispatcher) == 4, "AEffect layout");
    static_assert(offsetof(AEffect, numPrograms) == 20, "AEffect layout");
    static_assert(offsetof(AEffect, flags) == 36, "AEffect layout");
    static_assert(offsetof(AEffect, initialDelay) == 48, "AEffect layout");
    static_assert(offsetof(AEffect, object) == 64, "AEffect layout");
    static_assert(offsetof(AEffect, uniqueID) == 72, "AEffect layout");
    static_assert(offsetof(AEffect, processReplacing) == 80, "AEffect layout");
    static_assert(offsetof(AEffect, future) == 88, "AEffect layout");
    static_assert(sizeof(VstEvents) == 16, "VstEvents layout");
    static_assert(offsetof(VstEvents, events) == 8, "VstEvents layout");
#else
    // Pointers of eight bytes and their alignment move the offsets away from the 32-bit ones.
    static_assert(sizeof(AEffect) == 192, "AEffect is 192 bytes in a 64-bit build");
    static_assert(offsetof(AEffect, dispatcher) == 8, "AEffect layout");
    static_assert(offsetof(AEffect, numPrograms) == 40, "AEffect layout");
    static_assert(offsetof(AEffect, flags) == 56, "AEffect layout");
    static_assert(offsetof(AEffect, initialDelay) == 80, "AEffect layout");
    static_assert(offsetof(AEffect, object) == 96, "AEffect layout");
    static_assert(offsetof(AEffect, uniqueID) == 112, "AEffect layout");
    static_assert(offsetof(AEffect, processReplacing) == 120, "AEffect layout");
    static_assert(offsetof(AEffect, future) == 136, "AEffect layout");
    static_assert(sizeof(VstEvents) == 32, "VstEvents layout");
    static_assert(offsetof(VstEvents, events) == 16, "VstEvents layout");
#endif
    // Records made only of fixed-width fields need one set of checks for both builds.
    static_assert(sizeof(VstEvent) == 32, "VstEvent layout");
    static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent layout");
    static_assert(offsetof(VstMidiEvent, midiData) == 24, "VstMidiEvent layout");
    static_assert(sizeof(ERect) == 8, "ERect layout");
    static_assert(sizeof(VstParameterProperties) == 152, "VstParameterProperties layout");
    static_assert(offsetof(VstParameterProperties, label) == 12, "VstParameterProperties layout");
    static_assert(offsetof(VstParameterProperties, flags) == 76, "VstParameterProperties layout");
    static_assert(offsetof(VstParameterProperties, shortLabel) == 96, "VstParameterProperties layout");
    static_assert(offsetof(VstParameterProperties, categoryLabel) == 112, "VstParameterProperties layout");
}

#endif // URX_CONTAINER_VST_VST_INTERFACE_H_
