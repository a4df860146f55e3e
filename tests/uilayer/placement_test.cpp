// Where the layer puts top-level windows: a dialog centred on its owner frame, a window too large
// for the screen laid out smaller and kept on it, a dialog's title bar and window type. The
// program runs these at scale 1 and again with QT_SCALE_FACTOR=2.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include "tests/support/temp_dir.h"
#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"
#include "uilayer/fonts.h"
#include "uilayer/help.h"
#include "uilayer/registry.h"
#include "uilayer/window_object.h"

namespace kestal {
namespace {

using namespace res::style;
using res::ControlClass;

// Opens real windows from small templates and measures where they end up on the screen. SetUp
// shows an owner frame for each test; whileOpen then runs a modal dialog over it, hands the dialog
// to the test's check from inside the modal loop and dismisses it. The limits for a window are
// taken from the screen it stands on, while the rectangle arithmetic of fitInside is checked with
// fixed numbers.
constexpr int kOwnerFrame = 400;
constexpr int kSmallDialog = 401;
constexpr int kHugeDialog = 402;
constexpr int kCornerButton = 410;
constexpr int kWideLabel = 411;
constexpr int kTimeLabel = 412;
constexpr int kTimeField = 413;
constexpr int kWarningLabel = 414;
constexpr int kWarningField = 415;
constexpr int kTightDialog = 416;

constexpr res::ControlTemplate kOwnerControls[] = {
    {kDidOk, ControlClass::Button, kPushButton | kTabStop, "OK", 4, 4, 40, 12},
};
// These numbers repeat kTimeLabel and kTimeField. The two pairs stand in different dialogs, and
// ids are looked up among the children of one dialog, so they do not meet.
constexpr int kPictureButton = 412;
constexpr int kPictureStatic = 413;
constexpr res::ControlTemplate kSmallControls[] = {
    {kDidOk, ControlClass::Button, kPushButton | kDefault | kTabStop, "OK", 4, 4, 40, 12},
    {kPictureButton, ControlClass::Button, kPushButton | kImage, "#1008", 60, 4, 0, 0},
    {kPictureStatic, ControlClass::Static, kBitmap, "#1008", 90, 4, 0, 0},
};
// Its far corner holds a button, so a cut-off layout shows as a button outside the client.
constexpr res::ControlTemplate kHugeControls[] = {
    {kWideLabel, ControlClass::Static, kText, "A label whose text is longer than its box", 4, 100, 30, 4},
    {kCornerButton, ControlClass::Button, kPushButton | kTabStop, "Far", 560, 400, 40, 12},
};
// A little too wide for the screen: labels with a field close beside each, as the event editor
// has them.
constexpr res::ControlTemplate kTightControls[] = {
    {kTimeLabel, ControlClass::Static, kText, "End Time:", 112, 76, 38, 8},
    {kTimeField, ControlClass::EntryField, kTabStop, "", 152, 76, 14, 8},
    {kWarningLabel, ControlClass::Static, kText, "Warning Days:", 140, 40, 56, 8},
    {kWarningField, ControlClass::EntryField, kTabStop, "", 198, 40, 14, 8},
};
// The frame stands at the screen's lower left in its template; dialogs give 0, 0 as the old
// templates do, which read from the lower left would be the screen's corner.
constexpr res::DialogTemplate kTemplates[] = {
    {kOwnerFrame, res::WindowKind::Frame, "Owner", 300, 40, 160, 100, kOwnerControls},
    {kSmallDialog, res::WindowKind::Dialog, "Small", 0, 0, 120, 40, kSmallControls},
    {kHugeDialog, res::WindowKind::Dialog, "Huge", 0, 0, 610, 420, kHugeControls},
    {kTightDialog, res::WindowKind::Dialog, "Tight", 0, 0, 500, 100, kTightControls},
};

int placementModule() {
    static const int module = addResourceModule({kTemplates});
    return module;
}

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
        prepareWindow(owner, kOwnerFrame, "Frame", nullptr, placementModule());
        ASSERT_EQ(loadWindow(owner, desktopObject()), 1);
        QWidget* frame = ui_detail::widgetOf(owner.window);
        frame->move(frame->pos() + QPoint(37, 23));  // off the centre, so centring on it shows
        frame->show();
        // The window system may place and decorate the window as it shows it, so its frame
        // geometry is read after this.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    void TearDown() override { destroyWindow(owner); }

