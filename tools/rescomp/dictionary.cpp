/*
 * Appends a string only when new; otherwise returns the offset it already has.
 */
#include "dictionary.h"

size_t Dictionary::offset(const std::string &s)
{
    auto it = offsets.find(s);
    if (it != offsets.end())
        return it->second;

    size_t off = block.size();
    block.append(s);
    block.push_back('\0');
    offsets.emplace(s, off);
    return off;
}
