// Whether a volume's file numbers can be trusted on Windows, with the system
// calls behind the answer gathered in one table so that a test can give the
// answers of another file system, of a share or of Wine.
#pragma once

#include <string>

struct VolumeCalls {
    // The name of the file system that holds an open file ("NTFS", "FAT32"),
    // or false when the system does not tell.
    bool (*fileSystemName)(void* file, std::wstring& name);
    // Whether the file lies on a share reached through a network protocol.
    bool (*onShare)(void* file);
    // Whether the program runs under Wine.
    bool (*underWine)();
};

const VolumeCalls& realVolumeCalls();

// NTFS keeps a file's number for the file's life; FAT derives it from where
// the name lies in its folder, which a rename can move, other file systems
// may not number files at all, and a share's numbers are whatever its server
// makes of them. Wine answers "NTFS" for whatever Unix file system it sees,
// and hands out the inode numbers of FUSE or FAT, which change whenever the
// kernel forgets the file: under Wine no file system can be told, and the
// numbers are never trusted.
bool fileNumbersTrusted(void* file, const VolumeCalls& calls = realVolumeCalls());
