#ifndef URX_TOOLS_LV2TTL_TURTLE_WRITER_H_
#define URX_TOOLS_LV2TTL_TURTLE_WRITER_H_

#include <stdio.h>
#include <string>

namespace urx
{
    namespace lv2ttl
    {
        // Writes one Turtle file, first under a temporary name beside it.
        // Any failure (opening, writing, closing) is remembered and reported
        // by close(), which gives the file its name only when it is
        // complete, so a build never installs a half-written description.
        class TurtleWriter
        {
            private:
                FILE       *out;
                std::string path;
                std::string temp; // the file while it is written
                bool        failed;

            public:
                TurtleWriter();
                ~TurtleWriter();

                TurtleWriter(const TurtleWriter &)            = delete;
                TurtleWriter &operator=(const TurtleWriter &) = delete;

            public:
                bool open(const char *path);
                // False with an "[ERR] " line when anything went wrong.
                bool close();

                void text(const char *s);
                void printf(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
                // A string literal with quotes and escapes.
                void literal(const char *s);
                // A decimal or double literal that reads back as the same float.
                void number(float v);
                // A reference relative to the file: <name>.
                void iri(const char *s);
        };
    }
}

#endif // URX_TOOLS_LV2TTL_TURTLE_WRITER_H_
