#include "screens/history.hpp"

#include <algorithm>

#include "core/rounding.hpp"
#include "screens/text.hpp"

namespace varnelle {

namespace {

constexpr std::size_t HISTORY_SHOWN = 30;

std::string text_of(const Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return {};
    const Json& value = record[key];
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

long long number_of(const Json& record, const char* key) {
    // Only whole numbers count: a count such as 1e300 in a damaged file cannot be converted.
    if (!record.is_object() || !record.contains(key) || !record[key].is_number_integer()) return 0;
    return record[key].get<long long>();
}

std::vector<ShownSession> shown_sessions(const Json& sessions, const SessionArchive* archive) {
    std::vector<ShownSession> shown;
    if (!sessions.is_array()) return shown;
    const std::size_t first = sessions.size() - std::min(HISTORY_SHOWN, sessions.size());
    for (std::size_t n = first; n < sessions.size(); ++n) {
        const Json& record = sessions[n];
        ShownSession s{n, &record, qs(text_of(record, "date")), qs(text_of(record, "mode")),
                       number_of(record, "correct"), number_of(record, "total")};
        s.pct = s.total > 0 ? percent(s.correct, s.total) : 0;
        s.kept = archive ? archive->find(n, record) : nullptr;
        shown.push_back(s);
    }
    return shown;
}

}  // namespace varnelle
