#include "SystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

int openFile(const char* path, int flags) { return ::open(path, flags); }

}  // namespace

const SystemCalls& realSystemCalls() {
    static const SystemCalls calls{openFile, ::fstat, ::stat, ::pread, ::pwrite, ::fsync, ::close, ::fstatfs};
    return calls;
}
