// The client's start to the first frame of its login screen, beside a bare program linked to the
// same shared libraries (its floor: the loader mapping and relocating them), both started
// alternately in one run, so that the ratio compares like with like (the goal: at most 1.3),
// the ratio of their median times.
// The client runs headless on the driven clock for as many frames as the login screen takes to
// open (found once before timing), on a data folder of an earlier start, each program's file
// cached as a copied program's is (see cacheWhole).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "work_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& workFolder() { return benchwork::workFolder("vermilion-startup-bench"); }

// Runs the program with its output (both streams) into the file; the exit status, or -1 when
// it could not be started or did not exit normally. `extraEnvironment` is added to this one's.
int run(const std::vector<std::string>& args, const fs::path& output,
        const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Puts a program's file in the page cache as a copied or installed program is: written back,
// dropped, then read whole. A file the linker has just written is cached in small pieces, which
// the kernel maps at each start more slowly than the large ones a whole read leaves: the same
// client timed 0.1 to 0.15 higher over the bare program straight from its link than as a copy.
// Both programs go through this, so that the ratio compares their work and not how their files
// came into the cache.
void cacheWhole(const std::string& program) {
    const int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

// The middle of the times (the mean of the middle two for an even count), 0 for none. The
// ratios compare medians: on a shared machine a few starts held up by other work move a mean by
// a tenth of the ratio from run to run.
double median(std::vector<double> seconds) {
    if (seconds.empty()) return 0;
    const size_t half = seconds.size() / 2;
    std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(half), seconds.end());
    const double upper = seconds[half];
    if (seconds.size() % 2 == 1) return upper;
    return (*std::max_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(half)) + upper) / 2;
}

// The client to start: this build's, or another build's named by VERMILION_STARTUP_CLIENT (to
// compare two builds against the same floor).
std::string clientPath() {
    const char* other = std::getenv("VERMILION_STARTUP_CLIENT");
    return other != nullptr && *other != '\0' ? std::string(other) : VERMILION_CLIENT_PATH;
}

// The client's arguments for a run of `frames` frames.
std::vector<std::string> clientRun(int frames) {
    return {clientPath(), "--data", (workFolder() / "data").string(), "--content",
            VERMILION_CONTENT_DIR, "--frames", std::to_string(frames), "--log-level", "error"};
}

bool opensLogin(int frames) {
    const fs::path output = workFolder() / "search.txt";
    return run(clientRun(frames), output) == 0 &&
           readAll(output).find("opened: panels/LoginPanel") != std::string::npos;
}

// The fewest frames after which the login screen is open (a first start prepares the data
// folder on the way); none when it does not open within the search.
std::optional<int> framesToLogin() {
    constexpr int kMost = 512;
    if (!opensLogin(kMost)) return std::nullopt;
    int low = 0;  // does not open
    int high = kMost;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (opensLogin(mid) ? high : low) = mid;
    }
    return high;
}

// The shared libraries the program loads, by file name.
std::set<std::string> loadedLibraries(const std::string& program) {
    const fs::path output = workFolder() / "libraries.txt";
    run({program}, output, {"LD_TRACE_LOADED_OBJECTS=1"});
    std::set<std::string> names;
    std::istringstream lines(readAll(output));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        if (words >> name) names.insert(fs::path(name).filename().string());
    }
    return names;
}

void BM_StartToLoginScreenOverBareProgram(benchmark::State& state) {
    const std::set<std::string> client = loadedLibraries(clientPath());
    const std::set<std::string> bare = loadedLibraries(VERMILION_BARE_PATH);
    if (client != bare || client.empty()) {
        state.SkipWithError("the bare program does not load the client's shared libraries");
        return;
    }
    const std::optional<int> frames = framesToLogin();
    if (!frames) {
        state.SkipWithError("the login screen did not open");
        return;
    }
    const std::vector<std::string> clientArgs = clientRun(*frames);
    const std::vector<std::string> bareArgs = {VERMILION_BARE_PATH};
    cacheWhole(clientPath());
    cacheWhole(VERMILION_BARE_PATH);
    const fs::path output = workFolder() / "run.txt";
    using Clock = std::chrono::steady_clock;
    std::vector<double> clientSeconds;
    std::vector<double> bareSeconds;
    bool failed = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        failed |= run(clientArgs, output) != 0;
        const auto t1 = Clock::now();
        failed |= run(bareArgs, output) != 0;
        const auto t2 = Clock::now();
        clientSeconds.push_back(std::chrono::duration<double>(t1 - t0).count());
        bareSeconds.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    if (failed) state.SkipWithError("a run failed");
    const double clientMedian = median(clientSeconds);
    const double bareMedian = median(bareSeconds);
    state.counters["frames"] = *frames;
    state.counters["client_ms"] = clientMedian * 1e3;
    state.counters["bare_ms"] = bareMedian * 1e3;
    state.counters["client_over_bare"] = clientMedian / bareMedian;
}
BENCHMARK(BM_StartToLoginScreenOverBareProgram)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// `--help` alone: everything before the options are read, and reading them.
void BM_HelpOverBareProgram(benchmark::State& state) {
    const std::vector<std::string> helpArgs = {clientPath(), "--help"};
    const std::vector<std::string> bareArgs = {VERMILION_BARE_PATH};
    cacheWhole(clientPath());
    cacheWhole(VERMILION_BARE_PATH);
    const fs::path output = workFolder() / "help.txt";
    using Clock = std::chrono::steady_clock;
    std::vector<double> helpSeconds;
    std::vector<double> bareSeconds;
    bool failed = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        failed |= run(helpArgs, output) != 0;
        const auto t1 = Clock::now();
        failed |= run(bareArgs, output) != 0;
        const auto t2 = Clock::now();
        helpSeconds.push_back(std::chrono::duration<double>(t1 - t0).count());
        bareSeconds.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    if (failed) state.SkipWithError("a run failed");
    const double help = median(helpSeconds);
    const double bare = median(bareSeconds);
    state.counters["help_ms"] = help * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["help_over_bare"] = help / bare;
}
BENCHMARK(BM_HelpOverBareProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) { return benchwork::runAndRemove(argc, argv, workFolder()); }
