/*
 * Turns a port's float value into text in a buffer the caller owns. format_value chooses a
 * formatter by the port's unit first and by its integer flag after that, and the formatters write
 * through print, which cuts long text to the buffer and terminates it. For fractional numbers a
 * negative precision lets the code pick the decimals, while a larger one is capped at
 * MAX_DECIMALS.
 */
#include <metadata/format.h>

#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <metadata/port_list.h>
#include <metadata/units.h>

namespace urx
{
    // Decibels at or below this print as "-inf".
    static constexpr float DB_FLOOR     = -75.0f;
    // Also the last index of float_formats, so a higher limit needs further entries in that table.
    static constexpr long  MAX_DECIMALS = 4;

    static const char * const float_formats[MAX_DECIMALS + 1] = {
        "%.0f", "%.1f", "%.2f", "%.3f", "%.4f"
    };

    // Rounds to single precision even where the compiler keeps floats in
    // wider registers (x87), so the step's decimals come out the same on
    // every target.
    static inline float to_float(float x)
    {
        volatile float r = x;
        return r;
    }

    // Prints into buf and always ends the text at the last byte of it.
    static void print(char *buf, size_t len, const char *fmt, ...) __attribute__((format(printf, 3, 4)));

    static void print(char *buf, size_t len, const char *fmt, ...)
    {
        // With a length of zero, len - 1 below would wrap round to a huge index.
        if (len < 1)
            return;
        va_list args;
        va_start(args, fmt);
        vsnprintf(buf, len, fmt, args);
        va_end(args);
        buf[len - 1] = '\0';
    }

    static void print_text(char *buf, size_t len, const char *text)
    {
        print(buf, len, "%s", (text != nullptr) ? text : "");
    }

    // Without an explicit precision, smaller values get more decimals, and the port's step can
    // lower that count but not raise it. For v = 0.5 and a step of 0.05 the size gives 3, the step
    // needs two multiplications by ten to reach 5, and the text becomes "0.50".
    static long float_decimals(const port_t *p, float v, long precision)
    {
        if (precision >= 0)
            return (precision < MAX_DECIMALS) ? precision : MAX_DECIMALS;

        const double a = fabs(double(v));
        long         d = (a < 0.1) ? 4 : (a < 1.0) ? 3 :
                    (a < 10.0)                     ? 2 :
                    (a < 100.0)                    ? 1 :
                                                     0;

        if (p->flags & FLAG_STEP)
        {
            float s = fabsf(p->step);
            long  k = 0;
            // A step of zero never reaches 1; the bound then ends the loop at k = 4, which lowers
            // nothing.
            while ((k <= 3) && (truncf(s) <= 0.0f))
            {
                s = to_float(s * 10.0f);
                ++k;
            }
            if (k < d)
                d = k;
        }
        return d;
    }

    void format_float(char *buf, size_t len, const port_t *p, float v, long precision)
    {
        print(buf, len, float_formats[float_decimals(p, v, precision)], v);
    }

    void format_int(char *buf, size_t len, const port_t *, float v)
    {
        // Clamped: a value beyond the range of long, or NaN, must not reach
        // an undefined conversion.
        const float limit = -float(LONG_MIN);
        // The limit is built from LONG_MIN, a power of two that a float holds exactly; LONG_MAX
        // would be rounded up to that same number.
        long        x;
        if (isnan(v))
            x = 0;
        else if (v >= limit)
            x = LONG_MAX;
        else if (v <= -limit)
            x = LONG_MIN;
        else
            x = long(v);
        print(buf, len, "%ld", x);
    }

    void format_enum(char *buf, size_t len, const port_t *p, float v)
    {
        // The item processing uses: the value truncated to an index.
        const size_t n      = list_size(p->items);
        const float  first  = (p->flags & FLAG_LOWER) ? p->min : 0.0f;
        const float  stride = (p->flags & FLAG_STEP) ? p->step : 1.0f;
        const float  pos    = to_float((v - first) / stride);
        const char  *text   = nullptr;
        // A position between -1 and 0 truncates to index 0, so it still picks the first entry. NaN
        // fails both tests and leaves the text empty.
        if ((pos > -1.0f) && (pos < float(n)))
            text = p->items[size_t(pos)];
        print_text(buf, len, text);
    }

    void format_decibels(char *buf, size_t len, const port_t *p, float v, long precision)
    {
        // An amplitude of 0.5 gives 20 * log10(0.5), printed as "-6.02". Zero makes the logarithm
        // minus infinity, which the floor below catches.
        const double k  = (p->unit == UNIT_GAIN_POW) ? 10.0 : 20.0;
        const float  db = float(log(fabs(double(v))) * k / M_LN10);
        if (db <= DB_FLOOR)
        {
            print_text(buf, len, "-inf");
            return;
        }
        const long d = (precision < 0) ? 2 : (precision < MAX_DECIMALS) ? precision :
                                                                          MAX_DECIMALS;
        print(buf, len, float_formats[d], db);
    }

    void format_bool(char *buf, size_t len, const port_t *p, float v)
    {
        const char * const *names = (p->items != nullptr) ? p->items : default_bool;
        const size_t        index = (v >= 0.5f) ? 1 : 0;
        // A list shorter than two names has no text for the missing one.
        const char *text = (index < list_size(names)) ? names[index] : nullptr;
        print_text(buf, len, text);
    }

    void format_value(char *buf, size_t len, const port_t *p, float v, long precision)
    {
        if ((buf == nullptr) || (len < 1))
            return;

        // Units are tested before FLAG_INTEGER, so an enum or gain port that also carries the flag
        // still prints its item or its decibels.
        if (p->unit == UNIT_BOOL)
            format_bool(buf, len, p, v);
        else if (p->unit == UNIT_ENUM)
            format_enum(buf, len, p, v);
        else if ((p->unit == UNIT_GAIN_AMP) || (p->unit == UNIT_GAIN_POW))
            format_decibels(buf, len, p, v, precision);
        else if (p->flags & FLAG_INTEGER)
            format_int(buf, len, p, v);
        else
            format_float(buf, len, p, v, precision);
    }
}
