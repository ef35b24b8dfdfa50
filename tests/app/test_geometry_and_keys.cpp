#include <QKeyEvent>
#include <gtest/gtest.h>

#include "app/key_router.hpp"
#include "app/window_geometry.hpp"

namespace varnelle {
namespace {

struct GeometryCase {
    int screen_w, screen_h;
    double ppi;
    WindowGeometry expected;
};

TEST(WindowGeometry, ScalesWithPixelsPerInchAndCapsOnlyTheSize) {
    const GeometryCase cases[] = {
        {1920, 1080, 96, {1150, 800, 720, 480}},
        {1920, 1080, 144, {1725, 1000, 1080, 720}},  // height capped at 1080 - 80
        {1280, 720, 144, {1240, 640, 1080, 720}},    // the minimum exceeds the size and wins in the window
        {3000, 2000, 120, {1437, 1000, 900, 600}},
        {4000, 3000, 144, {1725, 1200, 1080, 720}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window_geometry(c.screen_w, c.screen_h, c.ppi), c.expected)
            << c.screen_w << "x" << c.screen_h << " at " << c.ppi;
    }
}

KeyPress press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    return key_press(event);
}

TEST(KeyPress, NamesKeysAsTheQuizKeyHandlingExpects) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::string name;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "\r", "Return"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "KP_Enter"},
        {Qt::Key_A, Qt::NoModifier, "a", "a"},
        {Qt::Key_B, Qt::ShiftModifier, "B", "B"},
        {Qt::Key_3, Qt::NoModifier, "3", "3"},
        {Qt::Key_2, Qt::KeypadModifier, "2", "KP_2"},
    };
    for (const auto& c : cases) {
        const KeyPress k = press(c.key, c.modifiers, c.text);
        EXPECT_EQ(k.name, c.name);
        EXPECT_EQ(k.text, c.text.toStdString());
    }
}

}  // namespace
}  // namespace varnelle
