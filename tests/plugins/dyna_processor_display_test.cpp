// The inline display, drawn on a canvas that records every call.

#include <gtest/gtest.h>

#include <core/color.h>

#include <atomic>
#include <thread>

#include "dyna_processor_fixture.h"

using namespace urx;
using namespace urx::test;

namespace
{
    // One kind per drawing call of the canvas. Changes of colour or line width are not recorded as
    // calls; they show up in the drawing calls that follow.
    enum op_kind_t { OP_PAINT, OP_LINE, OP_LINES, OP_CIRCLE, OP_GRADIENT };

    // One recorded drawing call together with the pen state at that moment, so a test can check
    // colour and width without replaying the calls before it.
    struct op_t
    {
        op_kind_t           kind;
        uint32_t            rgb;        // current colour, or the gradient's centre
        float               alpha;      // transparency
        float               width;      // line width
        // Both ends of a line, the points of a polyline, or the single centre of a circle or
        // gradient; empty for a paint.
        std::vector<float>  x, y;
        // Radius of a circle or gradient, 0 for the other kinds.
        long                r;
    };

    // Rounds instead of truncating, so a colour that went from bytes to floats comes back exact:
    // 192 / 255 times 255 may land just below 192 and must still give 0xC0.
    uint32_t pack(float r, float g, float b)
    {
        return (uint32_t(lroundf(r * 255.0f)) << 16) | (uint32_t(lroundf(g * 255.0f)) << 8) | uint32_t(lroundf(b * 255.0f));
    }

    // Stands in for the host's canvas. It keeps the pen state that the setters change and stamps
    // it on each drawing call, and init() starts a new picture, so after a draw ops holds that
    // picture alone.
    class RecordingCanvas: public ICanvas
    {
        public:
            std::vector<op_t>   ops;
            uint32_t            rgb     = 0;
            float               alpha   = 0.0f;
            float               width_  = 1.0f;
            bool                aa      = false;
            // Makes init() fail, as a host does when it cannot provide a surface.
            bool                refuse  = false;

            virtual bool init(size_t w, size_t h) override
            {
                if (refuse)
                    return false;
                data.width  = w;
                data.height = h;
                // Forgets the last picture but keeps the pen's colour and width. Pointers obtained
                // from of() end their life here.
                ops.clear();
                aa          = false;
                return true;
            }
            virtual void set_color(float r, float g, float b, float a) override
            {
                rgb     = pack(r, g, b);
                alpha   = a;
            }
            virtual void set_line_width(float w) override   { width_ = w; }
            virtual void paint() override                   { ops.push_back({ OP_PAINT, rgb, alpha, width_, {}, {}, 0 }); }
            virtual void line(float x1, float y1, float x2, float y2) override
            {
                ops.push_back({ OP_LINE, rgb, alpha, width_, { x1, x2 }, { y1, y2 }, 0 });
            }
            virtual void draw_lines(float *x, float *y, size_t n) override
            {
                // The points are copied, since the caller's arrays need not outlive the call.
                ops.push_back({ OP_LINES, rgb, alpha, width_, std::vector<float>(x, x + n), std::vector<float>(y, y + n), 0 });
            }
            virtual bool set_anti_aliasing(bool on) override
            {
                // Handing back the old state is what lets the plug-in restore it after drawing.
                const bool old = aa;
                aa = on;
                return old;
            }
            virtual void circle(long x, long y, long r) override
            {
                ops.push_back({ OP_CIRCLE, rgb, alpha, width_, { float(x) }, { float(y) }, r });
            }
            virtual void radial_gradient(long x, long y, const Color &c1, const Color &c2, long r) override
            {
                // A glow has one hue and fades by transparency alone, from 0 at the first colour
                // to 0.9 at the second. Checking it here covers each gradient that the tests draw.
                EXPECT_EQ(c1.rgb24(), c2.rgb24());
                EXPECT_FLOAT_EQ(0.0f, c1.alpha());
                EXPECT_FLOAT_EQ(0.9f, c2.alpha());
                ops.push_back({ OP_GRADIENT, c1.rgb24(), c2.alpha(), width_, { float(x) }, { float(y) }, r });
            }

