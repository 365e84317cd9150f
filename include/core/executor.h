#ifndef URX_CORE_EXECUTOR_H_
#define URX_CORE_EXECUTOR_H_

#include <core/task.h>

namespace urx
{
    // Background task submission; submit() never blocks.
    class IExecutor
    {
        public:
            IExecutor() = default;
            virtual ~IExecutor();

            IExecutor(const IExecutor &)            = delete;
            IExecutor &operator=(const IExecutor &) = delete;

        public:
            // Any thread, typically the audio thread: queues an idle task;
            // false when it is refused (the task then stays idle).
            virtual bool submit(ITask *task);
            // Owner's thread: stops the executor; later submissions fail.
            virtual void shutdown();

        protected:
            static void change_task_state(ITask *task, ITask::task_state_t state);
            // Compares and sets the state at once: false when it was not `from`.
            static bool   change_task_state(ITask *task, ITask::task_state_t from, ITask::task_state_t to);
            static void   link_task(ITask *tail, ITask *task);
            static ITask *next_task(ITask *task);
            // Active, code 0, run(), code stored, completed, in this order.
            static void run_task(ITask *task);
    };
}

#endif // URX_CORE_EXECUTOR_H_
