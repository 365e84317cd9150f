#include <ui/numbers.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

namespace urx
{
    // Built once and never freed: it serves every thread for the life of
    // the library.
    static locale_t c_locale()
    {
        static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
        return loc;
    }

    // strto* of one type in the "C" conventions, falling back to the
    // thread's locale only when the "C" object could not be made.
    template <class T>
    static bool parse_real(const char *text, T *value, const char **end,
                           T (*in_c)(const char *, char **, locale_t), T (*in_thread)(const char *, char **))
    {
        if (text == nullptr)
            return false;
        char *e      = nullptr;
        errno        = 0;
        locale_t loc = c_locale();
        T        v   = (loc != nullptr) ? in_c(text, &e, loc) : in_thread(text, &e);
        if (end != nullptr)
            *end = e;
        if (errno != 0)
            return false;
        *value = v;
        return true;
    }

    bool parse_float(const char *text, float *value, const char **end)
    {
        return parse_real<float>(text, value, end, strtof_l, strtof);
    }

    bool parse_double(const char *text, double *value, const char **end)
    {
        return parse_real<double>(text, value, end, strtod_l, strtod);
    }

    bool parse_int(const char *text, int64_t *value, const char **end)
    {
        if (text == nullptr)
            return false;
        char *e     = nullptr;
        errno       = 0;
        long long v = strtoll(text, &e, 10);
        if (end != nullptr)
            *end = e;
        if (errno != 0)
            return false;
        *value = v;
        return true;
    }

    bool parse_bool(const char *text)
    {
        return (text != nullptr) && ((strcasecmp(text, "true") == 0) || (strcmp(text, "1") == 0));
    }

    int32_t truncate_value(float value)
    {
        if (value != value)
            return 0;
        if (value >= 2147483647.0f)
            return INT32_MAX;
        if (value <= -2147483648.0f)
            return INT32_MIN;
        return static_cast<int32_t>(value);
    }

    // uselocale(0) only queries, so a missing "C" object changes nothing.
    c_numeric_scope::c_numeric_scope():
        previous(uselocale(c_locale()))
    {
    }

    c_numeric_scope::~c_numeric_scope()
    {
        if (previous != nullptr)
            uselocale(previous);
    }
}
