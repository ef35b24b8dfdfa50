// The archive of the open exam's finished quizzes: read when the exam opens, a quiz added once
// its scoring is on disk, and kept aside by a reset.
#include "app/app.hpp"
#include "core/platform.hpp"

namespace varnelle {

std::optional<QString> App::open_archive(const std::filesystem::path& folder, const std::string& key) {
    past_session_.reset();  // its questions were the bank's that is replaced
    archive_pending_.clear();
    archive_failing_ = false;
    archive_.emplace(archive_path(folder, key), clock, files_);
    try {
        archive_->load();
    } catch (const std::exception& e) {
        // Left as it is: the next append reads it again, and nothing is written over it meanwhile.
        return "The details of your past sessions could not be read just now (" + QString::fromUtf8(e.what()) +
               "). They are left as they are.";
    }
    if (const auto report = archive_->take_report()) return QString::fromStdString(*report);
    return std::nullopt;
}

void App::keep_in_archive(ArchivedSession session) {
    archive_pending_.push_back(std::move(session));
    write_archive();
}

void App::write_archive() {
    // A session's line names its record in the progress file: it goes in once that record is there.
    if (!archive_ || unsaved()) return;
    while (!archive_pending_.empty()) {
        try {
            archive_->append(archive_pending_.front());  // never twice, also after a failure
            archive_failing_ = false;
        } catch (const std::exception& e) {
            if (!std::exchange(archive_failing_, true))
                dialogs.error(QString("Your answers and score are saved, but the details of the session could not be "
                                      "kept for a later review: %1")
                                  .arg(QString::fromUtf8(e.what())));
            return;
        }
        archive_pending_.erase(archive_pending_.begin());
    }
}

void App::open_session(std::size_t index) {
    if (!archive_ || index >= progress->session_count()) return;
    const ArchiveEntry* entry = archive_->find(index, progress->data.at("sessions")[index]);
    if (!entry) return;
    try {
        ArchivedSession session = archive_->read(*entry);
        ReopenedSession reopened = reopen(session, *bank);
        past_session_ = PastSession{std::move(session), std::move(reopened)};
    } catch (const std::exception& e) {
        dialogs.error(QString("This session could not be opened again: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    show_session();
}

std::optional<std::filesystem::path> App::reset_archive() {
    past_session_.reset();
    archive_pending_.clear();
    if (!archive_) return std::nullopt;
    try {
        return archive_->reset();
    } catch (const std::exception& e) {
        dialogs.error(QString("The details of your past sessions could not be set aside: %1").arg(QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

}  // namespace varnelle
