/*
 * Reads a manifest line by line, splits each line at white space and stops at the first bad one
 * with its line number in the message.
 */
#include "manifest.h"

#include <fstream>
#include <sstream>

bool read_manifest(const std::string &path, std::vector<manifest_entry_t> &entries, std::string &error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }

    std::string text;
    size_t      line_no = 0;
    while (std::getline(in, text))
    {
        ++line_no;
        std::istringstream words(text);
        manifest_entry_t   e;
        e.line = line_no;
        // A blank line yields no first word; indented comments are skipped too.
        if (!(words >> e.kind) || (e.kind[0] == '#'))
            continue;

        std::string extra;
        // A fourth word is an error, so names cannot hold spaces.
        if ((!(words >> e.id >> e.source)) || (words >> extra))
        {
            error = path + ":" + std::to_string(line_no) + ": expected <kind> <id> <source>";
            return false;
        }
        if ((e.kind != "xml") && (e.kind != "png") && (e.kind != "alias"))
        {
            error = path + ":" + std::to_string(line_no) + ": unknown kind '" + e.kind + "'";
            return false;
        }
        entries.push_back(e);
    }
    return true;
}
