#include "../installers.h"

namespace native
{
    // Installs the biquad slots of this family.
    void install_biquad()
    {
    }
}