            // The calls of one kind, in drawing order. The pointers lead into ops, so they hold
            // until the canvas is drawn on again.
            std::vector<const op_t *> of(op_kind_t kind) const
            {
                std::vector<const op_t *> v;
                for (const op_t &o : ops)
                    if (o.kind == kind)
                        v.push_back(&o);
                return v;
            }

            // Looks at coordinates only. A level of zero or an overflow in the curve would surface
            // here as an infinity or NaN.
            bool all_finite() const
            {
                for (const op_t &o : ops)
                    for (size_t i = 0; i < o.x.size(); ++i)
                        if ((!std::isfinite(o.x[i])) || (!std::isfinite(o.y[i])))
                            return false;
                return true;
            }
    };

    // Where a level lands on the display's logarithmic axes (-72..+24 dB).
    float axis_x(float level, float w)
    {
        // The bounds 0.00025 and 15.84893 are about -72.04 and +24 dB. On a width of 240, level 1
        // lands at 240 * 8.294 / 11.057, or about 180. The level must be above zero for the
        // logarithm.
        return w * logf(level / 0.00025f) / logf(15.84893f / 0.00025f);
    }

    float axis_y(float level, float h)
    {
        // Rows count downwards, so louder means a smaller y: level 1 at height 240 lands at about
        // 60.
        return h - h * logf(level / 0.00025f) / logf(15.84893f / 0.00025f);
    }

    // A variant that has processed some audio.
    struct Shown
    {
        Rig     rig;

        // The default amplitude of 0 leaves the inputs silent, which suits tests that look at the
        // grid or the curve and want no level dot.
        Shown(const char *uid, float amplitude = 0.0f):
            rig(uid, 48000, 4800)
        {
            for (auto &b : rig.in)
                square(b.data(), b.size(), amplitude, 48);
        }

        bool draw(RecordingCanvas &cv, size_t w, size_t h)
        {
            // Audio runs first, because settings changed through the host and the measured levels
            // reach the picture by way of processing.
            rig.run(480);
            dsp_context_t ctx;
            // The display uses vector routines, so the call is bracketed by a DSP context just as
            // processing would be.
            dsp::start(&ctx);
            const bool drawn = rig.host->get()->inline_display(&cv, w, h);
            dsp::finish(&ctx);
            return drawn;
        }
    };
}

TEST(DynaProcessorDisplay, CanvasIsAtMostSquare)
{
    Shown s("dyna_processor_mono");
    RecordingCanvas cv;
    ASSERT_TRUE(s.draw(cv, 300, 200));
    EXPECT_EQ(300u, cv.width());
    EXPECT_EQ(200u, cv.height());
    // A canvas taller than wide is cut down to its width, while the wide one above kept its size.
    ASSERT_TRUE(s.draw(cv, 200, 300));
    EXPECT_EQ(200u, cv.width());
    EXPECT_EQ(200u, cv.height());
    EXPECT_FALSE(cv.aa);    // anti-aliasing is back as it was
    EXPECT_TRUE(cv.all_finite());
}

