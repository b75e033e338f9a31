/*
 * Runs numbered jobs either in the calling process or in forked children, each joined to the
 * parent by its own socket pair. The parent sends a job number; the child answers with that
 * number, a length and the text, which the parent gathers in a buffer per worker until the answer
 * is whole. Answers are stored by job number, so the order in which workers finish does not show
 * in the result. When the numbers run out, the parent shuts its sending side, and the child reads
 * the end and exits. Failures after the first fork end and reap the remaining children before the
 * run returns.
 */
#include "app/WorkerPool.h"

#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace app {
namespace {

// How often the run looks at its stop request while the workers are busy.
constexpr int kPollMilliseconds = 100;

// One send may take only part of the bytes, so it repeats until all are gone. MSG_NOSIGNAL makes a
// closed peer a false return here instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// False for an error and for the end of the stream alike; Serve takes either as the end of its
// jobs.
bool ReadAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The child's side: job numbers come in, answers (number, length, text) go out, until the
// parent has no more jobs.
[[noreturn]] void Serve(int fd, const WorkerPool::Job& job, pid_t parent) {
    // The parent decides when the run stops; a child left alone by a dead parent stops too.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    WorkerPool::EndWithParent(parent);
    for (std::int32_t index = 0; ReadAll(fd, &index, sizeof index);) {
        std::string answer;
        try {
            answer = job(index);
        } catch (...) {
            // An exception must not unwind into the copied stack of the parent's code. The parent
            // sees the stream end and reports "exit code 70".
            _exit(70);
        }
        const auto length = static_cast<std::uint32_t>(answer.size());
        if (!SendAll(fd, &index, sizeof index) || !SendAll(fd, &length, sizeof length) ||
            !SendAll(fd, answer.data(), answer.size()))
            _exit(71);
    }
    // _exit: the copy of the parent's state (its streams, its tests) is not this child's to end.
    _exit(0);
}

// A pid of -1 means there is no child left to wait for, and an fd of -1 that the parent's end is
// closed.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    int job = -1;        // the job it runs, or -1
    std::string buffer;  // answer bytes read so far
};

// Blocks until the child has ended, and reaps it. Callers then set the pid to -1, so that endAll
// neither signals nor waits for a number the system may have given to another process.
std::string HowItEnded(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return "it could not be waited for";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

// Takes every whole answer out of the worker's buffer; false when it is garbled.
bool TakeAnswers(Worker& worker, std::vector<std::optional<std::string>>& answers,
                 std::vector<int>& finished) {
    constexpr std::size_t kHeader = sizeof(std::int32_t) + sizeof(std::uint32_t);
    while (worker.buffer.size() >= kHeader) {
        std::int32_t index = 0;
        std::uint32_t length = 0;
        std::memcpy(&index, worker.buffer.data(), sizeof index);
        std::memcpy(&length, worker.buffer.data() + sizeof index, sizeof length);
        // The answer is still arriving: with 7 bytes of text after the 8-byte header, a buffer of
        // 10 bytes stays as it is until all 15 are there.
        if (worker.buffer.size() < kHeader + length)
            return true;
        // A worker holds one job at a time, so another number means that the stream is out of
        // step.
        if (index != worker.job)
            return false;
        answers[static_cast<std::size_t>(index)] = worker.buffer.substr(kHeader, length);
        worker.buffer.erase(0, kHeader + length);
        finished.push_back(index);
        worker.job = -1;
    }
    return true;
}

}  // namespace

void WorkerPool::EndWithParent(pid_t parent) {
    // The request comes before the check: a parent that dies after it triggers the signal, and one
    // that died earlier shows as a changed parent pid. The other order would leave a gap between
    // the two.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(1);
}

int WorkerPool::AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(CPU_COUNT(&set), 1);
}

std::optional<std::vector<std::string>> WorkerPool::Run(int count, const Job& job,
                                                        std::string& error) {
    if (count <= 0)
        return std::vector<std::string>{};
    if (workers_ <= 1 || count == 1)
        return RunHere(count, job, error);
    return RunForked(count, job, error);
}

std::optional<std::vector<std::string>> WorkerPool::RunHere(int count, const Job& job,
                                                            std::string& error) {
    std::vector<std::string> answers;
    for (int index = 0; index < count; ++index) {
        answers.push_back(job(index));
        // A job cut short by the stop request has no true answer.
        if (stop_ && stop_()) {
            error = "stopped";
            return std::nullopt;
        }
        if (progress_)
            progress_(index + 1);
    }
    return answers;
}

