/*
 * Fills the call table with the real system calls, wrapping those whose signatures differ from the
 * table's.
 */
#include "SystemCalls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ::open is variadic and cannot fill the slot itself; as no mode is passed, the flags must not
// include O_CREAT.
int openFile(const char* path, int flags) { return ::open(path, flags); }

int fstatxFile(int fd, unsigned mask, struct statx* info) {
    return ::statx(fd, "", AT_EMPTY_PATH, mask, info);
}

int generationOf(int fd, unsigned* generation) { return ::ioctl(fd, FS_IOC_GETVERSION, generation); }

}  // namespace

const SystemCalls& realSystemCalls() {
    static const SystemCalls calls{openFile, ::fstat, ::stat,    ::pread,    ::pwrite,
                                   ::fsync,  ::close, ::fstatfs, fstatxFile, generationOf};
    return calls;
}
