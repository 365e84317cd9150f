#include <core/files/audio_file.h>

#include "sox_fixture.h"

#include <algorithm>
#include <stdint.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace urx;

namespace
{
    class BadAudioFileTest: public urx_test::SoxFixture
    {
        protected:
            AudioFile af;
            std::vector<float> before;

            // A good file loaded first: a failed load must keep it.
            void SetUp() override
            {
                SoxFixture::SetUp();
                const std::string good = path("good.wav");
                ASSERT_TRUE(sox("-r 8000 -c 1 -n -b 16 '" + good + "' synth 100s sine 300"));
                ASSERT_EQ(af.load(good.c_str(), -1.0f), STATUS_OK);
                before.assign(af.channel(0), af.channel(0) + af.samples());
            }

            // Loads a bad file: its status, exactly one "[ERR] " line, and
            // the old content untouched.
            void expect_refused(const std::string &file, status_t expected)
            {
                testing::internal::CaptureStderr();
                const status_t res = af.load(file.c_str(), -1.0f);
                const std::string err = testing::internal::GetCapturedStderr();

                EXPECT_EQ(res, expected) << file;
                EXPECT_EQ(err.rfind("[ERR] ", 0), 0u) << err;
                EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
                ASSERT_EQ(af.channels(), 1u);
                ASSERT_EQ(af.sample_rate(), 8000u);
                ASSERT_EQ(af.samples(), before.size());
                EXPECT_TRUE(std::equal(before.begin(), before.end(), af.channel(0)));
            }

            // A copy of src cut to a fraction of its length.
            std::string truncated(const std::string &src, const std::string &name, double fraction)
            {
                std::ifstream in(src, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                const std::string file = path(name);
                write_file(file, bytes.substr(0, size_t(bytes.size() * fraction)));
                return file;
            }
    };
}

TEST_F(BadAudioFileTest, EmptyAndForeignFilesAreBadFormat)
{
    write_file(path("empty.wav"), "");
    expect_refused(path("empty.wav"), STATUS_BAD_FORMAT);

    write_file(path("text.wav"), "This is not audio at all, just a line of text.\n");
    expect_refused(path("text.wav"), STATUS_BAD_FORMAT);
}

TEST_F(BadAudioFileTest, UnreadablePathsFail)
{
    expect_refused(path("missing.wav"), STATUS_UNKNOWN_ERR);

    ASSERT_EQ(mkdir(path("folder.wav").c_str(), 0755), 0);
    expect_refused(path("folder.wav"), STATUS_BAD_FORMAT);

    // A control character in the name still gives one line.
    expect_refused(path("new\nline.wav"), STATUS_UNKNOWN_ERR);
}

TEST_F(BadAudioFileTest, TruncatedFilesAreCorrupted)
{
    // The headers announce more frames than the streams hold: a short read.
    const std::string flac = path("full.flac"), ogg = path("full.ogg");
    ASSERT_TRUE(sox("-r 48000 -c 2 -n '" + flac + "' synth 2 sine 440 vol 0.5"));
    ASSERT_TRUE(sox("-r 48000 -c 2 -n '" + ogg + "' synth 5 sine 440 vol 0.5"));
    expect_refused(truncated(flac, "cut.flac", 0.5), STATUS_CORRUPTED_FILE);
    expect_refused(truncated(ogg, "cut.ogg", 0.5), STATUS_CORRUPTED_FILE);

    // The data chunks announce more bytes than the files hold.
    const std::string wav = path("full.wav"), aiff = path("full.aiff");
    ASSERT_TRUE(sox("-r 48000 -c 2 -n -b 16 '" + wav + "' synth 0.1 sine 440 vol 0.5"));
    ASSERT_TRUE(sox("-r 22050 -c 1 -n '" + aiff + "' synth 1 sine 440 vol 0.5"));
    expect_refused(truncated(wav, "half.wav", 0.5), STATUS_CORRUPTED_FILE);
    expect_refused(truncated(aiff, "half.aiff", 0.5), STATUS_CORRUPTED_FILE);

    // Cut inside the header: refused at open.
    const std::string cut = path("cut.wav");
    write_file(cut, head(wav, 30));
    testing::internal::CaptureStderr();
    EXPECT_NE(af.load(cut.c_str(), -1.0f), STATUS_OK);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[ERR] ", 0), 0u) << err;
    EXPECT_EQ(af.samples(), before.size());
}

TEST_F(BadAudioFileTest, DeclaredLengthsBeyondTheAudioClaimNoMemory)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer runtime cannot run under an address-space limit";
#else
    // FLAC headers whose total frame count claims far more than the
    // second of audio that follows (2^30 frames: 4 GiB of floats).
    const std::string flac = path("second.flac");
    ASSERT_TRUE(sox("-r 48000 -c 1 -n -b 16 '" + flac + "' synth 1 sine 440 vol 0.5"));
    std::ifstream in(flac, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.substr(0, 4), "fLaC");

