/*
 * Wraps POSIX and std::filesystem calls so that failures come back as false, nullopt or an empty
 * result, mostly with a warning in the log. Two folder paths are process-wide state behind one
 * mutex; the other operations take explicit paths and don't consult them. Reads funnel through
 * tryReadBytes and writes through writeBytes, so copyFile is just one followed by the other. A
 * write goes to a uniquely named sibling, is flushed, and is then renamed over the target. File
 * URLs and outside names are handled as text, without requiring that anything exist on disk.
 */
#include "engine/filesystem.h"

#include "engine/ascii.h"
#include "engine/services.h"

#include "engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path defaultDataFolder() {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    // Finding the temporary folder can fail, for instance when TMPDIR names something that is not
    // a directory.
    if (ec) temp = "/tmp";
    return temp / "vermilion-data";
}

// The content/ folder of the source tree this was built from. The build gives it as a
// definition on this file alone: __FILE__ is relative when a compiler cache rewrites paths.
fs::path defaultContentFolder() {
#ifdef VERMILION_DEFAULT_CONTENT_DIR
    return fs::path(VERMILION_DEFAULT_CONTENT_DIR);
#else
    // The working folder is read at the time of the call, so this default depends on when the
    // folders are first used or reset.
    return fs::current_path() / "content";
#endif
}

// The mutex guards both paths. The setters replace a path while other threads may be copying it.
struct Folders {
    std::mutex mutex;
    fs::path data = defaultDataFolder();
    fs::path content = defaultContentFolder();
};

// Built on the first call, so it is ready even for code that runs during static initialization,
// whatever the order of the source files.
Folders& folders() {
    static Folders f;
    return f;
}

std::atomic<bool> g_interruptWrites{false};
// Atomic so that two threads writing the same target at once still get different temporary names.
std::atomic<std::uint64_t> g_tempCounter{0};

std::string errnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// write() may accept fewer bytes than asked, so this advances and repeats until nothing is left. A
// signal that interrupts the call before any byte is written just causes a retry. `error` is set
// only when the result is false.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size, int& error) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The sibling shares the target's folder because rename() can't move a file across file systems.
// The process id separates processes and the counter separates calls: for "save.json" in process
// 812, the first name is "save.json.tmp.812.1".
fs::path temporarySibling(const fs::path& target) {
    std::string name = target.filename().string();
    name += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++g_tempCounter);
    return target.parent_path() / name;
}

}  // namespace

// Returns a copy made under the lock; a reference could be read while setDataFolder replaces the
// path.
FileSystem::Path FileSystem::dataFolder() {
    std::lock_guard lock(folders().mutex);
    return folders().data;
}

void FileSystem::setDataFolder(Path folder) {
    std::lock_guard lock(folders().mutex);
    folders().data = std::move(folder);
}

FileSystem::Path FileSystem::contentFolder() {
    std::lock_guard lock(folders().mutex);
    return folders().content;
}

void FileSystem::setContentFolder(Path folder) {
    std::lock_guard lock(folders().mutex);
    folders().content = std::move(folder);
}

void FileSystem::resetFolders() {
    std::lock_guard lock(folders().mutex);
    folders().data = defaultDataFolder();
    folders().content = defaultContentFolder();
}

