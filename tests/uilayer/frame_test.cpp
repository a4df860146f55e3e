// Frame windows: menus and accelerators, dialog-style keys in the client, the lower-left origin
// across a resize, the focus across activation, closing, and help on F1.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/uilayer/gui_support.h"
#include "uilayer/help.h"
#include "uilayer/menus.h"
#include "uilayer/registry.h"
#include "uilayer/window_object.h"

namespace kestal {
namespace {

using namespace res::style;
using res::ControlClass;

// Loads a frame window from templates held in this file, types at it and looks at where the focus
// goes and which messages come back. The window procedure in SetUp notes commands, close requests
// and size changes in heard before passing them on, and commands() picks the command ids out of
// that record. The resources are registered once for the whole run, while each test loads a frame
// of its own and destroys it at the end.
constexpr int kAddButton = 3151;
constexpr int kEditButton = 3152;
constexpr int kNameField = 3153;
constexpr int kFirstRadio = 3154;
constexpr int kSecondRadio = 3155;
constexpr int kOkButton = 3156;

// The order of the rows is the Tab order the tests expect, and kGroup opens a group that runs up
// to the next row carrying it: Add New with Edit, the field alone, the two radio buttons, OK
// alone. Moving a row or its kGroup changes what Tab and the arrows do.
constexpr res::ControlTemplate kControls[] = {
    {kAddButton, ControlClass::Button, kPushButton | kTabStop | kGroup, "~Add New", 4, 70, 50, 12},
    {kEditButton, ControlClass::Button, kPushButton | kTabStop, "~Edit", 60, 70, 50, 12},
    {kNameField, ControlClass::EntryField, kTabStop | kGroup, "", 4, 50, 80, 8},
    {kFirstRadio, ControlClass::Button, kAutoRadioButton | kTabStop | kGroup, "One", 4, 30, 40, 10},
    {kSecondRadio, ControlClass::Button, kAutoRadioButton, "Two", 50, 30, 40, 10},
    {kOkButton, ControlClass::Button, kPushButton | kDefault | kTabStop | kGroup, "OK", 4, 4, 40, 12},
};
// Numbered 3000, like the main window, so that the program's help table answers for it.
constexpr res::DialogTemplate kFrames[] = {{3000, res::WindowKind::Frame, "Test Frame", 10, 10, 200, 120, kControls}};
using M = res::MenuItem;
// kSubmenu opens a menu and kEnd closes it. The text after the tab character merely shows a key;
// what the key does is set in kKeys, so the two have to be kept in step.
constexpr res::MenuItem kMenu[] = {
    {M::kSubmenu, 2000, "~File"},
    {M::kItem, 2001, "~New\tCtrl-N"},
    {M::kItem, 2009, "E~xit\tF3"},
    {M::kEnd, 0, ""},
    {M::kSubmenu, 2024, "~Utilities"},
    {M::kItem, 2025, "~Tool"},
    {M::kEnd, 0, ""},
    {M::kSubmenu, 2033, "~Help"},
    {M::kItem, 2035, "~Online Manual"},
    {M::kEnd, 0, ""},
};
using A = res::Accelerator;
// Ctrl-N stands here twice, for the capital and the small letter, and both give 2001. Alt-F
// carries 2000, the id of a menu title and not of an item, so it opens the File menu and sends no
// command.
constexpr res::Accelerator kKeys[] = {
    {A::kAlt, 'F', 2000}, {A::kCtrl, 'N', 2001}, {A::kCtrl, 'n', 2001}, {A::kNone, res::kKeyF3, 2009}};
constexpr res::MenuResource kMenus[] = {{3000, kMenu}};
constexpr res::AcceleratorResource kTables[] = {{3000, kKeys}};

int frameModule() {
    // The function-local static registers the resources on the first call and hands the same
    // module number to later tests.
    static const int module = addResourceModule({kFrames, kMenus, kTables});
    return module;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
        // The procedure captures this fixture, so the window has to be gone before the fixture is;
        // TearDown sees to that. Messages are recorded before the default procedure acts on them.
        prepareWindow(
            frame, 3000, "Frame",
            [this](WindowObject& self, const Message& m) -> uint32_t {
                if (m.msg == WM_COMMAND || m.msg == WM_CLOSE || m.msg == WM_SIZE) {
                    heard.push_back(m);
                }
                return defaultProcedure(self, m);
            },
            frameModule());
        ASSERT_EQ(loadWindow(frame, desktopObject()), 1);
        window = ui_detail::widgetOf(frame.window);
        window->show();
        QApplication::setActiveWindow(window);
        // Qt reports no focus widget while none of its windows is active, so tests that ask for
        // the focus would fail without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override { destroyWindow(frame); }

    QWidget* child(int id) { return ui_detail::widgetOf(control(frame, id, "").window); }
    std::vector<uint32_t> commands() const {
        std::vector<uint32_t> ids;
        for (const Message& m : heard) {
            if (m.msg == WM_COMMAND) {
                ids.push_back(m.mp1);
            }
        }
        return ids;
    }

    WindowObject frame;
    QWidget* window = nullptr;
    std::vector<Message> heard;
};

TEST_F(FrameTest, MnemonicLetterPressesItsButtonUnlessAFieldTakesTheKey) {
    child(kOkButton)->setFocus();
    QTest::keyClick(child(kOkButton), Qt::Key_A);
    EXPECT_EQ(commands(), std::vector<uint32_t>{kAddButton});
    EXPECT_EQ(QApplication::focusWidget(), child(kAddButton));

    child(kNameField)->setFocus();
    // The letter e would press ~Edit from a button. The field keeps it as text, so the list of
    // commands stays as it was after the first press.
    QTest::keyClicks(child(kNameField), "e");
    EXPECT_EQ(commands(), std::vector<uint32_t>{kAddButton});
    EXPECT_EQ(qobject_cast<QLineEdit*>(child(kNameField))->text(), "e");
}

TEST_F(FrameTest, TabAndBacktabFollowTemplateOrderAroundTheEnd) {
    // The second radio button carries no tab stop: Tab enters a group at its first button.
    const std::vector<int> order = {kAddButton, kEditButton, kNameField, kFirstRadio, kOkButton};
    child(kAddButton)->setFocus();
    // With five stops, i runs from 1 to 5 and the last round looks for order[5 % 5], the Add
    // button, which checks that Tab goes round from OK to the start.
    for (size_t i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), child(order[i % order.size()])) << "after tab " << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), child(kOkButton));
}

