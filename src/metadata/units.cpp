/*
 * Maps unit codes to their display text and back, sorts codes into discrete and decibel groups,
 * and holds the shared name lists. The name lists end in null so that list_size can count them,
 * whereas unit_names is bounded by UNIT_TOTAL and uses null for codes without text.
 */
#include <metadata/units.h>

#include <string.h>

namespace urx
{
    // Indexed by unit code, so the order must follow the codes.
    const char * const unit_names[UNIT_TOTAL] = {
        nullptr, // UNIT_NONE
        nullptr, // UNIT_BOOL
        nullptr, // code 2: no unit
        "%",
        "mm",
        "cm",
        "m",
        "\"",
        "km",
        "samp",
        "Hz",
        "kHz",
        "MHz",
        "bpm",
        "cent",
        "bar",
        "beat",
        "s",
        "ms",
        "dB",
        "G",        // amplitude gain
        "G",        // power gain
        "\xc2\xb0", // degree sign
        "\xc2\xb0"
        "C",
        "\xc2\xb0"
        "F",
        "\xc2\xb0"
        "K",
        "\xc2\xb0"
        "R",
        nullptr // UNIT_ENUM: names in the port's items
    };

    const char * const default_bool[] = { "off", "on", nullptr };

    const char * const midi_channels[] = {
        "01", "02", "03", "04", "05", "06", "07", "08",
        "09", "10", "11", "12", "13", "14", "15", "16",
        nullptr
    };

    const char * const file_channels[] = { "1", "2", "3", "4", "5", "6", "7", "8", nullptr };

    const char *encode_unit(size_t code)
    {
        return (code < UNIT_TOTAL) ? unit_names[code] : nullptr;
    }

    // The first match wins: "G" gives the amplitude gain code, never the power gain one, and the
    // degree sign alone gives the earlier of its two codes if repeated. Null or unknown text gives
    // UNIT_NONE.
    size_t decode_unit(const char *text)
    {
        if (text == nullptr)
            return UNIT_NONE;
        for (size_t i = 0; i < UNIT_TOTAL; ++i)
            if ((unit_names[i] != nullptr) && (strcmp(unit_names[i], text) == 0))
                return i;
        return UNIT_NONE;
    }

    bool is_discrete_unit(size_t code)
    {
        return (code == UNIT_BOOL) || (code == UNIT_SAMPLES) || (code == UNIT_ENUM);
    }

    bool is_decibel_unit(size_t code)
    {
        return (code == UNIT_DB) || (code == UNIT_GAIN_AMP) || (code == UNIT_GAIN_POW);
    }
}
