#ifndef URX_CORE_TASK_H_
#define URX_CORE_TASK_H_

#include <atomic>

namespace urx
{
    class IExecutor;

    // Slow work submitted to an executor. State and code are written by the
    // worker and read by the submitter: both are atomic, the state stored
    // last with release and read with acquire, so a completed() task's code
    // is visible.
    class ITask
    {
        public:
            enum task_state_t
            {
                TASK_IDLE,
                TASK_SUBMITTED,
                TASK_ACTIVE,
                TASK_COMPLETED
            };

        private:
            friend class IExecutor;

            ITask                    *next; // queue link, null outside a queue
            std::atomic<int>          code; // result of the last run()
            std::atomic<task_state_t> task_state;

        public:
            ITask();
            virtual ~ITask();

            ITask(const ITask &)            = delete;
            ITask &operator=(const ITask &) = delete;

        public:
            // Worker thread: the task's work; returns a status code.
            virtual int run();

        public:
            // Any thread.
            task_state_t state() const { return task_state.load(std::memory_order_acquire); }
            bool         idle() const { return state() == TASK_IDLE; }
            bool         completed() const { return state() == TASK_COMPLETED; }
            // Any thread, once completed() is true.
            int get_code() const { return code.load(std::memory_order_acquire); }
    };
}

#endif // URX_CORE_TASK_H_
