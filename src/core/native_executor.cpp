/*
 * Runs submitted tasks one at a time on a single worker thread, in the order they were queued.
 * submit() appends to a linked list threaded through the tasks themselves, and the loop in run()
 * detaches the head and executes it. Both sides guard head and tail with a lock that can only be
 * tried: submit() gives up at once when it is taken, while the worker and shutdown() sleep and try
 * again.
 */
#include <core/native_executor.h>

#include <stddef.h>
#include <time.h>

namespace urx
{
    // The worker polls its queue this often while idle.
    static constexpr long POLL_NSEC = 100 * 1000 * 1000;

    static void poll_sleep()
    {
        struct timespec ts = { 0, POLL_NSEC };
        nanosleep(&ts, nullptr);
    }

    NativeExecutor::NativeExecutor():
        thread(), head(nullptr), tail(nullptr), lock(1), stop(false), started(false), joined(false)
    {
        started = pthread_create(&thread, nullptr, thread_entry, this) == 0;
    }

    NativeExecutor::~NativeExecutor()
    {
        shutdown();
    }

    bool NativeExecutor::try_lock()
    {
        // The lock holds 1 when free and 0 when taken, so a failed try writes 0 over 0 and changes
        // nothing.
        return lock.exchange(0, std::memory_order_acquire) == 1;
    }

    void NativeExecutor::unlock()
    {
        lock.store(1, std::memory_order_release);
    }

    bool NativeExecutor::submit(ITask *task)
    {
        // Without a worker a queued task would never run.
        if ((task == nullptr) || (!started))
            return false;
        if (!change_task_state(task, ITask::TASK_IDLE, ITask::TASK_SUBMITTED))
            return false;
        if (!try_lock())
        {
            // Back to idle, so that the caller can submit the same task again later.
            change_task_state(task, ITask::TASK_IDLE);
            return false;
        }
        if (tail != nullptr)
            link_task(tail, task);
        else
        {
            next_task(task);
            head = task;
        }
        tail = task;
        unlock();
        return true;
    }

    void NativeExecutor::shutdown()
    {
        // The first call keeps the lock for good; a second one would wait for it forever.
        if (joined)
            return;

        // Take the lock once the queue has drained and keep it: every
        // later submit() is refused.
        while (true)
        {
            if (try_lock())
            {
                if (head == nullptr)
                    break;
                unlock();
            }
            poll_sleep();
        }

        if (started)
        {
            // A task still running finishes before the worker ends.
            stop.store(true, std::memory_order_release);
            pthread_join(thread, nullptr);
        }
        joined = true;
    }

    void *NativeExecutor::thread_entry(void *arg)
    {
        static_cast<NativeExecutor *>(arg)->run();
        return nullptr;
    }

    void NativeExecutor::run()
    {
        while (!stop.load(std::memory_order_acquire))
        {
            if (!try_lock())
            {
                poll_sleep();
                continue;
            }
            ITask *task = head;
            if (task == nullptr)
            {
                unlock();
                poll_sleep();
                continue;
            }
            head = next_task(task);
            // A stale tail would make the next submit() link its task behind one that has already
            // left the queue.
            if (head == nullptr)
                tail = nullptr;
            unlock();

            // Runs outside the lock, so a long task does not make submit() fail.
            run_task(task);
        }
    }
}
