#include "core/journal.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/atomic_file.hpp"
#include "core/fnv1a.hpp"
#include "core/json_file.hpp"
#include "core/kept_copy.hpp"
#include "core/patient_read.hpp"
#include "core/quiz_time.hpp"

namespace fs = std::filesystem;

namespace varnelle {

namespace {

// 2: each pick with the choice it means, the question's fingerprint, the record before a submit
// and the sessions before the scoring. A journal without a version is one of the first kind.
constexpr int JOURNAL_VERSION = 2;

// Changes when the question's text, choices or key change (a program update between a crash and
// the resume), so that a pick kept by its index cannot silently come to mean another choice.
std::string fingerprint(const Question& q) {
    std::string all = q.q;
    for (const std::string& choice : q.choices) all += '\0' + choice;
    all += '\0' + std::to_string(q.answer);
    return fnv1a_hex(all);
}

// The quiz at the monotonic time now; a timed quiz keeps the time left rather than its deadline,
// which means nothing to another run of the program.
Json quiz_document(const Quiz& quiz, double now) {
    Json doc = Json::object();
    doc["version"] = JOURNAL_VERSION;
    doc["mode"] = quiz.mode;
    doc["started"] = quiz.started;
    doc["feedback"] = quiz.feedback;
    if (quiz.focus) doc["focus"] = *quiz.focus;
    doc["i"] = quiz.i;
    if (quiz.deadline) doc["time_left"] = *quiz.deadline - now;
    if (quiz.sessions_before_scoring) doc["sessions_before_scoring"] = *quiz.sessions_before_scoring;
    doc["time_used"] = time_used(quiz, now);
    Json items = Json::array();
    for (const QuizItem& item : quiz.items) {
        Json entry = Json::object();
        entry["id"] = item.q->id;
        entry["fingerprint"] = fingerprint(*item.q);
        entry["order"] = item.order;
        if (item.picked) {
            entry["picked"] = *item.picked;
            entry["picked_choice"] = fnv1a_hex(item.q->choices[static_cast<std::size_t>(*item.picked)]);
        }
        entry["submitted"] = item.submitted;
        if (item.submitted && item.record_before) entry["record_before"] = *item.record_before;
        if (item.marked) entry["marked"] = true;
        items.push_back(std::move(entry));
    }
    doc["items"] = std::move(items);
    return doc;
}

void require(bool condition, const std::string& what) {
    if (!condition) throw JournalError("not a quiz journal: " + what);
}

const Json& member(const Json& object, const char* key, bool (Json::*is_kind)() const noexcept, const std::string& where) {
    const auto found = object.find(key);
    require(found != object.end() && ((*found).*is_kind)(), where + "'" + key + "' is missing or of the wrong type");
    return *found;
}

const Json* optional_member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A whole number in [0, limit), or nothing.
std::optional<std::size_t> index_below(const Json& value, std::size_t limit) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto n = value.get<Json::number_unsigned_t>();
        return n < limit ? std::optional<std::size_t>(n) : std::nullopt;
    }
    const auto n = value.get<Json::number_integer_t>();
    return n >= 0 && static_cast<std::size_t>(n) < limit ? std::optional<std::size_t>(n) : std::nullopt;
}

