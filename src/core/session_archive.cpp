#include "core/session_archive.hpp"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/atomic_file.hpp"
#include "core/fnv1a.hpp"
#include "core/kept_copy.hpp"
#include "core/patient_read.hpp"
#include "core/platform.hpp"

namespace fs = std::filesystem;

namespace varnelle {

namespace {

// The items come last on each line, so that the index reads only what stands before them.
constexpr std::string_view ITEMS_MARK = ",\"items\":";

[[noreturn]] void refuse(const std::string& what) { throw ArchiveError("not an archived session: " + what); }

const Json& field(const Json& doc, const char* key) {
    const auto found = doc.find(key);
    if (found == doc.end()) refuse(std::string("'") + key + "' is missing");
    return *found;
}

std::string text_field(const Json& doc, const char* key) {
    const Json& value = field(doc, key);
    if (!value.is_string()) refuse(std::string("'") + key + "' is not text");
    return value.get<std::string>();
}

bool flag_field(const Json& doc, const char* key, bool otherwise) {
    const auto found = doc.find(key);
    if (found == doc.end()) return otherwise;
    if (!found->is_boolean()) refuse(std::string("'") + key + "' is not true or false");
    return found->get<bool>();
}

// A whole number from 0 to limit - 1.
std::size_t number_below(const Json& value, std::size_t limit, const std::string& what) {
    if (!value.is_number_unsigned() || value.get<Json::number_unsigned_t>() >= limit) refuse(what + " is out of range");
    return static_cast<std::size_t>(value.get<Json::number_unsigned_t>());
}

constexpr std::size_t COUNT_LIMIT = 1u << 30;
constexpr std::size_t MAX_ORDER = 64;  // choices of one question, far beyond any bank's

ArchivedItem item_of(const Json& doc, std::size_t number) {
    const std::string where = "item " + std::to_string(number);
    if (!doc.is_object()) refuse(where + " is not an object");
    ArchivedItem item;
    item.id = text_field(doc, "id");
    if (doc.contains("check")) item.check = text_field(doc, "check");
    const Json& order = field(doc, "order");
    if (!order.is_array() || order.empty() || order.size() > MAX_ORDER)
        refuse(where + ": 'order' is not an order of choices");
    std::vector<bool> taken(order.size(), false);
    for (const Json& position : order) {
        const std::size_t choice = number_below(position, order.size(), where + ": 'order'");
        if (taken[choice]) refuse(where + ": 'order' names a choice twice");
        taken[choice] = true;
        item.order.push_back(static_cast<int>(choice));
    }
    if (const auto picked = doc.find("picked"); picked != doc.end())
        item.picked = static_cast<int>(number_below(*picked, order.size(), where + ": 'picked'"));
    item.right = flag_field(doc, "right", false);
    if (item.right && !item.picked) refuse(where + " is right without a pick");
    item.marked = flag_field(doc, "marked", false);
    return item;
}

// The session of a line's document; its items only when with_items.
ArchivedSession session_of(const Json& doc, bool with_items) {
    if (!doc.is_object()) refuse("not an object");
    ArchivedSession s;
    s.index = number_below(field(doc, "session"), COUNT_LIMIT, "'session'");
    s.date = text_field(doc, "date");
    s.mode = text_field(doc, "mode");
    s.total = static_cast<int>(number_below(field(doc, "total"), COUNT_LIMIT, "'total'"));
    s.correct = static_cast<int>(number_below(field(doc, "correct"), static_cast<std::size_t>(s.total) + 1, "'correct'"));
    if (const auto seconds = doc.find("seconds"); seconds != doc.end()) {
        if (!seconds->is_number() || !std::isfinite(seconds->get<double>()) || seconds->get<double>() < 0)
            refuse("'seconds' is not a time");
        s.seconds = seconds->get<double>();
    }
    if (const auto answered = doc.find("answered"); answered != doc.end())
        s.answered = static_cast<int>(number_below(*answered, static_cast<std::size_t>(s.total) + 1, "'answered'"));
    if (!with_items) return s;
    const Json& items = field(doc, "items");
    if (!items.is_array()) refuse("'items' is not a list");
    int right = 0;
    int answered = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        s.items.push_back(item_of(items[n], n + 1));
        right += s.items.back().right ? 1 : 0;
        answered += s.items.back().picked ? 1 : 0;
    }
    if (static_cast<int>(s.items.size()) != s.total || right != s.correct || (s.answered && *s.answered != answered))
        refuse("its items do not add up to its score");
    s.answered = answered;
    return s;
}

std::string line_of(const ArchivedSession& s) {
    Json doc = Json::object();
    doc["session"] = s.index;
    doc["date"] = s.date;
    doc["mode"] = s.mode;
    doc["total"] = s.total;
    doc["correct"] = s.correct;
    if (s.seconds) doc["seconds"] = *s.seconds;
    if (s.answered) doc["answered"] = *s.answered;
    Json items = Json::array();
    for (const ArchivedItem& item : s.items) {
        Json entry = Json::object();
        entry["id"] = item.id;
        entry["check"] = item.check;
        entry["order"] = item.order;
        if (item.picked) entry["picked"] = *item.picked;
        entry["right"] = item.right;
        entry["marked"] = item.marked;
        items.push_back(std::move(entry));
    }
    doc["items"] = std::move(items);
    // ASCII only, like the progress file; a stray byte in a text must not stop the append.
    return doc.dump(-1, ' ', true, Json::error_handler_t::replace);
}

// The session of one line without its items, read from what stands before them; a line whose
// items do not come last (edited by hand) is read whole.
ArchivedSession header_of(std::string_view line) {
    if (const std::size_t mark = line.find(ITEMS_MARK); mark != std::string_view::npos) {
        try {
            return session_of(parse_json_strict(std::string(line.substr(0, mark)) + "}"), false);
        } catch (const std::runtime_error&) {
            // read whole below
        }
    }
    try {
        return session_of(parse_json_strict(std::string(line)), false);
    } catch (const JsonError& e) {
        throw ArchiveError(e.what());
    }
}

bool same_session(const ArchivedSession& a, const ArchivedSession& b) {
    return a.index == b.index && a.date == b.date && a.mode == b.mode && a.total == b.total && a.correct == b.correct;
}

std::string read_archive(const fs::path& path) {
    try {
        return read_file_patiently(path);
    } catch (const JsonError& e) {
        throw std::runtime_error("could not read " + path_text(path) + ": " + e.what());
    }
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

fs::path archive_path(const fs::path& folder, const std::string& key) { return folder / ("sessions_" + key + ".jsonl"); }

SessionArchive::SessionArchive(fs::path path_, Clock& clock, FileOps& ops)
    : path(std::move(path_)), clock_(&clock), ops_(&ops) {}

void SessionArchive::load() {
    entries_.clear();
    valid_end_ = 0;
    torn_ = false;
    report_.reset();
    loaded_ = false;
    const std::string bytes = present(path) ? read_archive(path) : std::string();
    int unreadable = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            torn_ = true;  // the append that wrote it did not finish
            break;
        }
        std::string_view line(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            try {
                entries_.push_back({header_of(line), start, line.size()});
            } catch (const ArchiveError&) {
                ++unreadable;
            }
        }
        start = end + 1;
        valid_end_ = start;
    }
    const std::string name = path_text(path.filename());
    if (torn_ && unreadable > 0) {
        report_ = "The last session in " + name + " was cut short and " + std::to_string(unreadable) +
                  " more could not be read; their details are left out.";
    } else if (torn_) {
        report_ = "The last session in " + name + " was cut short (the program was stopped while writing it); its details are left out.";
    } else if (unreadable > 0) {
        report_ = std::to_string(unreadable) + (unreadable == 1 ? " session" : " sessions") + " in " + name +
                  " could not be read; " + (unreadable == 1 ? "its" : "their") + " details are left out.";
    }
    loaded_ = true;
}

