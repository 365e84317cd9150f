#ifndef URX_TESTS_UI_GTK2_SUPPORT_XVFB_DISPLAY_H_
#define URX_TESTS_UI_GTK2_SUPPORT_XVFB_DISPLAY_H_

#include <sys/types.h>
#include <string>
#include <gtest/gtest.h>
#include <ui/support/test_editor.h>

namespace urx
{
    namespace test
    {
        // A private X server for one test program: Xvfb on a display it
        // picks itself (-displayfd), DISPLAY pointed at it, HOME at a fresh
        // folder, the operation table filled and GTK initialised; the server
        // is stopped by its process id at the end.
        class XvfbEnvironment: public ::testing::Environment
        {
            private:
                pid_t           pid = -1;
                TempHome       *home = nullptr;

            public:
                std::string     display;    // ":<number>"

            public:
                virtual void    SetUp();
                virtual void    TearDown();
        };
    }
}

#endif // URX_TESTS_UI_GTK2_SUPPORT_XVFB_DISPLAY_H_
