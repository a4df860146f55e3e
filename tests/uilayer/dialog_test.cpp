// Dialogs loaded from a template and run modally: layout from dialog units, the messages a
// procedure receives for what the user does, properties of each class, and the runtime errors.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "tests/uilayer/gui_support.h"
#include "uilayer/dialog_units.h"
#include "uilayer/fonts.h"
#include "uilayer/registry.h"
#include "uilayer/window_object.h"

namespace kestal {
namespace {

using namespace res::style;
using res::ControlClass;

// Identifiers shared by the template and the tests. They have to differ within the dialog, because
// a notification names its control by this number alone.
constexpr int kNameField = 101;
constexpr int kRemindBox = 102;
constexpr int kEarlyRadio = 103;
constexpr int kLateRadio = 104;
constexpr int kDayList = 105;
constexpr int kKindCombo = 106;
constexpr int kPictureButton = 108;
constexpr int kMissingPicture = 109;

// Positions count from the lower left, so the buttons at y 4 form the bottom row. "Late" has no
// kGroup and so stays in the group that "Early" opens. The name field spells out both colours as
// kNoColour to reach the last value, its text limit of 10. The picture button has no size of its
// own and takes it from the bitmap.
constexpr res::ControlTemplate kControls[] = {
    {107, ControlClass::Static, kText | kGroup, "~Name:", 4, 80, 30, 8},
    {kNameField,
     ControlClass::EntryField,
     kTabStop | kGroup,
     "",
     40,
     80,
     80,
     8,
     {},
     res::kNoColour,
     res::kNoColour,
     10},
    {kRemindBox, ControlClass::Button, kAutoCheckBox | kTabStop | kGroup, "~Remind me", 4, 66, 80, 10},
    {kEarlyRadio, ControlClass::Button, kAutoRadioButton | kTabStop | kGroup, "~Early", 4, 54, 50, 10},
    {kLateRadio, ControlClass::Button, kAutoRadioButton, "~Late", 60, 54, 50, 10},
    {kDayList, ControlClass::ListBox, kTabStop | kGroup, "", 4, 20, 80, 30},
    {kKindCombo, ControlClass::ComboBox, kDropDownList | kTabStop | kGroup, "", 90, 20, 60, 30},
    {kPictureButton, ControlClass::Button, kPushButton | kImage | kNoPointerFocus, "#1008", 130, 80, 0, 0},
    {kMissingPicture, ControlClass::Button, kPushButton | kImage, "#9999", 130, 66, 30, 12},
    {kDidOk, ControlClass::Button, kPushButton | kDefault | kTabStop | kGroup, "OK", 4, 4, 40, 12},
    {kDidCancel, ControlClass::Button, kPushButton | kTabStop, "Cancel", 50, 4, 40, 12},
};
constexpr res::DialogTemplate kDialogs[] = {{100, res::WindowKind::Dialog, "Test Dialog", 20, 20, 170, 96, kControls}};

int testModule() {
    // A static local, so the templates are registered once per process and each later call from
    // SetUp gets the same module number.
    static const int module = addResourceModule({kDialogs});
    return module;
}

// Records every message the dialog's procedure receives.
struct Recorder {
    std::vector<Message> messages;
    std::function<void(WindowObject&, const Message&)> also;

    WindowProcedure procedure() {
        // The lambda holds a pointer to this recorder, which therefore has to stay in place as
        // long as the window can send messages. A message is stored first, then given to the
        // test's hook, then to the default handling, whose result is the answer.
        return [this](WindowObject& self, const Message& m) -> uint32_t {
            messages.push_back(m);
            if (also) {
                also(self, m);
            }
            return defaultProcedure(self, m);
        };
    }
    // Returns the notification codes one control sent, in order of arrival. The low half of mp1 is
    // the control's identifier and the high half is the code.
    std::vector<uint32_t> controlsOf(int id) const {
        std::vector<uint32_t> codes;
        for (const Message& m : messages) {
            if (m.msg == WM_CONTROL && paramLow(m.mp1) == id) {
                codes.push_back(uint32_t(paramHigh(m.mp1)));
            }
        }
        return codes;
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::uiSession();
        // A quit request left by an earlier test would make runWindow return -1 without showing
        // the dialog.
        cancelQuit();
        // Prepares the object without creating a window; that happens in loadWindow or runWindow,
        // which is why a test can still set the recorder's hook first.
        prepareWindow(dialog, 100, "Dialog", recorder.procedure(), testModule());
    }
    // Runs the dialog; body acts on it from inside its modal loop.
    int run(std::function<void(QDialog*)> body) {
        // The body has to be in place before runWindow, which does not return until the dialog is
        // dismissed.
        test::whenModal<QDialog>(body);
        return runWindow(dialog, desktopObject());
    }