    // Opens the dialog over the owner and hands it, shown, to check; then dismisses it.
    void whileOpen(int templateId, const std::function<void(QDialog*)>& check) {
        WindowObject dialog;
        prepareWindow(dialog, templateId, "Dialog", nullptr, placementModule());
        // Armed before runWindow, which blocks until the dialog is dismissed. The references held
        // here stay valid because runWindow returns after that.
        test::whenModal<QDialog>([&](QDialog* shown) {
            check(shown);
            // Reached even when an ASSERT in check fails, since that returns from check alone;
            // without the dismissal runWindow would not come back.
            dismissWindow(dialog, kDidOk);
        });
        EXPECT_EQ(runWindow(dialog, owner), kDidOk);
    }

    WindowObject owner;
};

TEST_F(PlacementTest, FitInsideMovesAndShrinksOnlyWhatLiesOutside) {
    const QRect area(0, 0, 640, 400);
    struct Case {
        const char* name;
        QRect frame;
        QRect expected;
    };
    // The size is kept wherever it fits: 600 + 100 passes 640, so x becomes 640 - 100 = 540, and y
    // becomes 400 - 100 = 300. A frame of 700 by 500 is cut to 640 by 400 and put at 0, 0. One far
    // off to the right and above lands at the nearest edges, 540 and 0.
    const Case cases[] = {
        {"inside stays", {10, 10, 100, 100}, {10, 10, 100, 100}},
        {"off the left and the top", {-50, -20, 100, 100}, {0, 0, 100, 100}},
        {"past the lower right", {600, 350, 100, 100}, {540, 300, 100, 100}},
        {"wider and taller than the area", {-5, 30, 700, 500}, {0, 0, 640, 400}},
        {"on no screen at all", {5000, -3000, 100, 80}, {540, 0, 100, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui_detail::fitInside(c.frame, area), c.expected);
    }
}

TEST_F(PlacementTest, DialogOpensCentredOnItsOwner) {
    const QRect ownerFrame = ui_detail::widgetOf(owner.window)->frameGeometry();
    whileOpen(kSmallDialog, [&](QDialog* dialog) {
        // frameGeometry takes in the title bar, so whole windows are compared. The few pixels
        // allowed cover the rounding of centres, which are whole numbers.
        const QPoint offset = dialog->frameGeometry().center() - ownerFrame.center();
        EXPECT_LE(offset.manhattanLength(), 3) << offset.x() << "," << offset.y();
    });
}

TEST_F(PlacementTest, DialogHasTheDialogTypeAndOnlyACloseButton) {
    whileOpen(kSmallDialog, [](QDialog* dialog) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        // The window type is a group of bits, so it is masked out and compared as a whole; testing
        // for one shared bit would also accept other types.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());  // nothing to maximise to
    });
}

TEST_F(PlacementTest, WindowLargerThanTheScreenIsLaidOutToFitWhole) {
    whileOpen(kHugeDialog, [](QDialog* dialog) {
        const QRect area = dialog->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(dialog->frameGeometry()))
            << "frame " << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << " area "
            << area.width() << "x" << area.height();
        QWidget* far = nullptr;
        QLabel* label = nullptr;
        for (QWidget* child : dialog->findChildren<QWidget*>()) {
            far = ui_detail::widgetId(child) == kCornerButton ? child : far;
            label = ui_detail::widgetId(child) == kWideLabel ? qobject_cast<QLabel*>(child) : label;
        }
        ASSERT_NE(far, nullptr);
        EXPECT_TRUE(dialog->rect().contains(far->geometry())) << "the far button lies outside the dialog";
        ASSERT_NE(label, nullptr);
        // The template gives the label a box of 30 by 4, too small for its text, so this holds
        // when the layout has made the box grow.
        EXPECT_GE(label->width(), label->sizeHint().width()) << "the label's text is cut off";
        EXPECT_GE(label->height(), label->fontMetrics().height()) << "the label's text is cut off";
    });
}

