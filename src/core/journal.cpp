#include "core/journal.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "core/atomic_file.hpp"
#include "core/json_file.hpp"
#include "core/kept_copy.hpp"
#include "core/patient_read.hpp"

namespace fs = std::filesystem;

namespace varnelle {

namespace {

// The quiz at the monotonic time now; a timed quiz keeps the time left rather than its deadline,
// which means nothing to another run of the program.
Json quiz_document(const Quiz& quiz, double now) {
    Json doc = Json::object();
    doc["mode"] = quiz.mode;
    doc["started"] = quiz.started;
    doc["feedback"] = quiz.feedback;
    if (quiz.focus) doc["focus"] = *quiz.focus;
    doc["i"] = quiz.i;
    if (quiz.deadline) doc["time_left"] = *quiz.deadline - now;
    Json items = Json::array();
    for (const QuizItem& item : quiz.items) {
        Json entry = Json::object();
        entry["id"] = item.q->id;
        entry["order"] = item.order;
        if (item.picked) entry["picked"] = *item.picked;
        entry["submitted"] = item.submitted;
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

// A whole number in [0, limit), or nothing.
std::optional<int> index_below(const Json& value, std::size_t limit) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto n = value.get<Json::number_unsigned_t>();
        return n < limit ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
    }
    const auto n = value.get<Json::number_integer_t>();
    return n >= 0 && static_cast<std::size_t>(n) < limit ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
}

QuizItem read_item(const Json& entry, const std::unordered_map<std::string, const Question*>& questions,
                   std::size_t number) {
    const std::string where = "item " + std::to_string(number) + ": ";
    require(entry.is_object(), where + "not an object");
    const std::string& id = member(entry, "id", &Json::is_string, where).get_ref<const std::string&>();
    const auto found = questions.find(id);
    if (found == questions.end()) throw JournalError("the quiz asks question '" + id + "', which the bank no longer has");
    QuizItem item;
    item.q = found->second;
    const std::size_t choices = item.q->choices.size();

    const Json& order = member(entry, "order", &Json::is_array, where);
    std::vector<bool> seen(choices, false);
    require(order.size() == choices, where + "'order' does not fit the choices of '" + id + "'");
    for (const Json& position : order) {
        const auto choice = index_below(position, choices);
        require(choice && !seen[static_cast<std::size_t>(*choice)], where + "'order' is not an order of the choices of '" + id + "'");
        seen[static_cast<std::size_t>(*choice)] = true;
        item.order.push_back(*choice);
    }
    if (const auto picked = entry.find("picked"); picked != entry.end()) {
        item.picked = index_below(*picked, choices);
        require(item.picked.has_value(), where + "'picked' is not a choice of '" + id + "'");
    }
    item.submitted = member(entry, "submitted", &Json::is_boolean, where).get<bool>();
    require(!item.submitted || item.picked, where + "submitted without a pick");
    return item;
}

SavedQuiz read_quiz(const Json& doc, const Bank& bank) {
    require(doc.is_object(), "not an object");
    std::unordered_map<std::string, const Question*> questions;
    for (const Question& q : bank.questions) questions.emplace(q.id, &q);

    SavedQuiz saved;
    Quiz& quiz = saved.quiz;
    quiz.mode = member(doc, "mode", &Json::is_string, "").get<std::string>();
    quiz.started = member(doc, "started", &Json::is_string, "").get<std::string>();
    quiz.feedback = member(doc, "feedback", &Json::is_boolean, "").get<bool>();
    if (const auto focus = doc.find("focus"); focus != doc.end()) {
        require(focus->is_array(), "'focus' is not a list");
        quiz.focus.emplace();
        for (const Json& line : *focus) {
            require(line.is_string(), "'focus' holds something other than text");
            quiz.focus->push_back(line.get<std::string>());
        }
    }
    const Json& items = member(doc, "items", &Json::is_array, "");
    require(!items.empty(), "no items");
    for (std::size_t n = 0; n < items.size(); ++n) quiz.items.push_back(read_item(items[n], questions, n + 1));
    const auto i = index_below(member(doc, "i", &Json::is_number_integer, ""), quiz.items.size());
    require(i.has_value(), "'i' is not the position of an item");
    quiz.i = *i;
    if (const auto left = doc.find("time_left"); left != doc.end()) {
        require(left->is_number() && std::isfinite(left->get<double>()), "'time_left' is not a number of seconds");
        saved.time_left = left->get<double>();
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
    } catch (const JsonError& e) {
        throw JournalError(e.what());
    }
    return read_quiz(doc, bank);
}

void Journal::remove() { ops_->remove(path); }

fs::path Journal::keep_aside() {
    const fs::path aside = kept_copy_path(path, "unreadable", clock_->local_now());
    ops_->rename_over(path, aside);
    return aside;
}

Quiz resume(SavedQuiz saved, Clock& clock) {
    if (saved.time_left) saved.quiz.deadline = clock.monotonic() + *saved.time_left;
    return std::move(saved.quiz);
}

std::string resume_question(const Quiz& quiz) {
    return "Resume your unfinished " + quiz.mode + " from " + quiz.started + " (" + std::to_string(quiz.answered()) +
           " of " + std::to_string(quiz.items.size()) + " answered)?";
}

}  // namespace varnelle
