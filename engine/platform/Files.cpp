/*
 * Wraps POSIX file calls so that absence comes back as none or false, while most other failures
 * become FileError carrying the path and the system's reason. Reads go through ReadAllBytes, which
 * the text and asynchronous forms build on. ReplaceAtomically writes a temporary file and renames
 * it over the target, and its order of steps is what protects the old contents. Descriptors are
 * owned by Fd, so they are closed when an exception passes.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/jobs/ThreadPool.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) { return std::strerror(err); }

// ENOTDIR arises when a parent in the path is itself a file, as in "a.txt/b", so nothing can exist
// there. A refused permission is not absence.
bool IsAbsence(int err) { return err == ENOENT || err == ENOTDIR; }

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Hands the descriptor to the caller, who must close it; the destructor then sees -1 and does
    // nothing.
    int Release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// write may take fewer bytes than asked: of 100 bytes it may take 60, and the next round sends the
// other 40. The path serves the error message alone.
void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, "write failed: " + Reason(errno));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

FileTime FromTimespec(std::int64_t sec, std::int64_t nsec) {
    using namespace std::chrono;
    // The clock's tick may be coarser than a nanosecond, so the cast drops what does not fit.
    return FileTime(duration_cast<FileTime::duration>(seconds(sec) + nanoseconds(nsec)));
}

}  // namespace

bool Files::Exists(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::Delete(const fs::path& path) {
    // unlink removes a symbolic link itself, not the file it points to.
    if (::unlink(path.c_str()) == 0) return true;
    if (IsAbsence(errno)) return false;
    throw FileError(path, "cannot delete: " + Reason(errno));
}

std::optional<FileTime> Files::CreationTime(const fs::path& path) {
#ifdef STATX_BTIME
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        // The kernel marks in stx_mask what it filled in, so a clear bit means no birth time and
        // the modification time stands in.
        if (sx.stx_mask & STATX_BTIME) return FromTimespec(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
        return FromTimespec(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    }
    if (IsAbsence(errno)) return std::nullopt;
    // ENOSYS means the kernel lacks statx; the plain stat below then answers with the modification
    // time.
    if (errno != ENOSYS) throw FileError(path, "cannot read its times: " + Reason(errno));
#endif
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (IsAbsence(errno)) return std::nullopt;
        throw FileError(path, "cannot read its times: " + Reason(errno));
    }
    return FromTimespec(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

std::optional<std::uint64_t> Files::Size(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (IsAbsence(errno)) return std::nullopt;
        throw FileError(path, "cannot read its size: " + Reason(errno));
    }
    // A folder gives none here, whereas ReadAllBytes throws for it.
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const fs::path& path) {
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile, such as the browser
    // opener.
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) {
        if (IsAbsence(errno)) return std::nullopt;
        throw FileError(path, "cannot open: " + Reason(errno));
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the check holds for the very file being read even
    // if the path is replaced.
    if (::fstat(f.fd, &st) != 0) throw FileError(path, "cannot read: " + Reason(errno));
    if (!S_ISREG(st.st_mode)) throw FileError(path, "not a file");
    std::vector<std::uint8_t> bytes;
    // The size is just a hint for the allocation; the loop reads until the end, so a file that
    // grows or shrinks meanwhile is still handled.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, "read failed: " + Reason(errno));
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

std::optional<std::string> Files::ReadAllText(const fs::path& path) {
    auto bytes = ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

Task<std::optional<std::vector<std::uint8_t>>> Files::ReadAllBytesAsync(fs::path path) {
    // The job owns its path, so the caller's copy may go before it runs.
    return ThreadPool::Shared().Run([path = std::move(path)] { return ReadAllBytes(path); });
}

std::ofstream Files::OpenWrite(const fs::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::out | std::ios::trunc);
    // Covers opening alone; the caller has to check the stream for later write errors.
    if (!out.is_open()) throw FileError(path, "cannot open for writing: " + Reason(errno));
    return out;
}

void Files::ReplaceAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // A bare name such as "prefs.txt" has no parent, so the current folder is used.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!path.has_filename()) throw FileError(path, "not a file name");
    // Hidden, unique name next to the target, so the rename stays within one file system.
    std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp replaces the X characters inside temp, so from here on temp holds the real name.
    // The new file is open to its owner alone.
    Fd f(::mkostemp(temp.data(), O_CLOEXEC));
    if (f.fd < 0) throw FileError(path, "cannot create a temporary file: " + Reason(errno));
    try {
        struct stat old {};
        // Carries the old file's permissions over, as the rename would otherwise leave the
        // temporary file's narrower ones.
        if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(f.fd, old.st_mode & 07777);
        WriteAll(f.fd, bytes.data(), bytes.size(), path);
        // The data must reach the disk before the rename, or a power cut could leave the new name
        // on incomplete contents.
        if (::fsync(f.fd) != 0) throw FileError(path, "cannot flush to the disk: " + Reason(errno));
        // Released first, so the destructor cannot close the same number again if close reports an
        // error.
        if (::close(f.Release()) != 0) throw FileError(path, "cannot close: " + Reason(errno));
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw FileError(path, "cannot replace: " + Reason(errno));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The rename itself is only durable once the folder is flushed.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file is already in place, so a failed folder flush is not reported.
    if (dir.fd >= 0) ::fsync(dir.fd);
}

void Files::ReplaceAtomically(const fs::path& path, std::string_view text) {
    ReplaceAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Files::ShortDate(FileTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (!::localtime_r(&t, &local)) return "0000-00-00";
    char buf[32];
    // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 5 print as "2024-03-05".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return buf;
}

}  // namespace engine
