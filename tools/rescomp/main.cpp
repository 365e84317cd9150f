// Resource compiler: reads a manifest of XML documents and PNG images and
// writes a C++ file holding the compact documents, one shared string
// dictionary, the image bytes and the resource table with each row's size.
//
//   urx_rescomp --manifest res/resources.list --output out.cpp
//               --table builtin_resources --dictionary xml_dictionary
//               --set builtin_resource_set

#include <ctype.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "compact_xml.h"
#include "dictionary.h"
#include "manifest.h"

namespace
{
    const size_t MAX_FILE_SIZE = 16 * 1024 * 1024;

    struct row_t
    {
            int         type; // 1 XML, 2 PNG
            std::string id;
            size_t      blob; // index into the blobs
    };

    bool read_file(const std::string &path, std::string &data, std::string &error)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            error = path + ": cannot be read";
            return false;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        data = ss.str();
        if (data.size() > MAX_FILE_SIZE)
        {
            error = path + ": larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
            return false;
        }
        return true;
    }

    uint32_t be32(const std::string &d, size_t off)
    {
        return (uint32_t(uint8_t(d[off])) << 24) | (uint32_t(uint8_t(d[off + 1])) << 16) |
            (uint32_t(uint8_t(d[off + 2])) << 8) | uint32_t(uint8_t(d[off + 3]));
    }

    // A PNG file: the signature, then chunks up to and ending with IEND.
    bool check_png(const std::string &path, const std::string &d, std::string &error)
    {
        static const char signature[] = "\x89PNG\r\n\x1a\n";
        if ((d.size() < 8) || (memcmp(d.data(), signature, 8) != 0))
        {
            error = path + ": not a PNG file";
            return false;
        }
        size_t off = 8;
        while (off + 12 <= d.size())
        {
            size_t len = be32(d, off);
            if (len > d.size() - off - 12)
                break;
            bool iend = d.compare(off + 4, 4, "IEND") == 0;
            off += len + 12;
            if (iend)
            {
                if (off == d.size())
                    return true;
                break;
            }
        }
        error = path + ": damaged PNG file (chunks do not end with IEND at the end of the file)";
        return false;
    }

    void write_bytes(std::ostream &out, const std::string &name, const uint8_t *data, size_t size)
    {
        out << "static const unsigned char " << name << "[] =\n{";
        for (size_t i = 0; i < size; ++i)
        {
            if ((i % 16) == 0)
                out << "\n   ";
            out << " 0x"
                << "0123456789abcdef"[data[i] >> 4] << "0123456789abcdef"[data[i] & 0xf] << ",";
        }
        out << "\n};\n\n";
    }

    // The dictionary as string literals; every byte that is not plain
    // printable ASCII becomes a three-digit octal escape.
    void write_dictionary(std::ostream &out, const std::string &block)
    {
        out << "static const char dictionary[] =\n    \"";
        size_t col = 0;
        for (unsigned char c : std::string(block))
        {
            if ((c >= 0x20) && (c < 0x7f) && (c != '"') && (c != '\\') && (c != '?'))
                out << c;
            else
            {
                char esc[8];
                snprintf(esc, sizeof(esc), "\\%03o", c);
                out << esc;
            }
            if ((c == '\0') && (++col % 8 == 0))
                out << "\"\n    \"";
        }
        out << "\";\n\n";
    }

    // Names are written into the generated source as they are.
    bool valid_id(const std::string &id)
    {
        for (char c : id)
            if (!isalnum(static_cast<unsigned char>(c)) && (c != '.') && (c != '_') && (c != '-'))
                return false;
        return !id.empty();
    }

    // Writes data under a temporary name beside path and renames it over
    // path, so that a failed run never leaves a cut output that a later
    // build would take as finished.
    bool replace_file(const std::string &path, const std::string &data)
    {
        std::string temp = path + ".XXXXXX";
        int         fd   = mkstemp(&temp[0]);
        if (fd < 0)
            return false;
        // Readable as any other build output.
        const mode_t mask = umask(0);
        umask(mask);
        bool ok = fchmod(fd, 0666 & ~mask) == 0;
        for (size_t done = 0; (ok) && (done < data.size());)
        {
            const ssize_t n = write(fd, data.data() + done, data.size() - done);
            if ((n < 0) && (errno == EINTR))
                continue;
            ok = n > 0;
            done += (ok) ? size_t(n) : 0;
        }
        ok = (close(fd) == 0) && (ok);
        if ((!ok) || (rename(temp.c_str(), path.c_str()) != 0))
        {
            unlink(temp.c_str());
            return false;
        }
        return true;
    }

    int usage()
    {
        fprintf(stderr, "[ERR] usage: urx_rescomp --manifest FILE --output FILE --table NAME "
                        "--dictionary NAME --set NAME\n");
        return 2;
    }
}

