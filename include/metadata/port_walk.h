#ifndef URX_METADATA_PORT_WALK_H_
#define URX_METADATA_PORT_WALK_H_

#include <metadata/port.h>

// The walk over a port list that every adapter makes to create its ports:
// the entries in list order up to the first one without an id or a name,
// each port set followed by its rows, depth-first. A row is the set's member
// list cloned with the row postfix (port_set_row_postfix,
// clone_port_set_row), so a member's id carries the postfix of every set
// around it.

namespace urx
{
    // What a visitor does with the cloned member list of a row.
    enum port_row_t
    {
        PORT_ROW_KEPT,  // the visitor owns it and frees it with drop_port_metadata()
        PORT_ROW_LENT,  // the walk frees it after the row
        PORT_ROW_FAILED // the walk frees it and ends as failed
    };

    class IPortVisitor
    {
        public:
            IPortVisitor() = default;
            virtual ~IPortVisitor();

            IPortVisitor(const IPortVisitor &)            = delete;
            IPortVisitor &operator=(const IPortVisitor &) = delete;

        public:
            // One entry; postfix is null at the top level, else the postfix
            // of the row the entry belongs to. A port set comes before its
            // rows. False ends the walk as failed.
            virtual bool visit(const port_t *p, const char *postfix) = 0;

            // The cloned member list of one row, before its entries are
            // visited. A visitor whose ports keep pointing at the members
            // keeps it; here it is lent.
            virtual port_row_t take_row(port_t *members);
    };

    enum port_walk_sets_t
    {
        PORT_WALK_EXPAND_SETS, // a set, then its rows
        PORT_WALK_SKIP_SETS    // neither the set nor its rows
    };

    // Any thread: false when the visitor failed or a row could not be made
    // (memory, or a postfix that does not fit).
    bool walk_ports(const port_t *list, IPortVisitor *visitor, port_walk_sets_t sets);
}

#endif // URX_METADATA_PORT_WALK_H_
