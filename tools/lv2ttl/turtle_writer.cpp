#include "turtle_writer.h"

#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace urx
{
    namespace lv2ttl
    {
        TurtleWriter::TurtleWriter():
            out(nullptr), failed(false)
        {
        }

        TurtleWriter::~TurtleWriter()
        {
            // Not closed: the description is incomplete and must not appear.
            if (out != nullptr)
            {
                fclose(out);
                unlink(temp.c_str());
            }
        }

        bool TurtleWriter::open(const char *path)
        {
            this->path = path;
            temp       = this->path + ".XXXXXX";
            failed     = false;
            int fd     = mkstemp(&temp[0]);
            if (fd >= 0)
            {
                // Readable as any other build output, so that an install
                // copies it with the usual permissions.
                const mode_t mask = umask(0);
                umask(mask);
                out = (fchmod(fd, 0666 & ~mask) == 0) ? fdopen(fd, "w") : nullptr;
            }
            if (out == nullptr)
            {
                const int error = errno;
                if (fd >= 0)
                {
                    ::close(fd);
                    unlink(temp.c_str());
                }
                fprintf(stderr, "[ERR] Could not create %s: %s\n", path, strerror(error));
                failed = true;
            }
            return out != nullptr;
        }

        bool TurtleWriter::close()
        {
            if (out == nullptr)
                return false;
            if (ferror(out))
                failed = true;
            if (fclose(out) != 0)
                failed = true;
            out = nullptr;
            // Only a complete file takes the name, so a failed run never
            // leaves a cut description that a later build takes as done.
            if ((!failed) && (rename(temp.c_str(), path.c_str()) != 0))
                failed = true;
            if (failed)
            {
                unlink(temp.c_str());
                fprintf(stderr, "[ERR] Could not write %s\n", path.c_str());
            }
            return !failed;
        }

        void TurtleWriter::text(const char *s)
        {
            if ((out != nullptr) && (fputs(s, out) < 0))
                failed = true;
        }

        void TurtleWriter::printf(const char *fmt, ...)
        {
            if (out == nullptr)
                return;
            va_list args;
            va_start(args, fmt);
            if (vfprintf(out, fmt, args) < 0)
                failed = true;
            va_end(args);
        }

        void TurtleWriter::literal(const char *s)
        {
            text("\"");
            for (; *s != '\0'; ++s)
            {
                switch (*s)
                {
                    case '"': text("\\\""); break;
                    case '\\': text("\\\\"); break;
                    case '\n': text("\\n"); break;
                    case '\r': text("\\r"); break;
                    case '\t': text("\\t"); break;
                    default:
                    {
                        const char c[2] = { *s, '\0' };
                        text(c);
                        break;
                    }
                }
            }
            text("\"");
        }

        void TurtleWriter::number(float v)
        {
            // The shortest text that reads back as the same float (nine
            // significant digits always do); a literal without a point or an
            // exponent would read as an integer.
            char buf[32];
            for (int digits = 6; digits <= 9; ++digits)
            {
                snprintf(buf, sizeof(buf), "%.*g", digits, double(v));
                if (strtof(buf, nullptr) == v)
                    break;
            }
            if (strpbrk(buf, ".e") == nullptr)
                strncat(buf, ".0", sizeof(buf) - strlen(buf) - 1);
            text(buf);
        }

        void TurtleWriter::iri(const char *s)
        {
            printf("<%s>", s);
        }
    }
}