TEST(DynaProcessorDisplay, BackgroundGridDiagonalAndAxes)
{
    Shown s("dyna_processor_mono");
    RecordingCanvas cv;
    ASSERT_TRUE(s.draw(cv, 240, 240));

    auto paints = cv.of(OP_PAINT);
    ASSERT_EQ(1u, paints.size());
    EXPECT_EQ(0x000000u, paints[0]->rgb);

    auto lines = cv.of(OP_LINE);
    // The order of the calls is part of the check: indices 0 to 9 are the grid, 10 the diagonal,
    // 11 and 12 the axes.
    ASSERT_EQ(13u, lines.size());   // 5 + 5 grid, diagonal, two 0 dB axes
    // Steps of 24 dB counted from the axis minimum at -72.04 dB, hence the odd 0.04. The fourth
    // line lies about 0.1 pixel from the 0 dB axis at this size.
    const float grid_db[] = { -72.04f, -48.04f, -24.04f, -0.04f, 23.96f };
    for (size_t k = 0; k < 5; ++k)
    {
        // The grid alternates: each level gives a vertical line and then a horizontal one.
        const op_t *v = lines[2 * k], *hz = lines[2 * k + 1];
        const float level = powf(10.0f, grid_db[k] / 20.0f);
        EXPECT_EQ(0xFFFF00u, v->rgb);
        EXPECT_FLOAT_EQ(0.5f, v->alpha);
        EXPECT_FLOAT_EQ(1.0f, v->width);
        EXPECT_NEAR(axis_x(level, 240.0f), v->x[0], 0.05f) << k;
        EXPECT_EQ(v->x[0], v->x[1]);
        EXPECT_EQ(240.0f, v->y[1]);
        EXPECT_NEAR(axis_y(level, 240.0f), hz->y[0], 0.05f) << k;
        EXPECT_EQ(240.0f, hz->x[1]);
    }

    const op_t *diag = lines[10];
    EXPECT_EQ(0x888888u, diag->rgb);
    EXPECT_FLOAT_EQ(2.0f, diag->width);
    // Input equals output along this line, so it must run from the bottom left corner to the top
    // right.
    EXPECT_NEAR(0.0f, diag->x[0], 1e-3f);
    EXPECT_NEAR(240.0f, diag->y[0], 1e-3f);
    EXPECT_NEAR(240.0f, diag->x[1], 1e-3f);
    EXPECT_NEAR(0.0f, diag->y[1], 1e-3f);

    EXPECT_EQ(0xFFFFFFu, lines[11]->rgb);
    EXPECT_NEAR(axis_x(1.0f, 240.0f), lines[11]->x[0], 1e-3f);
    EXPECT_NEAR(axis_y(1.0f, 240.0f), lines[12]->y[0], 1e-3f);
}

TEST(DynaProcessorDisplay, WithoutDotsTheCurveIsTheDiagonal)
{
    Shown s("dyna_processor_mono");
    s.rig.host->set("pe0", 0.0f);
    RecordingCanvas cv;
    ASSERT_TRUE(s.draw(cv, 320, 200));
    auto curves = cv.of(OP_LINES);
    ASSERT_EQ(1u, curves.size());
    const op_t *c = curves[0];
    // One point per pixel column of the canvas.
    ASSERT_EQ(320u, c->x.size());
    EXPECT_EQ(0x00C0FFu, c->rgb);
    // Unity gain must follow the canvas diagonal even when it is not square: x = 160 of 320
    // belongs to y = 100 of 200.
    for (size_t i = 0; i < c->x.size(); ++i)
        ASSERT_NEAR(200.0f - c->x[i] * 200.0f / 320.0f, c->y[i], 0.05f) << i;
}

TEST(DynaProcessorDisplay, CurveFollowsTheTransferFunction)
{
    Shown s("dyna_processor_mono");
    s.rig.compressor(0.1f);
    // A makeup gain of 2 lifts the whole curve by about 6 dB, which shows that the display
    // includes it.
    s.rig.host->set("omk", 2.0f);
    RecordingCanvas cv;
    const size_t w = 256;
    ASSERT_TRUE(s.draw(cv, w, w));
    const op_t *c = cv.of(OP_LINES).at(0);
    for (size_t j = 0; j < w; ++j)
    {
        // The 256 points cover -72 to +24 dB evenly, about 0.38 dB apart: j = 0 is -72 dB and j =
        // 255 is +24 dB.
        const float level   = powf(10.0f, (float(j) * 96.0f / 255.0f - 72.0f) / 20.0f);
        const float out     = level * compressor_gain(level, 0.1f) * 2.0f;
        // The vector logarithm is an approximation: a fraction of a pixel.
        ASSERT_NEAR(axis_x(level, float(w)), c->x[j], 0.5f) << j;
        ASSERT_NEAR(axis_y(out, float(w)), c->y[j], 0.5f) << j;
    }
}

