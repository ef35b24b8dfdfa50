#include "screens/review_list.hpp"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "screens/text.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/stack.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

bool right(const ReviewEntry& e) { return e.picked && *e.picked == e.q->answer; }

bool held_by(ReviewFilter filter, const ReviewEntry& e) {
    switch (filter) {
        case ReviewFilter::All:
            return true;
        case ReviewFilter::Missed:
            return !right(e);
        case ReviewFilter::Marked:
            return e.marked;
        case ReviewFilter::Unanswered:
            return !e.picked;
    }
    return false;
}

QString choice_text(const Question& q, int choice) { return qs(q.choices[static_cast<std::size_t>(choice)]); }

// Many of these can be on screen at once: each card places its texts itself.
Stack* review_card(QWidget* parent, const Bank& bank, const ReviewEntry& entry) {
    const Question& q = *entry.q;
    Stack* result = stack_card(parent, 16, 12);
    result->add(elided_label(result, qs(bank.domain_name(q.domain)) + "  >  " + qs(q.topic), MUTED, ui_font(9)), {}, true);
    if (entry.marked) result->add(label(result, "Marked for review", WARN_FG, ui_font(9, Weight::Bold)), {}, true);
    result->add(new WrapLabel(result, qs(q.q), TEXT, ui_font(11, Weight::Bold)), {.above = 2, .below = 6});
    if (right(entry)) {
        result->add(new WrapLabel(result, "Your answer: " + choice_text(q, *entry.picked) + "  (correct)", GOOD_FG,
                                  ui_font(10, Weight::Bold)));
    } else {
        const QString yours = entry.picked ? choice_text(q, *entry.picked) : QString("(no answer)");
        result->add(new WrapLabel(result, "Your answer: " + yours, BAD_FG, ui_font(10)));
        result->add(new WrapLabel(result, "Correct answer: " + choice_text(q, q.answer), GOOD_FG, ui_font(10, Weight::Bold)));
    }
    result->add(new WrapLabel(result, qs(q.explain), TEXT, ui_font(10)), {.above = 6});
    if (q.ref && !q.ref->empty())
        result->add(new WrapLabel(result, "Reference: " + qs(*q.ref), MUTED, ui_font(9, Weight::Italic)));
    return result;
}

// What each filter is called on its toggle, the heading of its review, and what an empty one
// says (nothing for All, which is empty only without questions); in the order of ReviewFilter.
struct FilterTexts {
    const char* name;
    const char* heading;
    const char* empty;
};
constexpr FilterTexts FILTER_TEXTS[] = {
    {"All", "Review: every question", nullptr},
    {"Missed", "Review: questions you missed", "You got every question right."},
    {"Marked", "Review: questions marked for review", "No question was marked for review."},
    {"Unanswered", "Review: questions left unanswered", "Every question was answered."},
};

const FilterTexts& texts_of(ReviewFilter filter) { return FILTER_TEXTS[static_cast<int>(filter)]; }

QString filter_caption(ReviewFilter filter, int count) {
    return QString(texts_of(filter).name) + " (" + QString::number(count) + ")";
}

}  // namespace

ReviewList::ReviewList(QWidget* parent, const Bank& bank, std::vector<ReviewEntry> entries, bool filters)
    : QWidget(parent), bank_(bank), entries_(std::move(entries)) {
    col_ = column(this);
    if (filters) {
        auto* row = new Flow(this, BG, 8, 6);
        for (const ReviewFilter f : {ReviewFilter::All, ReviewFilter::Missed, ReviewFilter::Marked, ReviewFilter::Unanswered}) {
            const int count = static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                                             [f](const ReviewEntry& e) { return held_by(f, e); }));
            FlatButton* toggle = button(row, filter_caption(f, count), [this, f] { show_filter(f); }, false);
            toggle->setCheckable(true);
            toggles_.push_back(toggle);
            row->add(toggle);
        }
        place(col_, row, {.below = 6});
    }
    show_filter(ReviewFilter::Missed);
}

void ReviewList::show_filter(ReviewFilter filter) {
    filter_ = filter;
    held_.clear();
    for (const ReviewEntry& e : entries_)
        if (held_by(filter, e)) held_.push_back(&e);
    for (std::size_t n = 0; n < toggles_.size(); ++n) toggles_[n]->setChecked(static_cast<int>(n) == static_cast<int>(filter));
    rebuild();
}

void ReviewList::rebuild() {
    if (cards_) {
        col_->removeWidget(cards_);
        cards_->hide();
        cards_->deleteLater();  // its button may be the one being pressed
    }
    cards_ = new QWidget(this);
    cards_col_ = column(cards_);
    more_ = nullptr;
    shown_ = 0;
    const FilterTexts& texts = texts_of(filter_);
    const QString heading = QString(texts.heading) + " (" + QString::number(held_.size()) + ")";
    place(cards_col_, elided_label(cards_, heading, NAVY, ui_font(13, Weight::Bold)), {}, Qt::AlignLeft);
    if (held_.empty()) place(cards_col_, label(cards_, texts.empty, GOOD_FG, ui_font(10)), {.above = 4}, Qt::AlignLeft);
    col_->addWidget(cards_);
    show_more();
}

void ReviewList::show_more() {
    if (more_) {
        cards_col_->removeWidget(more_);
        more_->hide();
        more_->deleteLater();
        more_ = nullptr;
    }
    const int upto = std::min(held(), shown_ + REVIEW_PAGE);
    for (; shown_ < upto; ++shown_) place(cards_col_, review_card(cards_, bank_, *held_[static_cast<std::size_t>(shown_)]), {.above = 5, .below = 5});
    if (shown_ < held()) {
        const int next = std::min(REVIEW_PAGE, held() - shown_);
        more_ = button(cards_, "Show " + QString::number(next) + " more  (" + QString::number(shown_) + " of " +
                                   QString::number(held()) + " shown)",
                       [this] { show_more(); }, false);
        place(cards_col_, more_, {.above = 8}, Qt::AlignLeft);
    }
}

ReviewList* review_of(QWidget* parent, const Bank& bank, const std::vector<QuizItem>& items, bool filters) {
    std::vector<ReviewEntry> entries;
    entries.reserve(items.size());
    for (const QuizItem& item : items) entries.push_back({item.q, item.picked, item.marked});
    return new ReviewList(parent, bank, std::move(entries), filters);
}

}  // namespace varnelle
