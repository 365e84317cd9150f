// Bad input from a host: non-finite and denormal audio, NaN and
// out-of-range control values. Nothing crashes, no NaN or infinity comes
// out, and once the input is clean again the plug-in sounds as if nothing
// had happened.

#include <gtest/gtest.h>

#include <float.h>

#include "dyna_processor_fixture.h"

using namespace urx;
using namespace urx::test;

namespace
{
    const long SR           = 48000;
    const size_t BLOCK      = 256;

    struct setup_t
    {
        const char     *name;
        float           sct;    // sidechain type
        float           scm;    // sidechain mode
    };

    // Each scm value from 0 to 3 occurs once here, and sct takes 0, 1 and 2. The control range
    // test uses the first row alone.
    const setup_t setups[] =
    {
        { "rms feed-forward",       0.0f, 1.0f },
        { "low-pass feed-forward",  0.0f, 2.0f },
        { "uniform feed-back",      1.0f, 3.0f },
        { "peak external",          2.0f, 0.0f },
    };

    // Two rigs whose outputs are compared must both go through this with the same row, or the
    // difference in settings would show up as an error.
    void configure(Rig &rig, const setup_t &s)
    {
        rig.compressor(0.1f);
        rig.set_all("pe1", 1.0f);
        rig.set_all("llr", 2.0f);
        rig.set_all("sct", s.sct);
        rig.set_all("scm", s.scm);
    }

    // Fills each input buffer completely, so bad samples have to be written after this call. The
    // channels differ in amplitude and frequency (0.3 at 200 Hz, then 0.4 at 250 Hz), so that a
    // mix-up between channels changes the output.
    void program(Rig &rig)
    {
        for (size_t c = 0; c < rig.in.size(); ++c)
            sine(rig.in[c].data(), rig.in[c].size(), 0.3f + 0.1f * float(c), 200.0f + 50.0f * float(c), float(SR));
    }

    struct Case
    {
        const char     *uid;
        // Points into the static setups array, so copies of a Case stay valid for the whole run.
        const setup_t  *setup;
    };

    // GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter in
    // place of the raw bytes.
    void PrintTo(const Case &c, std::ostream *os)
    {
        *os << c.uid << " (" << c.setup->name << ")";
    }

    // Pairs each variant with each setup, except that sct 2 is kept for uids starting with "sc_".
    // Such a variant gets four cases, the others get three.
    std::vector<Case> cases()
    {
        std::vector<Case> v;
        for (const char * const *p = variant_uids(); *p != nullptr; ++p)
            for (const setup_t &s : setups)
                if ((s.sct < 2.0f) || (!strncmp(*p, "sc_", 3)))
                    v.push_back({ *p, &s });
        return v;
    }

    std::string case_name(const testing::TestParamInfo<Case> &info)
    {
        std::string s = std::string(info.param.uid) + "_" + info.param.setup->name;
        // GoogleTest accepts only letters, digits and underscores in a name, so "rms feed-forward"
        // becomes "rms_feed_forward". The cast is needed because isalnum is undefined for negative
        // char values.
        for (char &c : s)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    }

    class DynaProcessorBadAudio: public ::testing::TestWithParam<Case> {};

    // Every input control of a variant.
    std::vector<const port_t *> controls(TestHost *host)
    {
        std::vector<const port_t *> v;
        // The port list has no count: an entry with a null id ends it.
        for (const port_t *p = host->get()->get_metadata()->ports; p->id != nullptr; ++p)
            if ((p->role == ROLE_CONTROL) && !(p->flags & FLAG_OUTPUT))
                v.push_back(p);
        return v;
    }

    // Compares from sample index "from" onwards, so that a settling time can be left out. A NaN on
    // either side fails too, since no comparison with NaN holds. The assertion returns from this
    // helper only, and b must be at least as large as a.
    void expect_close(const std::vector<std::vector<float>> &a, const std::vector<std::vector<float>> &b,
        size_t from, float tolerance)
    {
        for (size_t c = 0; c < a.size(); ++c)
            for (size_t i = from; i < a[c].size(); ++i)
                ASSERT_NEAR(a[c][i], b[c][i], tolerance) << "channel " << c << " sample " << i;
    }
}

TEST_P(DynaProcessorBadAudio, NonFiniteBurstLeavesNoTrace)
{
    const Case &k = GetParam();
    // The burst covers samples 4800 to 9599 of 192000. The comparison starts at 168000, which
    // leaves 3.3 seconds for recovery.
    const size_t length = SR * 4, start = SR / 10, stop = SR / 5;

    Rig reference(k.uid, SR, length);
    program(reference);
    configure(reference, *k.setup);
    reference.run(BLOCK);

    Rig rig(k.uid, SR, length);
    program(rig);
    const float bad[] = { NAN, INFINITY, -INFINITY, -NAN };
    for (auto &b : rig.in)
        for (size_t i = start; i < stop; ++i)
            b[i] = bad[i % 4];
    configure(rig, *k.setup);
    rig.run(BLOCK);

    // The whole output is checked, including the samples written while the burst was coming in.
    for (size_t c = 0; c < rig.out.size(); ++c)
        EXPECT_TRUE(all_finite(rig.out[c])) << "channel " << c;
    // An infinity counts as a very loud sample: the envelope releases from
    // it at the release time. Over three seconds later every follower has
    // forgotten the burst.
    expect_close(reference.out, rig.out, length - SR / 2, 1e-4f);
}