    WindowObject dialog;
    Recorder recorder;
};

TEST_F(DialogTest, ControlsArePlacedFromDialogUnitsWithLowerLeftOrigin) {
    // Loads the window without a modal loop, so the test can go on working with it and has to
    // destroy it itself at the end.
    ASSERT_EQ(loadWindow(dialog, desktopObject()), 1);
    // The expected pixels are computed from the font's real metrics, since fixed numbers would
    // hold for one installed font and no other.
    const QFontMetrics metrics(fontFromName("10.System Proportional"));
    const CharBox box{metrics.averageCharWidth(), metrics.height()};
    const Rect list = toPixels({4, 20, 80, 30}, box);
    WindowObject days = control(dialog, kDayList, "Listbox");
    EXPECT_EQ(getProperty(days, 4), list.x);
    EXPECT_EQ(getProperty(days, 5), list.y);
    EXPECT_EQ(getProperty(days, 6), list.width);
    EXPECT_EQ(getProperty(days, 7), list.height);
    // A window's width is its frame's: the margins last seen on a framed window, none before.
    const QMargins frame = ui_detail::expectedFrameMargins();
    // 170 units with characters 6 pixels wide make 255 pixels for the client area; the left and
    // right frame margins come on top.
    EXPECT_EQ(getProperty(dialog, 6), toPixels({0, 0, 170, 0}, box).width + frame.left() + frame.right());

    // Setting the height keeps the lower edge: the control grows upwards.
    setProperty(days, 7, int16_t(list.height + 20));
    EXPECT_EQ(getProperty(days, 5), list.y);
    setProperty(days, 5, 3);
    EXPECT_EQ(getProperty(days, 5), 3);
    destroyWindow(dialog);
}

TEST_F(DialogTest, ProcedureHearsLoadThenEachActionInOrder) {
    const int result = run([](QDialog* d) {
        auto* name = d->findChildren<QLineEdit*>().front();
        QTest::keyClicks(name, "Jo");
        d->findChild<QCheckBox*>()->click();
        // The dialog has several push buttons, two of them with pictures, so OK is picked by its
        // text.
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text() == "OK") {
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
    });
    EXPECT_EQ(result, kDidOk);
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.front().msg, WM_GUIWINDOWLOADED);
    std::vector<std::pair<uint32_t, uint32_t>> actions;
    for (const Message& m : recorder.messages) {
        // Focus notices of the name field depend on when the window gains and loses the focus, not
        // on what the test does, so they are left out of the comparison.
        const bool focusNotice = m.msg == WM_CONTROL && paramLow(m.mp1) == kNameField &&
                                 (paramHigh(m.mp1) == kEntrySetFocus || paramHigh(m.mp1) == kEntryKillFocus);
        if ((m.msg == WM_CONTROL || m.msg == WM_COMMAND) && !focusNotice) {
            actions.emplace_back(m.msg, m.mp1);
        }
    }
    // Typing "Jo" changes the field twice, once per key. A check box reports through WM_CONTROL,
    // whereas a push button sends WM_COMMAND with its bare identifier, which is also the dialog's
    // result.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {WM_CONTROL, makeParam(kNameField, kEntryChanged)},
        {WM_CONTROL, makeParam(kNameField, kEntryChanged)},
        {WM_CONTROL, makeParam(kRemindBox, kButtonClicked)},
        {WM_COMMAND, kDidOk},
    };
    EXPECT_EQ(actions, expected);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    struct Case {
        Qt::Key key;
        int result;
    };
    for (const Case c : {Case{Qt::Key_Return, kDidOk}, Case{Qt::Key_Escape, kDidCancel}}) {
        SCOPED_TRACE(c.key);
        // The key goes to the entry field, as it would while the user types, so the field has to
        // let Enter and Escape through to the dialog. The same window object is run twice, which
        // also shows that it can be run again after closing.
        EXPECT_EQ(run([c](QDialog* d) { QTest::keyClick(d->findChildren<QLineEdit*>().front(), c.key); }), c.result);
    }
}

