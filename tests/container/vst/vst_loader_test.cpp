// The loader's search for the core library, in folders made for each test.
// The search keeps what it found for the life of the process, so every case
// runs in a process of its own.

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <container/vst/vst_loader.h>
#include <vst_test_host.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Serves as a symlink target, so it has to be an absolute path: a relative one would
            // be resolved against the folder that holds the link.
            const std::string CORE = std::string(vst_build_dir()) + "/urx-plugins-vst-core.so";

            // A fresh folder, removed with everything in it at the end.
            class Folder
            {
                public:
                    std::string path;

                    Folder()
                    {
                        // A writable array, because mkdtemp puts the folder's final name in place
                        // of the X characters.
                        char tmpl[] = "/tmp/urx-vst-loader-XXXXXX";
                        path = mkdtemp(tmpl);
                    }

                    // The child process of isolated() leaves through exit(), which destroys no
                    // locals further up the stack, so it does not delete the folder it was given.
                    ~Folder()
                    {
                        const std::string cmd = "rm -rf '" + path + "'";
                        EXPECT_EQ(system(cmd.c_str()), 0);
                    }

                    // A link named rel (folders made on the way) to target.
                    std::string link(const std::string &rel, const std::string &target) const
                    {
                        const std::string full = path + "/" + rel;
                        // mkdir -p accepts folders that exist already, so several links may share
                        // one. The quotes keep the path a single word for the shell.
                        const std::string cmd = "mkdir -p \"$(dirname '" + full + "')\"";
                        EXPECT_EQ(system(cmd.c_str()), 0);
                        // symlink refuses a name that is already taken, so each rel can be used
                        // once per Folder.
                        EXPECT_EQ(symlink(target.c_str(), full.c_str()), 0) << full;
                        return full;
                    }
            };

            // Runs the case in a child process that exits with 0 when every
            // check of the case held.
            // stderr: what the case must print there (a regular expression).
            template <class F>
            void isolated(F f, const char *stderr_pattern = "")
            {
                // An ASSERT that fails inside f merely returns from f. The exit code then carries
                // the failure to the parent, which sees nothing else of the child's checks. What f
                // changes (HOME, the working folder, the library found) ends with the child. An
                // empty pattern matches whatever the case prints.
                EXPECT_EXIT(
                    {
                        f();
                        exit(::testing::Test::HasFailure() ? 1 : 0);
                    },
                    ::testing::ExitedWithCode(0), stderr_pattern);
            }

            intptr_t answers_no_version(AEffect *, int32_t, int32_t, intptr_t, void *, float)
            {
                // The same 0 for every opcode, so the question for the host's version gets 0 too.
                return 0;
            }
        }

        TEST(VSTLoaderSearch, TheHomeCopyWinsAndItsFolderIsPassedOn)
        {
            // All three links lead to the same library, so the returned pointer could not tell
            // which one was taken; vst_bundle_path does.
            Folder home, sys;
            home.link(".vst/urx-plugins-vst-core.so", CORE);
            home.link("vst/urx-plugins-vst-core.so", CORE);
            sys.link("vst/urx-plugins-vst-core.so", CORE);
            isolated([&]
            {
                // The list carries no length: the null pointer ends it.
                const char * const dirs[] = { sys.path.c_str(), nullptr };
                EXPECT_NE(locate_vst_core(home.path.c_str(), dirs), nullptr);
                EXPECT_EQ(std::string(vst_bundle_path), home.path + "/.vst");
            });
        }

        TEST(VSTLoaderSearch, SystemFoldersInTheirOrder)
        {
            Folder home, first, second;
            // The two folders use different subfolder names on purpose. A search that tried "vst"
            // in every folder before "lxvst" would end in second, so the check also shows that the
            // order of the folders comes first.
            first.link("lxvst/urx-plugins-vst-core.so", CORE);
            second.link("vst/urx-plugins-vst-core.so", CORE);
            isolated([&]
            {
                const char * const dirs[] = { first.path.c_str(), second.path.c_str(), nullptr };
                EXPECT_NE(locate_vst_core(home.path.c_str(), dirs), nullptr);
                EXPECT_EQ(std::string(vst_bundle_path), first.path + "/lxvst");
            });
        }

        TEST(VSTLoaderSearch, ALibraryWithoutTheEntryPointIsPassedOver)
        {
            Folder home, sys;
            // A variant's loader library under the core's file name: it is a real shared library,
            // so the candidate is refused for its content and not because the file is absent.
            home.link(".vst/urx-plugins-vst-core.so", vst_loader_path("dyna_processor_mono"));
            sys.link("vst/urx-plugins-vst-core.so", CORE);
            isolated([&]
            {
                const char * const dirs[] = { sys.path.c_str(), nullptr };
                EXPECT_NE(locate_vst_core(home.path.c_str(), dirs), nullptr);
                EXPECT_EQ(std::string(vst_bundle_path), sys.path + "/vst");
            });
        }

        TEST(VSTLoaderSearch, ASecondCallDoesNotSearchAgain)
        {
            Folder home;
            const std::string link = home.link(".vst/urx-plugins-vst-core.so", CORE);
            isolated([&]
            {
                const char * const dirs[] = { nullptr };
                vst_create_instance_t f = locate_vst_core(home.path.c_str(), dirs);
                ASSERT_NE(f, nullptr);
                // With the link gone and a home that does not exist, a new search of these folders
                // could find nothing, so getting f again shows that the kept result was used. The
                // library already loaded is not affected by the removal.
                unlink(link.c_str());
                EXPECT_EQ(locate_vst_core("/nonexistent", dirs), f);
                EXPECT_EQ(locate_vst_core(), f);
            });
        }

        TEST(VSTLoaderSearch, ARelativeHomeIsNotSearched)
        {
            Folder work;
            work.link("rel/.vst/urx-plugins-vst-core.so", CORE);
            isolated([&]
            {
                // Makes "rel" lead to a folder that does hold the core. Without this the search
                // would fail for want of a file, and the case would prove nothing about relative
                // paths.
                ASSERT_EQ(chdir(work.path.c_str()), 0);
                const char * const dirs[] = { nullptr };
                EXPECT_EQ(locate_vst_core("rel", dirs), nullptr);
                // Nor from HOME: the system folders hold no core library here.
                setenv("HOME", "rel", 1);
                EXPECT_EQ(locate_vst_core(), nullptr);
                // Relative folders are never loaded from.
                EXPECT_EQ(try_vst_core("rel/.vst"), nullptr);
            });
        }

        TEST(VSTLoaderSearch, ACandidatePathThatWouldBeCutIsSkipped)
        {
            // A folder so long that the library's path is cut inside its
            // file name, and a library at exactly the cut name.
            Folder home;
            // VST_PATH_SIZE - 1 characters fit beside the terminator. Were the size 4096, the
            // folder would be 4084 long, and "/urx-plugin" would bring the path to 4095, exactly
            // full.
            const size_t length = VST_PATH_SIZE - 1 - 11;     // "/" and 10 characters left
            std::string sub = ".vst";
            // Each pass puts 201 characters in front, in parts of 200 because file systems limit
            // the length of a single name. It stops while the path is still shorter than length,
            // with a gap of 1 to 201.
            while (home.path.size() + 1 + sub.size() + 201 < length)
                sub = std::string(200, 'd') + "/" + sub;
            // Fills the gap exactly: the slash takes one character and the e's, at most 200, the
            // rest.
            sub = std::string(length - (home.path.size() + 1 + sub.size()) - 1, 'e') + "/" + sub;
            const std::string folder = home.path + "/" + sub;
            ASSERT_EQ(folder.size(), length);
            home.link(sub + "/urx-plugin", CORE);

            isolated([&]
            {
                // A loader that used the cut path would find the link made above and return its
                // entry point instead of null.
                EXPECT_EQ(try_vst_core(folder.c_str()), nullptr);
            });
        }

        TEST(VSTLoaderEntry, AHostWithoutAVersionGetsNoEffect)
        {
            isolated([&]
            {
                // The pattern is anchored at both ends, so this message must be all that the child
                // prints: the search for the core library has reported nothing.
                EXPECT_EQ(vst_load_effect(0x6C71706D, answers_no_version), nullptr);
            }, "^\\[ERR\\] audioMastercallback failed request\n$");
        }

        TEST(VSTLoaderEntry, NoCoreLibraryAnywhere)
        {
            Folder home;
            isolated([&]
            {
                // vst_load_effect takes no folders, so the search starts from HOME, here an empty
                // folder. The case also relies on the system folders holding no core library.
                setenv("HOME", home.path.c_str(), 1);
                VSTTestHost host;
                host.select();
                EXPECT_EQ(vst_load_effect(0x6C71706D, VSTTestHost::host_callback()), nullptr);
            }, "^\\[ERR\\] Could not find VST core library urx-plugins-vst-core\\.so\n$");
        }

        TEST(VSTLoaderEntry, TheVariantsEffectFromTheCoreFoundInHome)
        {
            Folder home;
            home.link(".vst/urx-plugins-vst-core.so", CORE);
            isolated([&]
            {
                setenv("HOME", home.path.c_str(), 1);
                VSTTestHost host;
                host.select();
                AEffect *e = vst_load_effect(0x6C71706D, VSTTestHost::host_callback());
                ASSERT_NE(e, nullptr);
                // text() is given no effect, so the host must hold e before it is asked for the
                // name.
                host.adopt(e);
                EXPECT_EQ(e->uniqueID, 0x6C71706D);
                EXPECT_EQ(host.text(45, 0, 32), "Dynamic Processor Mono");
                EXPECT_EQ(std::string(vst_bundle_path), home.path + "/.vst");
            });
        }
    }
}
