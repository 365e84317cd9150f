#ifndef URX_UI_NUMBERS_H_
#define URX_UI_NUMBERS_H_

#include <locale.h>
#include <stdint.h>

namespace urx
{
    // Numbers in layouts, expressions and settings files use the "C"
    // conventions whatever the host's locale; these helpers never change
    // the process-wide locale, since other threads of the host share it.

    // Any thread: strtof in the "C" conventions; false on a range error or
    // a null text (a text without digits gives 0 and true, as strtof does).
    // end, when not null, receives the position after the number.
    bool parse_float(const char *text, float *value, const char **end = nullptr);
    // Any thread: the same for a double.
    bool parse_double(const char *text, double *value, const char **end = nullptr);
    // Any thread: base-10 strtoll; false on a range error.
    bool parse_int(const char *text, int64_t *value, const char **end = nullptr);
    // Any thread: "true" or "1", case ignored.
    bool parse_bool(const char *text);

    // Any thread: a port value truncated toward zero, saturated to the
    // 32-bit range; NaN gives 0.
    int32_t truncate_value(float value);

    // Switches the calling thread to the "C" numeric conventions for its
    // lifetime, so that printf-style output writes "." as the separator.
    class c_numeric_scope
    {
        private:
            locale_t previous;

        public:
            c_numeric_scope();
            ~c_numeric_scope();

            c_numeric_scope(const c_numeric_scope &)            = delete;
            c_numeric_scope &operator=(const c_numeric_scope &) = delete;
    };
}

#endif // URX_UI_NUMBERS_H_