TEST_F(DialogTest, KindNameIsOnlyALabel) {
    recorder.also = [](WindowObject& self, const Message& m) {
        if (m.msg == WM_GUIWINDOWLOADED) {
            // A check box looked up as an entry field still answers as the check box it is.
            WindowObject box = control(self, kRemindBox, "Entry Field");
            // The meaning of a property number depends on the control's class: 15 is the checked
            // state here, the item count of a list and the text limit of an entry field.
            setProperty(box, 15, 1);
            EXPECT_EQ(getProperty(box, 15), 1);
            EXPECT_EQ(getText(box), "~Remind me");
        }
    };
    EXPECT_EQ(run([](QDialog* d) {
                  // The hook ran while the dialog was loading, so the box is already checked when
                  // the modal loop starts.
                  EXPECT_TRUE(d->findChild<QCheckBox*>()->isChecked());
                  QTest::keyClick(d, Qt::Key_Escape);
              }),
              kDidCancel);
}

TEST_F(DialogTest, EachControlDescribesItselfWithItsKind) {
    ASSERT_EQ(loadWindow(dialog, desktopObject()), 1);
    struct Case {
        int id;
        std::string_view kind;
    };
    const Case cases[] = {
        {107, "Static Text"},  {kNameField, "Entry Field"}, {kRemindBox, "Checkbox"}, {kEarlyRadio, "Radio Button"},
        {kDayList, "Listbox"}, {kKindCombo, "Combobox"},    {kDidOk, "Push Button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The lookup passes an empty kind, so the kind compared below must come from the window
        // itself.
        const WindowObject described = describeWindow(control(dialog, c.id, "").window);
        EXPECT_EQ(described.kind(), c.kind);
        EXPECT_EQ(described.id(), c.id);
        // Controls are children of the client window, not of the frame.
        EXPECT_EQ(described.parentWindow, dialog.clientWindow);
    }
    const WindowObject self = describeWindow(dialog.window);
    EXPECT_EQ(self.kind(), "Dialog");
    EXPECT_EQ(self.id(), 100);
    EXPECT_EQ(describeWindow(desktopObject().window).kind(), "Desktop");
    destroyWindow(dialog);
    // The description still holds the handle of the destroyed window; asking about it gives
    // "Unknown".
    EXPECT_EQ(describeWindow(self.window).kind(), "Unknown");
}

TEST_F(DialogTest, ListAndComboPropertiesAndOperations) {
    ASSERT_EQ(loadWindow(dialog, desktopObject()), 1);
    WindowObject days = control(dialog, kDayList, "Listbox");
    EXPECT_EQ(getProperty(days, 16), -1);  // no selection
    EXPECT_EQ(getText(days), "");
    for (const char* day : {"Mon", "Tue", "Wed"}) {
        // Index -1 appends. The "Sun" inserted at 0 below moves the others down, so index 2 is
        // then "Tue".
        insertItem(days, -1, day);
    }
    EXPECT_EQ(insertItem(days, 0, "Sun"), 0);
    EXPECT_EQ(getProperty(days, 15), 4);
    selectItem(days, 2);
    EXPECT_EQ(getProperty(days, 16), 2);
    EXPECT_EQ(getText(days), "Tue");
    // The search starts after the given index, so -1 begins at the first item; a result of -1
    // means there is no further selection.
    EXPECT_EQ(nextSelected(days, -1), 2);
    EXPECT_EQ(nextSelected(days, 2), -1);
    setItemText(days, 2, "Tuesday");
    EXPECT_EQ(itemText(days, 2), "Tuesday");
    // A selection made from code notifies the procedure just as one made by the user would.
    EXPECT_EQ(recorder.controlsOf(kDayList).back(), uint32_t(kListSelect));
    deleteAllItems(days);
    EXPECT_EQ(getProperty(days, 15), 0);
    EXPECT_EQ(getProperty(days, 16), -1);
    insertItem(days, -1, "old");
    setAllItems(days, {"Mon", "Tue", "Wed"});  // replaces what was there, in order
    EXPECT_EQ(getProperty(days, 15), 3);
    EXPECT_EQ(itemText(days, 0), "Mon");
    EXPECT_EQ(itemText(days, 2), "Wed");

    WindowObject kinds = control(dialog, kKindCombo, "Combobox");
    insertItem(kinds, -1, "Birthday");
    insertItem(kinds, -1, "Meeting");
    selectItem(kinds, 1);
    EXPECT_EQ(getProperty(kinds, 15), 2);
    EXPECT_EQ(getProperty(kinds, 16), 1);
    EXPECT_EQ(getText(kinds), "Meeting");
    // Replacing the items of a combo box works as for the list: "Birthday" and "Meeting" are gone.
    setAllItems(kinds, {"Travel"});
    EXPECT_EQ(getProperty(kinds, 15), 1);
    EXPECT_EQ(itemText(kinds, 0), "Travel");
    destroyWindow(dialog);
}

TEST_F(DialogTest, EntryFieldTextLimitSelectionAndEmptyText) {
    ASSERT_EQ(loadWindow(dialog, desktopObject()), 1);
    WindowObject name = control(dialog, kNameField, "Entry Field");
    setText(name, "abcdefghijklmnop");
    EXPECT_EQ(getText(name), "abcdefghij");  // the template's limit of 10
    // Property 15 of an entry field is its text limit. It replaces the template's 10, so the next
    // text is cut to four characters.
    setProperty(name, 15, 4);
    setText(name, "abcdefgh");
    EXPECT_EQ(getText(name), "abcd");
    // Properties 16 and 17 are the start and end of the selection; 1 and 3 both lie within the
    // four characters left.
    setProperty(name, 16, 1);
    setProperty(name, 17, 3);
    EXPECT_EQ(getProperty(name, 16), 1);
    EXPECT_EQ(getProperty(name, 17), 3);
    setText(name, {});
    EXPECT_EQ(getText(name), "");
    WindowObject ok = control(dialog, kDidOk, "Push Button");
    EXPECT_EQ(getProperty(ok, 17), 1);
    setProperty(ok, 12, 0);
    EXPECT_EQ(getProperty(ok, 12), 0);
    setProperty(ok, 11, 0);
    EXPECT_EQ(getProperty(ok, 11), 0);
    destroyWindow(dialog);
}

TEST_F(DialogTest, ImageButtonShowsItsBitmapInsteadOfItsText) {
    ASSERT_EQ(loadWindow(dialog, desktopObject()), 1);
    WindowObject image = control(dialog, kPictureButton, "Push Button");
    QList<QPushButton*> buttons;
    // The dialog is loaded but not modal, so its widget is found among the top-level windows by
    // its title.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowTitle() == "Test Dialog") {
            buttons = top->findChildren<QPushButton*>();
        }
    }
    QPushButton* withImage = nullptr;
    QPushButton* withoutImage = nullptr;
    for (QPushButton* b : buttons) {
        if (b->property("kestalId").toInt() == kPictureButton)
            withImage = b;
        if (b->property("kestalId").toInt() == kMissingPicture)
            withoutImage = b;
    }
    // Both buttons must have been found before their pointers are used.
    ASSERT_TRUE(withImage && withoutImage);
    EXPECT_FALSE(withImage->icon().isNull());
    EXPECT_TRUE(withImage->text().isEmpty());
    EXPECT_EQ(withImage->iconSize(), QSize(15, 15));
    // The template gives a width of 0; the bitmap's 15 pixels and 4 for the bevel make 19.
    EXPECT_EQ(getProperty(image, 6), 19);        // sized to its bitmap and bevel
    EXPECT_TRUE(withoutImage->icon().isNull());  // a bitmap that cannot be loaded keeps the text
    EXPECT_EQ(withoutImage->text(), "#9999");
    destroyWindow(dialog);
}

