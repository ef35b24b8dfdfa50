#include "core/atomic_file.hpp"

#include <stdexcept>
#include <system_error>

#include "core/platform.hpp"

namespace varnelle {

void create_missing_folder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("could not create the folder " + path_text(folder) + ": " + ec.message());
}

void flush_folder_of(const std::filesystem::path& path, FileOps& ops) {
    const std::filesystem::path folder = path.parent_path();
    ops.flush_folder(folder.empty() ? std::filesystem::path(".") : folder);
}

namespace {

// Writes bytes to the file just opened, flushes it to disk and closes it.
void write_open_file_durably(std::string_view bytes, FileOps& ops) {
    try {
        ops.write(bytes);
        // On disk before anything points at it (a rename, a finished copy), so a crash leaves the
        // old file or the new one, never an empty one.
        ops.flush_to_disk();
    } catch (...) {
        try {
            ops.close();
        } catch (...) {
            // the write's error is the one to report
        }
        throw;
    }
    ops.close();
}

}  // namespace

void write_file_durably(const std::filesystem::path& path, std::string_view bytes, FileOps& ops) {
    ops.open_truncate(path);
    write_open_file_durably(bytes, ops);
}

void append_file_durably(const std::filesystem::path& path, std::string_view bytes, FileOps& ops) {
    ops.open_append(path);
    write_open_file_durably(bytes, ops);
}

void replace_file_atomically(const std::filesystem::path& target, const std::filesystem::path& tmp,
                             std::string_view bytes, FileOps& ops) {
    write_file_durably(tmp, bytes, ops);
    ops.rename_over(tmp, target);
    flush_folder_of(target, ops);
}

void save_json_document(const std::filesystem::path& path, const Json& doc, FileOps& ops) {
    create_missing_folder(path);
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    replace_file_atomically(path, tmp, write_progress_layout(doc, platform_eol()), ops);
}

}  // namespace varnelle