const ArchiveEntry* SessionArchive::find(std::size_t index, const Json& record) const {
    if (!record.is_object()) return nullptr;
    const auto text = [&](const char* key) {
        const auto found = record.find(key);
        return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const auto count = [&](const char* key) {
        const auto found = record.find(key);
        return found != record.end() && found->is_number_integer() ? found->get<long long>() : -1;
    };
    const std::string date = text("date"), mode = text("mode");
    const long long total = count("total"), correct = count("correct");
    // The latest line wins: an archive older than its progress file (one kept aside as
    // unreadable) may hold another session under the same index.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        const ArchivedSession& s = entry->session;
        if (s.index == index && s.date == date && s.mode == mode && s.total == total && s.correct == correct) return &*entry;
    }
    return nullptr;
}

ArchivedSession SessionArchive::read(const ArchiveEntry& entry) const {
    const std::string bytes = read_archive(path);
    if (entry.offset + entry.length > bytes.size()) throw ArchiveError("the session is no longer in " + path_text(path.filename()));
    try {
        ArchivedSession s = session_of(parse_json_strict(bytes.substr(entry.offset, entry.length)), true);
        if (!same_session(s, entry.session)) throw ArchiveError("the session is no longer in " + path_text(path.filename()));
        return s;
    } catch (const JsonError& e) {
        throw ArchiveError(e.what());
    }
}

