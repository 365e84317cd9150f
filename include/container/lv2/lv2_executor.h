#ifndef URX_CONTAINER_LV2_LV2_EXECUTOR_H_
#define URX_CONTAINER_LV2_LV2_EXECUTOR_H_

#include <stddef.h>
#include <stdint.h>

#include <lv2/worker/worker.h>

#include <core/executor.h>

namespace urx
{
    // What travels through the host's worker for one task, in native byte
    // order. Both sides take its size with sizeof, so 32-bit builds (a 4-byte
    // pointer) agree with themselves.
    struct lv2_worker_message_t
    {
            uint32_t magic;
            uint32_t zero;
            ITask   *task;
    };

    constexpr uint32_t LV2_WORKER_MAGIC = 0x4C563245;

    // Runs tasks on the host's worker thread.
    class LV2Executor: public IExecutor
    {
        private:
            LV2_Worker_Schedule *schedule;

        public:
            // The thread of the plug-in's first get_executor() call.
            explicit LV2Executor(LV2_Worker_Schedule *schedule);

        public:
            // Audio thread: false, with the task left idle, when the task is
            // not idle or the host refuses to schedule it.
            virtual bool submit(ITask *task) override;

            // Host worker thread: runs the task of a message that submit()
            // sent; any other data is ignored.
            static void work(const void *data, uint32_t size);
    };
}

#endif // URX_CONTAINER_LV2_LV2_EXECUTOR_H_
