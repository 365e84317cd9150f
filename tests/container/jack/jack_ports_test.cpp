// The hand-offs between the editor side and the processing side of the
// JACK host, without a server: control, meter, mesh, path and port-set
// ports with their mirrors.
#include <math.h>
#include <string.h>
#include <gtest/gtest.h>

#include <container/jack/jack_control_port.h>
#include <container/jack/jack_mesh_port.h>
#include <container/jack/jack_meter_port.h>
#include <container/jack/jack_path_port.h>
#include <container/jack/jack_port_group.h>
#include <container/jack/jack_ui_control_port.h>
#include <container/jack/jack_ui_mesh_port.h>
#include <container/jack/jack_ui_meter_port.h>
#include <container/jack/jack_ui_path_port.h>
#include <container/jack/jack_ui_port_group.h>
#include <dsp/dsp.h>
#include <ui/ui_port_listener.h>

namespace urx
{
    namespace
    {
        // Null ends the list, so the set has rows 0 to 2.
        const char * const rows_3[] = { "a", "b", "c", nullptr };

        const port_t control_meta   = { "ctl", "Control", 0, ROLE_CONTROL, FLAG_LOWER | FLAG_UPPER, 0.0f, 1.0f, 0.25f, 0.0f, nullptr, nullptr };
        // The two meters differ in FLAG_PEAK, which decides between holding a maximum and showing
        // the last value.
        const port_t peak_meta      = { "pk", "Peak", 0, ROLE_METER, FLAG_OUTPUT | FLAG_PEAK, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr };
        const port_t plain_meta     = { "mt", "Meter", 0, ROLE_METER, FLAG_OUTPUT, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr };
        // The numbers 4 and 2 describe two arrays of four values, the amount the mesh test writes.
        const port_t mesh_meta      = { "ms", "Mesh", 0, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f, 4.0f, 2.0f, nullptr, nullptr };
        const port_t path_meta      = { "pt", "Path", 0, ROLE_PATH, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr };
        const port_t set_meta       = { "st", "Set", 0, ROLE_PORT_SET, 0, 0.0f, 0.0f, 0.0f, 0.0f, rows_3, nullptr };

        // Counts the notifications a mirror sends.
        class CountingListener: public IUIPortListener
        {
            public:
                int     count = 0;
                virtual void notify(IUIPort *) override { ++count; }
        };
    }

    TEST(JackControlPort, TwoEditsBetweenCyclesReportOneChangeWithTheLastValue)
    {
        // The mirror is the editor's end of the port and takes its start value from it. Edits wait
        // in between until pre_process() moves them to the processing side and returns whether
        // something changed; 0.5 is overwritten by 0.75 before a cycle sees it.
        JACKControlPort port(&control_meta, nullptr);
        JACKUIControlPort mirror(&port);
        EXPECT_EQ(0.25f, mirror.getValue());
        EXPECT_FALSE(port.pre_process(64));

        mirror.setValue(0.5f);
        mirror.setValue(0.75f);
        EXPECT_EQ(0.25f, port.getValue()) << "the plug-in sees nothing before the next cycle";
        EXPECT_TRUE(port.pre_process(64));
        EXPECT_EQ(0.75f, port.getValue());
        EXPECT_FALSE(port.pre_process(64));
    }

    TEST(JackControlPort, AValueAboveTheRangeIsLimitedOnBothSides)
    {
        JACKControlPort port(&control_meta, nullptr);
        JACKUIControlPort mirror(&port);
        // setValue() limits at once: the mirror already reads 1 before a cycle runs.
        mirror.setValue(1.5f);
        EXPECT_EQ(1.0f, mirror.getValue());
        EXPECT_TRUE(port.pre_process(64));
        EXPECT_EQ(1.0f, port.getValue());
    }

    TEST(JackControlPort, WriteKeepsTheFloatInTheMirrorAndLimitsItForProcessing)
    {
        JACKControlPort port(&control_meta, nullptr);
        JACKUIControlPort mirror(&port);
        // Unlike setValue(), write() stores the raw float, so the mirror shows 2 while the port
        // limits it to 1 in pre_process().
        const float v = 2.0f;
        mirror.write(&v, sizeof(v));
        EXPECT_EQ(2.0f, mirror.getValue());
        EXPECT_TRUE(port.pre_process(64));
        EXPECT_EQ(1.0f, port.getValue());

        // Eight bytes are not the size of one float, so the call changes nothing on either side.
        const double d = 0.5;
        mirror.write(&d, sizeof(d));
        EXPECT_EQ(2.0f, mirror.getValue()) << "only one float is taken";
        EXPECT_FALSE(port.pre_process(64));
    }

