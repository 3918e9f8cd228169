/*
 * Defines fsync, fdatasync, write and close for the test program, so that calls bound to these
 * names come here first. Each checks what is armed and whether the descriptor lies in the armed
 * folder, then fails with EIO, kills the process or passes the call to the kernel. Faults and
 * interruptions share one folder prefix, so arming either moves the other to the new folder.
 */
#include "support/system_call_faults.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> armed_call{-1};      // a failing_call, or -1 when nothing fails
std::atomic<int> armed_interrupt{-1}; // an interrupted_call, or -1 when nothing is killed
std::atomic<int> failure_count{0};
char folder_prefix[PATH_MAX + 2] = {}; // the canonical folder followed by '/'

// Whether the descriptor names a file inside the armed folder; plain system calls
// only, as this runs inside close() for the whole process.
bool in_armed_folder(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    // The prefix ends in a slash, so /tmp/a/ matches /tmp/a/f but not /tmp/ab/f.
    return std::strncmp(target, folder_prefix, std::strlen(folder_prefix)) == 0;
}

bool fails(ostrel_test::failing_call call, int fd)
{
    if (armed_call.load() != call || !in_armed_folder(fd)) return false;
    ++failure_count;
    return true;
}

void end_if_interrupted(ostrel_test::interrupted_call call, int fd)
{
    // SIGKILL cannot be caught, so no destructor or buffer flush runs, as in a sudden crash.
    if (armed_interrupt.load() == call && in_armed_folder(fd)) kill(getpid(), SIGKILL);
}

int sync_call(long number, int fd)
{
    end_if_interrupted(ostrel_test::KILL_AT_SYNC, fd);
    if (fails(ostrel_test::FAIL_SYNC, fd)) {
        errno = EIO;
        return -1;
    }
    // Goes through syscall() because calling fsync() by name would come back into this file.
    return int(syscall(number, fd));
}

} // namespace

extern "C" int fdatasync(int fd)
{
    return sync_call(SYS_fdatasync, fd);
}

extern "C" int fsync(int fd)
{
    return sync_call(SYS_fsync, fd);
}

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    end_if_interrupted(ostrel_test::KILL_AT_WRITE, fd);
    if (fails(ostrel_test::FAIL_WRITE, fd)) {
        errno = EIO;
        return -1;
    }
    return ssize_t(syscall(SYS_write, fd, data, size));
}

extern "C" int close(int fd)
{
    if (fails(ostrel_test::FAIL_CLOSE, fd)) {
        // The descriptor is really closed before the failure is reported, so it does not leak.
        syscall(SYS_close, fd);
        errno = EIO;
        return -1;
    }
    return int(syscall(SYS_close, fd));
}

namespace ostrel_test {

system_call_fault::system_call_fault(failing_call call, const QString& folder)
{
    const QByteArray canonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
    std::strncpy(folder_prefix, canonical.constData(), sizeof folder_prefix - 1);
    failure_count = 0;
    // Armed last, once the prefix and the count are ready for the first call that is checked.
    armed_call = call;
}

system_call_fault::~system_call_fault()
{
    // Only the call is disarmed; the prefix stays but has no effect while nothing is armed.
    armed_call = -1;
}

call_interruption::call_interruption(interrupted_call call, const QString& folder)
{
    const QByteArray canonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
    std::strncpy(folder_prefix, canonical.constData(), sizeof folder_prefix - 1);
    armed_interrupt = call;
}

call_interruption::~call_interruption()
{
    armed_interrupt = -1;
}

int system_call_fault::failures() const
{
    return failure_count.load();
}

} // namespace ostrel_test
