// One UI session for the GUI tests, and the message-box answerer.
#include "tests/uilayer/gui_support.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

namespace kestal::test {

UiSession& uiSession() {
    static int argc = 1;
    static char name[] = "kestal_test";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run: the application object must outlive every window.
    static UiSession* session = new UiSession(argc, argv, "Kestal", "Vortane Kestal 1.05");
    return *session;
}

std::string writeHelpLibrary(const std::string& folder, const char* text) {
    const std::string path = folder + "/Kestal.hlp";
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
    }
    return path;
}

void answerBox(BoxSeen& seen, QMessageBox::StandardButton button) {
    whenModal<QMessageBox>([&seen, button](QMessageBox* box) {
        seen.caption = box->windowTitle().toStdString();
        seen.text = box->text().toStdString();
        seen.icon = box->icon();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&').toStdString() : "";
        seen.seen = true;
        if (button == QMessageBox::NoButton) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            box->button(button)->click();
        }
    });
}

}  // namespace kestal::test

// In a sanitizer build: the font library Qt loads keeps a cache it never frees; not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
