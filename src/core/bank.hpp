#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "json_file.hpp"

namespace varnelle {

// Most choices a question may have: the screen letters and the keys reach six.
inline constexpr int MAX_CHOICES = 6;

struct Question {
    std::string id;
    std::string q;
    std::vector<std::string> choices;
    int answer = 0;
    std::string topic;
    std::string explain;
    std::optional<std::string> ref;
    std::string domain;  // set by the loader from the file's domain
};

struct Domain {
    std::string id;
    std::string name;
    double weight = 0;
    std::string weight_text;  // the weight as written: "12", "12.5"
};

struct ExamMeta {
    std::string short_name;  // the "short" member
    std::string name;
    std::string level;
    std::string about;
    int diagnostic_size = 0;
    int exam_questions = 0;
    double minutes = 0;
    std::string weight_source;
    std::vector<Domain> domains;  // file order
    Json raw;                     // the whole parsed exam.json
};

// (domain id, topic text)
using TopicKey = std::pair<std::string, std::string>;

class BankError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Bank {
public:
    // Loads data_dir() / key. Throws BankError with a one-line message.
    explicit Bank(const std::string& key);
    // Loads data_root / key (tests and tools).
    Bank(const std::string& key, const std::filesystem::path& data_root);

    std::string key;
    ExamMeta meta;
    std::vector<Domain> domains;      // same order as meta.domains
    std::vector<Question> questions;  // load order

    // Display name of a content area; callers pass ids of this bank.
    const std::string& domain_name(const std::string& domain_id) const;
    // The bank's topic order: by domain order, then first appearance in bank order.
    std::vector<TopicKey> topics() const;
    // Number of questions whose domain is domain_id.
    int count_in(const std::string& domain_id) const;
};

// Folder that holds the running executable.
std::filesystem::path base_dir();
// "data" beside the executable when it exists, else the installed resources
// (../share/varnelle/data from the executable's bin folder). Evaluated afresh each call.
std::filesystem::path data_dir();

}  // namespace varnelle
