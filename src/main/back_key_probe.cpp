#include "back_key_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "app/main_component.h"

namespace client {

namespace {

// The copy's answer comes within this long or is taken as none: a taker that never returns
// would otherwise hold the script for ever. A bound on a failure's report, not a condition any
// answer depends on.
constexpr int kAnswerBoundMs = 60'000;

// In the copy: cut every line to the outside but the answer's pipe, then press.
[[noreturn]] void pressInCopy(int answerFd) {
    const int quiet = ::open("/dev/null", O_RDWR);
    if (quiet >= 0) {
        ::dup2(quiet, STDIN_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
    }
    // The server's connection, files and the rest are closed: the copy's own descriptors only
    // (the running game keeps its own).
    constexpr int kAnswer = 3;
    if (::dup2(answerFd, kAnswer) != kAnswer) ::_exit(1);
    ::closefrom(kAnswer + 1);
    const char answer = app::Main::handOverBackKey() ? 't' : 'q';
    (void)!::write(kAnswer, &answer, 1);
    ::_exit(0);
}

}  // namespace

BackKeyAnswer probeBackKey(std::string& problem) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        problem = fmt::format("no pipe for the back key's probe: {}", std::strerror(errno));
        return BackKeyAnswer::Unknown;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        problem = fmt::format("the back key's probe could not be started: {}", std::strerror(errno));
        ::close(fds[0]);
        ::close(fds[1]);
        return BackKeyAnswer::Unknown;
    }
    if (pid == 0) pressInCopy(fds[1]);
    ::close(fds[1]);
    char answer = 0;
    pollfd ready{fds[0], POLLIN, 0};
    int polled;
    do {
        polled = ::poll(&ready, 1, kAnswerBoundMs);
    } while (polled < 0 && errno == EINTR);
    const bool read = polled > 0 && ::read(fds[0], &answer, 1) == 1;
    ::close(fds[0]);
    if (!read) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!read) {
        if (polled == 0) problem = "the back key's probe gave no answer";
        else if (WIFSIGNALED(status)) problem = fmt::format("the back key's probe ended by signal {} without an answer", WTERMSIG(status));
        else problem = fmt::format("the back key's probe ended with status {} without an answer", WEXITSTATUS(status));
        return BackKeyAnswer::Unknown;
    }
    return answer == 'q' ? BackKeyAnswer::AsksToLeave : BackKeyAnswer::Taken;
}

}  // namespace client
