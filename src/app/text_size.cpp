// The text size: larger and smaller in steps, from the header's buttons or the keys, and the
// screen drawn afresh at the new size.
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <algorithm>
#include <array>

#include "app/app.hpp"
#include "ui/button.hpp"
#include "ui/flow.hpp"
#include "ui/fonts.hpp"
#include "ui/layout.hpp"
#include "ui/palette.hpp"
#include "ui/panel.hpp"

namespace varnelle {

namespace {

constexpr std::array<int, 8> STEPS{80, 90, 100, 110, 125, 150, 175, 200};

}  // namespace

void App::set_text_size(int percent) {
    percent = std::clamp(percent, TEXT_SIZE_MIN, TEXT_SIZE_MAX);
    if (percent != text_size()) {
        Settings changed = settings();
        changed.text_size = percent;
        remember(changed);
    }
    set_text_scale(percent / 100.0);
    setFont(ui_font(10));
    title_lbl->setFont(ui_font(16, Weight::Bold));
    for (FlatButton* b : header->findChildren<FlatButton*>()) b->setFont(ui_font(10));
    // The screen of a quiz only while there is one (a tool may have dropped it).
    const bool of_quiz = screen_ == &App::show_question || screen_ == &App::show_results;
    if (screen_ && (quiz || !of_quiz)) (this->*screen_)();
}

void App::larger_text() {
    const auto next = std::upper_bound(STEPS.begin(), STEPS.end(), text_size());
    if (next != STEPS.end()) set_text_size(*next);
}

void App::smaller_text() {
    const auto below = std::lower_bound(STEPS.begin(), STEPS.end(), text_size());
    if (below != STEPS.begin()) set_text_size(*std::prev(below));
}

void App::add_text_size_controls(Flow* head) {
    auto* sizes = new Panel(head, NAVY);
    QHBoxLayout* sizes_row = row(sizes, QMargins(0, 10, 12, 10));
    sizes_row->setSpacing(6);
    const auto size_button = [&](const QString& caption, const QString& name, void (App::*step)()) {
        FlatButton* b = nav_look_button(sizes, caption, [this, step] { (this->*step)(); });
        b->setAccessibleName(name);
        b->setToolTip(name);
        sizes_row->addWidget(b);
    };
    size_button("A-", "Smaller text (Ctrl+Minus)", &App::smaller_text);
    size_button("A+", "Larger text (Ctrl+Plus)", &App::larger_text);
    head->add(sizes, true);

    // Plus also as typed with Shift, and without it (the key of '=' on many keyboards).
    const auto shortcut = [this](QList<QKeySequence> keys, auto action) {
        auto* keys_for = new QShortcut(this);
        keys_for->setKeys(keys);
        connect(keys_for, &QShortcut::activated, this, action);
    };
    shortcut({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             [this] { larger_text(); });
    shortcut({QKeySequence::ZoomOut}, [this] { smaller_text(); });
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { set_text_size(TEXT_SIZE_DEFAULT); });
}

}  // namespace varnelle
