#include "screens/readiness_card.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "core/study_texts.hpp"
#include "screens/text.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/grid_card.hpp"
#include "ui/layout.hpp"
#include "ui/meter_rows.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

// The exam date's line: the days to it and today's count against the daily goal, or the offer
// to set a date; with the button that opens its dialog.
Flow* exam_date_line(QWidget* parent, const QuestionRecords& records, const StudyDay& day,
                     std::function<void()> set_date) {
    auto* line = new Flow(parent, CARD, 12, 6);
    if (day.exam) {
        line->add(elided_label(line, qs(exam_countdown_text(days_to_exam(*day.exam, day.today))), NAVY,
                               ui_font(11, Weight::Bold)));
        if (const auto goal = daily_goal(records, *day.exam, day.today, day.start))
            line->add(elided_label(line, qs(daily_goal_text(*goal)), TEXT, ui_font(11)));
    } else {
        line->add(elided_label(line, "Set your exam date for a countdown and a daily goal.", MUTED, ui_font(10)));
    }
    line->add(button(line, day.exam ? "Change exam date" : "Set exam date", std::move(set_date), false));
    return line;
}

QColor cost_colour(const AreaReadiness& area) {
    if (area.needed > 0) return MUTED;
    return area.cost > 0 ? TEXT : GOOD_FG;
}

}  // namespace

Panel* readiness_card(QWidget* parent, const Bank& bank, const QuestionRecords& records, const Readiness& readiness,
                      const StudyDay& day, std::function<void()> set_date) {
    Panel* result = card(parent, 20, 16);
    QVBoxLayout* col = card_column(result);
    place(col, elided_label(result, "Where you stand", NAVY, ui_font(13, Weight::Bold)), {.below = 8});
    place(col, new WrapLabel(result, qs(seen_text(readiness)), TEXT, ui_font(10)));
    place(col, new WrapLabel(result, qs(projection_text(bank, readiness)), readiness.projection ? NAVY : MUTED,
                             ui_font(11, Weight::Bold)),
          {.above = 2});
    place(col, exam_date_line(result, records, day, std::move(set_date)), {.above = 8, .below = 8});
    MeterRows* rows = card_rows(result, {Qt::AlignLeft});
    for (const AreaReadiness& area : readiness.areas) {
        QLabel* seen = label(rows, qs(area_seen_text(area)), MUTED, ui_font(9));
        seen->setContentsMargins(12, 0, 0, 0);
        rows->add_row(new WrapLabel(rows, qs(area_cost_text(bank, area)), cost_colour(area), ui_font(10)), {seen});
    }
    place(col, rows);
    return result;
}

}  // namespace varnelle
