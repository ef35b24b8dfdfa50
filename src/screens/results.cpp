// The results screen of a finished quiz: the score, this quiz by content area, the weak
// topics over all recorded answers, and a review of every question missed.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/app.hpp"
#include "core/guidance.hpp"
#include "core/quiz_time.hpp"
#include "core/rounding.hpp"
#include "core/study_texts.hpp"
#include "screens/review_list.hpp"
#include "screens/text.hpp"
#include "ui/bar.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/grid_card.hpp"
#include "ui/layout.hpp"
#include "ui/meter_rows.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/score_card.hpp"
#include "ui/stack.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

constexpr std::size_t WEAK_SHOWN = 10;

struct AreaRow {
    const Domain* domain;
    int count = 0;
    int right = 0;
};

std::vector<AreaRow> area_rows(const Bank& bank, const std::vector<QuizItem>& scored) {
    std::vector<AreaRow> rows;
    for (const Domain& domain : bank.domains) {
        AreaRow row{&domain};
        for (const QuizItem& item : scored) {
            if (item.q->domain != domain.id) continue;
            ++row.count;
            row.right += item.right();
        }
        if (row.count > 0) rows.push_back(row);
    }
    return rows;
}

TopicStats weak_topics(const Bank& bank, const Progress& progress) {
    TopicStats weak;
    for (const auto& entry : progress.topic_stats(bank))
        if (entry.second.status == WEAK || entry.second.status == DEVELOPING) weak.push_back(entry);
    std::stable_sort(weak.begin(), weak.end(),
                     [](const auto& a, const auto& b) { return a.second.mastery < b.second.mastery; });
    return weak;
}

// The verdict against the pass target names the session's weakest content area; a quiz without
// feedback also gives, as the real exam reports it, the time used and the pace, and what was left
// blank and marked.
Panel* verdict_card(QWidget* parent, const Bank& bank, const Quiz& quiz, int right, int total) {
    const auto [result, col] = score_card(parent, qs(quiz.mode) + " results", right, total);
    place(col, new WrapLabel(result, qs(verdict_text(bank, session_outcome(bank, quiz.scored))), MUTED, ui_font(10)));
    if (!quiz.feedback) {
        const int minutes = quiz_minutes(quiz, bank.meta);
        const std::optional<double> limit = minutes > 0 ? std::optional<double>(minutes * 60.0) : std::nullopt;
        const QString used = qs(time_used_text(quiz.time_taken.value_or(0), limit, quiz.scored.size()));
        place(col, new WrapLabel(result, used, TEXT, ui_font(10)), {.above = 8});
        // Without feedback every item is scored, and none changes once the quiz is finished.
        place(col, new WrapLabel(result, QString::number(quiz.blank()) + " left unanswered, " +
                                             QString::number(quiz.marked()) + " marked",
                                 TEXT, ui_font(10)));
    }
    return result;
}

Panel* areas_card(QWidget* parent, const std::vector<AreaRow>& areas) {
    const auto [result, rows, col] = grid_card(parent, "This session by content area", {Qt::AlignLeft, Qt::AlignLeft});
    for (const AreaRow& area : areas) {
        const int pct = percent(area.right, area.count);
        auto* meter = new QWidget(rows);
        place(row(meter), bar(meter, pct, pct_color(pct)), {.left = 12, .right = 12, .above = 3, .below = 3});
        const QString counts = QString::number(area.right) + "/" + QString::number(area.count) + "  (" +
                               QString::number(pct) + "%)";
        rows->add_row(new WrapLabel(rows, qs(area.domain->name), TEXT, ui_font(10)),
                      {meter, label(rows, counts, pct_color(pct), ui_font(10, Weight::Bold))});
    }
    return result;
}

Panel* weak_card(App& app, QWidget* parent, const TopicStats& weak, FlatButton** drill) {
    Panel* result = card(parent, 20, 16);
    QVBoxLayout* col = card_column(result);
    place(col, label(result, "Your weak points (all sessions)", NAVY, ui_font(13, Weight::Bold)), {}, Qt::AlignLeft);
    if (weak.empty())
        place(col, label(result, "No weak topics detected yet.", GOOD_FG, ui_font(10)), {}, Qt::AlignLeft);
    for (std::size_t n = 0; n < weak.size() && n < WEAK_SHOWN; ++n) {
        const auto& [key, stat] = weak[n];
        const QString head = "-  ";
        const QString counts = "):  " + QString::number(stat.correct) + "/" + QString::number(stat.attempts) +
                               " recent answers correct - " + qs(stat.status);
        Elided* line = elided_label(result, head + qs(key.second) + "  (" + qs(app.bank->domain_name(key.first)) + counts,
                                    status_color(stat.status), ui_font(10));
        line->keep_ends(static_cast<int>(head.size()), static_cast<int>(counts.size()));  // the names give way
        place(col, line, {.above = 1, .below = 1}, Qt::AlignLeft);
    }
    auto* buttons = new Flow(result, CARD, 8, 8);
    *drill = button(buttons, "Start supplemental drill on weak areas", [&app] { app.start_drill(); });
    buttons->add(*drill);
    buttons->add(button(buttons, "Home", [&app] { app.show_home(); }, false));
    place(col, buttons, {.above = 12});
    return result;
}

}  // namespace

void App::show_results() {
    QWidget* screen = begin_screen(&App::show_results);
    const std::vector<QuizItem>& scored = quiz->scored;
    const int total = static_cast<int>(scored.size());
    const int right = static_cast<int>(std::count_if(scored.begin(), scored.end(), [](const auto& i) { return i.right(); }));

    QVBoxLayout* col = reading_column(screen);
    QWidget* content = col->parentWidget();
    place(col, verdict_card(content, *bank, *quiz, right, total));
    place(col, areas_card(content, area_rows(*bank, scored)), {.above = 12, .below = 12});
    FlatButton* drill = nullptr;
    place(col, weak_card(*this, content, weak_topics(*bank, *progress), &drill));
    place(col, review_of(content, *bank, scored, !quiz->feedback), {.above = 16});
    show_screen(screen, drill);
}

}  // namespace varnelle