TEST_F(FrameTest, ArrowsMoveWithinTheGroupAndPressRadioButtons) {
    child(kFirstRadio)->setFocus();
    // The second button has no kGroup of its own, so it shares the first one's group. The arrow
    // both moves the focus and checks the button it lands on.
    QTest::keyClick(child(kFirstRadio), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), child(kSecondRadio));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(child(kSecondRadio))->isChecked());
    QTest::keyClick(child(kSecondRadio), Qt::Key_Down);  // around within the group, not out of it
    EXPECT_EQ(QApplication::focusWidget(), child(kFirstRadio));
    EXPECT_FALSE(qobject_cast<QRadioButton*>(child(kSecondRadio))->isChecked());

    child(kAddButton)->setFocus();
    QTest::keyClick(child(kAddButton), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), child(kEditButton));
}

TEST_F(FrameTest, ArrowsInAnOpenMenuGoToTheMenuBar) {
    child(kOkButton)->setFocus();
    QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
    std::vector<std::string> opened;
    auto openMenu = [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->title().toStdString() : std::string();
    };
    opened.push_back(openMenu());
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, key);
        opened.push_back(openMenu());
    }
    // The path is File, right to Utilities, right to Help, left back to Utilities. The titles
    // carry Qt's & where the template has ~.
    EXPECT_EQ(opened, (std::vector<std::string>{"&File", "&Utilities", "&Help", "&Utilities"}));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_TRUE(commands().empty());
}

