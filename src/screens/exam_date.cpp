// The exam date: a small modal window from the home screen with a calendar, which sets the date
// of the open exam, clears it, or leaves it as it was. The date is kept in the settings file.
#include <QCalendarWidget>
#include <QDialog>
#include <QVBoxLayout>

#include "app/app.hpp"
#include "screens/text.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/modal_window.hpp"
#include "ui/palette.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

QDate date_of(const Day& day) {
    return QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                 static_cast<int>(static_cast<unsigned>(day.day())));
}

Day day_of(const QDate& date) {
    return Day{std::chrono::year{date.year()}, std::chrono::month{static_cast<unsigned>(date.month())},
               std::chrono::day{static_cast<unsigned>(date.day())}};
}

}  // namespace

std::optional<Day> App::exam_date() const {
    const auto found = settings().exam_dates.find(bank->key);
    if (found == settings().exam_dates.end()) return std::nullopt;
    return found->second;
}

void App::set_exam_date(std::optional<Day> day) {
    Settings changed = settings();
    if (day) {
        changed.exam_dates[bank->key] = *day;
    } else {
        changed.exam_dates.erase(bank->key);
    }
    remember(changed);
}

void App::show_exam_date() {
    QDialog* dialog = modal_window(this, "Exam date");
    dialog->setFont(ui_font(10));

    QVBoxLayout* col = column(dialog, QMargins(20, 16, 20, 16));
    const QString heading = "When is your " + qs(bank->meta.short_name) + " exam?";
    place(col, label(dialog, heading, NAVY, ui_font(13, Weight::Bold)), {.below = 4}, Qt::AlignLeft);
    place(col, new WrapLabel(dialog, "The home screen then counts the days to it and sets a daily goal.", MUTED, ui_font(10)),
          {.below = 10});
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setMinimumDate(date_of(today(clock)));  // an exam is ahead, or today
    const std::optional<Day> current = exam_date();
    calendar->setSelectedDate(current ? date_of(*current) : date_of(today(clock)));
    place(col, calendar);

    const auto settle = [this, dialog](std::optional<Day> day) {
        set_exam_date(day);
        dialog->close();
        show_home();
    };
    const auto chosen = [settle, calendar] { settle(day_of(calendar->selectedDate())); };
    auto* buttons = new Flow(dialog, BG, 8, 8);
    buttons->add(button(buttons, "Set exam date", chosen));
    if (current) buttons->add(button(buttons, "Clear exam date", [settle] { settle(std::nullopt); }, false));
    buttons->add(button(buttons, "Cancel", [dialog] { dialog->close(); }, false), true);
    place(col, buttons, {.above = 12});
    connect(calendar, &QCalendarWidget::activated, dialog, chosen);  // Enter or a double click on a day
    dialog->show();
    calendar->setFocus();
}

}  // namespace varnelle
