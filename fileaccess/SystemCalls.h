// The handful of POSIX calls behind the system file access, gathered in one
// table so that a test can put a failing call in place of a real one.
#pragma once

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

struct statx;

struct SystemCalls {
    int (*open)(const char* path, int flags);
    int (*fstat)(int fd, struct stat* info);
    int (*stat)(const char* path, struct stat* info);
    ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, size_t count, off_t offset);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*fstatfs)(int fd, struct statfs* info);
    // statx of an open file (AT_EMPTY_PATH), for the mask asked.
    int (*fstatx)(int fd, unsigned mask, struct statx* info);
    // The file's generation number (the FS_IOC_GETVERSION ioctl).
    int (*generation)(int fd, unsigned* generation);
};

const SystemCalls& realSystemCalls();
