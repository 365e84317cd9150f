/*
 * A task for tests whose run() leaves a count and a fixed status to check.
 */
#ifndef URX_TESTS_CONTAINER_LV2_LV2_COUNTING_TASK_H_
#define URX_TESTS_CONTAINER_LV2_LV2_COUNTING_TASK_H_

#include <atomic>

#include <core/task.h>

namespace urx
{
    namespace test
    {
        // A task that counts its runs and returns 5.
        class CountingTask: public ITask
        {
            public:
                // Atomic, so one thread may read it while another is in run().
                std::atomic<int>    runs{0};

                virtual int run() override
                {
                    ++runs;
                    return 5;
                }
        };
    }
}

#endif // URX_TESTS_CONTAINER_LV2_LV2_COUNTING_TASK_H_
