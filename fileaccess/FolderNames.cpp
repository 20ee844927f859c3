/*
 * Scans one folder's raw names until the caller's test accepts one.
 */
#include "FolderNames.h"

#include <dirent.h>

#include <memory>

bool folderHoldsName(const std::string& folder, const std::function<bool(std::string_view name)>& matches) {
    // The unique_ptr closes the folder on every return, even when `matches` throws.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != ".." && matches(name)) return true;
    }
    return false;
}