std::optional<int> choice_below(const Json& value, std::size_t limit) {
    const auto n = index_below(value, limit);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

bool is_order_of(const std::vector<int>& order, std::size_t choices) {
    if (order.size() != choices) return false;
    std::vector<bool> seen(choices, false);
    for (int c : order) {
        if (c < 0 || static_cast<std::size_t>(c) >= choices || seen[static_cast<std::size_t>(c)]) return false;
        seen[static_cast<std::size_t>(c)] = true;
    }
    return true;
}

struct ItemRead {
    QuizItem item;
    bool pick_dropped = false;
};

ItemRead read_item(const Json& entry, const std::unordered_map<std::string, const Question*>& questions,
                   std::size_t number, int version) {
    const std::string where = "item " + std::to_string(number) + ": ";
    require(entry.is_object(), where + "not an object");
    const std::string& id = member(entry, "id", &Json::is_string, where).get_ref<const std::string&>();
    const auto found = questions.find(id);
    if (found == questions.end()) throw JournalError("the quiz asks question '" + id + "', which the bank no longer has");
    ItemRead result;
    QuizItem& item = result.item;
    item.q = found->second;
    const std::size_t choices = item.q->choices.size();

    // An old journal cannot tell a changed question; it is taken as it stands when it fits.
    const bool changed = version >= 2 && member(entry, "fingerprint", &Json::is_string, where) != fingerprint(*item.q);

    const Json& order = member(entry, "order", &Json::is_array, where);
    for (const Json& position : order) {
        const auto choice = choice_below(position, std::max<std::size_t>(order.size(), choices));
        require(choice.has_value(), where + "'order' is not an order of the choices of '" + id + "'");
        item.order.push_back(*choice);
    }
    if (!is_order_of(item.order, choices)) {
        require(changed, where + "'order' is not an order of the choices of '" + id + "'");
        item.order.resize(choices);
        for (std::size_t p = 0; p < choices; ++p) item.order[p] = static_cast<int>(p);
    }

    item.submitted = member(entry, "submitted", &Json::is_boolean, where).get<bool>();
    if (const Json* picked = optional_member(entry, "picked")) {
        if (!changed) {
            item.picked = choice_below(*picked, choices);
            require(item.picked.has_value(), where + "'picked' is not a choice of '" + id + "'");
        } else {
            // The same choice where it stands now, found by its text; a choice that is gone is dropped.
            const Json* meant = optional_member(entry, "picked_choice");
            for (std::size_t c = 0; meant && meant->is_string() && c < choices; ++c)
                if (fnv1a_hex(item.q->choices[c]) == *meant) item.picked = static_cast<int>(c);
            result.pick_dropped = !item.picked;
        }
    }
    require(!item.submitted || item.picked || result.pick_dropped, where + "submitted without a pick");
    if (const Json* marked = optional_member(entry, "marked")) {
        require(marked->is_boolean(), where + "'marked' is not true or false");
        item.marked = marked->get<bool>();
    }
    // Without it (an item resumed from an older journal), a submitted answer counts as recorded.
    if (const Json* before = optional_member(entry, "record_before"); before && item.submitted) item.record_before = *before;
    if (result.pick_dropped) item.submitted = false;  // reconcile tells whether it was recorded
    return result;
}

bool mode_fits(const std::string& mode, bool feedback, const Bank& bank) {
    if (mode == MODE_DIAGNOSTIC || mode == MODE_MOCK) return !feedback;
    if (mode == MODE_DRILL || mode == MODE_MISSED) return feedback;
    for (const Domain& domain : bank.domains)
        if (mode == practice_mode(domain.name)) return feedback;
    return false;
}

SavedQuiz read_quiz(const Json& doc, const Bank& bank) {
    require(doc.is_object(), "not an object");
    int version = 1;
    if (const Json* v = optional_member(doc, "version")) {
        require(v->is_number_integer() && *v >= 1, "'version' is not a version number");
        if (*v > JOURNAL_VERSION) throw JournalError("it was written by a newer version of Varnelle");
        version = v->get<int>();
    }
    std::unordered_map<std::string, const Question*> questions;
    for (const Question& q : bank.questions) questions.emplace(q.id, &q);

    SavedQuiz saved;
    Quiz& quiz = saved.quiz;
    quiz.mode = member(doc, "mode", &Json::is_string, "").get<std::string>();
    quiz.started = member(doc, "started", &Json::is_string, "").get<std::string>();
    quiz.feedback = member(doc, "feedback", &Json::is_boolean, "").get<bool>();
    if (!mode_fits(quiz.mode, quiz.feedback, bank))
        throw JournalError("the program makes no quiz \"" + quiz.mode + "\"" + (quiz.feedback ? " with" : " without") + " feedback");
    if (const Json* focus = optional_member(doc, "focus")) {
        require(quiz.mode == MODE_DRILL, "focus topics on a quiz that is not a drill");
        require(focus->is_array(), "'focus' is not a list");
        quiz.focus.emplace();
        for (const Json& line : *focus) {
            require(line.is_string(), "'focus' holds something other than text");
            quiz.focus->push_back(line.get<std::string>());
        }
    }
    const Json& items = member(doc, "items", &Json::is_array, "");
    require(!items.empty(), "no items");
    std::unordered_set<std::string> asked;
    for (std::size_t n = 0; n < items.size(); ++n) {
        ItemRead read = read_item(items[n], questions, n + 1, version);
        require(asked.insert(read.item.q->id).second, "the quiz asks '" + read.item.q->id + "' twice");
        saved.picks_dropped += read.pick_dropped;
        quiz.items.push_back(std::move(read.item));
    }
    const auto i = index_below(member(doc, "i", &Json::is_number_integer, ""), quiz.items.size());
    require(i.has_value(), "'i' is not the position of an item");
    quiz.i = static_cast<int>(*i);
    for (std::size_t n = 0; n < items.size(); ++n) {
        // What the program can reach: a feedback quiz moves on only after each submit, a
        // no-feedback quiz submits nothing.
        const bool submitted = items[n]["submitted"].get<bool>();
        if (quiz.feedback)
            require(submitted == (n < *i) || n == *i, "item " + std::to_string(n + 1) + " is " +
                                                          (submitted ? "submitted ahead of the quiz" : "left behind unsubmitted"));
        else
            require(!submitted, "a submitted item in a quiz without feedback");
    }

    const int minutes = quiz_minutes(quiz, bank.meta);
    if (const Json* left = optional_member(doc, "time_left")) {
        require(left->is_number() && std::isfinite(left->get<double>()), "'time_left' is not a number of seconds");
        require(minutes > 0, "a time limit on a quiz that has none");
        const double limit = minutes * 60.0;
        require(left->get<double>() <= limit, "more time left than the quiz's limit of " + std::to_string(minutes) + " minutes");
        saved.time_left = std::max(0.0, left->get<double>());  // run out: scored as soon as it resumes
    } else {
        require(minutes == 0, "a timed quiz without its time left");
    }
    if (const Json* used = optional_member(doc, "time_used")) {
        require(used->is_number() && std::isfinite(used->get<double>()) && *used >= 0, "'time_used' is not a number of seconds");
        quiz.used_before = used->get<double>();
    }
    if (quiz.feedback)
        for (const QuizItem& item : quiz.items) require(!item.marked, "a mark for review in a quiz with feedback");
    if (const Json* before = optional_member(doc, "sessions_before_scoring")) {
        const auto count = index_below(*before, static_cast<std::size_t>(-1));
        require(count.has_value(), "'sessions_before_scoring' is not a number of sessions");
        quiz.sessions_before_scoring = *count;
    }
    return saved;
}

}  // namespace

