// MIDI through the JACK wrapper against a jackd of the test's own: a probe
// plug-in with a MIDI input and output, and a JACK client of the test that
// sends into the input and reads the output.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <container/jack/jack_wrapper.h>
#include <container/jack/support/jack_server.h>
#include <core/midi.h>
#include <dsp/dsp.h>
#include <ui/widget_factory.h>

namespace urx
{
    namespace
    {
        // process() reaches these by position, so the input must stay first and the output second;
        // the row with a null id ends the list.
        const port_t probe_ports[] = {
            { "midi_in", "MIDI input", 0, ROLE_MIDI, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
            { "midi_out", "MIDI output", 0, ROLE_MIDI, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr },
            { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
        };
        const int probe_classes[] = { -1 };
        const plugin_metadata_t probe_meta = {
            "MIDI probe", "MIDI probe", "MP", nullptr, "urx_midi_probe", nullptr, 0, 0x010000,
            probe_classes, probe_ports, nullptr
        };

        // Notes how many events each cycle brought and answers the first
        // cycle with events that come in with three stamps out of order.
        class MidiProbe: public plugin_t
        {
            public:
                // Written by the JACK processing thread and read by the test thread, hence atomic.
                std::atomic<int>    most_received;
                std::atomic<int>    cycles_with_input;
                // Touched by process() alone, so a plain bool will do.
                bool                answered;

                MidiProbe(): plugin_t(probe_meta), most_received(0), cycles_with_input(0), answered(false) {}

                virtual void process(size_t) override
                {
                    midi_t *in  = ports.at(0)->getBuffer<midi_t>();
                    midi_t *out = ports.at(1)->getBuffer<midi_t>();
                    // Cycles without input leave the counters alone, so cycles_with_input tells
                    // over how many periods the events were spread.
                    if ((in == nullptr) || (out == nullptr) || (in->count == 0))
                        return;
                    // The maximum is stored before the cycle is counted: a test that sees the
                    // count above zero can then rely on it.
                    if (int(in->count) > most_received.load())
                        most_received.store(int(in->count));
                    cycles_with_input.fetch_add(1);
                    if (answered)
                        return;
                    answered = true;
                    // The stamps are frame offsets within the cycle, pushed as 10, 2, 5 with notes
                    // 70, 62 and 65. The client expects 2, 5, 10, so the sorting has to happen
                    // between this buffer and the JACK port.
                    for (uint32_t stamp : { 10u, 2u, 5u })
                    {
                        midi_event_t ev = {};
                        ev.timestamp    = stamp;
                        ev.type         = MIDI_MSG_NOTE_ON;
                        ev.channel      = 0;
                        ev.param1       = uint8_t(60 + stamp);
                        ev.param2       = 100;
                        out->push(ev);
                    }
                }
        };

        // The test's side: writes the events of one cycle when asked and
        // records the stamps of the first cycle in which the probe answered.
        class MidiClient
        {
            public:
                jack_client_t              *client = nullptr;
                jack_port_t                *out = nullptr;
                jack_port_t                *in = nullptr;
                // Filled before send is set and read by process() after it sees the flag, so the
                // atomic orders the access.
                std::vector<std::vector<uint8_t>> to_send;
                std::atomic<bool>           send{false};
                std::atomic<bool>           answered{false};
                // Complete once answered is true; the test reads it after that.
                std::vector<uint32_t>       stamps;

                // Expects the wrapper's client to be running already, since its ports are
                // connected by name. On failure the destructor closes whatever was opened.
                bool open()
                {
                    // JackNoStartServer makes this fail when the server is missing instead of
                    // launching another one.
                    client = jack_client_open("urx_test_midi", JackNoStartServer, nullptr);
                    if (client == nullptr)
                        return false;
                    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
                    in  = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
                    // The order matters: JACK wants the callback set before activation, and ports
                    // can be connected only once their client is active.
                    return (out != nullptr) && (in != nullptr) &&
                        (jack_set_process_callback(client, process, this) == 0) && (jack_activate(client) == 0) &&
                        (jack_connect(client, "urx_test_midi:out", "urx_midi_probe:midi_in") == 0) &&
                        (jack_connect(client, "urx_midi_probe:midi_out", "urx_test_midi:in") == 0);
                }

                ~MidiClient()
                {
                    if (client != nullptr)
                    {
                        // After deactivation the callback no longer runs, so the object it points
                        // to can go.
                        jack_deactivate(client);
                        jack_client_close(client);
                    }
                }

                static int process(jack_nframes_t n, void *arg)
                {
                    MidiClient *c = static_cast<MidiClient *>(arg);
                    void *obuf = jack_port_get_buffer(c->out, n);
                    // An output MIDI buffer must be cleared in each cycle before writing, or old
                    // events could stay in it.
                    jack_midi_clear_buffer(obuf);
                    // exchange() takes the request and resets it in one step, so the whole list
                    // goes out in a single period, with each event at frame 0.
                    if (c->send.exchange(false))
                        for (const std::vector<uint8_t> &e : c->to_send)
                            jack_midi_event_write(obuf, 0, e.data(), e.size());

                    void *ibuf = jack_port_get_buffer(c->in, n);
                    const jack_nframes_t count = jack_midi_get_event_count(ibuf);
                    // Later cycles are ignored, which leaves stamps unchanged while the test
                    // thread reads it.
                    if ((count > 0) && (!c->answered.load()))
                    {
                        for (jack_nframes_t i = 0; i < count; ++i)
                        {
                            jack_midi_event_t ev;
                            if (jack_midi_event_get(&ev, ibuf, i) == 0)
                                c->stamps.push_back(ev.time);
                        }
                        c->answered.store(true);
                    }
                    return 0;
                }
        };

        bool wait_for(const std::function<bool()> &done)
        {
            // 1500 rounds of 20 ms give up after about 30 seconds; a condition that already holds
            // returns without sleeping.
            for (int i = 0; i < 1500; ++i)
            {
                if (done())
                    return true;
                usleep(20 * 1000);
            }
            return false;
        }

        class JackMidiTest: public ::testing::Test
        {
            protected:
                test::JackServer    server;
                MidiProbe           probe;
                plugin_ui          *ui = nullptr;
                JACKWrapper        *wrapper = nullptr;

                // Builds the chain in order: server, DSP set-up, editor, wrapper. A failed
                // assertion returns from here; googletest then skips the test body but still calls
                // TearDown(). The wrapper's client must be up when this ends, because the tests
                // connect to its ports.
                void SetUp() override
                {
                    char dir[] = "/tmp/urx-jack-home-XXXXXX";
                    ASSERT_NE(nullptr, mkdtemp(dir));
                    home = dir;
                    setenv("HOME", dir, 1);
                    // Room for more than 1024 events in one period.
                    ASSERT_TRUE(server.start(4096));
                    dsp::init();
                    ui      = new plugin_ui(&probe_meta, new IWidgetFactory("./res"));
                    wrapper = new JACKWrapper(&probe, ui);
                    ::testing::internal::CaptureStderr();
                    ASSERT_EQ(STATUS_OK, wrapper->init());
                    ::testing::internal::GetCapturedStderr();
                }

                // The client of a test is a local of its body and has left the server by now. The
                // editor goes down before the wrapper, and the probe last, as the wrapper was
                // given pointers to both. The server is a member and outlives this call.
                void TearDown() override
                {
                    // SetUp may have stopped before it built them.
                    if (ui != nullptr)
                        ui->destroy();
                    if (wrapper != nullptr)
                        wrapper->destroy();
                    delete wrapper;
                    delete ui;
                    probe.destroy();
                    const std::string cmd = "rm -rf '" + home + "'";
                    EXPECT_EQ(0, system(cmd.c_str()));
                }

                std::string home;
        };

        // Advances by one character after a hit, so overlapping matches count too: "aa" occurs
        // twice in "aaa".
        size_t count_of(const std::string &text, const std::string &what)
        {
            size_t n = 0;
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n;
        }
    }

    TEST_F(JackMidiTest, ThePeriodsEventsGoInAndTheAnswerGoesOutInTimeOrder)
    {
        MidiClient client;
        ASSERT_TRUE(client.open());
        // 1030 note-on messages, six more than are kept. The mask holds the note number in the
        // data range of MIDI, 0 to 127: event 1029 gets note 5.
        for (int i = 0; i < 1030; ++i)
            client.to_send.push_back({ 0x90, uint8_t(i & 0x7f), 0x40 });

        ::testing::internal::CaptureStderr();
        client.send.store(true);
        const bool answered = wait_for([&] { return client.answered.load(); });
        const std::string err = ::testing::internal::GetCapturedStderr();

        ASSERT_TRUE(answered) << "the probe never answered";
        EXPECT_EQ(1024, probe.most_received.load()) << "the first 1024 are kept";
        EXPECT_EQ(1, probe.cycles_with_input.load()) << "all in one period";
        // The events numbered 1024 to 1029 find no room, which makes six warnings; their timestamp
        // is 0 because the client writes at frame 0.
        EXPECT_EQ(6u, count_of(err, "due to buffer overflow\n")) << err;
        EXPECT_NE(std::string::npos, err.find("[WRN] Could not append MIDI event #1024 at timestamp 0 due to buffer overflow\n")) << err;
        EXPECT_NE(std::string::npos, err.find("[WRN] Could not append MIDI event #1029 at timestamp 0 due to buffer overflow\n")) << err;
        EXPECT_EQ((std::vector<uint32_t>{ 2, 5, 10 }), client.stamps);
    }

    TEST_F(JackMidiTest, AnEventCutShortIsReportedAndTheOthersGoOn)
    {
        MidiClient client;
        ASSERT_TRUE(client.open());
        // A note-on without its velocity byte, then a complete note-off; the first must be dropped
        // and the second delivered.
        client.to_send = { { 0x90, 0x40 }, { 0x80, 0x40, 0x00 } };

        ::testing::internal::CaptureStderr();
        client.send.store(true);
        const bool arrived = wait_for([&] { return probe.cycles_with_input.load() > 0; });
        const std::string err = ::testing::internal::GetCapturedStderr();

        ASSERT_TRUE(arrived);
        EXPECT_EQ(1, probe.most_received.load());
        EXPECT_NE(std::string::npos, err.find("[WRN] Could not decode MIDI event #0 at timestamp 0 from JACK port\n")) << err;
    }
}