int main(int argc, char **argv)
{
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2)
        args[argv[i]] = argv[i + 1];
    if ((argc % 2) != 1)
        return usage();
    for (const char *key : { "--manifest", "--output", "--table", "--dictionary", "--set" })
        if (args[key].empty())
            return usage();

    std::string                   error;
    std::vector<manifest_entry_t> entries;
    if (!read_manifest(args["--manifest"], entries, error))
    {
        fprintf(stderr, "[ERR] %s\n", error.c_str());
        return 1;
    }

    std::string base  = args["--manifest"];
    size_t      slash = base.rfind('/');
    base              = (slash == std::string::npos) ? std::string() : base.substr(0, slash + 1);

    Dictionary                        dict;
    std::vector<std::vector<uint8_t>> blobs;
    std::vector<int>                  blob_types;
    std::map<std::string, size_t>     by_id;
    std::vector<row_t>                rows;

    for (const manifest_entry_t &e : entries)
    {
        if (by_id.count(e.id) != 0)
        {
            fprintf(stderr, "[ERR] %s:%zu: resource %s is listed twice\n",
                    args["--manifest"].c_str(), e.line, e.id.c_str());
            return 1;
        }

        if (!valid_id(e.id))
        {
            fprintf(stderr, "[ERR] %s:%zu: resource name %s may hold only letters, digits, '.', '_' and '-'\n",
                    args["--manifest"].c_str(), e.line, e.id.c_str());
            return 1;
        }

        row_t row;
        row.id = e.id;
        if (e.kind == "alias")
        {
            auto it = by_id.find(e.source);
            if (it == by_id.end())
            {
                fprintf(stderr, "[ERR] %s:%zu: alias of unknown resource %s\n",
                        args["--manifest"].c_str(), e.line, e.source.c_str());
                return 1;
            }
            row.blob = rows[it->second].blob;
            row.type = rows[it->second].type;
        }
        else
        {
            std::string          path = base + e.source, data;
            std::vector<uint8_t> blob;
            if (!read_file(path, data, error))
            {
                fprintf(stderr, "[ERR] %s\n", error.c_str());
                return 1;
            }
            if (e.kind == "xml")
            {
                if (!compile_xml(path, data, dict, blob, error))
                {
                    fprintf(stderr, "[ERR] %s\n", error.c_str());
                    return 1;
                }
                row.type = 1;
            }
            else
            {
                if (!check_png(path, data, error))
                {
                    fprintf(stderr, "[ERR] %s\n", error.c_str());
                    return 1;
                }
                blob.assign(data.begin(), data.end());
                row.type = 2;
            }
            row.blob = blobs.size();
            blobs.push_back(blob);
        }
        by_id[e.id] = rows.size();
        rows.push_back(row);
    }

    std::ostringstream out;
    out << "// Generated by urx_rescomp from " << args["--manifest"] << "; do not edit.\n\n"
        << "#include <ui/resource.h>\n\nnamespace urx\n{\n";
    write_dictionary(out, dict.data());
    for (size_t i = 0; i < blobs.size(); ++i)
        write_bytes(out, "blob_" + std::to_string(i), blobs[i].data(), blobs[i].size());

    out << "extern const resource_t " << args["--table"] << "[];\n"
        << "extern const char * const " << args["--dictionary"] << ";\n"
        << "extern const resource_set_t " << args["--set"] << ";\n\n"
        << "const resource_t " << args["--table"] << "[] =\n{\n";
    for (const row_t &r : rows)
        out << "    { " << r.type << ", \"" << r.id << "\", blob_" << r.blob
            << ", sizeof(blob_" << r.blob << ") },\n";
    out << "    { 0, nullptr, nullptr, 0 }\n};\n\n"
        << "const char * const " << args["--dictionary"] << " = dictionary;\n\n"
        << "const resource_set_t " << args["--set"] << " =\n{\n    "
        << args["--table"] << ", dictionary, sizeof(dictionary)\n};\n}\n";

    if (!replace_file(args["--output"], out.str()))
    {
        fprintf(stderr, "[ERR] %s: cannot be written\n", args["--output"].c_str());
        return 1;
    }
    return 0;
}
