#include "../installers.h"

namespace avx
{
    void dsp_init(size_t options)
    {
        (void)options;
    }
}
