// The file system service: the persistent-data folder (what the client writes on the device)
// and the packaged-content folder (what ships with it), file reads that report failures
// instead of throwing, atomic writes, and the checks that keep outside names inside a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem {
public:
    using Path = std::filesystem::path;
    using Bytes = std::vector<std::uint8_t>;

    // The folder the client writes to (preferences, copied configuration, caches). Set by the
    // executable and by tests; by default a folder under the system's temporary directory.
    static Path dataFolder();
    static void setDataFolder(Path folder);
    // The folder of packaged content (content/ of the source tree by default).
    static Path contentFolder();
    static void setContentFolder(Path folder);
    // Back to the default folders.
    static void resetFolders();

    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);
    static bool isFile(const Path& path);

    // Whole-file reads. On failure: nullopt and one log line naming the path and the reason.
    static std::optional<Bytes> readBytes(const Path& path);
    static std::optional<std::string> readText(const Path& path);
    // The same reads without a log line, for callers that report the failure themselves;
    // `reason` receives why the read failed.
    static std::optional<Bytes> tryReadBytes(const Path& path, std::string& reason);

    // Writes the whole file: parent folders are created, the data goes to a temporary file in
    // the same folder which then replaces the target, so the target holds either the old or
    // the new contents, never part of either. False (and a log line) on failure.
    static bool writeBytes(const Path& path, std::span<const std::uint8_t> bytes);
    static bool writeText(const Path& path, std::string_view text);

    // True when no file is at the path afterwards (a missing file counts as deleted); a
    // directory is not deleted.
    static bool deleteFile(const Path& path);
    // Creates the folder and its parents; true when the folder exists afterwards.
    static bool createDirectory(const Path& path);
    // Why no file can be made in the folder (the system's reason), empty when one can: a probe
    // file is made and removed, which also holds where permission bits do not (a read-only
    // mount, a system folder, a run as root).
    static std::string unwritableReason(const Path& folder);
    // Copies a file over any existing target, atomically as writeBytes does.
    static bool copyFile(const Path& from, const Path& to);
    // Names of the entries of a folder, sorted; empty (with a log line) when it cannot be read.
    static std::vector<std::string> listDirectory(const Path& path);

    // True for URLs of the "file:" scheme (any letter case).
    static bool isFileUrl(std::string_view url);
    // The path of a file URL. "file://", "file:///" and "file:////" followed by a path all
    // name the same absolute path: the slashes after the scheme collapse to one. The rest is
    // taken as written (callers build these URLs by concatenating raw paths, so nothing is
    // percent-decoded). Nullopt for other URLs or an empty path.
    static std::optional<Path> fromFileUrl(std::string_view url);

    // The "file://" address of a path. A relative path is made absolute against the working
    // folder first: after "file://" a relative folder would read as a host name. The rest stays
    // as written. Every file address the client builds goes through here.
    static std::string toFileUrl(const Path& path);

    // Joins a name that came from outside (the server, a downloaded index) under `base`.
    // Refuses, with a log line, absolute names, ".." segments, empty names and NUL bytes, so
    // the result always lies inside `base`.
    static std::optional<Path> resolveInside(const Path& base, std::string_view relative);

    // Test hook: while set, writes stop half-way through the temporary file and report
    // failure, as if the process died before the replace.
    static void setInterruptWritesForTests(bool interrupt);
};

}  // namespace engine
