/*
 * Runs one second-order recursive filter over a state of four floats: the last output, the last
 * input, then the output and input before those. The single-sample and block versions keep the
 * same layout, so calls to either can follow each other on one stream.
 */
#include <dsp/native/biquad.h>

namespace native
{
    float biquad_process(float *buf, const float *ir, float sample)
    {
        float r = ir[0] * buf[0] + ir[1] * buf[1] + ir[2] * buf[2] + ir[3] * buf[3];
        r += ir[4] * sample;

        // The older pair shifts first, before its sources are overwritten.
        buf[3] = buf[1];
        buf[2] = buf[0];
        buf[1] = sample;
        buf[0] = r;
        return r;
    }

    void biquad_process_multi(float *dst, const float *src, size_t count, float *buf, const float *ir)
    {
        float y1 = buf[0], x1 = buf[1], y2 = buf[2], x2 = buf[3];
        for (size_t i = 0; i < count; ++i)
        {
            const float x = src[i];
            float       r = ir[0] * y1 + ir[1] * x1 + ir[2] * y2 + ir[3] * x2;
            r += ir[4] * x;
            y2     = y1;
            x2     = x1;
            y1     = r;
            x1     = x;
            dst[i] = r;
        }
        buf[0] = y1;
        buf[1] = x1;
        buf[2] = y2;
        buf[3] = x2;
    }
}
