// One UI session for the GUI tests, and the message-box answerer.
#include "tests/uilayer/gui_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <vector>

namespace kestal::test {
namespace {

std::vector<QPointer<QTimer>>& answerersOfThisTest() {
    static std::vector<QPointer<QTimer>> timers;
    return timers;
}

// What a test may change in the shared application object and must put back.
struct ApplicationSettings {
    QPalette palette;
    QFont font;
    QString styleSheet;

    static ApplicationSettings now() {
        const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        return {QApplication::palette(), QApplication::font(), app ? app->styleSheet() : QString()};
    }
};

class SessionBetweenTests final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        // The test that makes the session finds nothing to compare with.
        m_atStart = QCoreApplication::instance() ? std::optional(ApplicationSettings::now()) : std::nullopt;
    }

    void OnTestEnd(const testing::TestInfo& info) override {
        for (const QPointer<QTimer>& timer : answerersOfThisTest()) {
            delete timer.data();
        }
        answerersOfThisTest().clear();
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app) {
            return;
        }
        const std::string test = std::string(info.test_suite_name()) + "." + info.name();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) {
                ADD_FAILURE() << test << " left a window shown: " << widget->metaObject()->className() << " \""
                              << widget->windowTitle().toStdString() << "\"";
                widget->hide();
            }
        }
        const ApplicationSettings now = ApplicationSettings::now();
        if (m_atStart && (now.palette != m_atStart->palette || now.font != m_atStart->font ||
                          now.styleSheet != m_atStart->styleSheet)) {
            ADD_FAILURE() << test << " changed the application's palette, font or style sheet and left it so";
            QApplication::setPalette(m_atStart->palette);
            QApplication::setFont(m_atStart->font);
            app->setStyleSheet(m_atStart->styleSheet);
        }
    }

    std::optional<ApplicationSettings> m_atStart;
};

// Listens from the start of the test program, before the first test.
const bool g_listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SessionBetweenTests);
    return true;
}();

}  // namespace

void endWithTheTest(QTimer* timer) {
    answerersOfThisTest().emplace_back(timer);
}

void chooseInFileDialog(QFileDialog* dialog, const std::string& path) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's button does
}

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
