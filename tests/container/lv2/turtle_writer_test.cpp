/*
 * Checks that a target file changes only through a successful close(). Each test starts with a
 * file holding old text in a folder of its own, opens a TurtleWriter on it, and then closes it,
 * drops it or makes its writes fail. Reading the target back shows which content won, and counting
 * the folder's entries shows whether a partial file stayed behind.
 */
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "turtle_writer.h"

// The bundle's Turtle files take their names only when written whole, so an
// interrupted build never leaves a cut description that a later build or an
// install takes as finished.

namespace urx
{
    namespace lv2ttl
    {
        namespace
        {
            class TurtleFile: public ::testing::Test
            {
                protected:
                    std::filesystem::path   dir;
                    std::string             path;

                    void SetUp() override
                    {
                        // mkdtemp() writes the final name over the X characters, so this must be a
                        // writable array and not a pointer to a literal.
                        char tmpl[] = "/tmp/urx-turtle-XXXXXX";
                        ASSERT_NE(mkdtemp(tmpl), nullptr);
                        dir     = tmpl;
                        path    = (dir / "a.ttl").string();
                        // The stream is a temporary: it is flushed and closed at the end of this
                        // statement, before a test opens the file.
                        std::ofstream(path) << "old\n";
                    }

                    void TearDown() override
                    {
                        // With an error code remove_all() reports failure there instead of
                        // throwing out of the teardown.
                        std::error_code ec;
                        std::filesystem::remove_all(dir, ec);
                    }

                    std::string text() const
                    {
                        std::ifstream in(path);
                        std::stringstream ss;
                        ss << in.rdbuf();
                        return ss.str();
                    }

                    // 1 means the target alone; a partial file left beside it would make it 2.
                    size_t files() const
                    {
                        size_t n = 0;
                        for (auto &it: std::filesystem::directory_iterator(dir))
                        {
                            (void) it;
                            ++n;
                        }
                        return n;
                    }
            };

            TEST_F(TurtleFile, CompleteFileReplacesTheOldOneReadableByAll)
            {
                TurtleWriter w;
                // The name may be a temporary: the writer keeps its own copy.
                ASSERT_TRUE(w.open(std::string(path).c_str()));
                w.text("new ");
                w.number(0.5f);
                EXPECT_EQ(text(), "old\n") << "nothing changes before close";
                ASSERT_TRUE(w.close());
                EXPECT_EQ(text(), "new 0.5");
                EXPECT_EQ(files(), 1u);

                // The mask can be read only by setting it, so it is put back at once. With a mask
                // of 022 the file must be 0644; a private temporary's 0600 would fail.
                const mode_t mask = umask(0);
                umask(mask);
                struct stat st;
                ASSERT_EQ(stat(path.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
            }

            TEST_F(TurtleFile, UnclosedFileLeavesTheOldOne)
            {
                {
                    // The inner block ends the writer's life without close(), so its destructor
                    // has to clean up.
                    TurtleWriter w;
                    ASSERT_TRUE(w.open(path.c_str()));
                    w.text("cut off");
                }
                EXPECT_EQ(text(), "old\n");
                EXPECT_EQ(files(), 1u);
            }

            TEST_F(TurtleFile, FailedWriteLeavesTheOldOneAndNamesTheFile)
            {
                // The file size limit makes every write past 16 bytes fail,
                // as a full disk would.
                struct rlimit saved;
                ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
                struct rlimit small = saved;
                // Only the soft limit drops. The hard limit stays, so the process may raise it
                // again afterwards.
                small.rlim_cur = 16;
                // By default this signal ends the process; ignored, it lets the write return an
                // error instead.
                void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);

                TurtleWriter w;
                ASSERT_TRUE(w.open(std::string(path).c_str()));
                ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
                // The text must be long enough to be written out during this call: a short one
                // could wait in a buffer and succeed once the limit is lifted.
                w.text(std::string(100000, 'x').c_str());
                // Lifted before the capture, whose own file the limit would cut too. close() must
                // therefore report a failure that happened earlier.
                setrlimit(RLIMIT_FSIZE, &saved);
                signal(SIGXFSZ, handler);

                testing::internal::CaptureStderr();
                const bool closed = w.close();
                const std::string err = testing::internal::GetCapturedStderr();
                EXPECT_FALSE(closed);
                EXPECT_EQ(err, "[ERR] Could not write " + path + "\n");
                EXPECT_EQ(text(), "old\n");
                EXPECT_EQ(files(), 1u);
            }
        }
    }
}