// With the error_code overload a failed query, such as a parent folder that can't be searched,
// reads as false instead of throwing.
bool FileSystem::exists(const Path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::isDirectory(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileSystem::isFile(const Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Reads to the end of the file through one descriptor, closing it on every path out. `reason` is
// written only on failure, and an empty file gives an empty vector, not nullopt.
std::optional<FileSystem::Bytes> FileSystem::tryReadBytes(const Path& path, std::string& reason) {
    if (path.empty()) {
        reason = "empty path";
        return std::nullopt;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = errnoText(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = errnoText(errno);
        ::close(fd);
        return std::nullopt;
    }
    // open() with O_RDONLY succeeds on a directory, so the case is caught here to give a clear
    // reason.
    if (S_ISDIR(info.st_mode)) {
        reason = "is a directory";
        ::close(fd);
        return std::nullopt;
    }
    Bytes bytes;
    // The size is only a hint for the allocation. Some files report zero yet have contents, and a
    // file can grow meanwhile, so the loop below trusts read() returning 0 instead.
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            // The reason is taken before close(), which may overwrite errno.
            reason = errnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

std::optional<FileSystem::Bytes> FileSystem::readBytes(const Path& path) {
    std::string reason;
    auto bytes = tryReadBytes(path, reason);
    if (!bytes) Log::warningf("FileSystem: cannot read \"{}\": {}", path.string(), reason);
    return bytes;
}

std::optional<std::string> FileSystem::readText(const Path& path) {
    auto bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileSystem::writeBytes(const Path& path, std::span<const std::uint8_t> bytes) {
    auto fail = [&](std::string_view reason) {
        Log::warningf("FileSystem: cannot write \"{}\": {}", path.string(), reason);
        return false;
    };
    // A path that ends in a slash, such as "saves/", has no file name and is refused before any
    // folder is created.
    if (path.empty() || !path.has_filename()) return fail("no file name");

    std::error_code ec;
    fs::path parent = path.parent_path();
    // A bare name like "a.txt" has an empty parent and goes into the working folder, so there is
    // nothing to create.
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return fail(ec.message());
    }

    fs::path temp = temporarySibling(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errnoText(errno));

    // Of 9 bytes, 4 are written. The temporary file is left behind on purpose, as after a crash,
    // and the target is not touched.
    if (g_interruptWrites.load()) {
        int ignored = 0;
        writeAll(fd, bytes.data(), bytes.size() / 2, ignored);
        ::close(fd);
        return fail("interrupted");
    }

    int error = 0;
    bool ok = writeAll(fd, bytes.data(), bytes.size(), error);
    // The data must be on disk before the rename makes it visible under the real name.
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // close() runs whether or not the earlier steps worked, and can itself report a late write
    // error. Testing `ok` second keeps the first error.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    // rename() replaces an existing target in one step; readers that already have the old file
    // open keep its contents.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        // Uses the saved `error`, since unlink() may have changed errno.
        return fail(errnoText(error));
    }
    return true;
}

bool FileSystem::writeText(const Path& path, std::string_view text) {
    return writeBytes(path,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileSystem::deleteFile(const Path& path) {
    std::error_code ec;
    // symlink_status doesn't follow links: a link to a folder is deleted as a link, and the folder
    // stays.
    fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        Log::warningf("FileSystem: cannot delete \"{}\": is a directory", path.string());
        return false;
    }
    // remove() returns false without an error when the file vanished in the meantime, which counts
    // as deleted.
    if (!fs::remove(path, ec) && ec) {
        Log::warningf("FileSystem: cannot delete \"{}\": {}", path.string(), ec.message());
        return false;
    }
    return true;
}

std::string FileSystem::unwritableReason(const Path& folder) {
    std::string probe = (folder / ".vermilion-write-probe-XXXXXX").string();
    // mkstemp() fills in the X's in place, so `probe` then holds the real name that unlink()
    // needs.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

bool FileSystem::createDirectory(const Path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code statusError;
    // The outcome is judged by what is there now, not by create_directories, so a folder that
    // already existed or was made concurrently counts as success.
    if (fs::is_directory(path, statusError)) return true;
    Log::warningf("FileSystem: cannot create directory \"{}\": {}", path.string(),
                  ec ? ec.message() : std::string("a file is in the way"));
    return false;
}

// The source is held whole in memory before the target is opened for writing. Only the bytes are
// copied: the new file gets writeBytes' own mode, not the source's permissions.
bool FileSystem::copyFile(const Path& from, const Path& to) {
    std::string reason;
    auto bytes = tryReadBytes(from, reason);
    if (!bytes) {
        Log::warningf("FileSystem: cannot copy \"{}\" to \"{}\": {}", from.string(), to.string(),
                      reason);
        return false;
    }
    return writeBytes(to, *bytes);
}

std::vector<std::string> FileSystem::listDirectory(const Path& path) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    // increment(ec) reports a failure through `ec`, which ends the loop; names gathered so far are
    // then dropped instead of returned as a partial list.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    if (ec) {
        Log::warningf("FileSystem: cannot list \"{}\": {}", path.string(), ec.message());
        return {};
    }
    // Directory order is unspecified, so sorting makes the result repeatable. The comparison is by
    // byte: "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

bool FileSystem::isFileUrl(std::string_view url) {
    return startsWithNoCase(url, "file:");
}

std::optional<FileSystem::Path> FileSystem::fromFileUrl(std::string_view url) {
    if (!isFileUrl(url)) return std::nullopt;
    std::string_view rest = url.substr(5);
    std::size_t slashes = 0;
    while (slashes < rest.size() && rest[slashes] == '/') ++slashes;
    if (slashes == 0 || slashes == rest.size()) return std::nullopt;
    return Path("/" + std::string(rest.substr(slashes)));
}

std::string FileSystem::toFileUrl(const Path& path) {
    std::error_code ec;
    Path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = std::filesystem::current_path(ec) / path;
    return "file://" + absolute.generic_string();
}

std::optional<FileSystem::Path> FileSystem::resolveInside(const Path& base,
                                                          std::string_view relative) {
    auto refuse = [&](std::string_view why) -> std::optional<Path> {
        // The logged name is cut at the first NUL; without one, find() gives npos and the whole
        // name is shown.
        Log::warningf("FileSystem: refused name \"{}\" under \"{}\": {}",
                      std::string(relative.substr(0, relative.find('\0'))), base.string(), why);
        return std::nullopt;
    };
    if (relative.empty()) return refuse("empty name");
    if (relative.find('\0') != std::string_view::npos) return refuse("NUL byte in name");
    Path name{std::string(relative)};
    if (name.has_root_path()) return refuse("absolute name");
    // Whole segments are compared, so "a..b" passes while "a/../b" is refused, even though it
    // would normalize to "b". This must precede lexically_normal, which would fold such segments
    // away.
    for (const Path& part : name) {
        if (part == "..") return refuse("\"..\" segment");
    }
    // "a/./b" becomes "a/b", and "./" becomes ".", which is refused below.
    Path normal = name.lexically_normal();
    if (normal.empty() || normal == ".") return refuse("names the folder itself");
    return base / normal;
}

void FileSystem::setInterruptWritesForTests(bool interrupt) {
    g_interruptWrites = interrupt;
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// The constant exists for its initializer, which registers the reset callback during static
// initialization.
[[maybe_unused]] const bool kFiledFilesystem0 = engine::services().onReset(
    "engine::FileSystem folders", [] { engine::FileSystem::resetFolders(); });
}  // namespace
