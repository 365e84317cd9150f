#ifndef URX_TOOLS_JACKPLAY_JACK_PLAYER_H_
#define URX_TOOLS_JACKPLAY_JACK_PLAYER_H_

#include <stddef.h>
#include <atomic>
#include <string>
#include <vector>

#include <jack/jack.h>

// A JACK client that plays a signal into other clients' input ports and
// records their output ports over the same cycles: recording starts with the
// cycle in which the first sample plays, and lasts the signal's length plus
// a tail.

class JackPlayer
{
    private:
        jack_client_t                  *client;
        std::vector<jack_port_t *>      out_ports; // ours, feeding the targets
        std::vector<jack_port_t *>      in_ports;  // ours, fed by the targets
        std::vector<std::vector<float>> signal;    // one per out port
        std::vector<std::vector<float>> record;    // one per in port
        size_t                          frames;    // played and recorded
        size_t                          position;  // process thread
        std::atomic<int>                state;     // idle, running, done
        std::atomic<bool>               freewheeling;

    public:
        JackPlayer();
        ~JackPlayer();

        JackPlayer(const JackPlayer &)            = delete;
        JackPlayer &operator=(const JackPlayer &) = delete;

    public:
        // Opens the client on the server JACK_DEFAULT_SERVER names (never
        // starting one) with `plays` output and `records` input ports and
        // activates it; false with the cause on standard error.
        bool open(const char *name, size_t plays, size_t records);
        // The server's sample rate; 0 without a client.
        unsigned sample_rate() const;

        // Waits up to timeout seconds for every port to exist, then connects
        // our output i to targets[i] and sources[i] to our input i.
        bool connect(const std::vector<std::string> &targets,
                     const std::vector<std::string> &sources, double timeout);

        // Plays the signals (one per output, equal lengths) followed by
        // `tail` frames of silence and records as long; waits up to timeout
        // seconds. False when it did not finish in time. With freewheel the
        // server runs its cycles as fast as its clients finish them, so no
        // client misses a cycle however slow or loaded the machine is.
        bool play(const std::vector<std::vector<float>> &signals, size_t tail, double timeout,
                  bool freewheel = false);

        // What play() recorded, one buffer per input.
        const std::vector<std::vector<float>> &recorded() const { return record; }

        void close();

    private:
        static int  process(jack_nframes_t nframes, void *arg);
        static void freewheel_changed(int starting, void *arg);
        void        run(jack_nframes_t nframes);
};

#endif // URX_TOOLS_JACKPLAY_JACK_PLAYER_H_
