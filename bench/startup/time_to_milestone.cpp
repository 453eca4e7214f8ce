// Times one start of a program from its exec to its milestone, not to the end of its teardown:
// takes the clock, starts the program with its output on a pipe and reads it until the line that
// starts with the milestone. A line "... at NS" carries the program's own CLOCK_MONOTONIC time of
// the milestone (after its frame was drawn); a line without it is timed when read. Prints the
// milestone's time in milliseconds, then waits for the program to end (at most 30 s).
//   bench_time_to_milestone MILESTONE PROGRAM [ARGUMENTS...]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Reads and drops what the program still writes until it ends; ends it when it does not by itself.
void reap(pid_t child, int output, long long deadline) {
    int status = 0;
    char chunk[4096];
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (monotonicNs() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return;
        }
        pollfd wait{output, POLLIN, 0};
        if (poll(&wait, 1, 2) > 0 && read(output, chunk, sizeof chunk) <= 0)
            usleep(2000);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_time_to_milestone MILESTONE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string milestone = argv[1];
    int out[2];
    if (pipe(out) != 0)
        return 2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const long long start = monotonicNs();
    if (posix_spawn(&child, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "bench_time_to_milestone: cannot start %s\n", argv[2]);
        return 2;
    }
    close(out[1]);
    const long long deadline = start + 60LL * 1000000000LL;
    std::string pending;
    long long at = -1;
    char chunk[4096];
    while (at < 0 && monotonicNs() < deadline) {
        pollfd wait{out[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0)
            continue;
        const ssize_t got = read(out[0], chunk, sizeof chunk);
        if (got <= 0)
            break; // ended without its milestone
        const long long readAt = monotonicNs();
        pending.append(chunk, size_t(got));
        for (size_t end; at < 0 && (end = pending.find('\n')) != std::string::npos;
             pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line.compare(0, milestone.size(), milestone) != 0)
                continue;
            const size_t mark = line.rfind(" at ");
            at = mark == std::string::npos ? readAt : std::atoll(line.c_str() + mark + 4);
        }
    }
    reap(child, out[0], monotonicNs() + 30LL * 1000000000LL);
    close(out[0]);
    if (at < 0) {
        std::fprintf(stderr, "bench_time_to_milestone: %s never printed \"%s\"\n", argv[2],
                     milestone.c_str());
        return 1;
    }
    std::printf("%.1f\n", double(at - start) / 1e6);
    return 0;
}
