#include <stdexcept>
#include <string>

#include "core/atomic_file.hpp"
#include "core/json_file.hpp"
#include "core/patient_read.hpp"
#include "core/platform.hpp"
#include "core/progress.hpp"

namespace fs = std::filesystem;

namespace varnelle {

namespace {

fs::path user_root() {
    // Present but empty still counts: the folder is then relative to the working directory.
    if (auto appdata = environment_path("APPDATA")) return *appdata;
    return home_dir();
}

// Copies one regular file, flushed to disk like every file the program keeps, since the migration
// runs once only. A file that cannot be read fails this copy, naming it.
void copy_file_durably(const fs::path& from, const fs::path& to, FileOps& ops) {
    const auto cannot_copy = [&](const std::string& reason) {
        return std::runtime_error("could not copy " + path_text(from) + " from the former folder: " + reason);
    };
    std::string bytes;
    try {
        bytes = read_file_patiently(from);
    } catch (const FileReadError& e) {
        throw cannot_copy(e.reason);
    } catch (const JsonError& e) {  // no longer a regular file
        throw cannot_copy(e.what());
    }
    write_file_durably(to, bytes, ops);
}

// Copies the contents of a folder as real files and folders. A link inside is followed to a
// regular file; every other kind of entry (a link to a folder or to nothing, a pipe, a socket,
// a device) is left out, as the program keeps none of them. An entry that cannot be examined
// fails the copy, naming it.
void copy_contents(const fs::path& from, const fs::path& to, FileOps& ops) {
    fs::create_directory(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const bool link = entry.is_symlink();
        std::error_code ec;
        const fs::file_status status = entry.status(ec);  // what a link leads to
        if (ec && status.type() != fs::file_type::not_found)
            throw fs::filesystem_error("could not examine an entry of the former folder", entry.path(), ec);
        const fs::path target = to / entry.path().filename();
        if (fs::is_directory(status) && !link) {
            copy_contents(entry.path(), target, ops);
        } else if (fs::is_regular_file(status)) {
            copy_file_durably(entry.path(), target, ops);
        }
    }
}

// Copies the former folder's contents beside the new one and moves the copy into place only
// once whole, so a copy that fails part way never passes for a finished migration, and the
// next opening tries again. The former folder may itself be a link or a junction: what it
// holds is copied, so the new folder is a real one and the former one never changes.
void seed_from_former(const fs::path& former, const fs::path& folder) {
    fs::path partial = folder;
    partial += ".partial";
    fs::remove_all(partial);  // left by a copy that was cut off
    FileOps& ops = real_file_ops();
    try {
        copy_contents(former, partial, ops);
        fs::rename(partial, folder);
        flush_folder_of(folder, ops);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        throw;
    }
}

}  // namespace

fs::path user_dir_path() { return user_root() / APP_NAME; }

fs::path user_dir() {
    const fs::path root = user_root();
    const fs::path folder = root / APP_NAME;
    const fs::path former = root / OLD_APP_NAME;
    const fs::file_status status = fs::status(folder);
    if (fs::exists(status) && !fs::is_directory(status))
        throw std::runtime_error("the per-user folder is not a folder: " + path_text(folder));
    if (!fs::exists(status) && fs::is_directory(former)) seed_from_former(former, folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace varnelle
