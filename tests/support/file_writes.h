// Counts the writes the program makes to the files of one folder, from the kernel's own change
// notices (inotify): how often a file was replaced (a temporary file renamed over it, as every
// save does) and how often it was written in place. Reading a file, or opening it for writing
// without writing, counts as neither.
#pragma once

#include <map>
#include <string>

namespace kestal::test {

class FileWrites {
public:
    explicit FileWrites(const std::string& folder);
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    struct Count {
        int replaced = 0;
        int writtenInPlace = 0;
    };
    // What happened to the file `name` of the folder since the watch began.
    Count of(const std::string& name);

private:
    void drain();
    int m_fd = -1;
    std::map<std::string, Count> m_counts;
};

// The file's inode and modification time: equal before and after when nothing replaced or wrote it.
struct FileStamp {
    unsigned long inode = 0;
    long long modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const std::string& path);

}  // namespace kestal::test
