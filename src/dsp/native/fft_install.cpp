#include "../installers.h"

namespace native
{
    // Installs the fft slots of this family.
    void install_fft()
    {
    }
}