TEST_F(DialogTest, ControlOfAClosedDialogRaisesWindowNotCreated) {
    WindowObject name;
    recorder.also = [&name](WindowObject& self, const Message& m) {
        if (m.msg == WM_GUIWINDOWLOADED) {
            // Fills an object that outlives the dialog, so after the run it still refers to a
            // control that no longer exists.
            findControl(self, name, kNameField, "Entry Field");
        }
    };
    run([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    test::BoxSeen seen;
    // Set before the call that raises the error, because the box is modal and the call waits until
    // it is answered. The property then reads as 0.
    test::answerBox(seen);
    EXPECT_EQ(getProperty(name, 6), 0);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.caption, "Runtime Error");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created.");

    test::BoxSeen parentGone;
    test::answerBox(parentGone);
    WindowObject again = control(dialog, kNameField, "Entry Field");  // the parent is not created
    EXPECT_EQ(again.window, 0u);
    EXPECT_TRUE(parentGone.seen);
}

TEST_F(DialogTest, MissingTemplateRaisesLoadFailedAndRunReturnsMinusOne) {
    WindowObject missing;
    // No template 999 is in the module. Preparing the window does not report this; the error box
    // comes when runWindow tries to load it.
    prepareWindow(missing, 999, "Dialog", nullptr, testModule());
    test::BoxSeen seen;
    test::answerBox(seen);
    EXPECT_EQ(runWindow(missing, desktopObject()), -1);
    EXPECT_NE(seen.text.find("Cause: Window load failed."), std::string::npos);
}

TEST_F(DialogTest, RunAfterAQuitRequestShowsNothing) {
    postQuit(0);
    bool shown = false;
    // The result -1 also stands for a failed load, so the hook checks separately that the dialog
    // was not loaded at all.
    recorder.also = [&shown](WindowObject&, const Message& m) { shown |= m.msg == WM_GUIWINDOWLOADED; };
    EXPECT_EQ(runWindow(dialog, desktopObject()), -1);
    EXPECT_FALSE(shown);
    // Takes the request back so that dialogs run by later tests are shown.
    cancelQuit();
}

TEST_F(DialogTest, SixthNestedNotificationIsRefusedAndLaterOnesWork) {
    int deepest = 0;
    int depth = 0;
    recorder.also = [&](WindowObject& self, const Message& m) {
        if (m.msg == WM_CONTROL && m.mp1 == makeParam(kNameField, kEntryChanged)) {
            ++depth;
            deepest = std::max(deepest, depth);
            // Each change sets the text again, which notifies again, inside this notification.
            WindowObject name = control(self, kNameField, "Entry Field");
            // Setting "a" starts the first notification, and each one adds an "x" from inside
            // itself. The fifth sees "axxxx" and sets a sixth character, whose notification is
            // refused. The length test ends the chain at nine characters should the refusal fail
            // to come.
            if (getText(name).size() < 9) {
                setText(name, getText(name) + "x");
            }
            --depth;
        }
    };
    ASSERT_EQ(loadWindow(dialog, desktopObject()), 1);
    test::BoxSeen seen;
    test::answerBox(seen);
    setText(control(dialog, kNameField, "Entry Field"), "a");
    EXPECT_EQ(deepest, 5);
    // The low half of the sub-code, 0065, is 101 in decimal, the identifier of the name field.
    EXPECT_EQ(seen.text, "ErrCode: 00000005\nSubCode: 00040065 \nCause: Recursive event loop.");

    deepest = 0;
    // This hook does not set the text again. If the refused notification had left the nesting
    // count raised, the single change below would not get through.
    recorder.also = [&](WindowObject&, const Message& m) {
        if (m.msg == WM_CONTROL && m.mp1 == makeParam(kNameField, kEntryChanged)) {
            deepest = 1;
        }
    };
    setText(control(dialog, kNameField, "Entry Field"), "b");
    EXPECT_EQ(deepest, 1);
    destroyWindow(dialog);
}

TEST(LiveObjects, EveryObjectIsListedWhileItLives) {
    test::uiSession();
    // Other objects may already be alive, so the test compares with the count at the start rather
    // than with zero.
    const int before = liveObjectCount();
    {
        WindowObject a;
        // A copy is listed as an object of its own, hence two more; leaving the block removes
        // both.
        WindowObject b = a;
        EXPECT_EQ(liveObjectCount(), before + 2);
    }
    EXPECT_EQ(liveObjectCount(), before);
    EXPECT_EQ(desktopObject().kind(), "Desktop");
    EXPECT_GT(getProperty(desktopObject(), 6), 0);
    EXPECT_GT(getProperty(desktopObject(), 7), 0);
    EXPECT_EQ(objectWindowObject().kind(), "Object");
}

}  // namespace
}  // namespace kestal