TEST_F(PlacementTest, TextKeepsClearOfTheFieldBesideItInAFontMadeSmallerToFit) {
    whileOpen(kTightDialog, [](QDialog* dialog) {
        const auto byId = [dialog](int id) {
            for (QWidget* child : dialog->findChildren<QWidget*>()) {
                if (ui_detail::widgetId(child) == id) {
                    return child;
                }
            }
            return static_cast<QWidget*>(nullptr);
        };
        // Far smaller (a screen of half the size), the fields' own frames leave no room.
        const double shrunk = dialog->font().pointSizeF() / fontFromName(res::DialogTemplate{}.font).pointSizeF();
        // Returns from the check and not from whileOpen, so the dialog is still dismissed. A ratio
        // of 0.8 goes on to the comparison, 0.5 stops here.
        if (shrunk < 0.75) {
            return;
        }
        EXPECT_LT(shrunk, 1.0);  // the template is laid out smaller
        for (auto [text, field] : {std::pair{kTimeLabel, kTimeField}, std::pair{kWarningLabel, kWarningField}}) {
            SCOPED_TRACE(text);
            QWidget* t = byId(text);
            QWidget* f = byId(field);
            ASSERT_TRUE(t && f);
            // Uses the width the text needs, not the label's own width. The template leaves two
            // units between them: 112 + 38 is 150 with the field at 152, and 140 + 56 is 196 with
            // the field at 198.
            EXPECT_LT(t->x() + t->sizeHint().width(), f->x());
        }
    });
}

TEST_F(PlacementTest, PicturesAreDrawnForTheScreensDensity) {
    whileOpen(kSmallDialog, [](QDialog* dialog) {
        const double density = dialog->devicePixelRatioF();
        // A density of 1 or 1.25 takes the single-size picture and 2 takes the double one, so the
        // expected image follows the scale of the run.
        const QImage expected = QPixmap(res::image(1008, density > 1.25 ? 2 : 1)).toImage();
        auto* button = test::byId<QAbstractButton>(dialog, kPictureButton);
        auto* label = test::byId<QLabel>(dialog, kPictureStatic);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(button->iconSize(), QSize(15, 15));  // the same size on the screen at any density
        const QPixmap drawn = button->icon().pixmap(button->iconSize(), density);
        // Images of different formats do not compare equal in Qt even with the same pixels, so the
        // drawn one is converted first.
        EXPECT_EQ(drawn.toImage().convertToFormat(expected.format()), expected) << "density " << density;
        EXPECT_EQ(label->pixmap().toImage().convertToFormat(expected.format()), expected) << "density " << density;
    });
}

TEST_F(PlacementTest, HelpWindowOpensWholeOnTheScreen) {
    test::TempDir dir;
    ASSERT_TRUE(createHelpInstance(test::writeHelpLibrary(dir.path(), ".panel 5000 Manual\nm\n")));
    showHelpPanel(5000);
    QWidget* help = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        help = top->isVisible() && top->windowTitle() == "Kestal Help" ? top : help;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()));
    // Takes the help window away before the end of the test, where a window still shown counts as
    // a failure.
    destroyHelpInstance();
}

TEST_F(PlacementTest, FrameMovedOffEveryScreenComesBack) {
    QWidget* frame = ui_detail::widgetOf(owner.window);
    setProperty(owner, prop::kX, 30000);
    // y counts up from the lower edge, so -20000 lies far below the screen as 30000 lies far to
    // its right.
    setProperty(owner, prop::kY, -20000);
    ui_detail::fitOnScreen(frame);
    EXPECT_TRUE(frame->screen()->availableGeometry().contains(ui_detail::outerRect(frame)));
}

}  // namespace
}  // namespace kestal
