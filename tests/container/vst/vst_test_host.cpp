/*
 * Plays the part of a VST host for the tests: it gets an effect from a shared library or takes one
 * already made, drives it through its function pointers and records what it sends back. The host
 * callback has no parameter for the host object, so every call into the effect first stores this
 * host in current_host(), where callback() finds it. The usual order is load() or adopt(),
 * start(), any calls, then close(), which the destructor makes up for if it was left out. Opcodes
 * are written as the plain numbers of the VST 2 interface.
 */
#include <vst_test_host.h>

#include <dlfcn.h>
#include <string.h>

#include <gtest/gtest.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Filler for text buffers; a byte past the allowed room that no longer has this value
            // was written by the effect.
            constexpr uint8_t GUARD = 0xA5;
        }

        // The host whose effect is being created or driven; the tests drive
        // one effect at a time from one thread.
        VSTTestHost *&VSTTestHost::current_host()
        {
            // Returned by reference, so callers assign through the function as well as read from
            // it.
            static VSTTestHost *host = nullptr;
            return host;
        }

        VSTTestHost::VSTTestHost():
            library(nullptr),
            eff(nullptr),
            version_answer(2400),
            version_requests(0)
        {
        }

        VSTTestHost::~VSTTestHost()
        {
            // The effect's code lives in the library, so it has to be closed before dlclose()
            // unmaps it.
            if (eff != nullptr)
                close();
            if (library != nullptr)
                dlclose(library);
            // Cleared only if it is this host, so that destroying one host does not cut off
            // another that was used later.
            if (current_host() == this)
                current_host() = nullptr;
        }

        // A library that cannot be opened is reported as a test failure. A missing entry point or
        // a null effect only gives false, so a test can expect a refusal. The library stays open
        // in both cases until the destructor runs.
        bool VSTTestHost::load(const char *path)
        {
            library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
            if (library == nullptr)
            {
                ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
                return false;
            }
            typedef AEffect *(*entry_t)(vst_host_callback_t);
            entry_t entry = reinterpret_cast<entry_t>(dlsym(library, "VSTPluginMain"));
            // "main" is the older name of the VST 2 entry point, tried only when the current one
            // is missing.
            if (entry == nullptr)
                entry = reinterpret_cast<entry_t>(dlsym(library, "main"));
            if (entry == nullptr)
                return false;

            // Has to precede the entry call, because a plug-in may ask for the host's version
            // while it is being created, before eff is set.
            current_host() = this;
            eff     = entry(callback);
            return eff != nullptr;
        }

        // library stays null for an effect made in the process, so the destructor closes the
        // effect and unloads nothing.
        void VSTTestHost::adopt(AEffect *effect)
        {
            current_host() = this;
            eff     = effect;
        }

        intptr_t VSTTestHost::dispatch(int32_t opcode, int32_t index, intptr_t value, void *ptr, float opt)
        {
            // Set again on each call, so that two hosts can be used in turn and each gets its own
            // callbacks.
            current_host() = this;
            return eff->dispatcher(eff, opcode, index, value, ptr, opt);
        }

        // Opens the effect and sets the rate and block size before switching it on, so it knows
        // both when processing begins. The rate travels in the float argument, the block size in
        // the integer one.
        void VSTTestHost::start(float sample_rate, int32_t block_size)
        {
            dispatch(0);
            dispatch(10, 0, 0, nullptr, sample_rate);
            dispatch(11, 0, block_size);
            dispatch(12, 0, 1);
        }

        void VSTTestHost::close()
        {
            // Switches processing off before the effect is closed. After opcode 1 the effect must
            // not be used, and the null pointer keeps the destructor from closing it twice.
            dispatch(12, 0, 0);
            dispatch(1);
            eff     = nullptr;
        }

        std::string VSTTestHost::text(int32_t opcode, int32_t index, size_t room, bool *overrun, intptr_t *result)
        {
            // The effect may write room bytes; the 256 after them exist to catch an overrun. With
            // a room of 8, bytes 0 to 7 are its own and bytes 8 to 263 must keep the guard value.
            std::vector<uint8_t> buf(room + 256, GUARD);
            const intptr_t r = dispatch(opcode, index, 0, buf.data());
            if (result != nullptr)
                *result = r;
            bool over = false;
            for (size_t i = room; i < buf.size(); ++i)
                over = over || (buf[i] != GUARD);
            if (overrun != nullptr)
                *overrun = over;
            // The search stops at room. Without a NUL there, all room bytes are returned, so a
            // text the effect never wrote comes back as guard bytes and not as an empty string.
            const void *nul = memchr(buf.data(), '\0', room);
            const size_t len = (nul != nullptr) ? static_cast<const uint8_t *>(nul) - buf.data() : room;
            return std::string(reinterpret_cast<const char *>(buf.data()), len);
        }

        void VSTTestHost::set_parameter(int32_t index, float x)
        {
            current_host() = this;
            eff->setParameter(eff, index, x);
        }

        float VSTTestHost::get_parameter(int32_t index)
        {
            current_host() = this;
            return eff->getParameter(eff, index);
        }

        // The frame count comes from the last buffer seen, an output if there is one, so all
        // buffers must have the same length. With accumulate the effect adds to what out already
        // holds, so its contents beforehand matter.
        void VSTTestHost::process(std::vector<std::vector<float>> &in, std::vector<std::vector<float>> &out,
                                  bool accumulate)
        {
            std::vector<float *> ins, outs;
            size_t frames = 0;
            for (auto &b : in)
            {
                ins.push_back(b.data());
                frames = b.size();
            }
            for (auto &b : out)
            {
                outs.push_back(b.data());
                frames = b.size();
            }
            current_host() = this;
            if (accumulate)
                eff->process(eff, ins.data(), outs.data(), int32_t(frames));
            else
                eff->processReplacing(eff, ins.data(), outs.data(), int32_t(frames));
        }

        std::vector<uint8_t> VSTTestHost::get_chunk()
        {
            void *data = nullptr;
            const intptr_t size = dispatch(23, 0, 0, &data);
            if ((size <= 0) || (data == nullptr))
                return std::vector<uint8_t>();
            // The chunk's memory belongs to the effect, so the bytes are copied and the result
            // outlives later calls. An empty vector stands for no chunk.
            const uint8_t *p = static_cast<const uint8_t *>(data);
            return std::vector<uint8_t>(p, p + size);
        }

        intptr_t VSTTestHost::set_chunk(const std::vector<uint8_t> &chunk)
        {
            // A copy of exactly the chunk's size, so that a read past it shows.
            std::vector<uint8_t> copy(chunk);
            return dispatch(24, 0, intptr_t(copy.size()), copy.empty() ? nullptr : copy.data());
        }

        // Leaves version_answer alone, as it is a setting and not a record.
        void VSTTestHost::clear_records()
        {
            automated.clear();
            midi_sent.clear();
            version_requests = 0;
        }

        intptr_t VSTTestHost::callback(AEffect *, int32_t opcode, int32_t index, intptr_t, void *ptr, float opt)
        {
            VSTTestHost *h = current_host();
            // Without a current host there is nowhere to record, and the effect gets 0, the same
            // answer as for an opcode not handled below.
            if (h == nullptr)
                return 0;
            switch (opcode)
            {
                case 0:     // automate
                    h->automated.push_back({index, opt});
                    return 0;
                case 1:     // version
                    ++h->version_requests;
                    return h->version_answer;
                case 8:     // events from the effect
                {
                    // The events are copied out during the call, so nothing here points into the
                    // effect's list afterwards.
                    const VstEvents *list = static_cast<const VstEvents *>(ptr);
                    VstEvent * const *events = list->events;
                    for (int32_t i = 0; i < list->numEvents; ++i)
                    {
                        const VstMidiEvent *me = reinterpret_cast<const VstMidiEvent *>(events[i]);
                        EXPECT_EQ(me->type, 1);
                        // The size expected is that of the whole structure, not of the part after
                        // its header.
                        EXPECT_EQ(me->byteSize, int32_t(sizeof(VstMidiEvent)));
                        const uint8_t *d = reinterpret_cast<const uint8_t *>(me->midiData);
                        // All four bytes are kept whatever the message's length, so a three-byte
                        // note is compared together with the byte after it.
                        h->midi_sent.push_back(std::vector<uint8_t>(d, d + 4));
                    }
                    return 1;
                }
                default:
                    return 0;
            }
        }

        const char *vst_build_dir()
        {
            // A macro that must be defined as a string literal when this is compiled.
            return URX_VST_DIR;
        }

        std::string vst_loader_path(const char *variant)
        {
            return std::string(URX_VST_DIR) + "/urx-plugins-vst-" + variant + ".so";
        }
    }
}
