/*
 * Counts redraw requests instead of drawing, for display_requests() to report.
 */
#include <support/test_wrapper.h>

namespace urx
{
    namespace test
    {
        void TestWrapper::query_display_draw()
        {
            ++draw_requests;
        }
    }
}
