// The exam chooser: one card per bank that loads, in the fixed order of EXAM_KEYS.
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/app.hpp"
#include "core/rounding.hpp"
#include "screens/history.hpp"
#include "screens/text.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/placer.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

// What the learner has done in an exam so far, for its card: nothing when there is no
// progress yet or it cannot be read now (opening the exam then says why).
struct Done {
    int seen = 0;
    std::optional<QString> last_score;
};

Done done_in(const std::string& key, const Bank& bank, Clock& clock) {
    Done done;
    try {
        const Progress progress(key, clock);
        for (const auto& record : progress.records_of(bank.questions))
            if (record && record->seen > 0) ++done.seen;
        const Json& sessions = progress.data["sessions"];
        if (sessions.is_array() && !sessions.empty()) {
            const Json& last = sessions.back();
            const long long total = number_of(last, "total");
            if (total > 0) {
                const QString mode = last.contains("mode") && last["mode"].is_string() ? qs(last["mode"].get<std::string>())
                                                                                       : QString();
                done.last_score = "Last score: " + QString::number(percent(number_of(last, "correct"), total)) + "%" +
                                  (mode.isEmpty() ? QString() : " (" + mode + ")");
            }
        }
    } catch (const std::exception&) {
    }
    return done;
}

struct ExamCard {
    Panel* card;
    FlatButton* start;
};

// The card of one exam; the exam opened last says "Continue".
ExamCard exam_card(QWidget* parent, const Bank& bank, const Done& done, bool last, std::function<void()> start) {
    const ExamMeta& meta = bank.meta;
    Panel* result = card(parent, 28, 24);
    QVBoxLayout* col = card_column(result);
    place(col, elided_label(result, qs(meta.short_name), ACCENT, ui_font(28, Weight::Bold)), {}, Qt::AlignHCenter);
    place(col, new Paragraph(result, qs(meta.name), TEXT, ui_font(11), scaled(300), true), {.above = 2, .below = 8},
          Qt::AlignHCenter);
    place(col, new Paragraph(result, qs(meta.level), MUTED, ui_font(10), scaled(300), true), {}, Qt::AlignHCenter);
    const QString count = QString("%1 practice questions").arg(bank.questions.size());
    place(col, label(result, count, MUTED, ui_font(10)), {.above = 8}, Qt::AlignHCenter);
    if (done.seen > 0)
        place(col, label(result, QString("%1 seen so far").arg(done.seen), TEXT, ui_font(10)), {.above = 2},
              Qt::AlignHCenter);
    if (done.last_score)
        place(col, new Paragraph(result, *done.last_score, TEXT, ui_font(10), scaled(300), true), {.above = 2},
              Qt::AlignHCenter);
    col->addStretch();  // the start buttons of both cards sit at the same height
    col->addSpacing(14);
    FlatButton* go = button(result, (last ? "Continue " : "Start ") + qs(meta.short_name), std::move(start), true, true);
    col->addWidget(go);
    return {result, go};
}

}  // namespace

void App::show_select() {
    QWidget* screen = begin_screen(&App::show_select, false);
    title_lbl->setText(APP_NAME);

    auto* block = new QWidget(screen);
    QVBoxLayout* col = column(block);
    // One line, wrapped only in a window narrower than the heading.
    place(col,
          new Paragraph(block, "Which certification are you preparing for?", NAVY, ui_font(20, Weight::Bold),
                        QWIDGETSIZE_MAX, true),
          {.below = 6}, Qt::AlignHCenter);
    place(col, label(block, "CBET and CABT certification exam practice", MUTED, ui_font(11)), {.below = 24},
          Qt::AlignHCenter);
    // Side by side where they fit, else one above the other; as high as each other.
    auto* cards = new Flow(block, BG, 32, 16, true);
    FlatButton* first = nullptr;
    for (const std::string& key : EXAM_KEYS) {
        try {
            const Bank loaded = load_bank(key);
            const bool last = key == settings().last_exam;
            const ExamCard made = exam_card(cards, loaded, done_in(key, loaded, clock), last, [this, key] { open_exam(key); });
            cards->add(made.card);
            if (!first || last) first = made.start;
        } catch (const std::exception& e) {
            dialogs.error(QString("Could not load the %1 question bank:\n%2")
                              .arg(qs(key).toUpper(), QString::fromUtf8(e.what())));
        }
    }
    place(col, cards, {.left = 16, .right = 16});

    column(screen)->addWidget(new Placer(screen, block, 0.5, 0.45));
    show_screen(screen, first);
}

}  // namespace varnelle