fs::path journal_path(const fs::path& folder, const std::string& key) { return folder / ("quiz_" + key + ".json"); }

Journal::Journal(fs::path path_, Clock& clock, FileOps& ops) : path(std::move(path_)), clock_(&clock), ops_(&ops) {}

void Journal::write(const Quiz& quiz) {
    save_json_document(path, quiz_document(quiz, clock_->monotonic()), *ops_);
}

std::optional<SavedQuiz> Journal::read(const Bank& bank) const {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return std::nullopt;
    Json doc;
    try {
        doc = parse_json_strict(read_file_patiently(path));
    } catch (const FileReadError& e) {
        throw JournalUnreadable(e.reason);
    } catch (const JsonError& e) {
        throw JournalError(e.what());
    }
    return read_quiz(doc, bank);
}

void Journal::remove() {
    ops_->remove(path);
    // An unlink that is not flushed may come undone in a power cut, and a scored quiz's journal
    // would then be offered again.
    flush_folder_of(path, *ops_);
}

fs::path Journal::keep_aside() {
    const fs::path aside = kept_copy_path(path, "unreadable", clock_->local_now());
    ops_->rename_over(path, aside);
    return aside;
}

Standing reconcile(SavedQuiz& saved, const Progress& progress) {
    Quiz& quiz = saved.quiz;
    if (quiz.sessions_before_scoring && progress.session_count() > *quiz.sessions_before_scoring) return Standing::Scored;
    quiz.sessions_before_scoring.reset();
    std::vector<QuizItem> kept;
    int position = quiz.i;
    for (std::size_t n = 0; n < quiz.items.size(); ++n) {
        QuizItem& item = quiz.items[n];
        const bool recorded = item.record_before && progress.raw_record(item.q->id) != *item.record_before;
        if (item.record_before && !recorded) {
            item.submitted = false;  // its save never reached the disk: submitted again, recorded once
            item.record_before.reset();
        } else if (!item.submitted && recorded) {
            // Recorded, but its question has changed and the pick is gone: nothing left to ask.
            if (static_cast<int>(n) < quiz.i) --position;
            continue;
        }
        kept.push_back(std::move(item));
    }
    if (kept.empty()) return Standing::Scored;
    quiz.items = std::move(kept);
    quiz.i = std::clamp(position, 0, static_cast<int>(quiz.items.size()) - 1);
    if (quiz.feedback) {
        // Every answer before the current one must be submitted before the quiz can move on.
        for (int n = 0; n < quiz.i; ++n)
            if (!quiz.items[static_cast<std::size_t>(n)].submitted) {
                quiz.i = n;
                break;
            }
    }
    return Standing::Unfinished;
}

Quiz resume(SavedQuiz saved, Clock& clock) {
    const double now = clock.monotonic();
    if (saved.time_left) saved.quiz.deadline = now + *saved.time_left;
    saved.quiz.running_since = now;
    return std::move(saved.quiz);
}

SavedQuiz pause(Quiz quiz, double now) {
    SavedQuiz kept;
    if (quiz.deadline) kept.time_left = std::max(0.0, *quiz.deadline - now);
    quiz.used_before = time_used(quiz, now);
    quiz.running_since = now;
    quiz.deadline.reset();
    quiz.walk.clear();
    kept.quiz = std::move(quiz);
    return kept;
}

std::string resume_question(const Quiz& quiz) {
    return "Resume your unfinished " + quiz.mode + " from " + quiz.started + " (" + std::to_string(quiz.answered()) +
           " of " + std::to_string(quiz.items.size()) + " answered)?";
}

}  // namespace varnelle
