// The progress screen: mastery of every topic, the recent sessions, and the reset.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app.hpp"
#include "core/platform.hpp"
#include "core/study_texts.hpp"
#include "screens/history.hpp"
#include "screens/progress_trend.hpp"
#include "screens/text.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/row_list.hpp"
#include "ui/table.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

constexpr int TABLE_ROWS = 16;
constexpr int HISTORY_LINES = 6;

struct Column {
    const char* heading;
    int width;
    Qt::Alignment align;
};

const Column COLUMNS[] = {
    {"Content area", 260, Qt::AlignLeft},
    {"Topic", 330, Qt::AlignLeft},
    {"Recent answers", 90, Qt::AlignHCenter},
    {"Correct", 80, Qt::AlignHCenter},
    {"Status", 110, Qt::AlignHCenter},
};

Table* topic_table(QWidget* parent, const Bank& bank, const TopicStats& topics) {
    auto* result = new Table(parent, static_cast<int>(std::size(COLUMNS)), TABLE_ROWS);
    QStringList headings;
    for (const Column& c : COLUMNS) headings << c.heading;
    result->setHeaderLabels(headings);
    std::vector<int> widths;
    for (int c = 0; c < static_cast<int>(std::size(COLUMNS)); ++c) {
        // A heading wider than its column would be cut; such a column gets the heading's width.
        const int heading = QFontMetrics(result->header()->font()).horizontalAdvance(COLUMNS[c].heading) + 20;
        widths.push_back(std::max(scaled(COLUMNS[c].width), heading));
        result->headerItem()->setTextAlignment(c, COLUMNS[c].align | Qt::AlignVCenter);
    }
    result->set_widths(widths, {0, 1});  // the names take the room a wide window has
    QList<QTreeWidgetItem*> rows;
    for (const auto& [key, stat] : topics) {
        auto* item = new QTreeWidgetItem(QStringList{
            qs(bank.domain_name(key.first)), qs(key.second), QString::number(stat.attempts),
            stat.pct ? QString::number(*stat.pct) + "%" : QString("-"), qs(stat.status)});
        const QBrush colour(status_color(stat.status));
        for (int c = 0; c < static_cast<int>(std::size(COLUMNS)); ++c) {
            item->setTextAlignment(c, COLUMNS[c].align | Qt::AlignVCenter);
            item->setForeground(c, colour);
        }
        rows << item;
    }
    result->addTopLevelItems(rows);
    return result;
}

// The last 30 sessions, newest first, one line each: date, mode, score, and whether its review
// can be opened again (its details are in the archive) or not; "No sessions yet." when there are none.
RowList* history_list(App& app, QWidget* parent, const std::vector<ShownSession>& shown) {
    auto* list = new RowList(parent, HISTORY_LINES, 1);  // the mode gives way first
    for (auto s = shown.rbegin(); s != shown.rend(); ++s) {
        const QString score = QString::number(s->correct) + "/" + QString::number(s->total) + "  (" +
                              QString::number(s->pct) + "%)";
        const QString said = s->mode + " on " + s->date + ", " + score;
        if (s->kept) {
            list->add({s->date, s->mode, score, "Open review"}, {TEXT, TEXT, TEXT, ACCENT_DK}, "Open the review of " + said,
                      [&app, index = s->index] { app.open_session(index); });
        } else {
            list->add({s->date, s->mode, score, DETAILS_NOT_KEPT}, {TEXT, TEXT, TEXT, MUTED},
                      said + ", " + QString(DETAILS_NOT_KEPT).toLower());
        }
    }
    if (shown.empty()) list->add({"No sessions yet."}, {TEXT}, "No sessions yet.");
    return list;
}

}  // namespace

void App::show_progress() {
    QWidget* screen = begin_screen(&App::show_progress);
    const QString short_name = qs(bank->meta.short_name);
    QVBoxLayout* col = column(screen, QMargins(28, 16, 28, 16));
    place(col, label(screen, short_name + " progress by topic", NAVY, ui_font(15, Weight::Bold)), {}, Qt::AlignLeft);
    place(col,
          new WrapLabel(screen, "Based on each question's last 3 attempts. Weak < 60%, Developing 60-79%, Strong 80%+.",
                        MUTED, ui_font(9)),
          {.below = 6});

    place(col, topic_table(screen, *bank, progress->topic_stats(*bank)), {}, {}, 1);

    const auto heading = [&](const QString& text) {
        place(col, label(screen, text, NAVY, ui_font(12, Weight::Bold)), {.above = 12, .below = 2}, Qt::AlignLeft);
    };
    const std::vector<ShownSession> shown = shown_sessions(progress->data["sessions"], archive_ ? &*archive_ : nullptr);
    heading("Score trend");
    place(col, score_trend(screen, shown));
    heading("Session history");
    place(col, history_list(*this, screen, shown));

    auto* buttons = new Flow(screen, BG, 8, 8);
    FlatButton* back = button(buttons, "Back", [this] { show_home(); }, false);
    buttons->add(back);
    buttons->add(button(buttons, "Reset all progress", [this] { reset_progress(); }, false), true);
    place(col, buttons, {.above = 10, .below = 10});
    show_screen(screen, back);
}

// Enter answers no; the learner is told where the copy of the erased progress is kept.
void App::reset_progress() {
    const QString short_name = qs(bank->meta.short_name);
    const bool recorded = progress->data != Progress::empty_document();
    const QString folder = QString::fromUtf8(path_text(progress->path.parent_path()).c_str());
    const QString question =
        recorded ? QString("Erase all %1 progress and history? A copy is kept first, in %2.").arg(short_name, folder)
                 : QString("Erase all %1 progress and history? Nothing has been recorded yet.").arg(short_name);
    if (!dialogs.ask_yes_no(question, Answer::No)) return;
    std::optional<std::filesystem::path> kept;
    saving([&] { kept = progress->reset(); });
    // Only once the progress is erased: the archive's sessions are the progress file's.
    const std::optional<std::filesystem::path> kept_sessions =
        progress->data == Progress::empty_document() ? reset_archive() : std::nullopt;
    show_progress();
    const auto where = [](const std::filesystem::path& path) { return QString::fromUtf8(path_text(path).c_str()); };
    QStringList told;
    if (kept) told << QString("Your %1 progress was erased. The copy is kept as %2.").arg(short_name, where(*kept));
    if (kept_sessions)
        told << QString("The details of your past %1 sessions are kept as %2.").arg(short_name, where(*kept_sessions));
    if (!told.isEmpty()) dialogs.info(told.join(' '));
}

}  // namespace varnelle
