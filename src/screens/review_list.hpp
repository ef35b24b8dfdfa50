#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/bank.hpp"
#include "core/quiz.hpp"

class QVBoxLayout;

namespace varnelle {

class FlatButton;

// One question of a review, as the learner saw and answered it.
struct ReviewEntry {
    const Question* q = nullptr;
    std::optional<int> picked;
    bool marked = false;
};

enum class ReviewFilter { All, Missed, Marked, Unanswered };

// The review of a quiz, on the results screen and for a past session opened again: the
// learner's answer, the key and the explanation of each question, REVIEW_PAGE cards at a time
// with a button for more, so that a long exam's review costs no more to show than a short one's.
// With filters, a row of toggles chooses which questions it shows (all, missed, marked,
// unanswered); without, it shows the missed ones.
class ReviewList : public QWidget {
    Q_OBJECT

public:
    ReviewList(QWidget* parent, const Bank& bank, std::vector<ReviewEntry> entries, bool filters);

private:
    void show_filter(ReviewFilter filter);
    // The cards that the filter holds.
    int held() const { return static_cast<int>(held_.size()); }
    void show_more();
    void rebuild();

    const Bank& bank_;
    std::vector<ReviewEntry> entries_;
    ReviewFilter filter_ = ReviewFilter::Missed;
    std::vector<const ReviewEntry*> held_;
    int shown_ = 0;
    QVBoxLayout* col_ = nullptr;
    QWidget* cards_ = nullptr;
    QVBoxLayout* cards_col_ = nullptr;
    FlatButton* more_ = nullptr;
    std::vector<FlatButton*> toggles_;
};

inline constexpr int REVIEW_PAGE = 20;

// The review of a finished quiz's items, as the results screen and a past session opened again
// from the history show it.
ReviewList* review_of(QWidget* parent, const Bank& bank, const std::vector<QuizItem>& items, bool filters);

}  // namespace varnelle