// The published curve is taken again only when the segments change: every
// change after the first drawings still reaches the display.
TEST(DynaProcessorDisplay, CurveFollowsEachChangeOfTheDots)
{
    Shown s("dyna_processor_mono");
    const size_t w = 256;
    // Goes from no dot to a dot and then to another threshold, so both adding a segment and moving
    // one have to show.
    const float thresholds[3] = { 0.0f, 0.1f, 0.3f }; // 0: no dot
    for (float t : thresholds)
    {
        if (t > 0.0f)
            s.rig.compressor(t);
        else
            s.rig.host->set("pe0", 0.0f);
        // More cycles than the display has slots, so that each slot held
        // the curve before the change.
        for (int i = 0; i < 3; ++i)
            s.rig.run(480);

        RecordingCanvas cv;
        ASSERT_TRUE(s.draw(cv, w, w));
        const op_t *c = cv.of(OP_LINES).at(0);
        for (size_t j = 0; j < w; ++j)
        {
            const float level   = powf(10.0f, (float(j) * 96.0f / 255.0f - 72.0f) / 20.0f);
            const float out     = (t > 0.0f) ? level * compressor_gain(level, t) : level;
            ASSERT_NEAR(axis_y(out, float(w)), c->y[j], 0.5f) << t << " " << j;
        }
    }
}

TEST(DynaProcessorDisplay, CurveColoursPerVariant)
{
    const struct { const char *uid; std::vector<uint32_t> colours; } cases[] =
    {
        { "dyna_processor_mono",    { 0x00C0FF } },
        { "dyna_processor_stereo",  { 0x00C0FF } },
        { "dyna_processor_lr",      { 0xFF0000, 0x00FFFF } },
        { "dyna_processor_ms",      { 0x00C0FF, 0x00CC00 } },
        { "sc_dyna_processor_lr",   { 0xFF0000, 0x00FFFF } },
    };
    for (const auto &k : cases)
    {
        SCOPED_TRACE(k.uid);
        // The signal is not silent, so that each curve also has its dot and the glow's colour can
        // be compared.
        Shown s(k.uid, 0.3f);
        RecordingCanvas cv;
        ASSERT_TRUE(s.draw(cv, 100, 100));
        auto curves = cv.of(OP_LINES);
        // Linked stereo draws a single curve; left/right and mid/side draw one per channel, in
        // channel order.
        ASSERT_EQ(k.colours.size(), curves.size());
        auto gradients = cv.of(OP_GRADIENT);
        ASSERT_EQ(k.colours.size(), gradients.size());
        for (size_t i = 0; i < k.colours.size(); ++i)
        {
            EXPECT_EQ(k.colours[i], curves[i]->rgb);
            EXPECT_FLOAT_EQ(2.0f, curves[i]->width);
            EXPECT_EQ(k.colours[i], gradients[i]->rgb);
        }
    }
}

TEST(DynaProcessorDisplay, DotSitsAtTheEnvelopeOnTheCurve)
{
    Shown s("dyna_processor_mono", 0.5f);
    s.rig.compressor(0.1f);
    // Gives the envelope time to settle on the square wave's amplitude before the picture is
    // taken.
    s.rig.run(4800);
    s.rig.run(4800);
    RecordingCanvas cv;
    ASSERT_TRUE(s.draw(cv, 200, 200));

    // Read after the draw, which processed audio itself, so the meter and the picture describe the
    // same moment.
    const float env = s.rig.host->level("elm");
    ASSERT_NEAR(0.5f, env, 1e-3f);
    const float out = env * compressor_gain(env, 0.1f);
    auto gradients = cv.of(OP_GRADIENT);
    ASSERT_EQ(1u, gradients.size());
    const op_t *g = gradients[0];
    // Truncated to whole pixels.
    EXPECT_NEAR(axis_x(env, 200.0f), g->x[0], 1.0f);
    EXPECT_NEAR(axis_y(out, 200.0f), g->y[0], 1.0f);
    EXPECT_EQ(12, g->r);

    auto circles = cv.of(OP_CIRCLE);
    // The black circle of radius 4 comes first and the coloured one of radius 3 covers its middle,
    // leaving a dark rim. The other order would hide the colour.
    ASSERT_EQ(2u, circles.size());
    EXPECT_EQ(0x000000u, circles[0]->rgb);
    EXPECT_EQ(4, circles[0]->r);
    EXPECT_EQ(0x00C0FFu, circles[1]->rgb);
    EXPECT_EQ(3, circles[1]->r);
    EXPECT_EQ(g->x[0], circles[1]->x[0]);
    EXPECT_EQ(g->y[0], circles[1]->y[0]);
}

