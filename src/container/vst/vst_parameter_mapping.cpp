/*
 * Translates port values and metadata into the forms the host works with. Continuous ports are
 * scaled to 0..1 over their range, while discrete ones keep their plain values in both directions.
 * The same split decides which step and range flags a parameter is described with.
 */
#include <container/vst/vst_parameter_mapping.h>

#include <math.h>
#include <string.h>

#include <metadata/port_list.h>
#include <metadata/units.h>

namespace urx
{
    namespace
    {
        bool is_discrete(const port_t *p)
        {
            return (p->unit == UNIT_BOOL) || (p->unit == UNIT_SAMPLES) ||
                (p->unit == UNIT_ENUM) || (p->flags & FLAG_INTEGER);
        }

        // Truncated toward zero, or the nearest bound of int32_t: a cast
        // of a value outside its range would be undefined.
        int32_t to_int32(float v)
        {
            // NaN is the one value unequal to itself; both bound checks would let it through to
            // the cast.
            if (!(v == v))
                return 0;
            if (v >= 2147483520.0f) // largest float below 2^31
                return INT32_MAX;
            if (v <= -2147483648.0f)
                return INT32_MIN;
            return int32_t(v);
        }
    }

    // With a range of 0 to 10, a continuous 2.5 becomes 0.25, while an integer port's 3 stays 3.
    float vst_normalize(const port_t *p, float v)
    {
        if (is_discrete(p))
            return v;
        float min = 0.0f, max = 1.0f;
        get_port_parameters(p, &min, &max, nullptr);
        // Equal bounds would divide by zero, so such a port reads as 0.
        return (max != min) ? (v - min) / (max - min) : 0.0f;
    }

    // Nothing is limited here: over a range of 0 to 10, an x of 1.5 gives 15. The caller has to
    // bring the result into range.
    float vst_denormalize(const port_t *p, float x)
    {
        if (p->unit == UNIT_BOOL)
            return (x >= 0.5f) ? 1.0f : 0.0f;
        if (p->unit == UNIT_ENUM)
            return x;
        // Fractions are cut toward zero, not rounded: 2.9 becomes 2 and -2.9 becomes -2.
        if ((p->unit == UNIT_SAMPLES) || (p->flags & FLAG_INTEGER))
            return truncf(x);
        float min = 0.0f, max = 1.0f;
        get_port_parameters(p, &min, &max, nullptr);
        return min + (max - min) * x;
    }

    // The result is terminated whenever size is not zero, and longer text is cut: "Threshold" in 8
    // bytes becomes "Thresho". Null text gives an empty string.
    void vst_copy_text(char *dst, size_t size, const char *text)
    {
        if (size == 0)
            return;
        size_t len = (text != nullptr) ? strlen(text) : 0;
        if (len >= size)
            len = size - 1;
        if (len > 0)
            memcpy(dst, text, len);
        dst[len] = '\0';
    }

    void vst_get_parameter_label(const port_t *p, char *buf, size_t size)
    {
        // All decibel units share one label.
        const char *text = is_decibel_unit(p->unit) ? encode_unit(UNIT_DB) : encode_unit(p->unit);
        vst_copy_text(buf, size, text);
    }

    void vst_get_parameter_properties(const port_t *p, VstParameterProperties *prop)
    {
        float min = 0.0f, max = 1.0f, step = 0.001f;
        get_port_parameters(p, &min, &max, &step);

        // The step as a share of the range: 0.5 over 0 to 10 gives 0.05. The small and large steps
        // below stay in port units.
        prop->stepFloat      = (max != min) ? step / (max - min) : 0.0f;
        prop->smallStepFloat = step;
        prop->largeStepFloat = step;
        vst_copy_text(prop->label, sizeof(prop->label), p->name);
        prop->minInteger       = to_int32(min);
        prop->maxInteger       = to_int32(max);
        prop->stepInteger      = to_int32(step);
        prop->largeStepInteger = to_int32(step);
        vst_copy_text(prop->shortLabel, sizeof(prop->shortLabel), p->id);
        prop->displayIndex = 0;
        prop->category     = 0;

        // This test comes first because is_discrete() is true for switches as well.
        if (p->unit == UNIT_BOOL)
            prop->flags = VST_PP_IS_SWITCH | VST_PP_INTEGER_MIN_MAX | VST_PP_INTEGER_STEP;
        else if (is_discrete(p))
            prop->flags = VST_PP_INTEGER_MIN_MAX | VST_PP_INTEGER_STEP;
        else
            prop->flags = VST_PP_FLOAT_STEP;
    }

    // Takes a list ended by a negative number; the first class that is not skipped decides.
    // Classes above 36 are skipped, so { 40, 7, -1 } gives 11, and a list with nothing else gives
    // 0.
    int32_t vst_get_category(const int *classes)
    {
        if (classes == nullptr)
            return 0;
        for (const int *c = classes; *c >= 0; ++c)
        {
            switch (*c)
            {
                case 0:
                case 1:
                    return 6;
                case 4:
                case 6:
                case 8:
                case 9:
                case 10:
                    return 4;
                case 7:
                case 20:
                case 21:
                case 23:
                    return 11;
                case 22:
                    return 2;
                case 28:
                case 34:
                case 35:
                    return 8;
                case 29:
                    return 5;
                case 32:
                case 33:
                    return 3;
                default:
                    if (*c > 36)
                        continue;
                    return 1;
            }
        }
        return 0;
    }
}
