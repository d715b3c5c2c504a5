// Moving, copying and replacing files of the host so that a file is whole at
// its path at every instant, and finding the temporaries of writes that a
// killed process never finished. All paths are host paths (UTF-8, absolute).
//
// A file is replaced by writing a temporary beside it (TempNameBeside),
// putting that on disk and renaming it over the old one: a rename within a
// folder is atomic, so a reader sees the old file or the new one, never a
// part. A move between file systems cannot be a rename; it becomes such a
// copy followed by the removal of the source.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// Renames a file: 0, or the errno of the failure (EXDEV when the two paths
// lie on different file systems).
int HostRename(const std::string& from, const std::string& to);

// Tests: a hook that HostRename asks first; a result other than 0 fails the
// rename with that errno (EXDEV: as if the paths lay on two file systems).
// Null removes it.
using HostRenameHook = std::function<int(const std::string& from, const std::string& to)>;
void SetHostRenameHookForTest(HostRenameHook hook);

// Copies a file over `to` through a synced temporary beside it, keeping the
// permission bits of `from`; the folder of `to` must exist. False with the
// reason in `why` when the copy failed; `to` is then as it was.
bool CopyHostFile(const std::string& from, const std::string& to, std::string* why = nullptr);

// Moves a file over `to`: a rename, or across file systems a copy as
// CopyHostFile and then the removal of `from`. False with the reason in
// `why` when the file was not moved (`from` then stays where it was; a copy
// whose source could not be removed counts as moved).
bool MoveHostFile(const std::string& from, const std::string& to, std::string* why = nullptr);

// Whether a file name (without folder) is one of TempNameBeside's; `pid`
// receives the id of the process that wrote it.
bool IsTempName(const std::string& name, int* pid = nullptr);

// Removes, below a folder (recursively, never through a symbolic link), the
// temporaries whose writer no longer runs. Those that carry this process's
// own id are taken for the leftovers of an earlier process of that id, so
// call this before the process writes any file. Returns how many went.
int RemoveStaleTempFiles(const std::string& folder);

// The bytes of an open file, read whole into memory of their own. Large
// files are read into memory mapped for them in large pages where the host
// has them, which costs far less than faulting it in page by page. Bytes() is null for an empty file;
// Size() is what could be read (less than the file said when it ended
// sooner).
class cHostFileBytes {
public:
    cHostFileBytes() = default;
    cHostFileBytes(FILE* fp, size_t size);
    ~cHostFileBytes();
    cHostFileBytes(cHostFileBytes&& o) noexcept;
    cHostFileBytes& operator=(cHostFileBytes&& o) noexcept;
    cHostFileBytes(const cHostFileBytes&) = delete;
    cHostFileBytes& operator=(const cHostFileBytes&) = delete;
    const char* Bytes() const { return m_pData; }
    size_t Size() const { return m_nSize; }

private:
    void Release();
    char* m_pData = nullptr;
    size_t m_nSize = 0;     // bytes read
    size_t m_nMapped = 0;   // bytes mapped (0: allocated with new[])
};

// The bytes of an open regular file mapped read-only, straight from the
// host's file cache: nothing is copied and no page is cleared for them.
// Bytes() is null when the file could not be mapped (the caller then reads
// it). A mapping keeps the file it was made of: a save that renames a new
// file over its path leaves the mapped bytes as they were.
class cHostFileMap {
public:
    cHostFileMap() = default;
    // Maps the first `size` bytes of the file (its size when it was opened).
    cHostFileMap(FILE* fp, size_t size);
    ~cHostFileMap();
    cHostFileMap(cHostFileMap&& o) noexcept;
    cHostFileMap& operator=(cHostFileMap&& o) noexcept;
    cHostFileMap(const cHostFileMap&) = delete;
    cHostFileMap& operator=(const cHostFileMap&) = delete;
    const char* Bytes() const { return m_pData; }
    size_t Size() const { return m_nSize; }

private:
    void Release();
    char* m_pData = nullptr;
    size_t m_nSize = 0;
};
