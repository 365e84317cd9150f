/*
 * Runs plug-in tasks on the LV2 host's worker. submit() sends a small message holding the task
 * pointer, and work() checks the message and runs the task.
 */
#include <container/lv2/lv2_executor.h>

#include <string.h>

namespace urx
{
    LV2Executor::LV2Executor(LV2_Worker_Schedule *schedule):
        schedule(schedule)
    {
    }

    bool LV2Executor::submit(ITask *task)
    {
        // Only an idle task can be submitted, so one already waiting is not queued twice.
        if (!change_task_state(task, ITask::TASK_IDLE, ITask::TASK_SUBMITTED))
            return false;

        lv2_worker_message_t msg;
        msg.magic = LV2_WORKER_MAGIC;
        msg.zero  = 0;
        msg.task  = task;
        if (schedule->schedule_work(schedule->handle, sizeof(msg), &msg) == LV2_WORKER_SUCCESS)
            return true;

        // The host refused the message, so the task becomes idle again and can be resubmitted.
        change_task_state(task, ITask::TASK_IDLE);
        return false;
    }

    void LV2Executor::work(const void *data, uint32_t size)
    {
        lv2_worker_message_t msg;
        if ((data == nullptr) || (size != sizeof(msg)))
            return;
        // The host's copy need not be aligned for a pointer.
        memcpy(&msg, data, sizeof(msg));
        if ((msg.magic != LV2_WORKER_MAGIC) || (msg.task == nullptr))
            return;
        run_task(msg.task);
    }
}
