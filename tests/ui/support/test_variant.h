#ifndef URX_TESTS_UI_SUPPORT_TEST_VARIANT_H_
#define URX_TESTS_UI_SUPPORT_TEST_VARIANT_H_

#include <metadata/plugin_metadata.h>

namespace urx
{
    namespace test
    {
        // A small variant whose layout is the fixture "test_variant.xml":
        // ports of every role and unit the editor treats differently.
        extern const port_t             test_variant_ports[];
        extern const plugin_metadata_t  test_variant_metadata;
    }
}

#endif // URX_TESTS_UI_SUPPORT_TEST_VARIANT_H_
