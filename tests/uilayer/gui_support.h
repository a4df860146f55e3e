// For GUI tests: one UI session for the whole test program, and answers to modal windows that
// a call under test opens, given from a timer as a user would give them. Each test finds the
// session as the one before found it: a test that leaves a window shown, or changes the
// application's palette, font or style sheet without putting it back, fails, and the window is
// hidden and the setting restored before the next test starts.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <string>

#include "uilayer/session.h"

namespace kestal::test {

// The session (the application object) every GUI test shares; made on first use.
UiSession& uiSession();

// Keeps an answerer's timer until the running test ends, when it is stopped and deleted: an
// answer the test did not need must not reach a window of a later test, with references
// into a test that has ended.
void endWithTheTest(QTimer* timer);

// Runs action once on the first active modal widget of type T that shows up (within 5 s, and
// within the test that asks).
template <typename T = QWidget>
void whenModal(std::function<void(T*)> action) {
    auto* timer = new QTimer;
    endWithTheTest(timer);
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

// Chooses the file in a file dialog as a user who types its full name and presses the dialog's
// button. Selecting it through the dialog's list instead depends on whether the dialog has read
// its folder yet, and where its focus is.
void chooseInFileDialog(QFileDialog* dialog, const std::string& path);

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
