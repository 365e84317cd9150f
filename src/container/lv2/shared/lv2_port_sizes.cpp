#include <container/lv2/shared/lv2_port_sizes.h>

#include <metadata/port_list.h>

namespace urx
{
    namespace
    {
        // Allowances, with room to spare over the bytes a message takes:
        // one value property (24 bytes written), one path property with a
        // 4096-byte text, and the selector of a port set.
        constexpr size_t VALUE_SIZE    = 96;
        constexpr size_t PATH_SIZE     = 4172;
        constexpr size_t PORT_SET_SIZE = 28;

        inline size_t round_512(size_t n)
        {
            return (n + 1023) & ~size_t(511);
        }

        inline bool list_end(const port_t *p)
        {
            return (p->id == nullptr) || (p->name == nullptr);
        }

        size_t list_sizes(const port_t *ports, bool in, bool out)
        {
            size_t sum = 0;
            for (const port_t *p = ports; !list_end(p); ++p)
            {
                switch (p->role)
                {
                    case ROLE_CONTROL:
                    case ROLE_METER:
                        sum += VALUE_SIZE;
                        break;
                    case ROLE_MESH:
                    {
                        const bool output = p->flags & FLAG_OUTPUT;
                        if ((output) ? (!out) : (!in))
                            break;
                        // Items of one buffer with its vector header, then
                        // every buffer and the message's own properties.
                        const size_t row = size_t(p->start * 4.0f + 24.0f);
                        const size_t all = size_t(float(row) * p->step + 280.0f);
                        sum += (all + 1023) & ~size_t(511);
                        break;
                    }
                    case ROLE_PATH:
                        sum += PATH_SIZE;
                        break;
                    case ROLE_PORT_SET:
                        if ((p->members != nullptr) && (p->items != nullptr))
                            sum += list_size(p->items) * lv2_all_port_sizes(p->members, in, out) + PORT_SET_SIZE;
                        break;
                    default:
                        break;
                }
            }
            return sum;
        }
    }

    size_t lv2_all_port_sizes(const port_t *ports, bool in, bool out)
    {
        if (list_end(ports))
            return 512;
        return round_512(list_sizes(ports, in, out));
    }
}
