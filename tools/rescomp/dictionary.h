#ifndef URX_TOOLS_RESCOMP_DICTIONARY_H_
#define URX_TOOLS_RESCOMP_DICTIONARY_H_

#include <stddef.h>
#include <map>
#include <string>

// One block of NUL-terminated strings shared by every document; each
// distinct string is stored once and referred to by its byte offset.
class Dictionary
{
    private:
        std::map<std::string, size_t> offsets;
        std::string                   block;

    public:
        size_t             offset(const std::string &s);
        const std::string &data() const { return block; }
};

#endif // URX_TOOLS_RESCOMP_DICTIONARY_H_
