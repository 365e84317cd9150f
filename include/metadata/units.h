#ifndef URX_METADATA_UNITS_H_
#define URX_METADATA_UNITS_H_

#include <stddef.h>

namespace urx
{
    enum unit_t
    {
        UNIT_NONE = 0,
        UNIT_BOOL = 1,
        // code 2 is not defined
        UNIT_PERCENT  = 3,
        UNIT_MM       = 4,
        UNIT_CM       = 5,
        UNIT_M        = 6,
        UNIT_INCH     = 7,
        UNIT_KM       = 8,
        UNIT_SAMPLES  = 9,
        UNIT_HZ       = 10,
        UNIT_KHZ      = 11,
        UNIT_MHZ      = 12,
        UNIT_BPM      = 13,
        UNIT_CENT     = 14,
        UNIT_BAR      = 15,
        UNIT_BEAT     = 16,
        UNIT_S        = 17,
        UNIT_MS       = 18,
        UNIT_DB       = 19,
        UNIT_GAIN_AMP = 20, // amplitude factor, shown as 20*log10
        UNIT_GAIN_POW = 21, // power factor, shown as 10*log10
        UNIT_DEG      = 22,
        UNIT_DEG_C    = 23,
        UNIT_DEG_F    = 24,
        UNIT_DEG_K    = 25,
        UNIT_DEG_R    = 26,
        UNIT_ENUM     = 27, // value names in the port's items

        UNIT_TOTAL = 28
    };

    // Text printed after a value, indexed by unit code; null where none.
    extern const char * const unit_names[UNIT_TOTAL];

    // Value names of boolean ports without items.
    extern const char * const default_bool[];
    extern const char * const midi_channels[];
    extern const char * const file_channels[];

    // Any thread: unit text, null for unknown codes and codes without text.
    const char *encode_unit(size_t code);
    // Any thread: first unit code whose text equals text; UNIT_NONE if none.
    size_t decode_unit(const char *text);
    bool   is_discrete_unit(size_t code);
    bool   is_decibel_unit(size_t code);
}

#endif // URX_METADATA_UNITS_H_
