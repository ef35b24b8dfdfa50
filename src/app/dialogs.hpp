#pragma once

#include <QString>

namespace varnelle {

// The program's modal dialogs, every one titled APP_NAME. Tests script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual bool ask_yes_no(const QString& text) = 0;
    virtual void info(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
};

// Message boxes in the platform's own look, over the active window.
class MessageBoxDialogs : public Dialogs {
public:
    bool ask_yes_no(const QString& text) override;
    void info(const QString& text) override;
    void error(const QString& text) override;
};

}  // namespace varnelle
