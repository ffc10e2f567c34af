// Atomic file replacement: temporary file, fsync, rename, fsync of the folder.
#include "platform/win32/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {
// Replaces files so that a reader finds either the old contents or the new. SafeWriteFile clears
// leftovers of dead writers, writes a temporary file beside the target, flushes and closes it, and
// passes it to SafeReplaceFile, which renames it and syncs the folder. The temporary's name
// carries the writer's process id, and the clean-up reads it back to decide whether the file may
// go. Three atomic switches let tests and fuzzers interrupt, fail or speed up these steps.
std::atomic<bool> g_bInterrupt{false};
std::atomic<bool> g_bFlush{true};
std::atomic<ESafeWriteStep> g_FailAt{ESafeWriteStep::None};

bool FailsAt(ESafeWriteStep step)
{
    return g_FailAt == step;
}
std::atomic<unsigned> g_nTemporaryCounter{0};

// "saves/a.dat" gives "saves", "/a.dat" gives "/" and a bare "a.dat" gives ".".
std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// survive a power loss. Its failure is not reported, as the rename has already happened.
void SyncFolder(const std::string& path)
{
    if (!g_bFlush)
        return;
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool SyncFile(int fd)
{
    return !g_bFlush || ::fsync(fd) == 0;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // write may take fewer bytes than asked for, so the loop goes on from where it stopped; a call
    // broken off by a signal is repeated.
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool KeepDamagedFile(const std::string& path)
{
    const bool moved = std::rename(path.c_str(), (path + ".bad").c_str()) == 0;
    if (moved)
        SyncFolder(path);
    return moved;
}

bool SafeFlushFile(FILE* file)
{
    // fflush moves the stdio buffer to the system first; fsync alone would miss bytes still held
    // in the FILE.
    return std::fflush(file) == 0 && SyncFile(::fileno(file));
}

std::string SafeTemporaryPath(const std::string& path)
{
    // Process 1234 writing "a.dat" gets "a.dat.tmp1234-0", then "a.dat.tmp1234-1".
    // WriterOfTemporary parses this form, so the two must change together.
    return path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(g_nTemporaryCounter++);
}

bool SafeReplaceFile(const std::string& temporaryPath, const std::string& path)
{
    // Either failure removes the temporary file and leaves the file at path as it was.
    if (FailsAt(ESafeWriteStep::Rename) || std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        std::remove(temporaryPath.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

namespace {
// "<pid>-<n>" after ".tmp": the writer's process, or 0 for another name.
long WriterOfTemporary(const char* suffix)
{
    char* end = nullptr;
    const long pid = std::strtol(suffix, &end, 10);
    if (pid <= 0 || end == suffix || *end != '-' || !end[1])
        return 0;
    for (const char* c = end + 1; *c; ++c)
        if (*c < '0' || *c > '9')
            return 0;
    return pid;
}

bool IsWriterGone(long pid)
{
    // Signal 0 only asks whether the process exists. Any error but ESRCH, such as lacking
    // permission, counts as still running, and our own id is never gone, so other threads'
    // unfinished files are kept.
    return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the folder's temporaries of writers no longer running whose file
// name is baseName ("" for any file).
void RemoveStaleTemporaries(const std::string& folder, const std::string& baseName)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t tmp = name.rfind(".tmp");
        // The part before the last ".tmp" must equal baseName in full, so cleaning up for "a.dat"
        // leaves the temporaries of "ba.dat" alone.
        if (tmp == std::string::npos || tmp == 0 || (!baseName.empty() && name.compare(0, tmp, baseName) != 0))
            continue;
        const long pid = WriterOfTemporary(name.c_str() + tmp + 4);
        if (pid > 0 && IsWriterGone(pid))
            std::remove((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}
}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    RemoveStaleTemporaries(FolderOf(path), slash == std::string::npos ? path : path.substr(slash + 1));
}

void RemoveStaleTemporaryFilesIn(const std::string& folder)
{
    RemoveStaleTemporaries(folder.empty() ? std::string(".") : folder, "");
}

bool SafeWriteFile(const std::string& path, const void* data, size_t size)
{
    // A writer killed midway left its temporary file; the next write clears it.
    RemoveStaleTemporaryFiles(path);
    std::string temporary = SafeTemporaryPath(path);
    int fd = FailsAt(ESafeWriteStep::Open) ? -1 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A failing write leaves half the bytes behind, as a full disk would.
    const bool failWrite = FailsAt(ESafeWriteStep::Write);
    bool ok = WriteAll(fd, data, failWrite ? size / 2 : size) && !failWrite;
    ok = ok && !FailsAt(ESafeWriteStep::Flush) && SyncFile(fd);
    // close stands first so that the descriptor is released even when an earlier step failed; its
    // own error also fails the write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    if (g_bInterrupt)
        return false;  // the temporary file stays, as after a crash
    return SafeReplaceFile(temporary, path);
}

void SetSafeWriteInterruptForTests(bool interrupt) { g_bInterrupt = interrupt; }
void SetSafeWriteFlushForFuzzing(bool flush) { g_bFlush = flush; }
void SetSafeWriteFailureForTests(ESafeWriteStep step) { g_FailAt = step; }
