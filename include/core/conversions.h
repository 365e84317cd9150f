#ifndef URX_CORE_CONVERSIONS_H_
#define URX_CORE_CONVERSIONS_H_

// Time and level conversions shared by the processing units. Pure functions,
// safe on any thread, the audio thread included.

namespace urx
{
    // Sample count of a time in seconds, fraction kept: callers that need a
    // whole number truncate, time constants keep the fraction.
    float seconds_to_samples(float sample_rate, float time);

    // Sample count of a time in milliseconds, fraction kept.
    float millis_to_samples(float sample_rate, float time);

    // Linear amplitude factor of a level in decibels.
    float db_to_gain(float db);
}

#endif // URX_CORE_CONVERSIONS_H_
