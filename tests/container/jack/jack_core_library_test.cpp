// The JACK core library as another program uses it: loaded with dlopen, the
// host entered through urx_jack_main alone, twice in one process.
#include <dlfcn.h>
#include <stdlib.h>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <container/jack/support/child_process.h>
#include <container/jack/support/jack_server.h>
#include <container/jack/support/x_server.h>

namespace urx
{
    namespace
    {
        typedef int (*jack_main_t)(const char *plugin_id, int argc, const char **argv);

        // Closes the window with that title once it shows; true when it did.
        bool close_when_shown(const std::string &title)
        {
            std::string id;
            if (test::run_program({ URX_XWINDOW, "wait", title, "60" }, &id) != 0)
                return false;
            // The helper ends the window id with a newline, which has to go before the id is
            // passed back as an argument.
            while ((!id.empty()) && (id.back() == '\n'))
                id.pop_back();
            return test::run_program({ URX_XWINDOW, "close", id }) == 0;
        }
    }

    TEST(JackCoreLibrary, UrxJackMainRunsTheHostAndReturnsTheNegatedStatus)
    {
        // mkdtemp() replaces the X characters in place, so this must be a writable array.
        char dir[] = "/tmp/urx-jack-home-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(dir));
        setenv("HOME", dir, 1);
        test::XServer x;
        ASSERT_TRUE(x.start());
        test::JackServer jack;
        ASSERT_TRUE(jack.start(1024));

        // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a run, and
        // RTLD_LOCAL keeps the library's symbols from satisfying those of later loads.
        void *lib = dlopen(URX_JACK_CORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, lib) << dlerror();
        jack_main_t entry = reinterpret_cast<jack_main_t>(dlsym(lib, "urx_jack_main"));
        ASSERT_NE(nullptr, entry);

        ::testing::internal::CaptureStderr();
        // The list ends with a null pointer as main() would get it, and argc counts the program
        // name alone.
        const char *args[] = { "host", nullptr };
        // Both an unknown id and a null pointer must come back as -10; the message is checked for
        // the named one.
        EXPECT_EQ(-10, entry("no_such_variant", 1, args));
        EXPECT_EQ(-10, entry(nullptr, 1, args));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find("[ERR] Unknown plugin id=no_such_variant\n")) << err;

        // Two hosts one after the other: GTK is set up once for both.
        const struct { const char *id; const char *title; } runs[] = {
            { "dyna_processor_mono", "URX Dynamic Processor Mono - Dynamikprozessor Mono (Client ID: dyna_processor_mono)" },
            { "sc_dyna_processor_ms", "URX Sidechain Dynamic Processor MidSide - Sidechain-Dynamikprozessor MidSide (Client ID: sc_dyna_processor_ms)" },
        };
        for (const auto &run : runs)
        {
            bool closed = false;
            // The entry call blocks until its window closes, so the closing is done from a second
            // thread. The plain bool is enough because it is read after join().
            std::thread closer([&] { closed = close_when_shown(run.title); });
            EXPECT_EQ(0, entry(run.id, 1, args)) << run.id;
            closer.join();
            EXPECT_TRUE(closed) << run.title;
        }

        dlclose(lib);
        const std::string cmd = std::string("rm -rf '") + dir + "'";
        EXPECT_EQ(0, system(cmd.c_str()));
    }
}
