// Message boxes and the file dialog, answered from the test as a user would.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "tests/support/temp_dir.h"
#include "tests/uilayer/gui_support.h"
#include "uilayer/help.h"
#include "uilayer/message_box.h"

namespace kestal {
namespace {

// Opens message boxes and file dialogs and answers them from inside. The calls block until their
// window closes, so a test first arms an answer through answerBox or whenModal, whose timer fires
// in the modal window's own event loop, and calls the dialog afterwards. The answer copies what it
// saw into locals of the test, which outlive the call, and closes the window; the checks on those
// locals come once the call has returned. An answer that does not close its window would leave the
// call waiting.
TEST(MessageBox, ButtonsDefaultAndAnswers) {
    test::uiSession();
    struct Case {
        std::string_view name;
        BoxStyle style;
        QMessageBox::StandardButton press;  // NoButton: Enter, the default
        int answer;
        std::string_view defaultText;
    };
    // The number in the style is the default button counted from 1: 2 of YesNo is No, 1 of
    // YesNoCancel is Yes. In the row that presses Cancel the default text is still Yes, because it
    // is read before the click.
    const Case cases[] = {
        {"enter takes the second button when it is the default",
         {BoxIcon::Warning, BoxButtons::YesNo, 2, true},
         QMessageBox::NoButton,
         kAnswerNo,
         "No"},
        {"enter takes the first by default",
         {BoxIcon::Question, BoxButtons::YesNoCancel, 1, false},
         QMessageBox::NoButton,
         kAnswerYes,
         "Yes"},
        {"cancel", {BoxIcon::Question, BoxButtons::YesNoCancel, 1, false}, QMessageBox::Cancel, kAnswerCancel, "Yes"},
        {"ok of ok and cancel", {BoxIcon::Question, BoxButtons::OkCancel, 1, false}, QMessageBox::Ok, kAnswerOk, "OK"},
        {"single cancel",
         {BoxIcon::Error, BoxButtons::Cancel, 1, false},
         QMessageBox::NoButton,
         kAnswerCancel,
         "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::BoxSeen seen;
        test::answerBox(seen, c.press);
        EXPECT_EQ(showMessageBox(nullptr, "Text", "Caption", c.style, 5), c.answer);
        // Catches a call that returned the right answer without showing a box.
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.caption, "Caption");
        EXPECT_EQ(seen.text, "Text");
        EXPECT_EQ(seen.defaultButton, c.defaultText);
    }
}

TEST(MessageBox, IconsAndClosingWithoutAButton) {
    test::uiSession();
    struct Case {
        BoxIcon icon;
        QMessageBox::Icon shown;
    };
    for (const Case c :
         {Case{BoxIcon::Question, QMessageBox::Question}, Case{BoxIcon::Warning, QMessageBox::Warning},
          Case{BoxIcon::Error, QMessageBox::Critical}, Case{BoxIcon::Information, QMessageBox::Information},
          Case{BoxIcon::None, QMessageBox::NoIcon}}) {
        SCOPED_TRACE(int(c.icon));
        QMessageBox::Icon seen = QMessageBox::NoIcon;
        Qt::WindowFlags flags;
        // Icon and flags are copied while the box is open. Escape stands for Cancel, which is why
        // the style below has that button.
        test::whenModal<QMessageBox>([&seen, &flags](QMessageBox* box) {
            seen = box->icon();
            flags = box->windowFlags();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(showMessageBox(nullptr, "t", "c", {c.icon, BoxButtons::YesNoCancel, 1, false}), kAnswerCancel);
        EXPECT_EQ(seen, c.shown);
        // A dialog's window with a close button only.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

TEST(MessageBox, HelpButtonShowsTheBoxPanelAndKeepsTheBoxOpen) {
    test::uiSession();
    test::TempDir dir;
    const std::string library = test::writeHelpLibrary(dir.path(), ".panel 5020 DOS mode\nAbout DOS mode.\n");
    ASSERT_TRUE(createHelpInstance(library));
    // -1 cannot be mistaken for the 0 that means no panel, so an action that did not run fails the
    // check.
    int panelWhileOpen = 0, panelAfterEscape = -1;
    bool boxOpenAfterEscape = false;
    test::whenModal<QMessageBox>([&](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons()) {
            if (box->buttonRole(b) == QMessageBox::HelpRole) {
                b->click();
            }
        }
        panelWhileOpen = box->isVisible() ? shownHelpPanel() : -1;
        // The help window answers the keyboard although the box that asked for it is modal.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != box && window->isVisible() && window->findChild<QTextBrowser*>()) {
                // The key goes to the QWindow and not to the widget, so it takes the path on which
                // Qt holds back input for windows blocked by a modal one.
                QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            }
        }
        panelAfterEscape = shownHelpPanel();
        boxOpenAfterEscape = box->isVisible();
        // Closes the box; Yes is not the default here, so the answer comes from this click.
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(showMessageBox(nullptr, "Switch?", "Warning", {BoxIcon::Warning, BoxButtons::YesNo, 2, true}, 5),
              kAnswerYes);
    EXPECT_EQ(panelWhileOpen, 5020);
    EXPECT_EQ(panelAfterEscape, 0);
    EXPECT_TRUE(boxOpenAfterEscape);
    destroyHelpInstance();
}

TEST(FileDialog, ShowsTitleButtonAndInitialNameAndReturnsTheTypedPath) {
    test::uiSession();
    test::TempDir dir;
    const std::string initial = dir.path() + "/events.CAL";
    std::string title, button, name;
    test::whenModal<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle().toStdString();
        button = d->labelText(QFileDialog::Accept).toStdString();
        auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
        name = edit->text().toStdString();
        // The dialog reads its folder in the background; a user types once it is shown.
        QPushButton* accept = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            accept = b->text() == "Save" ? b : accept;
        }
        // Waiting runs events inside the timer's own callback; whenModal stopped the timer
        // beforehand, so the action is not entered again.
        EXPECT_TRUE(QTest::qWaitFor([accept] { return accept && accept->isEnabled(); }));
        edit->selectAll();
        QTest::keyClicks(edit, "other.CAL");
        // The button depends on the name in the field, so its state is awaited again after typing.
        EXPECT_TRUE(QTest::qWaitFor([accept] { return accept->isEnabled(); }));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const auto chosen = runFileDialog(nullptr, {"Save Event Database", "Save", initial});
    EXPECT_EQ(title, "Save Event Database");
    EXPECT_EQ(button, "Save");
    EXPECT_EQ(name, "events.CAL");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, dir.path() + "/other.CAL");  // need not exist

    // Rejecting gives an empty optional, so a cancelled dialog cannot be taken for a chosen path.
    test::whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(runFileDialog(nullptr, {"Open Event Database", "Open", "*.CAL"}).has_value());
}

}  // namespace
}  // namespace kestal
