#pragma once

#include <filesystem>
#include <string_view>

#include "core/json_file.hpp"

namespace varnelle {

// The file-system steps of a durable replacement, behind an interface so that a test
// can check their order and inject failures. Each step throws std::runtime_error
// (or std::filesystem::filesystem_error) with a one-line reason on failure.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual void open_truncate(const std::filesystem::path& path) = 0;  // create or truncate
    virtual void open_append(const std::filesystem::path& path) = 0;    // create, or write on at its end
    virtual void write(std::string_view bytes) = 0;
    virtual void flush_to_disk() = 0;  // fsync / FlushFileBuffers of the open file
    virtual void close() = 0;
    virtual void rename_over(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void flush_folder(const std::filesystem::path& folder) = 0;  // no-op where unsupported
    virtual void remove(const std::filesystem::path& path) = 0;  // deletes a file; none there is no error
};

// The real file system (the one platform-specific file of the core).
FileOps& real_file_ops();

// Creates or truncates path, writes bytes to it, flushes it to disk and closes it.
void write_file_durably(const std::filesystem::path& path, std::string_view bytes, FileOps& ops);

// Creates path or goes on at its end, writes bytes, flushes it to disk and closes it.
void append_file_durably(const std::filesystem::path& path, std::string_view bytes, FileOps& ops);

// Writes bytes to tmp, flushes it to disk, closes it, renames it over target in one
// atomic step, then flushes the folder. On failure the target is untouched.
void replace_file_atomically(const std::filesystem::path& target, const std::filesystem::path& tmp,
                             std::string_view bytes, FileOps& ops);

// Creates the folder of path when it is missing (removed while the program ran). Throws
// std::runtime_error with a one-line reason.
void create_missing_folder(const std::filesystem::path& path);

// Flushes the folder of path (the current folder when path has none), so that a name just
// created, renamed or removed there is on disk too.
void flush_folder_of(const std::filesystem::path& path, FileOps& ops);

// Replaces path with doc in the progress layout, through path.tmp, creating the folder when it
// is missing (removed while the program ran). Throws std::runtime_error with a one-line reason.
void save_json_document(const std::filesystem::path& path, const Json& doc, FileOps& ops);

}  // namespace varnelle