TEST_P(DynaProcessorBadAudio, DenormalsAndTinyValuesStayQuiet)
{
    const Case &k = GetParam();
    // FLT_MIN is the smallest normal float, about 1.18e-38, so the 1e-38 and 1e-40 entries are
    // denormal. Each value is held for seven samples, which repeats the pattern every 42.
    const float tiny[] = { 1e-27f, FLT_MIN, 1e-38f, -1e-38f, 1e-40f, -FLT_MIN };
    Rig rig(k.uid, SR, SR / 4);
    for (auto &b : rig.in)
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = tiny[(i / 7) % 6];
    configure(rig, *k.setup);
    rig.run(BLOCK);
    // The limit is ten times the largest input, 1e-27. A NaN would fail here as well, because the
    // comparison is then false.
    for (size_t c = 0; c < rig.out.size(); ++c)
        for (float v : rig.out[c])
            ASSERT_LE(fabsf(v), 1e-26f) << "channel " << c;
}

TEST_P(DynaProcessorBadAudio, HugeSamplesKeepEveryMeterFinite)
{
    const Case &k = GetParam();
    // 48 whole blocks, so the loop below ends exactly at the end of the buffers. The burst,
    // samples 2400 to 4799, falls in blocks 9 to 18 and leaves 29 blocks after it.
    const size_t length = BLOCK * 48, start = SR / 20, stop = SR / 10;
    Rig rig(k.uid, SR, length);
    program(rig);
    const float huge[] = { 1e30f, FLT_MAX, -FLT_MAX };
    for (auto &b : rig.in)
        for (size_t i = start; i < stop; ++i)
            b[i] = huge[(i / 100) % 3];
    configure(rig, *k.setup);
    // Boost the sidechain too, so that its magnitudes overflow a float.
    rig.set_all("scp", 100.0f);

    std::vector<const port_t *> meters;
    for (const port_t *p = rig.host->get()->get_metadata()->ports; p->id != nullptr; ++p)
        if (p->role == ROLE_METER)
            meters.push_back(p);

    // Every cycle's meters during the burst and long after it.
    std::vector<float *> in(rig.in.size()), out(rig.out.size());
    // The host is run block by block here because a meter has to be read after each cycle; one
    // long run would show only the last values.
    for (size_t done = 0; done < length; done += BLOCK)
    {
        for (size_t c = 0; c < in.size(); ++c)
            in[c] = rig.in[c].data() + done;
        for (size_t c = 0; c < out.size(); ++c)
            out[c] = rig.out[c].data() + done;
        rig.host->run(in.data(), out.data(), BLOCK, BLOCK);
        for (const port_t *p : meters)
            ASSERT_TRUE(std::isfinite(rig.host->level(p->id))) << p->id << " after sample " << done;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, DynaProcessorBadAudio, ::testing::ValuesIn(cases()), case_name);

namespace
{
    class DynaProcessorBadControls: public ::testing::TestWithParam<const char *> {};
}

TEST_P(DynaProcessorBadControls, NaNControlsActAsTheirDefaults)
{
    Rig reference(GetParam(), SR, SR / 4);
    program(reference);
    reference.run(BLOCK);

    Rig rig(GetParam(), SR, SR / 4);
    program(rig);
    // The reference keeps its controls untouched and therefore runs on the defaults.
    for (const port_t *p : controls(rig.host.get()))
        rig.host->set(p->id, NAN);
    rig.run(BLOCK);
    // Exact equality: a NaN control must give the very same samples as the default, not merely
    // similar ones.
    for (size_t c = 0; c < rig.out.size(); ++c)
        ASSERT_EQ(reference.out[c], rig.out[c]) << "channel " << c;
}

TEST_P(DynaProcessorBadControls, OutOfRangeControlsOneByOne)
{
    const size_t length = SR * 3;
    // 20 ms at 48 kHz. The in and out pointers stay at the start of the buffers, so each run below
    // replays the same first 960 samples.
    const size_t piece  = 960;
    Rig rig(GetParam(), SR, length);
    program(rig);
    configure(rig, setups[0]);

    std::vector<float *> in, out;
    for (auto &b : rig.in)
        in.push_back(b.data());
    for (auto &b : rig.out)
        out.push_back(b.data());

    // Each control in turn at each bad value, then back to where it was.
    const float values[] = { INFINITY, -INFINITY, 1e30f, -1e30f, NAN };
    for (const port_t *p : controls(rig.host.get()))
        for (float v : values)
        {
            SCOPED_TRACE(testing::Message() << p->id << " = " << v);
            // Read back from the control and not taken from the metadata, since configure() has
            // moved some controls away from their defaults.
            const float before = rig.host->control(p->id)->getValue();
            rig.host->set(p->id, v);
            rig.host->run(in.data(), out.data(), piece, BLOCK);
            rig.host->set(p->id, before);
            rig.host->run(in.data(), out.data(), piece, BLOCK);
            for (size_t c = 0; c < out.size(); ++c)
                for (size_t i = 0; i < piece; ++i)
                    ASSERT_TRUE(std::isfinite(out[c][i])) << "channel " << c << " sample " << i;
        }

    // After all that the plug-in sounds like a fresh one.
    Rig reference(GetParam(), SR, length);
    program(reference);
    configure(reference, setups[0]);
    reference.run(BLOCK);
    rig.run(BLOCK);
    // The two rigs enter this run with different envelope states, so only the last half second is
    // compared, after 2.5 seconds of equal input, and with a tolerance.
    expect_close(reference.out, rig.out, length - SR / 2, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Variants, DynaProcessorBadControls, ::testing::ValuesIn(variant_list()));
