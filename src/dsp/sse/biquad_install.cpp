#include "../installers.h"

namespace sse
{
    // Installs the biquad slots of this family.
    void install_biquad()
    {
    }
}
