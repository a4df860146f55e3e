// A test's own main window: made over the fixture's AppState, profile and catalogue, loaded,
// shown and active, with its frame widget at hand. The tests of the main window and of the
// dialogs it opens derive from it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/profile.h"
#include "tests/support/temp_dir.h"
#include "tests/uilayer/gui_support.h"
#include "ui/main_window.h"
#include "ui/window_user.h"
#include "uilayer/registry.h"

namespace kestal::test {

class MainWindowFixture : public ::testing::Test {
protected:
    // Makes, loads, shows and activates the main window over `state` as it stands.
    void openWindow() {
        window = std::make_unique<MainWindow>(state, profile, catalogue, user);
        user.setOwner(&window->frame());
        ASSERT_EQ(window->load(), 1);
        frame = ui_detail::widgetOf(window->frame().window);
        frame->show();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    void TearDown() override {
        user.setOwner(nullptr);
        window.reset();
    }
    void command(int id) { sendMessage(window->frame(), {WM_COMMAND, uint32_t(id), 0}); }
    // Answers the next file dialog with a path typed into it, or cancels it when empty.
    static void answerFileDialog(std::string typed, std::string* title = nullptr) {
        test::whenModal<QFileDialog>([typed, title](QFileDialog* d) {
            if (title) {
                *title = d->windowTitle().toStdString();
            }
            if (typed.empty()) {
                d->reject();
                return;
            }
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            QPushButton* accept = nullptr;
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                accept = b->text() == d->labelText(QFileDialog::Accept) ? b : accept;
            }
            // The dialog reads its folder in the background; a user types once it is shown.
            QTest::qWait(150);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(typed));
            EXPECT_TRUE(QTest::qWaitFor([accept] { return accept->isEnabled(); }));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

    TempDir dir;
    AppState state;
    Profile profile{dir.file("config/kestal.ini")};
    MessageCatalogue catalogue;
    WindowUser user;
    std::unique_ptr<MainWindow> window;
    QWidget* frame = nullptr;
};

}  // namespace kestal::test
