// For GUI tests: one UI session for the whole test program, and answers to modal windows that
// a call under test opens, given from a timer as a user would give them.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <string>

#include "uilayer/session.h"

namespace kestal::test {

// The session (the application object) every GUI test shares; made on first use.
UiSession& uiSession();

// Runs action once on the first active modal widget of type T that shows up (within 5 s).
template <typename T = QWidget>
void whenModal(std::function<void(T*)> action) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Writes a help library with the text into the folder; its path.
std::string writeHelpLibrary(const std::string& folder, const char* text);

// What the next message box said, and the button the test pressed in it.
struct BoxSeen {
    std::string caption;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string defaultButton;
    bool seen = false;
};
// Records the next message box and presses the button with that standard role, or Enter
// (the default button) when button is NoButton.
void answerBox(BoxSeen& seen, QMessageBox::StandardButton button = QMessageBox::NoButton);

}  // namespace kestal::test
