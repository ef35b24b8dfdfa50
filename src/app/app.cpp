#include "app/app.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "app/key_router.hpp"
#include "screens/text.hpp"
#include "app/window_geometry.hpp"
#include "core/atomic_file.hpp"
#include "core/platform.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/page.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"
#include "ui/wrap_label.hpp"

namespace varnelle {

namespace {

void size_to_screen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen->devicePixelRatio();
    const QSize device = screen->size() * ratio;
    const QSize available = screen->availableSize() * ratio;
    const WindowGeometry g = window_geometry(
        {device.width(), device.height(), available.width(), available.height(), screen->logicalDotsPerInch() * ratio});
    window->setMinimumSize(static_cast<int>(std::ceil(g.min_width / ratio)),
                           static_cast<int>(std::ceil(g.min_height / ratio)));
    window->resize(static_cast<int>(std::lround(g.width / ratio)), static_cast<int>(std::lround(g.height / ratio)));
}

QPalette window_palette(QPalette palette) {
    palette.setColor(QPalette::Window, BG);
    palette.setColor(QPalette::WindowText, TEXT);
    palette.setColor(QPalette::Base, CARD);
    palette.setColor(QPalette::Text, TEXT);
    palette.setColor(QPalette::Highlight, ACCENT);
    return palette;
}

// Takes the widgets of a finished screen out of sight and deletes them once control is
// back in the event loop: the widget whose signal started the change may still be running.
void retire_children(QWidget* container) {
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        container->layout()->removeWidget(child);
        child->hide();
        child->deleteLater();
    }
}

}  // namespace

App::App(Dialogs& dialogs_, Clock& clock_, Random& random_, std::optional<std::filesystem::path> data_root, FileOps& files)
    : dialogs(dialogs_),
      clock(clock_),
      random(random_),
      data_root_(std::move(data_root)),
      files_(files),
      settings_(SettingsStore::in_user_dir()) {
    install_font_fallback();
    set_text_scale(text_size() / 100.0);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    setWindowTitle(APP_NAME);
    size_to_screen(this);
    setPalette(window_palette(palette()));
    setFont(ui_font(10));

    auto* root = new QWidget(this);
    root->setAutoFillBackground(true);
    setCentralWidget(root);
    auto* frame = column(root);

    // The title at the left, the navigation and the text size at the right; in a window too
    // narrow for all of them (large text), the buttons go on below the title.
    auto* head = new Flow(root, NAVY, 0, 0);
    header = head;
    title_lbl = elided_label(head, APP_NAME, WHITE, ui_font(16, Weight::Bold));
    title_lbl->setContentsMargins(20, 12, 20, 12);
    head->add(title_lbl);
    nav = new Panel(head, NAVY);
    // 12 px around the buttons, plus each button's own 3 px left and right and 10 above and below.
    nav_row_ = row(nav, QMargins(15, 10, 15, 10));
    nav_row_->setSpacing(6);
    head->add(nav, true);
    add_text_size_controls(head);
    frame->addWidget(header);

    // The body fills the page below the header; a screen that cannot be as low as the window
    // (a small window, large text) scrolls as a whole instead of squeezing its parts together.
    page_ = new QScrollArea(root);
    page_->setFrameShape(QFrame::NoFrame);
    page_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page_->setFocusPolicy(Qt::NoFocus);
    page_->setWidgetResizable(true);
    body = new Page;
    column(body);
    page_->setWidget(body);
    frame->addWidget(page_, 1);

    timer_job.setSingleShot(true);
    connect(&timer_job, &QTimer::timeout, this, [this] { tick(); });
    journal_job.setSingleShot(true);
    connect(&journal_job, &QTimer::timeout, this, [this] { write_journal(); });
    keys_ = new KeyRouter(this, [this](const KeyPress& key) { return on_key(key); });

    show_select();
    if (const auto problem = settings_.take_problem()) dialogs.info(QString::fromStdString(*problem));
}

Bank App::load_bank(const std::string& key) const { return data_root_ ? Bank(key, *data_root_) : Bank(key); }

void App::clear() {
    note_focus();
    timer_job.stop();
    keys_->set_active(false);
    timer_lbl = nullptr;
    notice_lbl = nullptr;
    retire_children(body);
    retire_children(nav);
}

QWidget* App::new_screen() { return new QWidget(body); }

// The screen is laid out at its final size while still hidden: laid out once shown, every
// widget that it moves or resizes would mark part of the window for repainting, hundreds of
// times over on a long screen.
void App::show_screen(QWidget* screen, QWidget* first) {
    body->layout()->addWidget(screen);
    screen->setGeometry(body->contentsRect());
    if (QLayout* box = screen->layout()) box->activate();
    screen->show();
    give_focus(first, order_tabs());
}

void App::route_keys() { keys_->set_active(true); }

bool App::keys_routed() const { return keys_->active(); }

QString App::exam_title() const { return QString("%1  |  %2").arg(APP_NAME, QString::fromStdString(bank->meta.short_name)); }

void App::nav_button(const QString& caption, std::function<void()> action) {
    nav_row_->addWidget(nav_look_button(nav, caption, std::move(action)));
}

void App::std_nav() {
    nav_button("Home", [this] { go(&App::show_home); });
    nav_button("My Progress", [this] { go(&App::show_progress); });
    nav_button("Switch Exam", [this] { go(&App::show_select); });
}

bool App::leave_quiz_ok() {
    if (quiz && !quiz->finished) {
        const QStringList answers{"Keep for later", qs(give_up_caption(*quiz)), "Stay"};
        const int answer = dialogs.choose(qs(leave_question(*quiz)), answers, 0);
        if (answer == 2) return false;
        if (answer == 0) {
            keep_for_later();
        } else {
            drop_journal();  // given up on purpose: nothing to resume
        }
    }
    quiz.reset();
    return true;
}

void App::go(void (App::*target)()) {
    if (leave_quiz_ok()) (this->*target)();
}

bool App::on_close() { return unsaved_answers_ok("Quit anyway?") && leave_quiz_ok(); }

bool App::unsaved_answers_ok(const QString& question) {
    if (!unsaved()) return true;
    std::optional<QString> failure;
    try {
        progress->save();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    after_save();
    // A yes goes on without the answers but keeps them marked: the next leaving asks again.
    return !failure || dialogs.ask_yes_no(QString("Your progress could not be saved: %1\n%2").arg(*failure, question), Answer::No);
}

void App::after_save() {
    if (const auto kept = progress ? progress->take_kept_aside() : std::nullopt)
        dialogs.info(QString("Your progress file could not be read, so it was kept as %1 and a new one was started.")
                         .arg(QString::fromUtf8(path_text(*kept).c_str())));
    write_archive();
    // Until then the journal is all that holds the answers of the scored quiz on disk.
    if (journal_scored_ && !unsaved()) {
        journal_scored_ = false;
        drop_journal();
        keep_journal();  // a quiz started since: its journal could not be written until now
    }
}

void App::closeEvent(QCloseEvent* event) {
    if (on_close())
        event->accept();
    else
        event->ignore();
}

void App::remember(const Settings& changed) {
    try {
        settings_.save(changed, real_file_ops());
        settings_failing_ = false;
    } catch (const std::exception& e) {
        if (!std::exchange(settings_failing_, true))
            dialogs.error(QString("Your settings could not be saved: %1").arg(e.what()));
    }
}

void App::saving(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        dialogs.error(QString("Your progress could not be saved: %1").arg(e.what()));
    }
    after_save();
}

}  // namespace varnelle