std::optional<std::vector<std::string>> WorkerPool::RunForked(int count, const Job& job,
                                                              std::string& error) {
    // No more workers than jobs: 8 workers for 3 jobs make 3 forks, and each has a first job to
    // take.
    std::vector<Worker> workers(static_cast<std::size_t>(std::min(workers_, count)));
    // Closing the socket lets an idle child read the end and leave; `kill` is for children that
    // may be in the middle of a job. The wait leaves no zombies behind.
    const auto endAll = [&workers](bool kill) {
        for (Worker& worker : workers) {
            if (worker.fd >= 0)
                close(worker.fd);
            worker.fd = -1;
            if (worker.pid > 0) {
                if (kill)
                    ::kill(worker.pid, SIGTERM);
                waitpid(worker.pid, nullptr, 0);
            }
            worker.pid = -1;
        }
    };
    // What the children inherit must not be written twice.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t parent = getpid();
    for (Worker& worker : workers) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            endAll(true);
            return std::nullopt;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // The other workers' ends stay with the parent, or their children would never hear
            // that the jobs are over.
            for (const Worker& other : workers)
                if (other.fd >= 0)
                    close(other.fd);
            close(ends[0]);
            // Serve never returns, so the child cannot go on with this loop and fork workers of
            // its own.
            Serve(ends[1], job, parent);
        }
        // With the child's end still open here, the parent would never read an end of stream when
        // the child dies.
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            endAll(true);
            return std::nullopt;
        }
        worker.pid = pid;
        worker.fd = ends[0];
    }

    std::vector<std::optional<std::string>> answers(static_cast<std::size_t>(count));
    // `next` is the first job not handed out yet and `done` counts the answers, so next - done
    // jobs are running.
    int next = 0;
    int done = 0;
    const auto giveNext = [&](Worker& worker) {
        if (next < count) {
            const std::int32_t index = next;
            if (!SendAll(worker.fd, &index, sizeof index))
                return false;
            worker.job = next++;
        } else {
            // No more jobs: the worker reads the end and leaves.
            shutdown(worker.fd, SHUT_WR);
        }
        return true;
    };
    for (Worker& worker : workers)
        if (!giveNext(worker)) {
            error = "a worker ended before its first job (" + HowItEnded(worker.pid) + ")";
            worker.pid = -1;
            endAll(true);
            return std::nullopt;
        }

    while (done < count) {
        if (stop_ && stop_()) {
            error = "stopped";
            endAll(true);
            return std::nullopt;
        }
        std::vector<pollfd> polled;
        // Closed workers keep their place, so that polled[w] belongs to workers[w]; poll ignores a
        // negative fd.
        for (const Worker& worker : workers)
            polled.push_back({worker.fd, POLLIN, 0});
        const int ready = poll(polled.data(), polled.size(), kPollMilliseconds);
        // An interrupted poll is no failure: the loop below is skipped and the stop request is
        // asked again.
        if (ready < 0 && errno != EINTR) {
            error = std::string("cannot wait for the workers: ") + std::strerror(errno);
            endAll(true);
            return std::nullopt;
        }
        for (std::size_t w = 0; ready > 0 && w < workers.size(); ++w) {
            Worker& worker = workers[w];
            if (!(polled[w].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char chunk[4096];
            const ssize_t got = read(worker.fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (worker.job < 0) {
                    // Its jobs are over and it has left; poll skips a closed slot.
                    close(worker.fd);
                    worker.fd = -1;
                    continue;
                }
                error = "a worker stopped during " + name_(worker.job) + " (" +
                        HowItEnded(worker.pid) + ")";
                // HowItEnded has already reaped this child.
                worker.pid = -1;
                endAll(true);
                return std::nullopt;
            }
            // A read brings at most 4096 bytes, so an answer of 10000 needs at least three; the
            // buffer keeps the part between passes.
            worker.buffer.append(chunk, static_cast<std::size_t>(got));
            std::vector<int> finished;
            if (!TakeAnswers(worker, answers, finished)) {
                error = "a worker answered out of turn";
                endAll(true);
                return std::nullopt;
            }
            for (std::size_t k = 0; k < finished.size(); ++k) {
                ++done;
                if (progress_)
                    progress_(done);
            }
            if (!finished.empty() && !giveNext(worker)) {
                error = "a worker stopped between jobs (" + HowItEnded(worker.pid) + ")";
                worker.pid = -1;
                endAll(true);
                return std::nullopt;
            }
        }
    }
    // Each worker got its end of jobs from giveNext after its last answer, so they leave unforced
    // and only need reaping.
    endAll(false);
    std::vector<std::string> result;
    for (std::optional<std::string>& answer : answers)
        result.push_back(std::move(*answer));
    return result;
}

}  // namespace app
