// The scratch folder of a benchmark program that runs other programs: one folder under the
// system's temporary folder per process, made at its first use, and a main that runs the
// benchmarks and then removes it.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace benchwork {

// The folder "<temporary folder>/<prefix>-<pid>", made at the first call; the prefix of the
// first call names it for the whole run.
inline const std::filesystem::path& workFolder(const std::string& prefix) {
    static const std::filesystem::path folder = [&prefix] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Runs the benchmarks the command line names, then removes the work folder.
inline int runAndRemove(int argc, char** argv, const std::filesystem::path& folder) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

}  // namespace benchwork
