#include "../installers.h"

namespace sse
{
    // Installs the fft slots of this family.
    void install_fft()
    {
    }
}