TEST_F(FrameTest, EnterPressesTheDefaultButtonAndAcceleratorsSendCommands) {
    child(kNameField)->setFocus();
    QTest::keyClick(child(kNameField), Qt::Key_Return);
    QTest::keyClick(child(kNameField), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(child(kNameField), Qt::Key_F3);
    const std::vector<uint32_t> expected = {kOkButton, 2001, 2009};
    EXPECT_EQ(commands(), expected);
    EXPECT_EQ(qobject_cast<QLineEdit*>(child(kNameField))->text(), "");
}

TEST_F(FrameTest, TheKeyOfAGreyedItemOrOfAnItemInAGreyedMenuSendsNothing) {
    struct Case {
        const char* name;
        int greyed;  // the item or menu title set disabled, 0 for none
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"all enabled", 0, {2001}},
        {"the item greyed", 2001, {}},
        {"its menu greyed", 2000, {}},
        {"another menu greyed", 2024, {2001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int id : {2000, 2001, 2024}) {
            // Each round sets the three ids, which also undoes the greying of the round before.
            // With greyed at 2001, property 12 becomes 0 on 2001 and 1 on 2000 and 2024; with 0 no
            // id matches and the three are enabled.
            setProperty(control(frame, id, "Menu Bar"), 12, id != c.greyed);
        }
        heard.clear();
        child(kNameField)->setFocus();
        QTest::keyClick(child(kNameField), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(commands(), c.expected);
        EXPECT_EQ(qobject_cast<QLineEdit*>(child(kNameField))->text(), "");  // not typed either
    }
}

TEST_F(FrameTest, MenuItemsAnswerPropertiesThroughTheMenuBar) {
    WindowObject bar = control(frame, 0, "Menu Bar");
    ASSERT_NE(bar.window, 0u);
    WindowObject item = control(frame, 2025, "Menu Bar");
    EXPECT_EQ(getProperty(item, 12), 1);
    setProperty(item, 12, 0);
    EXPECT_EQ(getProperty(item, 12), 0);
    setProperty(item, 20, 1);
    EXPECT_EQ(getProperty(item, 20), 1);
    EXPECT_EQ(getText(item), "~Tool");
    setText(item, "~Other Tool");
    EXPECT_EQ(getText(item), "~Other Tool");
    WindowObject title = control(frame, 2024, "Menu Bar");
    setProperty(title, 12, 0);
    EXPECT_EQ(getProperty(title, 12), 0);

    auto* menuBar = static_cast<QMainWindow*>(window)->menuBar();
    QAction* exit = ui_detail::findMenuAction(menuBar, 2009);
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    EXPECT_EQ(commands(), std::vector<uint32_t>{2009});
}

TEST_F(FrameTest, ResizeKeepsChildrenAtTheirDistanceFromTheLowerEdge) {
    WindowObject ok = control(frame, kOkButton, "Push Button");
    WindowObject add = control(frame, kAddButton, "Push Button");
    const int okY = getProperty(ok, 5);
    const int addY = getProperty(add, 5);
    const int height = getProperty(frame, 7);
    setProperty(frame, 7, int16_t(height * 2));
    EXPECT_EQ(getProperty(frame, 7), height * 2);
    // Property 5 counts up from the lower edge, so an unchanged value means the widget moved down
    // in Qt's terms. A child 10 high at 4 has its top at 86 in a client 100 high and at 186 in one
    // 200 high.
    EXPECT_EQ(getProperty(ok, 5), okY);
    EXPECT_EQ(getProperty(add, 5), addY);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().msg, WM_SIZE);
    EXPECT_EQ(paramHigh(heard.back().mp2), height * 2);
}

TEST_F(FrameTest, FocusComesBackAfterAnotherWindowWasActive) {
    child(kEditButton)->setFocus();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The focus has to leave the frame for real, or the last check would hold without anything
    // being restored. The other window goes with the end of this scope, before the check for
    // windows left shown.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), child(kEditButton));
}

TEST_F(FrameTest, CloseRequestReachesTheProcedureAndNotTheWindow) {
    window->close();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().msg, WM_CLOSE);
    // The close event is turned into WM_CLOSE and the default procedure leaves the window alone,
    // so the handle is still there for TearDown to destroy.
    EXPECT_NE(frame.window, 0u);
}

TEST_F(FrameTest, HelpShowsThePanelOfTheFocusedControlItemOrWindow) {
    test::TempDir dir;
    const std::string library =
        test::writeHelpLibrary(dir.path(), ".panel 5000 Manual\nm\n.panel 5003 Main\nw\n.panel 5027 Utilities\nu\n");

    destroyHelpInstance();
    QTest::keyClick(child(kOkButton), Qt::Key_F1);  // no help instance: nothing, and no crash
    EXPECT_EQ(shownHelpPanel(), 0);

    const auto helpWindows = [] {
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            count += top->windowTitle() == "Kestal Help" ? 1 : 0;
        }
        return count;
    };
    ASSERT_TRUE(createHelpInstance(library));
    EXPECT_EQ(helpWindows(), 0) << "the help window is made when help is first asked for";
    child(kOkButton)->setFocus();
    QTest::keyClick(child(kOkButton), Qt::Key_F1);
    EXPECT_EQ(shownHelpPanel(), 5003);
    bool titled = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        titled |= top->isVisible() && top->windowTitle() == "Kestal Help";
    }
    EXPECT_TRUE(titled);

    auto* menuBar = static_cast<QMainWindow*>(window)->menuBar();
    QMenu* help = ui_detail::findMenuAction(menuBar, 2033)->menu();
    help->popup(QPoint(0, 0));
    help->setActiveAction(ui_detail::findMenuAction(menuBar, 2035));
    QTest::keyClick(help, Qt::Key_F1);
    EXPECT_EQ(shownHelpPanel(), 5000);
    help->hide();

    showHelpContents();
    EXPECT_EQ(shownHelpPanel(), 5000);  // the contents open at the first panel
    EXPECT_EQ(helpPanelFor(3000, 2024), 5027);
    // The lookup works from window and control ids alone: 5013 is found though the library above
    // has no such panel, and a pair without a panel gives 0.
    EXPECT_EQ(helpPanelFor(3028, 3029), 5013);
    EXPECT_EQ(helpPanelFor(3028, 1), 0);
    destroyHelpInstance();
    EXPECT_FALSE(createHelpInstance(dir.path() + "/missing.hlp"));
    showHelpPanel(5000);
    EXPECT_EQ(shownHelpPanel(), 0);
}

}  // namespace
}  // namespace kestal
