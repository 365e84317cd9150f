/*
 * Gives executors a base that refuses tasks, and helpers for queueing and running them. Tasks form
 * a singly linked list through their own next field, and run_task() takes one through the active
 * state to completed, storing its return code on the way.
 */
#include <core/executor.h>

#include <stddef.h>

namespace urx
{
    IExecutor::~IExecutor()
    {
    }

    bool IExecutor::submit(ITask *)
    {
        return false;
    }

    void IExecutor::shutdown()
    {
    }

    void IExecutor::change_task_state(ITask *task, ITask::task_state_t state)
    {
        task->task_state.store(state, std::memory_order_release);
    }

    bool IExecutor::change_task_state(ITask *task, ITask::task_state_t from, ITask::task_state_t to)
    {
        // from is a by-value copy, so a failed exchange does not tell the caller the actual state.
        return task->task_state.compare_exchange_strong(from, to, std::memory_order_acq_rel);
    }

    void IExecutor::link_task(ITask *tail, ITask *task)
    {
        tail->next = task;
        task->next = nullptr;
    }

    ITask *IExecutor::next_task(ITask *task)
    {
        ITask *next = task->next;
        task->next  = nullptr;
        return next;
    }

    void IExecutor::run_task(ITask *task)
    {
        change_task_state(task, ITask::TASK_ACTIVE);
        task->code.store(0, std::memory_order_relaxed);
        const int code = task->run();
        task->code.store(code, std::memory_order_relaxed);
        // The release store of the state publishes the code with it.
        change_task_state(task, ITask::TASK_COMPLETED);
    }
}
