#ifndef URX_TOOLS_RESCOMP_MANIFEST_H_
#define URX_TOOLS_RESCOMP_MANIFEST_H_

#include <string>
#include <vector>

// One line of a resource manifest: "xml <id> <file>", "png <id> <file>" or
// "alias <id> <earlier id>"; blank lines and lines starting with '#' are
// skipped. Rows keep the manifest's order.
struct manifest_entry_t
{
        std::string kind;
        std::string id;
        std::string source; // file relative to the manifest, or the aliased id
        size_t      line;
};

bool read_manifest(const std::string &path, std::vector<manifest_entry_t> &entries, std::string &error);

#endif // URX_TOOLS_RESCOMP_MANIFEST_H_
