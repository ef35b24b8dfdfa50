#include <stdexcept>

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

// Copies the former folder beside the new one and moves it into place only once whole,
// so a copy that fails part way never passes for a finished migration.
void seed_from_former(const fs::path& former, const fs::path& folder) {
    fs::path partial = folder;
    partial += ".partial";
    fs::remove_all(partial);  // left by a copy that was cut off
    try {
        fs::copy(former, partial, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::rename(partial, folder);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        throw;
    }
}

}  // namespace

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
