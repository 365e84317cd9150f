// The main of the toolkit's tests that need a display: every test of the
// program runs on one private Xvfb server.
#include <gtest/gtest.h>
#include <ui/gtk2/support/xvfb_display.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new urx::test::XvfbEnvironment());
    return RUN_ALL_TESTS();
}
