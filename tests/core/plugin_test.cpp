/*
 * Drives a plug-in through its life cycle and processing cycle and compares the exact order of the
 * calls it receives. The scripted ports, the recording plug-in and the test wrapper append to one
 * shared log, so the order between objects is visible, not just within each. The fixture connects
 * them, initialises the plug-in and clears the log before each test. Ports belong to the fixture;
 * the plug-in and the wrapper only hold pointers to them.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string>
#include <vector>

#include <core/plugin.h>
#include <core/port.h>
#include <core/process_cycle.h>
#include <core/wrapper.h>
#include <metadata/port.h>
#include <metadata/plugin_metadata.h>

using namespace urx;

namespace
{
    // The record with a null id ends the table, and the loop in SetUp relies on it. Its three
    // ports give the order seen in the expected logs.
    static const port_t test_ports[] =
    {
        { "in",   "Input",  0, ROLE_AUDIO,   0, 0.0f, 0.0f, 0.0f,  0.0f, nullptr, nullptr },
        { "gain", "Gain",   0, ROLE_CONTROL, 0, 0.0f, 1.0f, 0.25f, 0.0f, nullptr, nullptr },
        { "lvl",  "Level",  0, ROLE_METER,   FLAG_OUTPUT, 0.0f, 1.0f, 0.0f, 0.0f, nullptr, nullptr },
        { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
    };

    static const int test_classes[] = { -1 };

    static const plugin_metadata_t test_meta =
    {
        "Test", "Test plug-in", "T", nullptr, "test", "TST0", 0, 0x010000,
        test_classes, test_ports, nullptr
    };

    typedef std::vector<std::string> log_t;

    // A port whose change report is scripted per cycle.
    class ScriptedPort: public IPort
    {
        public:
            log_t  *log;
            // Set by a test to announce one change; the next pre_process reports it and clears it.
            bool    changed = false;

            ScriptedPort(const port_t *meta, log_t *log): IPort(meta), log(log) {}

            bool pre_process(size_t) override
            {
                log->push_back(std::string("pre:") + meta->id);
                // The flag is read before it is cleared, so one change is reported in exactly one
                // cycle.
                bool res    = changed;
                changed     = false;
                return res;
            }

            void post_process(size_t) override
            {
                log->push_back(std::string("post:") + meta->id);
            }
    };

    // Writes each hook it receives to the log, together with the sample rate or block size where
    // there is one. It also opens the port list of the base class to the tests.
    class RecordingPlugin: public plugin_t
    {
        public:
            log_t  *log;

            RecordingPlugin(log_t *log): plugin_t(test_meta), log(log) {}

            // Unlike the other hooks, this one calls the base class as well: the base needs the
            // wrapper, and activate() has no effect until init has run.
            void init(IWrapper *w) override         { plugin_t::init(w); log->push_back("init"); }
            void update_sample_rate(long sr) override { log->push_back("sr:" + std::to_string(sr)); }
            void activated() override               { log->push_back("activated"); }
            void deactivated() override             { log->push_back("deactivated"); }
            void ui_activated() override            { log->push_back("ui_activated"); }
            void ui_deactivated() override          { log->push_back("ui_deactivated"); }
            void update_settings() override         { log->push_back("update_settings"); }
            void process(size_t n) override         { log->push_back("process:" + std::to_string(n)); }

            size_t port_count() const               { return ports.size(); }
            IPort *port(size_t i) const             { return ports[i]; }
    };

    // The adapter's side: the update flag and the processing cycle.
    class TestWrapper: public IWrapper
    {
        public:
            log_t          *log;
            plugin_t       *plugin = nullptr;
            std::vector<IPort *> ports;
            // Starts true so that the first cycle delivers the settings even when no port reports
            // a change. The wrapper does not clear it itself; process_cycle does, which is why the
            // second cycle brings no update.
            bool            update_pending = true;

            TestWrapper(log_t *log): log(log) {}

            // Puts redraw requests in the same log, which shows that they follow the activation
            // hooks.
            void query_display_draw() override      { log->push_back("draw"); }

            void cycle(size_t n)
            {
                process_cycle(plugin, ports, n, update_pending);
            }

            // The steps an adapter adds, logged.
            struct logged_steps_t: public process_cycle_steps_t
            {
                log_t  *log;

                // These are plain member functions, not virtual ones: the brace initialisation in
                // cycle_with_steps needs an aggregate, and an aggregate cannot have virtual
                // functions. process_cycle therefore has to work with the concrete type.
                void before_ports(size_t n)     { log->push_back("before_ports:" + std::to_string(n)); }
                void after_process(size_t n)    { log->push_back("after_process:" + std::to_string(n)); }
                void after_ports(size_t n)      { log->push_back("after_ports:" + std::to_string(n)); }
            };

            void cycle_with_steps(size_t n)
            {
                // The empty inner braces initialise the base class, and the log pointer follows as
                // the struct's own member.
                process_cycle(plugin, ports, n, update_pending, logged_steps_t{{}, log});
            }
    };

    // The log is declared first, so it is built before and destroyed after the plug-in and the
    // wrapper, which keep its address.
    struct PluginCycle: public ::testing::Test
    {
        log_t           log;
        RecordingPlugin plugin{&log};
        TestWrapper     wrapper{&log};
        std::vector<ScriptedPort *> ports;

        // The same port pointers go into three lists: the fixture's typed one for setting change
        // flags, the wrapper's for the cycle and the plug-in's own.
        void SetUp() override
        {
            dsp::init();
            wrapper.plugin = &plugin;
            for (const port_t *p = test_ports; p->id != nullptr; ++p)
            {
                ScriptedPort *port = new ScriptedPort(p, &log);
                ports.push_back(port);
                wrapper.ports.push_back(port);
                ASSERT_TRUE(plugin.add_port(port));
            }
            plugin.init(&wrapper);
            // Drops the "init" entry, so each test starts from an empty log.
            log.clear();
        }

        // The plug-in lets go of its port pointers before the ports are deleted. A test may
        // already have destroyed it, so destroy() has to bear a second call.
        void TearDown() override
        {
            plugin.destroy();
            for (ScriptedPort *p: ports)
                delete p;
        }

        // Swapping leaves the log empty, so each comparison covers only the calls made since the
        // previous one.
        log_t take()
        {
            log_t res;
            res.swap(log);
            return res;
        }
    };
}

TEST_F(PluginCycle, FreshPluginState)
{
    // A separate instance, because the fixture's plug-in already has ports and has been through
    // init.
    RecordingPlugin p(&log);
    EXPECT_EQ(p.get_metadata(), &test_meta);
    EXPECT_FALSE(p.active());
    EXPECT_TRUE(p.ui_active());
    EXPECT_EQ(p.get_latency(), 0);
    EXPECT_EQ(p.port_count(), 0u);
}

TEST_F(PluginCycle, PortsKeptInAdditionOrder)
{
    ASSERT_EQ(plugin.port_count(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(plugin.port(i), ports[i]);
}

TEST_F(PluginCycle, SampleRateHookOnlyOnChange)
{
    plugin.set_sample_rate(48000);
    plugin.set_sample_rate(48000);
    plugin.set_sample_rate(44100);
    plugin.set_sample_rate(48000);
    // Only the last rate is remembered: the repeated 48000 is silent, but returning to it after
    // 44100 calls the hook again.
    EXPECT_EQ(take(), (log_t{"sr:48000", "sr:44100", "sr:48000"}));
}

TEST_F(PluginCycle, ActivationHooksOnlyOnChange)
{
    plugin.activate();
    plugin.activate();
    EXPECT_TRUE(plugin.active());
    plugin.deactivate();
    plugin.deactivate();
    EXPECT_FALSE(plugin.active());
    // Each real change calls the hook first and then asks for a redraw; the repeated calls do
    // neither.
    EXPECT_EQ(take(), (log_t{"activated", "draw", "deactivated", "draw"}));
}

TEST_F(PluginCycle, EditorFlagStartsSet)
{
    plugin.activate_ui();
    // The editor counts as active from the start, so activating it is no change and calls no hook.
    // The changes that follow call their hooks but request no redraw.
    EXPECT_TRUE(take().empty());
    plugin.deactivate_ui();
    plugin.deactivate_ui();
    EXPECT_FALSE(plugin.ui_active());
    plugin.activate_ui();
    EXPECT_TRUE(plugin.ui_active());
    EXPECT_EQ(take(), (log_t{"ui_deactivated", "ui_activated"}));
}

TEST_F(PluginCycle, ActivateBeforeInitIsIgnored)
{
    // Has its own log, so that nothing from the fixture can mix with it.
    log_t own;
    RecordingPlugin p(&own);
    p.activate();
    EXPECT_FALSE(p.active());
    EXPECT_TRUE(own.empty());
}

TEST_F(PluginCycle, DestroyForgetsPortsWithoutDeletingThem)
{
    plugin.activate();
    plugin.destroy();
    EXPECT_EQ(plugin.port_count(), 0u);
    EXPECT_FALSE(plugin.active());
    plugin.destroy();
    EXPECT_EQ(plugin.port_count(), 0u);
    // The ports are still alive: the adapter owns them (ASan checks).
    EXPECT_STREQ(ports[1]->metadata()->id, "gain");
}

TEST_F(PluginCycle, UpdateSettingsOnFirstCycleAndOnChangeOnly)
{
    wrapper.cycle(64);
    EXPECT_EQ(take(), (log_t{"pre:in", "pre:gain", "pre:lvl", "update_settings",
                             "process:64", "post:in", "post:gain", "post:lvl"}));

    wrapper.cycle(32);
    EXPECT_EQ(take(), (log_t{"pre:in", "pre:gain", "pre:lvl",
                             "process:32", "post:in", "post:gain", "post:lvl"}));

    // A change on the first port still lets every later port see pre_process,
    // and two changes give one update.
    ports[0]->changed = true;
    ports[1]->changed = true;
    wrapper.cycle(16);
    // The update comes after the last pre_process and before process, so the plug-in sees all port
    // changes of the block at once.
    EXPECT_EQ(take(), (log_t{"pre:in", "pre:gain", "pre:lvl", "update_settings",
                             "process:16", "post:in", "post:gain", "post:lvl"}));
}

TEST_F(PluginCycle, AdapterStepsAroundPortsAndProcess)
{
    // As this is also the first cycle, two reasons for an update meet here, and still only one
    // update_settings is logged.
    ports[2]->changed = true;
    wrapper.cycle_with_steps(8);
    EXPECT_EQ(take(), (log_t{"before_ports:8", "pre:in", "pre:gain", "pre:lvl", "update_settings",
                             "process:8", "after_process:8", "post:in", "post:gain", "post:lvl",
                             "after_ports:8"}));
}

TEST(IPortBase, DefaultsFromDescription)
{
    // The base port stores no value: it returns the 0.25 of its description before and after
    // setValue. Ports that hold data have to override these methods.
    IPort bound(&test_ports[1]);
    EXPECT_EQ(bound.getValue(), 0.25f);
    bound.setValue(0.75f);
    EXPECT_EQ(bound.getValue(), 0.25f);
    EXPECT_EQ(bound.getBuffer(), nullptr);
    EXPECT_EQ(bound.getBuffer<float>(), nullptr);
    EXPECT_FALSE(bound.pre_process(64));
    EXPECT_EQ(bound.metadata(), &test_ports[1]);

    IPort unbound(nullptr);
    // Without a description there is no default to return, so the value is NaN; it needs isnan
    // because NaN is not equal even to itself.
    EXPECT_TRUE(isnan(unbound.getValue()));
}

TEST(IWrapperBase, NoExecutor)
{
    IWrapper w;
    EXPECT_EQ(w.get_executor(), nullptr);
}
