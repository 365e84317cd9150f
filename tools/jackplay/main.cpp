#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include <sndfile.h>

#include <jack_player.h>

// Plays a sound file into JACK input ports and records JACK output ports
// into a 32-bit float WAV file over the same cycles.
//
//   urx_jackplay INPUT OUTPUT [--to PORT]... [--from PORT]... [--tail FRAMES] [--wait SECONDS]
//
// Channel i of INPUT goes to the i-th --to port (a mono file goes to all of
// them); OUTPUT gets one channel per --from port, as long as INPUT plus the
// tail (default 8192 frames). The ports must appear within --wait seconds
// (default 30). The server is the one JACK_DEFAULT_SERVER names; none is
// started.

namespace
{
    int usage()
    {
        fprintf(stderr, "usage: urx_jackplay INPUT OUTPUT [--to PORT]... [--from PORT]... [--tail FRAMES] [--wait SECONDS]\n");
        return 2;
    }

    bool read_signal(const char *path, size_t channels, unsigned rate, std::vector<std::vector<float>> *signals)
    {
        SF_INFO info;
        memset(&info, 0, sizeof(info));
        SNDFILE *f = sf_open(path, SFM_READ, &info);
        if (f == nullptr)
        {
            fprintf(stderr, "[ERR] Could not read %s: %s\n", path, sf_strerror(nullptr));
            return false;
        }
        const bool fits = (size_t(info.channels) == channels) || (info.channels == 1);
        if ((!fits) || (unsigned(info.samplerate) != rate))
        {
            fprintf(stderr, "[ERR] %s has %d channels at %d Hz; %d channels at %u Hz are needed\n",
                    path, info.channels, info.samplerate, int(channels), rate);
            sf_close(f);
            return false;
        }

        std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
        const sf_count_t   got = sf_readf_float(f, frames.data(), info.frames);
        sf_close(f);

        signals->assign(channels, std::vector<float>(size_t(got)));
        for (size_t c = 0; c < channels; ++c)
        {
            const size_t src = (info.channels == 1) ? 0 : c;
            for (size_t i = 0; i < size_t(got); ++i)
                (*signals)[c][i] = frames[i * size_t(info.channels) + src];
        }
        return true;
    }

    bool write_record(const char *path, unsigned rate, const std::vector<std::vector<float>> &record)
    {
        SF_INFO info;
        memset(&info, 0, sizeof(info));
        info.samplerate = int(rate);
        info.channels   = int(record.size());
        info.format     = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE *f      = sf_open(path, SFM_WRITE, &info);
        if (f == nullptr)
        {
            fprintf(stderr, "[ERR] Could not write %s: %s\n", path, sf_strerror(nullptr));
            return false;
        }
        const size_t       length = record.empty() ? 0 : record[0].size();
        std::vector<float> frames(length * record.size());
        for (size_t c = 0; c < record.size(); ++c)
            for (size_t i = 0; i < length; ++i)
                frames[i * record.size() + c] = record[c][i];
        const bool ok = sf_writef_float(f, frames.data(), sf_count_t(length)) == sf_count_t(length);
        sf_close(f);
        return ok;
    }
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();

    std::vector<std::string> to, from;
    size_t                   tail = 8192;
    double                   wait = 30.0;
    for (int i = 3; i < argc; ++i)
    {
        if (i + 1 >= argc)
            return usage();
        const char *value = argv[++i];
        if (strcmp(argv[i - 1], "--to") == 0)
            to.push_back(value);
        else if (strcmp(argv[i - 1], "--from") == 0)
            from.push_back(value);
        else if (strcmp(argv[i - 1], "--tail") == 0)
            tail = size_t(strtoul(value, nullptr, 10));
        else if (strcmp(argv[i - 1], "--wait") == 0)
            wait = strtod(value, nullptr);
        else
            return usage();
    }

    JackPlayer player;
    if (!player.open("urx_jackplay", to.size(), from.size()))
        return 1;

    std::vector<std::vector<float>> signals;
    if (!read_signal(argv[1], to.size(), player.sample_rate(), &signals))
        return 1;
    if (!player.connect(to, from, wait))
        return 1;

    const double seconds = double(signals.empty() ? 0 : signals[0].size() + tail) / player.sample_rate();
    if (!player.play(signals, tail, seconds + wait))
        return 1;

    const unsigned rate = player.sample_rate();
    player.close();
    return write_record(argv[2], rate, player.recorded()) ? 0 : 1;
}
