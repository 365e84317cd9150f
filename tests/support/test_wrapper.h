#ifndef URX_TESTS_SUPPORT_TEST_WRAPPER_H_
#define URX_TESTS_SUPPORT_TEST_WRAPPER_H_

#include <stddef.h>

#include <core/wrapper.h>

namespace urx
{
    namespace test
    {
        // The adapter as the plug-in sees it: no executor; redraw requests
        // are counted.
        class TestWrapper: public IWrapper
        {
            private:
                size_t          draw_requests;

            public:
                TestWrapper(): draw_requests(0) {}

                virtual void    query_display_draw() override;
                virtual bool    draws_inline_display() const override { return true; }

                size_t          display_requests() const    { return draw_requests; }
        };
    }
}

#endif // URX_TESTS_SUPPORT_TEST_WRAPPER_H_