bool SessionArchive::append(const ArchivedSession& session) {
    if (!loaded_) load();
    for (const ArchiveEntry& entry : entries_)
        if (same_session(entry.session, session)) return false;
    const std::string line = line_of(session) + "\n";
    create_missing_folder(path);
    loaded_ = false;  // until the line is known to be there
    if (torn_) {
        // A crash cut the last line short: the next line must not go on from it.
        fs::path tmp = path;
        tmp += ".tmp";
        replace_file_atomically(path, tmp, read_archive(path).substr(0, valid_end_), *ops_);
        torn_ = false;
    }
    append_file_durably(path, line, *ops_);
    flush_folder_of(path, *ops_);  // a new file's name is on disk too

    ArchivedSession header = session;
    header.items.clear();
    entries_.push_back({std::move(header), valid_end_, line.size() - 1});
    valid_end_ += line.size();
    loaded_ = true;
    return true;
}

std::optional<fs::path> SessionArchive::reset() {
    std::optional<fs::path> kept;
    std::error_code ec;
    if (present(path) && fs::file_size(path, ec) > 0) {
        kept = kept_copy_path(path, "before-reset", clock_->local_now());
        ops_->rename_over(path, *kept);
    } else {
        ops_->remove(path);
    }
    flush_folder_of(path, *ops_);
    entries_.clear();
    valid_end_ = 0;
    torn_ = false;
    loaded_ = true;
    return kept;
}

std::string question_check(const Question& q) {
    // The choices, each with its length, and the key.
    std::string all;
    for (const std::string& choice : q.choices) all += std::to_string(choice.size()) + ":" + choice;
    return fnv1a_hex(all + "answer:" + std::to_string(q.answer));
}

namespace {

// The archive entry of the scored items whose session record stands at index of the progress
// file's sessions; nothing when the record is not theirs.
std::optional<ArchivedSession> session_of_scoring(const std::string& mode, const std::vector<QuizItem>& scored,
                                                  const Json& sessions, std::size_t index, std::optional<double> seconds) {
    if (!sessions.is_array() || index >= sessions.size()) return std::nullopt;
    const Json& record = sessions[index];
    const auto text = [&](const char* key) { return record.contains(key) && record[key].is_string(); };
    const auto count = [&](const char* key) { return record.contains(key) && record[key].is_number_integer(); };
    if (!record.is_object() || !text("date") || !text("mode") || !count("total") || !count("correct")) return std::nullopt;
    ArchivedSession s;
    s.index = index;
    s.date = record["date"].get<std::string>();
    s.mode = record["mode"].get<std::string>();
    s.total = record["total"].get<int>();
    s.correct = record["correct"].get<int>();
    s.seconds = seconds;
    s.answered = 0;
    int right = 0;
    for (const QuizItem& item : scored) {
        s.items.push_back({item.q->id, question_check(*item.q), item.order, item.picked, item.right(), item.marked});
        *s.answered += item.picked ? 1 : 0;
        right += item.right() ? 1 : 0;
    }
    if (s.mode != mode || s.total != static_cast<int>(s.items.size()) || s.correct != right) return std::nullopt;
    return s;
}

}  // namespace

ArchivedSession archived_session(const Quiz& quiz, const Progress& progress, std::optional<double> seconds) {
    const Json& sessions = progress.data.at("sessions");
    if (!quiz.finished || sessions.empty()) throw std::logic_error("archived_session: the quiz has not been scored");
    auto s = session_of_scoring(quiz.mode, quiz.scored, sessions, sessions.size() - 1, seconds);
    if (!s) throw std::logic_error("archived_session: the last session record is not this quiz's");
    return std::move(*s);
}

std::optional<ArchivedSession> archived_from_journal(const Quiz& quiz, const Progress& progress) {
    if (!quiz.sessions_before_scoring || progress.session_count() <= *quiz.sessions_before_scoring) return std::nullopt;
    return session_of_scoring(quiz.mode, items_to_score(quiz), progress.data.at("sessions"), *quiz.sessions_before_scoring,
                              quiz.used_before);
}

ReopenedSession reopen(const ArchivedSession& session, const Bank& bank) {
    std::unordered_map<std::string_view, const Question*> questions;
    for (const Question& q : bank.questions) questions.emplace(q.id, &q);
    ReopenedSession reopened;
    for (const ArchivedItem& item : session.items) {
        const auto found = questions.find(item.id);
        if (found == questions.end()) {
            reopened.missing.push_back(item.id);
            continue;
        }
        const Question& q = *found->second;
        if (item.order.size() != q.choices.size() || (!item.check.empty() && item.check != question_check(q))) {
            reopened.changed.push_back(item.id);
            continue;
        }
        QuizItem shown;
        shown.q = &q;
        shown.order = item.order;
        shown.picked = item.picked;
        shown.marked = item.marked;
        reopened.items.push_back(std::move(shown));
    }
    return reopened;
}

}  // namespace varnelle
