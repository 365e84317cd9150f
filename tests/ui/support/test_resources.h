#ifndef URX_TESTS_UI_SUPPORT_TEST_RESOURCES_H_
#define URX_TESTS_UI_SUPPORT_TEST_RESOURCES_H_

#include <ui/resource.h>

namespace urx
{
    // The documents of tests/ui/fixtures, compiled like the builtin ones.
    extern const resource_t         test_resources[];
    extern const resource_set_t     test_resource_set;
}

#endif // URX_TESTS_UI_SUPPORT_TEST_RESOURCES_H_
