#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bank.hpp"
#include "clock.hpp"
#include "json_file.hpp"
#include "stats.hpp"

namespace varnelle {

inline constexpr const char* APP_NAME = "Varnelle";
inline constexpr const char* OLD_APP_NAME = "Orvindale";
inline constexpr std::size_t HISTORY_LEN = 5;
inline constexpr int MAX_BOX = 3;

struct QuestionProgress {
    long long seen = 0;
    long long correct = 0;
    int box = 0;
    std::vector<int> history;   // 0 and 1, oldest first, at most HISTORY_LEN
    std::optional<double> last;
};

// The records of a bank's questions, in their order (Progress::records_of), for the views of one
// screen to share rather than each read them again.
using QuestionRecords = std::vector<std::optional<QuestionProgress>>;

// content-area id -> [scored, right], in first-occurrence order
using ByDomain = std::vector<std::pair<std::string, std::pair<int, int>>>;

class FileOps;

// Per-user folder: $APPDATA (else home) / APP_NAME, seeded once from OLD_APP_NAME.
// Throws std::runtime_error (or filesystem_error) when it cannot be prepared.
std::filesystem::path user_dir();
// Where the per-user folder is, without preparing it: nothing is created or copied. Throws
// std::runtime_error when the home folder cannot be found.
std::filesystem::path user_dir_path();

class Progress {
public:
    // Opens <user_dir>/progress_<key>.json. Never writes. A file that cannot be opened or read
    // (tried for about a second) throws std::runtime_error naming it; one that is not a progress
    // document opens as empty progress and is kept aside by the first save.
    Progress(const std::string& key, Clock& clock);
    // Opens the file at path (tests and tools).
    Progress(const std::filesystem::path& path, Clock& clock, FileOps& ops);

    std::filesystem::path path;
    Json data;

    // The record of a question, or nothing when it has none or one of the wrong shape.
    std::optional<QuestionProgress> q(const std::string& id) const;
    // q of each question, in their order; one pass over the records for all of them.
    QuestionRecords records_of(const std::vector<Question>& questions) const;
    QuestionRecords records_of(const std::vector<const Question*>& questions) const;
    // The question's record as it stands in the document (any shape), or null when it has none.
    Json raw_record(const std::string& id) const;
    // The number of session records, 0 when the document has none in the right shape.
    std::size_t session_count() const;
    void record(const std::string& id, bool right);  // does not save
    void add_session(const std::string& mode, int total, int correct, const ByDomain& by_domain);  // saves
    // Keeps the previous document beside the file (progress_<key>.json.before-reset-<date>-<time>,
    // unless it is empty), then saves the empty document. Returns where the copy was kept.
    std::optional<std::filesystem::path> reset();
    // Writes data to path atomically. Throws std::runtime_error with a one-line reason.
    void save();
    // True while data holds changes that the file lacks: from record, add_session or reset
    // until a save succeeds.
    bool unsaved() const { return unsaved_; }
    // Where a save has just kept the unusable file that stood at path, once: the learner is told.
    std::optional<std::filesystem::path> take_kept_aside() { return std::exchange(kept_aside_, std::nullopt); }

    TopicStats topic_stats(const Bank& bank) const;
    // The same from records_of(bank.questions).
    static TopicStats topic_stats(const Bank& bank, const QuestionRecords& records);
    DomainStats domain_stats(const Bank& bank, const TopicStats* topics = nullptr) const;

    // The empty document: {"questions": {}, "sessions": []}.
    static Json empty_document();

private:
    // The records of the question with each id, in their order, found in one pass.
    std::vector<std::optional<QuestionProgress>> records_by_id(const std::vector<std::string_view>& ids) const;

    Clock* clock_;
    FileOps* ops_;
    // What stood at path when it was opened could not be used; the first save moves it aside.
    bool keep_aside_ = false;
    bool unsaved_ = false;
    std::optional<std::filesystem::path> kept_aside_;
};

}  // namespace varnelle
