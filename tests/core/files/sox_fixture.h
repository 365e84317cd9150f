#ifndef URX_TESTS_CORE_FILES_SOX_FIXTURE_H_
#define URX_TESTS_CORE_FILES_SOX_FIXTURE_H_

// Audio file fixtures made at test time with sox in a temporary folder; sox
// also serves as the independent reader and resampler to compare against.

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace urx_test
{
    class SoxFixture: public ::testing::Test
    {
        protected:
            std::string dir;

            static void SetUpTestSuite() { dsp::init(); }

            void SetUp() override
            {
                ASSERT_EQ(system("command -v sox > /dev/null 2>&1"), 0)
                    << "sox is not installed; scripts/install-deps.sh installs it";
                char tmpl[] = "/tmp/urx-audio-test-XXXXXX";
                ASSERT_NE(mkdtemp(tmpl), nullptr);
                dir = tmpl;
            }

            void TearDown() override
            {
                if (!dir.empty())
                {
                    std::error_code ec;
                    std::filesystem::remove_all(dir, ec);
                }
            }

            std::string path(const std::string &name) const { return dir + "/" + name; }

            // Runs sox (or soxi) with the given arguments; paths come from
            // path() and hold no quotes.
            static bool sox(const std::string &args, const char *tool = "sox")
            {
                const std::string cmd = std::string(tool) + " " + args + " 2>/dev/null";
                return system(cmd.c_str()) == 0;
            }

            // One line of soxi's answer (-s frames, -r rate, -c channels, -e encoding...).
            static std::string soxi(const std::string &option, const std::string &file)
            {
                const std::string cmd = "soxi " + option + " '" + file + "' 2>/dev/null";
                std::string out;
                FILE *p = popen(cmd.c_str(), "r");
                if (p == nullptr)
                    return out;
                char buf[256];
                while (fgets(buf, sizeof(buf), p) != nullptr)
                    out += buf;
                pclose(p);
                while ((!out.empty()) && ((out.back() == '\n') || (out.back() == '\r')))
                    out.pop_back();
                return out;
            }

            // The file as sox decodes it: interleaved 32-bit floats.
            std::vector<float> sox_decode(const std::string &file)
            {
                const std::string raw = file + ".f32";
                std::vector<float> v;
                if (!sox("'" + file + "' -t raw -e floating-point -b 32 -L '" + raw + "'"))
                    return v;
                std::ifstream in(raw, std::ios::binary);
                in.seekg(0, std::ios::end);
                v.resize(size_t(in.tellg()) / sizeof(float));
                in.seekg(0);
                in.read(reinterpret_cast<char *>(v.data()), std::streamsize(v.size() * sizeof(float)));
                return v;
            }

            // Writes bytes as a file.
            void write_file(const std::string &file, const std::string &bytes)
            {
                std::ofstream out(file, std::ios::binary);
                out << bytes;
            }

            // The first n bytes of a file.
            std::string head(const std::string &file, size_t n)
            {
                std::ifstream in(file, std::ios::binary);
                std::string s(n, '\0');
                in.read(&s[0], std::streamsize(n));
                s.resize(size_t(in.gcount()));
                return s;
            }
    };
}

#endif // URX_TESTS_CORE_FILES_SOX_FIXTURE_H_
