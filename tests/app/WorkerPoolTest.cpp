/*
 * Tests that the pool hands back answers by job index, whichever process computed them, and that a
 * dying worker or a stop request fails the whole run with a message instead of partial answers.
 * Jobs in the first test put their process id in the answer, which shows where they ran.
 */
#include "app/WorkerPool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

namespace app {
namespace {

TEST(WorkerPool, AnswersInJobOrderWhateverTheWorkersAndTheirPace) {
    // Early jobs take longest, so the workers finish them out of order; the answers are long
    // enough to arrive in several reads.
    const WorkerPool::Job job = [](int index) {
        // Job 0 sleeps 24 ms and job 11 only 2 ms. The length and letter of the answer also depend
        // on the index, so a swapped or cut answer shows up.
        usleep(static_cast<useconds_t>((12 - index) * 2000));
        return std::to_string(getpid()) + ":" + std::string(10000 + index, 'a' + index % 26);
    };
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        WorkerPool pool(workers);
        std::vector<int> progress;
        pool.OnProgress([&progress](int done) { progress.push_back(done); });
        std::string error;
        const auto answers = pool.Run(12, job, error);
        ASSERT_TRUE(answers) << error;
        ASSERT_EQ(answers->size(), 12u);
        std::set<std::string> processes;
        for (int i = 0; i < 12; ++i) {
            const std::string& answer = (*answers)[static_cast<std::size_t>(i)];
            const std::size_t colon = answer.find(':');
            processes.insert(answer.substr(0, colon));
            EXPECT_EQ(answer.substr(colon + 1), std::string(10000 + i, 'a' + i % 26));
        }
        EXPECT_EQ(processes.size(), static_cast<std::size_t>(workers));
        EXPECT_EQ(processes.count(std::to_string(getpid())), workers == 1 ? 1u : 0u)
            << "one worker runs the jobs here, several run them in children";
        // Progress counts finished jobs rather than naming them, so it rises by one even when jobs
        // end out of order.
        EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
}

TEST(WorkerPool, AWorkerThatDiesFailsTheRunAndSaysHow) {
    WorkerPool pool(3);
    std::string error;
    const auto answers = pool.Run(
        6,
        [](int index) {
            if (index == 4)
                raise(SIGKILL);
            return std::string("fine");
        },
        error);
    EXPECT_FALSE(answers);
    EXPECT_EQ(error, "a worker stopped during job 4 (killed by signal 9)");
}

TEST(WorkerPool, AStopRequestEndsTheWorkers) {
    WorkerPool pool(2);
    int asked = 0;
    // Says no three times and yes from the fourth call on, so the pool has to keep asking while
    // its workers are blocked in pause.
    pool.StopWhen([&asked] { return ++asked > 3; });
    std::string error;
    const auto answers = pool.Run(
        4,
        [](int) {
            pause();  // until the pool ends the worker
            return std::string();
        },
        error);
    EXPECT_FALSE(answers);
    EXPECT_EQ(error, "stopped");
}

}  // namespace
}  // namespace app
