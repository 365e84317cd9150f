#include <math.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vst_test_host.h>

// The test host itself, checked against a third-party VST 2 plug-in from
// Debian (zam-plugins): what our host does with it must be what any host
// does, so that the tests of our libraries through it mean something.

namespace urx
{
    namespace test
    {
        namespace
        {
            const char *ZAM_COMP = "/usr/lib/vst/ZamComp-vst.so";
        }

        TEST(ZamHost, DrivesZamCompThroughItsWholeLife)
        {
            if (access(ZAM_COMP, R_OK) != 0)
                GTEST_SKIP() << "zam-plugins is not installed";

            VSTTestHost host;
            ASSERT_TRUE(host.load(ZAM_COMP));
            AEffect *e = host.effect();
            EXPECT_EQ(e->magic, vst_fourcc('V', 's', 't', 'P'));
            EXPECT_GT(host.versions_asked(), 0u);
            EXPECT_EQ(e->numInputs, 2);     // input and sidechain
            EXPECT_EQ(e->numOutputs, 1);
            EXPECT_TRUE(e->flags & VST_FLAG_CAN_REPLACE);
            ASSERT_GT(e->numParams, 0);

            host.start(48000.0f, 256);
            EXPECT_EQ(host.dispatch(58), 2400);

            std::string product = host.text(48, 0, 64);
            EXPECT_EQ(product, "ZamComp");
            EXPECT_FALSE(host.text(8, 0, 64).empty());

            // A parameter read back as set.
            host.set_parameter(0, 0.25f);
            EXPECT_NEAR(host.get_parameter(0), 0.25f, 0.01f);

            // A loud tone comes out finite and audible.
            const size_t frames = 256;
            std::vector<std::vector<float>> in(2, std::vector<float>(frames)), out(1, std::vector<float>(frames, 0.0f));
            for (size_t i = 0; i < frames; ++i)
                in[0][i] = 0.5f * sinf(float(i) * 0.05f);
            double energy = 0.0;
            for (int block = 0; block < 8; ++block)
            {
                host.process(in, out);
                for (float s : out[0])
                {
                    ASSERT_TRUE(isfinite(s));
                    energy += double(s) * s;
                }
            }
            EXPECT_GT(energy, 1.0);

            host.close();
            EXPECT_EQ(host.effect(), nullptr);
        }
    }
}