    const uint64_t claims[] = { uint64_t(1) << 30, (uint64_t(1) << 36) - 1, 48001 };
    for (uint64_t frames : claims)
    {
        SCOPED_TRACE(frames);
        // The 36-bit total ends the 8 bytes of rate, channels and depth
        // 10 bytes into the stream information block.
        std::string patched = bytes;
        uint64_t word = 0;
        for (size_t i = 18; i < 26; ++i)
            word = (word << 8) | uint8_t(patched[i]);
        word = (word & ~((uint64_t(1) << 36) - 1)) | frames;
        for (size_t i = 26; i-- > 18; word >>= 8)
            patched[i] = char(word & 0xff);
        const std::string file = path("claims.flac");
        write_file(file, patched);

        // In a child whose address space may grow by 256 MiB at most, so
        // that a load which trusts the header fails fast instead of taking
        // the machine.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            long pages = 0;
            FILE *statm = fopen("/proc/self/statm", "r");
            if ((statm == nullptr) || (fscanf(statm, "%ld", &pages) != 1))
                _exit(100);
            fclose(statm);
            const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
            const struct rlimit rl = { limit, limit };
            if (setrlimit(RLIMIT_AS, &rl) != 0)
                _exit(101);
            AudioFile child;
            _exit(int(child.load(file.c_str(), -1.0f)));
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        // A claim beyond what size_t counts (2^36 frames in a 32-bit build)
        // is refused before any reading: it could never fit in memory.
        const status_t expected = (frames > uint64_t(SIZE_MAX)) ? STATUS_NO_MEM : STATUS_CORRUPTED_FILE;
        ASSERT_EQ(WEXITSTATUS(status), int(expected)) << "the load's status in the child";

        expect_refused(file, expected);
    }
#endif
}

TEST_F(BadAudioFileTest, LimitedLoadOfADamagedStreamReadsWhatIsThere)
{
    // The end of a cut Ogg stream is unknown, but its start decodes.
    const std::string ogg = path("full.ogg");
    ASSERT_TRUE(sox("-r 48000 -c 2 -n '" + ogg + "' synth 5 sine 440 vol 0.5"));
    const std::string cut = truncated(ogg, "cut.ogg", 0.5);
    ASSERT_EQ(af.load(cut.c_str(), 0.25f), STATUS_OK);
    EXPECT_EQ(af.samples(), 12000u);
    EXPECT_EQ(af.channels(), 2u);
}

TEST_F(BadAudioFileTest, StreamedFilesOfUnknownLengthLoadWhole)
{
    // Written to a pipe, sox cannot go back to fill in the lengths: the
    // headers keep placeholders far beyond the data, which is all there.
    for (const char *type : { "wav", "aiff" })
    {
        const std::string file = path(std::string("streamed.") + type);
        ASSERT_TRUE(sox(std::string("-r 48000 -c 1 -n -t ") + type + " - synth 0.5 sine 440 vol 0.5 2>/dev/null | cat > '" + file + "'"));
        ASSERT_EQ(af.load(file.c_str(), -1.0f), STATUS_OK) << type;
        EXPECT_EQ(af.samples(), 24000u) << type;
    }
}
