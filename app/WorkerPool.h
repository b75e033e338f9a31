#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Runs independent jobs on several cores. The game keeps its singletons and its log per
// process, so two worlds cannot fight side by side in one process: each worker is a forked
// copy of this process that runs one job at a time and sends its answer back through a pipe.
// A free worker takes the next job, so the slow jobs do not hold the others up; the answers
// come back in job order whatever the number of workers. With one worker the jobs run here.
// Fork only while this process has no other threads and no live world: a child would inherit
// the world's objects as the answer to every singleton.
class WorkerPool {
public:
    // Runs job `index` and returns its answer, which may be any text.
    using Job = std::function<std::string(int index)>;

    // `workers` of 1 or more.
    explicit WorkerPool(int workers) : workers_(workers) {}

    // Tells how many jobs have answered, after each answer.
    void OnProgress(std::function<void(int done)> progress) { progress_ = std::move(progress); }
    // Asked a few times a second; true stops the workers and the run fails.
    void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
    // How the error of a failed run names a job ("job 4" unless told).
    void NameJobs(std::function<std::string(int index)> name) { name_ = std::move(name); }

    // The answers of jobs 0 to count - 1, in order; nullopt and `error` when a worker could
    // not start or died, or the run was stopped.
    std::optional<std::vector<std::string>> Run(int count, const Job& job, std::string& error);
    // The cores this process may run on (as taskset allows), at least 1.
    static int AvailableCores();
    // For a child forked by `parent`: it ends when the parent does, even when the parent died
    // before the child could ask to be told (a signal right after the fork).
    static void EndWithParent(pid_t parent);

private:
    std::optional<std::vector<std::string>> RunHere(int count, const Job& job, std::string& error);
    std::optional<std::vector<std::string>> RunForked(int count, const Job& job,
                                                      std::string& error);

    int workers_;
    std::function<void(int)> progress_;
    std::function<bool()> stop_;
    std::function<std::string(int)> name_ = [](int index) {
        return "job " + std::to_string(index);
    };
};

}  // namespace app
