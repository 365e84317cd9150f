/*
 * Loads audio in a task and checks the result code and who owns the file afterwards. The tests
 * configure a path, then either submit the task to an executor and wait for it, or call run()
 * directly on their own thread. A file taken from the task belongs to the test, while one left
 * there goes with destroy(). That call comes once the task has finished.
 */
#include <core/files/load_audio_file_task.h>
#include <core/native_executor.h>

#include "sox_fixture.h"

#include <time.h>

using namespace urx;

namespace
{
    class LoadAudioFileTaskTest: public urx_test::SoxFixture
    {
        protected:
            // Waits for the worker, which polls its queue every 100 ms.
            static bool wait_completed(const ITask &task)
            {
                // 1000 rounds of 10 ms give up after about 10 seconds, so a stuck worker fails the
                // test instead of hanging it.
                for (size_t i = 0; (i < 1000) && (!task.completed()); ++i)
                {
                    const struct timespec ts = { 0, 10 * 1000 * 1000 };
                    nanosleep(&ts, nullptr);
                }
                return task.completed();
            }
    };
}

TEST_F(LoadAudioFileTaskTest, LoadsOnTheExecutorAndHandsTheFileOutOnce)
{
    const std::string file = path("task.wav");
    ASSERT_TRUE(sox("-r 44100 -c 2 -n -b 16 '" + file + "' synth 4410s sine 440 vol 0.5"));

    NativeExecutor executor;
    LoadAudioFileTask task;
    task.configure(file.c_str());
    EXPECT_EQ(task.file(), nullptr);            // not run yet
    ASSERT_TRUE(executor.submit(&task));
    ASSERT_TRUE(wait_completed(task));
    EXPECT_EQ(task.get_code(), 0);

    AudioFile *af = task.file();
    ASSERT_NE(af, nullptr);
    EXPECT_EQ(af->channels(), 2u);
    EXPECT_EQ(af->sample_rate(), 44100u);
    EXPECT_EQ(af->samples(), 4412u);
    EXPECT_EQ(task.file(), nullptr);            // handed out once

    // The caller owns the file now: destroy leaves it alone.
    task.destroy();
    executor.shutdown();
    af->destroy();
    delete af;
}

TEST_F(LoadAudioFileTaskTest, FailedLoadCompletesWithMinusOne)
{
    NativeExecutor executor;
    LoadAudioFileTask task;
    task.configure(path("missing.wav").c_str());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(executor.submit(&task));
    // The result is kept and asserted only after the capture has ended: a failed ASSERT leaves the
    // function at once and would leave stderr captured.
    const bool done = wait_completed(task);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_EQ(task.get_code(), -1);
    EXPECT_EQ(task.file(), nullptr);
    EXPECT_EQ(err.rfind("[ERR] ", 0), 0u) << err;
    executor.shutdown();
    task.destroy();
}

TEST_F(LoadAudioFileTaskTest, RunAgainReplacesAFileNobodyTook)
{
    // Under the leak checker a file dropped without delete fails the test.
    const std::string a = path("a.wav"), b = path("b.wav");
    ASSERT_TRUE(sox("-r 8000 -c 1 -n -b 16 '" + a + "' synth 100s sine 300"));
    ASSERT_TRUE(sox("-r 8000 -c 2 -n -b 16 '" + b + "' synth 200s sine 300"));

    LoadAudioFileTask task;
    task.configure(a.c_str());
    EXPECT_EQ(task.run(), 0);
    task.configure(b.c_str());
    EXPECT_EQ(task.run(), 0);
    // Neither file was taken, so the second run has to free the first one and this call the
    // second.
    task.destroy();
}

TEST_F(LoadAudioFileTaskTest, OverlongPathIsCutAndFails)
{
    // path("") is the folder with its trailing slash, so the joined path is longer than 5000
    // characters.
    const std::string dir_path = path("");
    std::string name(5000, 'x');
    LoadAudioFileTask task;
    task.configure((dir_path + name).c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(task.run(), -1);
    testing::internal::GetCapturedStderr();
    // A null path may be configured; it is the run() after it that reports the failure.
    task.configure(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(task.run(), -1);
    testing::internal::GetCapturedStderr();
    task.destroy();
}