TEST(DynaProcessorDisplay, SilenceHasNoDot)
{
    Shown s("dyna_processor_lr");
    RecordingCanvas cv;
    ASSERT_TRUE(s.draw(cv, 100, 100));
    // Without a level there is nowhere on a logarithmic axis to put a dot, but both curves are
    // still drawn.
    EXPECT_EQ(2u, cv.of(OP_LINES).size());
    EXPECT_TRUE(cv.of(OP_GRADIENT).empty());
    EXPECT_TRUE(cv.of(OP_CIRCLE).empty());
    EXPECT_TRUE(cv.all_finite());
}

TEST(DynaProcessorDisplay, BypassGreysEverythingOut)
{
    Shown s("dyna_processor_lr", 0.3f);
    s.rig.host->set("bypass", 1.0f);
    RecordingCanvas cv;
    ASSERT_TRUE(s.draw(cv, 100, 100));
    EXPECT_EQ(0x444444u, cv.of(OP_PAINT).at(0)->rgb);
    auto lines = cv.of(OP_LINE);
    // The ten grid lines. Index 10, the diagonal, is left out of the check and the axis at 11
    // follows on its own.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(0xCCCCCCu, lines[i]->rgb) << i;
    EXPECT_EQ(0xCCCCCCu, lines[11]->rgb);
    for (const op_t *c : cv.of(OP_LINES))
        EXPECT_EQ(0xCCCCCCu, c->rgb);
    auto gradients = cv.of(OP_GRADIENT);
    // Bypass greys the dots but does not remove them, unlike the inactive state tested next.
    ASSERT_EQ(2u, gradients.size());
    for (const op_t *g : gradients)
        EXPECT_EQ(0xCCCCCCu, g->rgb);
}

TEST(DynaProcessorDisplay, InactiveHasGreyCurvesAndNoDot)
{
    Shown s("dyna_processor_ms", 0.3f);
    s.rig.run(480);
    // From here the picture is requested directly, as Shown::draw() would process another round of
    // audio on a plug-in that has just been deactivated.
    s.rig.host->get()->deactivate();
    RecordingCanvas cv;
    dsp_context_t ctx;
    dsp::start(&ctx);
    ASSERT_TRUE(s.rig.host->get()->inline_display(&cv, 100, 100));
    dsp::finish(&ctx);
    // The background stays black: the grey one belongs to bypass.
    EXPECT_EQ(0x000000u, cv.of(OP_PAINT).at(0)->rgb);
    for (const op_t *c : cv.of(OP_LINES))
        EXPECT_EQ(0xCCCCCCu, c->rgb);
    EXPECT_TRUE(cv.of(OP_GRADIENT).empty());
    EXPECT_TRUE(cv.of(OP_CIRCLE).empty());
}

TEST(DynaProcessorDisplay, ExtremeCurvesStayFinite)
{
    // Steep expansion above a low dot and full makeup push the curve far
    // beyond the canvas; the coordinates stay finite.
    Shown s("dyna_processor_mono", 1.0f);
    s.rig.compressor(0.00025f);
    // A ratio far below 1 expands instead of compressing, so the output grows much faster than the
    // input above the dot.
    s.rig.host->set("hlr", 0.01f);
    s.rig.host->set("omk", 15.84893f);
    s.rig.host->set("g_in", 10.0f);
    RecordingCanvas cv;
    ASSERT_TRUE(s.draw(cv, 128, 128));
    EXPECT_TRUE(cv.all_finite());
    EXPECT_EQ(1u, cv.of(OP_LINES).size());
}