    TEST(JackControlPort, ANaNReportsAChangeEveryCycle)
    {
        JACKControlPort port(&control_meta, nullptr);
        // NaN is unequal to itself, so comparing the old value with the new one finds a difference
        // in both calls.
        port.updateValue(NAN);
        EXPECT_TRUE(port.pre_process(64));
        EXPECT_TRUE(port.pre_process(64));
    }

    TEST(JackMeterPort, APeakMeterReportsTheLargestMagnitudeThenRestartsAtZero)
    {
        JACKMeterPort port(&peak_meta, nullptr);
        JACKUIMeterPort mirror(&port);
        // The magnitudes are 0.5, 0.9 and 0.3, so -0.9 wins and keeps its sign. sync() takes it
        // and puts the port back to 0; the second sync() sees 0 in place of -0.9, which counts as
        // a change.
        port.setValue(0.5f);
        port.setValue(-0.9f);
        port.setValue(0.3f);
        EXPECT_TRUE(mirror.sync());
        EXPECT_EQ(-0.9f, mirror.getValue());
        EXPECT_EQ(0.0f, port.getValue());
        EXPECT_TRUE(mirror.sync());
        EXPECT_EQ(0.0f, mirror.getValue());
    }

    TEST(JackMeterPort, APlainMeterReportsTheLastValue)
    {
        JACKMeterPort port(&plain_meta, nullptr);
        JACKUIMeterPort mirror(&port);
        // Without the peak flag the last call wins whatever its size, and sync() leaves the port's
        // value in place.
        port.setValue(0.5f);
        port.setValue(-0.9f);
        port.setValue(0.3f);
        EXPECT_TRUE(mirror.sync());
        EXPECT_EQ(0.3f, mirror.getValue());
        EXPECT_EQ(0.3f, port.getValue()) << "a plain meter keeps its value";
    }

    TEST(JackMeterPort, AnUnchangedMeterDoesNotNotifyItsWidgets)
    {
        JACKMeterPort port(&plain_meta, nullptr);
        JACKUIMeterPort mirror(&port);
        CountingListener listener;
        mirror.bind(&listener);

        port.setValue(0.4f);
        // The first tick sees the new value 0.4 and notifies; the next two find the same value, so
        // the count stays at 1.
        for (int tick = 0; tick < 3; ++tick)
            if (mirror.sync())
                mirror.notifyAll();
        EXPECT_EQ(1, listener.count);
    }

    TEST(JackMeshPort, AFilledMeshIsCopiedOnceWithNonFiniteValuesReplaced)
    {
        dsp::init();
        JACKMeshPort port(&mesh_meta, nullptr);
        ASSERT_EQ(STATUS_OK, port.init());
        JACKUIMeshPort mirror(&port);
        mesh_t *src = static_cast<mesh_t *>(port.getBuffer());
        mesh_t *dst = static_cast<mesh_t *>(mirror.getBuffer());
        ASSERT_NE(nullptr, src);
        ASSERT_NE(nullptr, dst);
        EXPECT_FALSE(mirror.sync()) << "an empty mesh is no change";

        // NaN becomes 0 whatever its sign, while for infinity the test asks just for some finite
        // value.
        const float a[4] = { 1.0f, NAN, -2.0f, INFINITY };
        const float b[4] = { 0.5f, 0.25f, -NAN, 3.0f };
        memcpy(src->arrays[0], a, sizeof(a));
        memcpy(src->arrays[1], b, sizeof(b));
        // data() marks the mesh as filled, so it follows the copying; from then on the contents
        // are the editor's to read until sync() empties the mesh.
        src->data(2, 4);

        EXPECT_TRUE(mirror.sync());
        EXPECT_TRUE(src->isEmpty()) << "handed back to the plug-in";
        EXPECT_TRUE(dst->containsData());
        EXPECT_EQ(2u, dst->buffers);
        EXPECT_EQ(4u, dst->items);
        EXPECT_EQ(1.0f, dst->arrays[0][0]);
        EXPECT_EQ(0.0f, dst->arrays[0][1]);
        EXPECT_EQ(-2.0f, dst->arrays[0][2]);
        EXPECT_TRUE(isfinite(dst->arrays[0][3]));
        EXPECT_EQ(0.0f, dst->arrays[1][2]);
        EXPECT_FALSE(mirror.sync()) << "nothing new until the plug-in fills it again";
        port.destroy();
    }

