#ifndef URX_METADATA_PORT_SET_H_
#define URX_METADATA_PORT_SET_H_

#include <stddef.h>
#include <metadata/port.h>

namespace urx
{
    // Room for a row postfix, NUL included.
    constexpr size_t PORT_SET_POSTFIX_SIZE = 64;

    // Rows and columns of a port set entry.
    size_t port_set_rows(const port_t *set);
    size_t port_set_columns(const port_t *set);

    // Any thread: writes the postfix of row `row` ("%s_%d" of the inherited
    // postfix, empty for null, and the row) into buf. False when it does not
    // fit in len bytes: a cut postfix could repeat another row's identifiers.
    bool port_set_row_postfix(char *buf, size_t len, const char *postfix, size_t row);

    // Any thread: the member list of port set `set` cloned for row `row` with
    // the row postfix (clone_port_metadata), the defaults of growing and
    // lowering members moved along the rows. Null on failure; the caller
    // frees it with drop_port_metadata().
    port_t *clone_port_set_row(const port_t *set, const char *row_postfix, size_t row);
}

#endif // URX_METADATA_PORT_SET_H_