TEST(DynaProcessorDisplay, RefusedCanvasOrMissingRateDrawsNothing)
{
    Shown s("dyna_processor_mono");
    RecordingCanvas cv;
    cv.refuse = true;
    EXPECT_FALSE(s.draw(cv, 64, 64));
    // The plug-in must not draw on a canvas that refused its size.
    EXPECT_TRUE(cv.ops.empty());

    // A rate of 0 leaves the plug-in without a usable sample rate, and the display is asked before
    // any audio has run.
    Rig unrated("dyna_processor_mono", 0, 16);
    RecordingCanvas cv2;
    EXPECT_FALSE(unrated.host->get()->inline_display(&cv2, 64, 64));
    EXPECT_TRUE(cv2.ops.empty());
}

TEST(DynaProcessorDisplay, ARenderBesideProcessingDrawsOneWholeCurve)
{
    // Two curves whose dots sort in opposite orders, switched at every
    // block while another thread draws: each picture shows one of them
    // whole, never a table caught half rewritten.
    Shown s("dyna_processor_mono", 0.3f);
    // Sets each control that differs between the two curves, whichever was active before. False
    // gives a single dot at 0.1; true gives dots at 0.5 and 0.01, where dot 1 lies below dot 0.
    const auto settings = [&s](bool b)
    {
        s.rig.host->set("pe0", 1.0f);
        s.rig.host->set("tl0", b ? 0.5f : 0.1f);
        s.rig.host->set("gl0", b ? 0.3f : 0.1f);
        s.rig.host->set("pe1", b ? 1.0f : 0.0f);
        s.rig.host->set("tl1", 0.01f);
        s.rig.host->set("gl1", 0.02f);
        s.rig.host->set("hlr", 4.0f);
    };

    const size_t w = 64;
    std::vector<float> reference[2];
    // Both references are drawn with nothing running beside them, so they are known to be whole.
    for (int b = 0; b < 2; ++b)
    {
        settings(b != 0);
        RecordingCanvas cv;
        ASSERT_TRUE(s.draw(cv, w, w));
        reference[b] = cv.of(OP_LINES).at(0)->y;
    }
    // If the two curves were equal, a mix of them could not be told from either.
    ASSERT_NE(reference[0], reference[1]);

    constexpr size_t BLOCKS = 4000;
    std::atomic<bool> done(false);
    // The renderer counts and the main thread asserts after the join, so a failure is reported
    // once with its total.
    std::atomic<size_t> torn(0), drawn(0);
    std::thread renderer([&]()
    {
        // The canvas and the DSP context belong to this thread; the plug-in is what the two
        // threads share.
        RecordingCanvas cv;
        dsp_context_t ctx;
        dsp::start(&ctx);
        // Stops at whichever comes first, its own limit or the end of the processing loop.
        for (size_t k = 0; (k < BLOCKS) && (!done.load()); ++k)
        {
            // A render may decline to draw. It is skipped and not counted, as the canvas may then
            // hold no curve to look at.
            if (!s.rig.host->get()->inline_display(&cv, w, w))
                continue;
            drawn.fetch_add(1);
            const std::vector<float> &y = cv.of(OP_LINES).at(0)->y;
            // The comparison is exact: a whole picture repeats its reference to the last bit,
            // while one built from parts of both tables matches neither.
            if ((y != reference[0]) && (y != reference[1]))
                torn.fetch_add(1);
        }
        dsp::finish(&ctx);
    });
    for (size_t k = 0; k < BLOCKS; ++k)
    {
        // Switches on each block, starting with the curve that was not the last one drawn above.
        settings((k & 1) != 0);
        // One block of 16 samples at a time, so the table changes as often as possible while
        // pictures are being made.
        s.rig.run(16, 16);
    }
    done.store(true);
    // Joined before the counters are read and before the rig goes out of scope.
    renderer.join();

    // Without a single picture the check for torn ones would pass on nothing.
    EXPECT_GT(drawn.load(), 0u);
    EXPECT_EQ(0u, torn.load()) << "of " << drawn.load() << " pictures";
}