    TEST(JackMeshPort, ADescriptionThatIsNoCountGivesNoMesh)
    {
        // NaN, a negative number and 1e30 cannot serve as an array size. init() has to reject
        // them, and a mirror on such a port must still cope with sync().
        const port_t bad[] = {
            { "m1", "M", 0, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f, NAN, 2.0f, nullptr, nullptr },
            { "m2", "M", 0, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f, 4.0f, -1.0f, nullptr, nullptr },
            { "m3", "M", 0, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f, 1e30f, 2.0f, nullptr, nullptr },
        };
        for (const port_t &p : bad)
        {
            JACKMeshPort port(&p, nullptr);
            EXPECT_EQ(STATUS_NO_MEM, port.init()) << p.id;
            JACKUIMeshPort mirror(&port);
            EXPECT_FALSE(mirror.sync()) << p.id;
        }
    }

    TEST(JackPortGroup, TheSelectorTakesOnlyRowNumbers)
    {
        JACKPortGroup port(&set_meta, nullptr);
        JACKUIPortGroup mirror(&port);
        EXPECT_EQ(3u, port.rows());

        // The cases run in sequence on one pair, so a refused value is expected to leave the
        // previous row. 1.7 is cut to row 1, then -1 and 3 lie outside 0 to 2 and keep it; after 2
        // the non-finite and huge values keep row 2, and 0 is a valid row again.
        const struct { float in; float row; } cases[] = {
            { 1.7f, 1.0f }, { -1.0f, 1.0f }, { 3.0f, 1.0f }, { 2.0f, 2.0f }, { NAN, 2.0f },
            { 1e30f, 2.0f }, { -1e30f, 2.0f }, { INFINITY, 2.0f }, { 0.0f, 0.0f },
        };
        for (const auto &c : cases)
        {
            mirror.setValue(c.in);
            EXPECT_EQ(c.row, mirror.getValue()) << "after " << c.in;
            // The row reaches the port directly, without the pre_process() in between that a
            // control needs.
            EXPECT_EQ(c.row, port.getValue());
        }
        EXPECT_FALSE(port.pre_process(64)) << "a row change alone asks for no update";
    }

    TEST(JackPath, ASubmittedPathIsTakenOverByTheNextCycle)
    {
        JACKPathPort port(&path_meta, nullptr);
        JACKUIPathPort mirror(&port);
        jack_path_t *path = static_cast<jack_path_t *>(port.getBuffer());
        EXPECT_FALSE(port.pre_process(64));

        const char first[] = "/tmp/first.wav";
        mirror.write(first, strlen(first));
        EXPECT_STREQ(first, static_cast<char *>(mirror.getBuffer()));
        EXPECT_TRUE(port.pre_process(64));
        EXPECT_STREQ(first, path->get_path());
        EXPECT_TRUE(port.pre_process(64)) << "pending until accepted";
        // accept() ends the pending state but keeps the path in use, and commit() finishes the
        // work with it. Between the two, new submissions wait: the third replaces the second, and
        // the port picks it up in the first cycle after commit().
        path->accept();
        EXPECT_TRUE(path->accepted());
        EXPECT_FALSE(port.pre_process(64));

        // Submitted while the plug-in still works with the first one.
        const char second[] = "/tmp/second.wav";
        const char third[] = "/tmp/third.wav";
        mirror.write(second, strlen(second));
        mirror.write(third, strlen(third));
        EXPECT_FALSE(port.pre_process(64));
        EXPECT_STREQ(first, path->get_path());

        path->commit();
        EXPECT_FALSE(path->accepted());
        EXPECT_TRUE(port.pre_process(64));
        EXPECT_STREQ(third, path->get_path()) << "only the last submission survives";
    }

    TEST(JackPath, ALongPathIsCut)
    {
        JACKPathPort port(&path_meta, nullptr);
        JACKUIPathPort mirror(&port);
        // Both sides keep 4095 of the 5000 characters, which with the terminator makes 4096 bytes.
        std::string long_path(5000, 'x');
        mirror.write(long_path.c_str(), long_path.size());
        EXPECT_EQ(4095u, strlen(static_cast<char *>(mirror.getBuffer())));
        EXPECT_TRUE(port.pre_process(64));
        EXPECT_EQ(4095u, strlen(static_cast<jack_path_t *>(port.getBuffer())->get_path()));
    }
}
