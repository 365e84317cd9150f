/*
 * Walks a port list in order and hands each port to a visitor. A port set is visited first itself
 * and then row by row through cloned members; walk_list and walk_rows call each other, so sets
 * inside sets are expanded too. A visitor that returns false, or a row that cannot be built, ends
 * the whole walk with false.
 */
#include <metadata/port_walk.h>

#include <metadata/port_list.h>
#include <metadata/port_set.h>

namespace urx
{
    IPortVisitor::~IPortVisitor()
    {
    }

    // By default the walk keeps the row and frees it once its members are visited, so such a
    // visitor must not hold on to their pointers.
    port_row_t IPortVisitor::take_row(port_t *)
    {
        return PORT_ROW_LENT;
    }

    namespace
    {
        bool walk_list(const port_t *list, const char *postfix, IPortVisitor *visitor, port_walk_sets_t sets);

        bool walk_rows(const port_t *set, const char *postfix, IPortVisitor *visitor)
        {
            for (size_t row = 0, rows = port_set_rows(set); row < rows; ++row)
            {
                // A cut postfix could repeat another row's identifiers.
                char row_postfix[PORT_SET_POSTFIX_SIZE];
                if (!port_set_row_postfix(row_postfix, sizeof(row_postfix), postfix, row))
                    return false;

                port_t *members = clone_port_set_row(set, row_postfix, row);
                if (members == nullptr)
                    return false;
                const port_row_t owner = visitor->take_row(members);
                if (owner == PORT_ROW_FAILED)
                {
                    // A visitor that fails to take the row has not become its owner, so it is
                    // released here.
                    drop_port_metadata(members);
                    return false;
                }
                const bool walked = walk_list(members, row_postfix, visitor, PORT_WALK_EXPAND_SETS);
                // Released before the result is checked, so that a walk cut short does not leak
                // the row.
                if (owner == PORT_ROW_LENT)
                    drop_port_metadata(members);
                if (!walked)
                    return false;
            }
            return true;
        }

        bool walk_list(const port_t *list, const char *postfix, IPortVisitor *visitor, port_walk_sets_t sets)
        {
            // A null name ends the walk as well as a null id.
            for (const port_t *p = list; (p->id != nullptr) && (p->name != nullptr); ++p)
            {
                const bool set = p->role == ROLE_PORT_SET;
                if ((set) && (sets == PORT_WALK_SKIP_SETS))
                    continue;
                if (!visitor->visit(p, postfix))
                    return false;
                if ((set) && (!walk_rows(p, postfix, visitor)))
                    return false;
            }
            return true;
        }
    }

    bool walk_ports(const port_t *list, IPortVisitor *visitor, port_walk_sets_t sets)
    {
        return walk_list(list, nullptr, visitor, sets);
    }
}
