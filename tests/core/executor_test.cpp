#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <core/native_executor.h>
#include <core/status.h>

using namespace urx;

namespace
{
    // Records its run in a shared order list and returns a chosen code.
    class OrderTask: public ITask
    {
        public:
            std::vector<int>   *order;
            std::mutex         *guard;
            int                 id;
            int                 result;

            OrderTask(std::vector<int> *order, std::mutex *guard, int id, int result = 0):
                order(order), guard(guard), id(id), result(result) {}

            int run() override
            {
                std::lock_guard<std::mutex> lock(*guard);
                order->push_back(id);
                return result;
            }
    };

    // Blocks in run() until released, so that a test can hold the worker.
    class GateTask: public ITask
    {
        public:
            std::atomic<bool>   entered{false};
            std::atomic<bool>   release{false};
            std::atomic<bool>   finished{false};

            int run() override
            {
                entered = true;
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                finished = true;
                return STATUS_OK;
            }
    };

    // A submit that finds the queue taken by the worker's look at it is
    // refused rather than kept waiting; a caller tries again in its next
    // cycle, as this does.
    bool submit_when_free(IExecutor &ex, ITask *t, int ms = 5000)
    {
        for (int i = 0; i < ms; ++i)
        {
            if (ex.submit(t))
                return true;
            if (t->state() != ITask::TASK_IDLE)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    bool wait_for(const std::atomic<bool> &flag, int ms = 5000)
    {
        for (int i = 0; (i < ms) && (!flag); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return flag;
    }

    bool wait_completed(const ITask &t, int ms = 5000)
    {
        for (int i = 0; (i < ms) && (!t.completed()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return t.completed();
    }
}

TEST(Task, StartsIdle)
{
    ITask t;
    EXPECT_TRUE(t.idle());
    EXPECT_FALSE(t.completed());
    EXPECT_EQ(t.get_code(), 0);
    EXPECT_EQ(t.run(), 0);

    IExecutor base;
    EXPECT_FALSE(base.submit(&t));
    EXPECT_TRUE(t.idle());
}

TEST(NativeExecutor, RunsInSubmissionOrderWithCodes)
{
    std::vector<int> order;
    std::mutex guard;
    OrderTask a(&order, &guard, 1), b(&order, &guard, 2, 5), c(&order, &guard, 3, -1);

    NativeExecutor ex;
    ASSERT_TRUE(submit_when_free(ex, &a));
    ASSERT_TRUE(submit_when_free(ex, &b));
    ASSERT_TRUE(submit_when_free(ex, &c));
    // Already queued: a second submission is refused.
    EXPECT_FALSE(ex.submit(&a));

    ASSERT_TRUE(wait_completed(c));
    ASSERT_TRUE(a.completed());
    ASSERT_TRUE(b.completed());
    EXPECT_EQ(a.get_code(), 0);
    EXPECT_EQ(b.get_code(), 5);
    EXPECT_EQ(c.get_code(), -1);
    {
        std::lock_guard<std::mutex> lock(guard);
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    }

    // A completed task is not idle and cannot be submitted again.
    EXPECT_FALSE(ex.submit(&b));
    ex.shutdown();
}

TEST(NativeExecutor, ActiveTaskIsRefused)
{
    NativeExecutor ex;
    GateTask gate;
    ASSERT_TRUE(submit_when_free(ex, &gate));
    ASSERT_TRUE(wait_for(gate.entered));
    EXPECT_EQ(gate.state(), ITask::TASK_ACTIVE);
    EXPECT_FALSE(ex.submit(&gate));
    gate.release = true;
    ASSERT_TRUE(wait_completed(gate));
    ex.shutdown();
}

TEST(NativeExecutor, ShutdownLetsRunningTaskFinish)
{
    NativeExecutor ex;
    GateTask gate;
    ASSERT_TRUE(submit_when_free(ex, &gate));
    ASSERT_TRUE(wait_for(gate.entered));

    std::atomic<bool> done(false);
    std::thread stopper([&] { ex.shutdown(); done = true; });

    // Shutdown waits for the running task instead of cancelling it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done);
    EXPECT_FALSE(gate.finished);

    gate.release = true;
    stopper.join();
    EXPECT_TRUE(gate.finished);
    EXPECT_TRUE(gate.completed());
    EXPECT_EQ(gate.get_code(), STATUS_OK);

    // Afterwards every submission is refused and the task stays idle.
    ITask late;
    EXPECT_FALSE(ex.submit(&late));
    EXPECT_TRUE(late.idle());
    ex.shutdown();
}

TEST(NativeExecutor, ShutdownDrainsQueue)
{
    std::vector<int> order;
    std::mutex guard;
    std::vector<OrderTask *> tasks;
    NativeExecutor *ex = new NativeExecutor();
    for (int i = 0; i < 4; ++i)
    {
        tasks.push_back(new OrderTask(&order, &guard, i));
        ASSERT_TRUE(submit_when_free(*ex, tasks.back()));
    }
    // The destructor shuts down on its own.
    delete ex;
    for (OrderTask *t: tasks)
    {
        EXPECT_TRUE(t->completed());
        delete t;
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(NativeExecutor, BusyQueueRefusesWithoutBlocking)
{
    // Many submitters race for the queue lock: each submission either
    // queues its task or leaves it idle, and every queued task runs once.
    constexpr int THREADS = 4, PER_THREAD = 50;
    std::vector<int> order;
    std::mutex guard;
    std::vector<OrderTask *> tasks;
    for (int i = 0; i < THREADS * PER_THREAD; ++i)
        tasks.push_back(new OrderTask(&order, &guard, i));

    std::atomic<int> accepted(0);
    {
        NativeExecutor ex;
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < PER_THREAD; ++i)
                {
                    OrderTask *task = tasks[t * PER_THREAD + i];
                    if (ex.submit(task))
                        ++accepted;
                    else
                        EXPECT_TRUE(task->idle());
                }
            });
        for (std::thread &th: threads)
            th.join();
        ex.shutdown();
    }

    int completed = 0;
    for (OrderTask *t: tasks)
    {
        completed += t->completed() ? 1 : 0;
        delete t;
    }
    EXPECT_EQ(completed, accepted.load());
    EXPECT_EQ(int(order.size()), accepted.load());
    EXPECT_GT(accepted.load(), 0);
}
