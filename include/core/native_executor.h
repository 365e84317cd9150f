#ifndef URX_CORE_NATIVE_EXECUTOR_H_
#define URX_CORE_NATIVE_EXECUTOR_H_

#include <pthread.h>
#include <atomic>
#include <core/executor.h>

namespace urx
{
    // Runs queued tasks one after the other on a worker thread of its own.
    class NativeExecutor: public IExecutor
    {
        private:
            pthread_t         thread;
            ITask            *head;
            ITask            *tail;
            std::atomic<int>  lock;    // 1 free, 0 taken
            std::atomic<bool> stop;    // asks the worker to end
            bool              started; // the worker thread exists
            bool              joined;  // shutdown() is complete

        public:
            // Owner's thread: starts the worker.
            NativeExecutor();
            // Owner's thread: shuts down when the owner has not.
            virtual ~NativeExecutor() override;

        public:
            // Any thread: never blocks; false when the queue is busy, the task
            // is not idle, the worker never started or after shutdown().
            virtual bool submit(ITask *task) override;
            // Owner's thread: waits until the queue is empty, lets a running
            // task finish and joins the worker; may sleep. Idempotent.
            virtual void shutdown() override;

        private:
            static void *thread_entry(void *arg);
            void         run();
            bool         try_lock();
            void         unlock();
    };
}

#endif // URX_CORE_NATIVE_EXECUTOR_H_
