#ifndef URX_METADATA_FORMAT_H_
#define URX_METADATA_FORMAT_H_

#include <stddef.h>
#include <metadata/port.h>

namespace urx
{
    // Any thread: prints v as the editor shows it. The text is always
    // NUL-terminated within len bytes (len >= 1); a longer text is cut.
    // A negative precision picks the decimals from the magnitude and step.
    void format_value(char *buf, size_t len, const port_t *p, float v, long precision);

    // The rules format_value selects from, by unit and flags.
    void format_float(char *buf, size_t len, const port_t *p, float v, long precision);
    void format_int(char *buf, size_t len, const port_t *p, float v);
    void format_enum(char *buf, size_t len, const port_t *p, float v);
    void format_decibels(char *buf, size_t len, const port_t *p, float v, long precision);
    void format_bool(char *buf, size_t len, const port_t *p, float v);
}

#endif // URX_METADATA_FORMAT_H_
