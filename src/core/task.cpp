/*
 * Starts a task idle and unlinked, with a default run() returning 0.
 */
#include <core/task.h>

#include <stddef.h>

namespace urx
{
    ITask::ITask():
        next(nullptr), code(0), task_state(TASK_IDLE)
    {
    }

    ITask::~ITask()
    {
    }

    int ITask::run()
    {
        return 0;
    }
}
