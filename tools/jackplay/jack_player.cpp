/*
 * Plays buffers through JACK ports while recording others, shared between the caller's thread and
 * JACK's process thread. The order of use is open(), connect(), play(), then reading the
 * recording. play() fills the buffers and sets the state to RUNNING; run() then moves one block
 * per cycle and sets DONE, while play() polls for it. Those two atomic stores hand the plain
 * buffers and the position from one thread to the other, so they must come last on each side.
 */
#include <jack_player.h>

#include <stdio.h>
#include <string.h>
#include <time.h>

namespace
{
    // IDLE holds until the first play(). DONE stays until the next play() sets RUNNING again, and
    // run() sends silence in both.
    enum
    {
        IDLE,
        RUNNING,
        DONE
    };

    // nanosleep() wants less than a second in tv_nsec: 1500 ms become 1 s and 500000000 ns. A
    // signal can end the sleep early, which does no harm in the polling loops here.
    void sleep_ms(long ms)
    {
        struct timespec ts = { ms / 1000, (ms % 1000) * 1000000L };
        nanosleep(&ts, nullptr);
    }

    // The monotonic clock keeps deadlines right when the wall clock is changed.
    double now()
    {
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
}

JackPlayer::JackPlayer():
    client(nullptr),
    frames(0),
    position(0),
    state(IDLE),
    freewheeling(false)
{
}

JackPlayer::~JackPlayer()
{
    close();
}

// After a failure past this first step the client stays open, and close() or the destructor
// releases it.
bool JackPlayer::open(const char *name, size_t plays, size_t records)
{
    jack_status_t status = jack_status_t(0);
    client               = jack_client_open(name, JackNoStartServer, &status);
    if (client == nullptr)
    {
        fprintf(stderr, "[ERR] Could not connect to JACK (status=0x%08x)\n", unsigned(status));
        return false;
    }

    char port_name[64];
    for (size_t i = 0; i < plays; ++i)
    {
        snprintf(port_name, sizeof(port_name), "out_%d", int(i + 1));
        jack_port_t *p = jack_port_register(client, port_name, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (p == nullptr)
        {
            fprintf(stderr, "[ERR] Could not register %s\n", port_name);
            return false;
        }
        // The port lists are complete before the client is activated, because run() walks them on
        // the process thread without a lock.
        out_ports.push_back(p);
    }
    for (size_t i = 0; i < records; ++i)
    {
        snprintf(port_name, sizeof(port_name), "in_%d", int(i + 1));
        jack_port_t *p = jack_port_register(client, port_name, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (p == nullptr)
        {
            fprintf(stderr, "[ERR] Could not register %s\n", port_name);
            return false;
        }
        in_ports.push_back(p);
    }

    // JACK wants callbacks set before activation, and the short-circuit keeps that order:
    // activation is not tried if either callback was refused.
    if ((jack_set_process_callback(client, process, this) != 0) ||
        (jack_set_freewheel_callback(client, freewheel_changed, this) != 0) ||
        (jack_activate(client) != 0))
    {
        fprintf(stderr, "[ERR] Could not activate the JACK client %s\n", name);
        return false;
    }
    return true;
}

unsigned JackPlayer::sample_rate() const
{
    return (client != nullptr) ? unsigned(jack_get_sample_rate(client)) : 0;
}

bool JackPlayer::connect(const std::vector<std::string> &targets,
                         const std::vector<std::string> &sources, double timeout)
{
    if ((client == nullptr) || (targets.size() != out_ports.size()) || (sources.size() != in_ports.size()))
        return false;

    // One deadline covers all the ports together, not each in turn. A port that already exists is
    // accepted without looking at the clock.
    const double             deadline = now() + timeout;
    std::vector<std::string> all(targets);
    all.insert(all.end(), sources.begin(), sources.end());
    for (const std::string &name : all)
        while (jack_port_by_name(client, name.c_str()) == nullptr)
        {
            if (now() > deadline)
            {
                fprintf(stderr, "[ERR] JACK port %s did not appear\n", name.c_str());
                return false;
            }
            sleep_ms(20);
        }

    // jack_connect() takes the sending port first, hence the swapped arguments in the second loop.
    // It also returns non-zero for a connection that already exists, so repeating a successful
    // connect() fails. Connections made before a failure are left in place.
    for (size_t i = 0; i < targets.size(); ++i)
        if (jack_connect(client, jack_port_name(out_ports[i]), targets[i].c_str()) != 0)
        {
            fprintf(stderr, "[ERR] Could not connect %s to %s\n", jack_port_name(out_ports[i]), targets[i].c_str());
            return false;
        }
    for (size_t i = 0; i < sources.size(); ++i)
        if (jack_connect(client, sources[i].c_str(), jack_port_name(in_ports[i])) != 0)
        {
            fprintf(stderr, "[ERR] Could not connect %s to %s\n", sources[i].c_str(), jack_port_name(in_ports[i]));
            return false;
        }
    return true;
}

bool JackPlayer::play(const std::vector<std::vector<float>> &signals, size_t tail, double timeout, bool freewheel)
{
    if ((client == nullptr) || (signals.size() != out_ports.size()))
        return false;

    // Covers both the switch to freewheeling and the playing itself.
    const double deadline = now() + timeout;
    if (freewheel)
    {
        if (jack_set_freewheel(client, 1) != 0)
        {
            fprintf(stderr, "[ERR] The server refused to freewheel\n");
            return false;
        }
        // The server switches on its own time and reports it through freewheel_changed(). Starting
        // before that would play the first cycles in real time.
        while (!freewheeling.load(std::memory_order_acquire))
        {
            if (now() > deadline)
            {
                fprintf(stderr, "[ERR] The server did not start to freewheel\n");
                return false;
            }
            sleep_ms(5);
        }
    }

    // The first signal sets the length: 48000 frames with a tail of 4800 make every buffer 52800
    // long, padded with zeros.
    const size_t length = signals.empty() ? 0 : signals[0].size();
    signal              = signals;
    for (std::vector<float> &s : signal)
        s.resize(length + tail, 0.0f);
    // Allocated here in full, so the process thread only copies and never has to wait for memory.
    record.assign(in_ports.size(), std::vector<float>(length + tail, 0.0f));
    frames   = length + tail;
    position = 0;
    // Publishes the buffers to the process thread.
    state.store(RUNNING, std::memory_order_release);

    bool finished = true;
    // The acquire pairs with the release in run(), so the whole recording is visible once DONE is
    // seen. With zero frames the first cycle already sets DONE.
    while (state.load(std::memory_order_acquire) != DONE)
    {
        if (now() > deadline)
        {
            fprintf(stderr, "[ERR] Playing did not finish in %.0f s\n", timeout);
            finished = false;
            break;
        }
        sleep_ms(10);
    }
    if (freewheel)
        jack_set_freewheel(client, 0);
    return finished;
}

void JackPlayer::close()
{
    if (client != nullptr)
    {
        // Deactivating stops the process callback before the client and the port lists it uses go
        // away. Clearing the pointer lets the destructor call close() again after an explicit
        // call; the recording is kept.
        jack_deactivate(client);
        jack_client_close(client);
        client = nullptr;
    }
    out_ports.clear();
    in_ports.clear();
}

void JackPlayer::freewheel_changed(int starting, void *arg)
{
    static_cast<JackPlayer *>(arg)->freewheeling.store(starting != 0, std::memory_order_release);
}

// JACK calls a plain function, so the object travels in arg. A non-zero return would make JACK
// drop the client.
int JackPlayer::process(jack_nframes_t nframes, void *arg)
{
    static_cast<JackPlayer *>(arg)->run(nframes);
    return 0;
}

void JackPlayer::run(jack_nframes_t nframes)
{
    const bool   running = state.load(std::memory_order_acquire) == RUNNING;
    // The position is read only while running, since play() resets it between runs. With 1000
    // frames, position 768 and a block of 512, 232 frames are left, so 232 are copied and 280
    // filled with silence.
    const size_t left    = (running) ? frames - position : 0;
    const size_t n       = (left < nframes) ? left : nframes;

    // Outputs are written in every cycle, idle ones too, because JACK does not clear their
    // buffers.
    for (size_t i = 0; i < out_ports.size(); ++i)
    {
        float *dst = static_cast<float *>(jack_port_get_buffer(out_ports[i], nframes));
        // Without this test an idle cycle before the first play() would index an empty signal
        // list.
        if (n > 0)
            memcpy(dst, &signal[i][position], n * sizeof(float));
        memset(dst + n, 0, (nframes - n) * sizeof(float));
    }
    for (size_t i = 0; i < in_ports.size(); ++i)
    {
        const float *src = static_cast<const float *>(jack_port_get_buffer(in_ports[i], nframes));
        if (n > 0)
            memcpy(&record[i][position], src, n * sizeof(float));
    }

    if (!running)
        return;
    // Moved after both loops, so playing and recording use the same offset in a cycle. DONE is
    // stored last, after the final samples are in the record.
    position += n;
    if (position >= frames)
        state.store(DONE, std::memory_order_release);
}
