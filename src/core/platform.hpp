#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace varnelle {

// What the core needs from the operating system beyond the standard library; defined in
// platform.cpp, the one file that differs between Windows and POSIX.

// The value of an environment variable as a path (read as wide characters on Windows),
// or nothing when the variable is absent. An empty value is present.
std::optional<std::filesystem::path> environment_path(const char* name);

// The user's home folder. Throws std::runtime_error when it cannot be found.
std::filesystem::path home_dir();

// Local broken-down time of a time_t.
std::tm local_time(std::time_t t);

// A path as UTF-8 text, for messages.
inline std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace varnelle
