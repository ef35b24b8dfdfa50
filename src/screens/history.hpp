#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "core/json_file.hpp"
#include "core/session_archive.hpp"

namespace varnelle {

// A session of the progress file's history as the progress screen shows it. A damaged record
// shows what it has: a count that is not a whole number as 0, a text that is not text as written.
struct ShownSession {
    std::size_t index = 0;  // in the progress file's sessions
    const Json* record = nullptr;
    QString date;
    QString mode;
    long long correct = 0;
    long long total = 0;
    int pct = 0;                          // 0 without a total
    const ArchiveEntry* kept = nullptr;   // its details in the archive, or null
};

// A count in a session record ("correct", "total"): 0 where it is missing or not a whole number.
long long number_of(const Json& record, const char* key);

// The last 30 sessions, oldest first, each with its archived details where they are kept.
std::vector<ShownSession> shown_sessions(const Json& sessions, const SessionArchive* archive);

}  // namespace varnelle
