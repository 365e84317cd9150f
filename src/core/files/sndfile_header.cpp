#include "sndfile_header.h"

#include <stdlib.h>
#include <string.h>

namespace urx
{
    namespace
    {
        // Placeholders of streaming writers start here (sox: 0x7FFFF000 in
        // WAV, 0x7F000008 in AIFF; others 0x7FFFFFFF or 0xFFFFFFFF).
        constexpr unsigned long long STREAMING_PLACEHOLDER = 0x7F000000ull;

        // The audio chunk's log line: "data : <size> (should be <size>)"
        // for WAV, "SSND : ..." for AIFF; the sizes in bytes.
        bool cut_short(const char *line)
        {
            while (*line == ' ')
                ++line;
            if ((strncmp(line, "data :", 6) != 0) && (strncmp(line, "SSND :", 6) != 0))
                return false;

            static const char        should[] = " (should be ";
            char                    *end      = nullptr;
            const unsigned long long declared = strtoull(line + 6, &end, 10);
            if ((end == line + 6) || (strncmp(end, should, sizeof(should) - 1) != 0))
                return false;
            const char              *rest    = end + sizeof(should) - 1;
            const unsigned long long present = strtoull(rest, &end, 10);
            if (end == rest)
                return false;
            return (declared > present) && (declared < STREAMING_PLACEHOLDER);
        }
    }

    bool sndfile_data_cut_short(SNDFILE *sf)
    {
        char log[8192];
        log[0] = '\0';
        sf_command(sf, SFC_GET_LOG_INFO, log, sizeof(log));
        log[sizeof(log) - 1] = '\0';

        for (const char *line = log; *line != '\0';)
        {
            if (cut_short(line))
                return true;
            const char *next = strchr(line, '\n');
            if (next == nullptr)
                break;
            line = next + 1;
        }
        return false;
    }
}
