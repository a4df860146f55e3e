// Where top-level windows go on the desktop: a dialog opens centred on its owner (or on the
// screen when the desktop owns it), every window is kept wholly on the available area of a
// screen, and the window manager's frame is counted in, once it is known.
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <climits>

#include "uilayer/registry.h"

namespace kestal::ui_detail {
namespace {

// The frame last seen on a shown window; a new window is expected to get the same.
QMargins g_knownMargins;
bool g_marginsSeen = false;

bool hasWindowManager() {
    const QString platform = QGuiApplication::platformName();
    return platform == "xcb" || platform.startsWith("wayland");
}

// Before any window was shown: the style's title bar and a thin border.
QMargins guessedMargins() {
    if (!hasWindowManager()) {
        return {};
    }
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {1, title + 1, 1, 1};
}

QScreen* screenNearest(const QRect& frame) {
    QScreen* best = QGuiApplication::primaryScreen();
    long bestScore = LONG_MIN;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect common = area.intersected(frame);
        // The screen holding most of the frame; of screens holding none, the nearest.
        const QPoint d = area.center() - frame.center();
        const long score =
            common.isEmpty() ? -long(d.manhattanLength()) : long(common.width()) * common.height() + INT_MAX;
        if (score > bestScore) {
            bestScore = score;
            best = screen;
        }
    }
    return best;
}

}  // namespace

QMargins expectedFrameMargins() {
    return g_marginsSeen ? g_knownMargins : guessedMargins();
}

QMargins frameMarginsOf(const QWidget* window) {
    noteFrameMargins(window);
    if (window->isVisible() && window->frameGeometry() != window->geometry()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    }
    return expectedFrameMargins();
}

void noteFrameMargins(const QWidget* window) {
    if (!window->isVisible() || window->isMaximized() || window->isFullScreen()) {
        return;
    }
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame == client) {
        return;  // the window manager has not framed it yet
    }
    g_knownMargins = QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                              frame.bottom() - client.bottom());
    g_marginsSeen = true;
}

QRect outerRect(const QWidget* window) {
    const QMargins m = frameMarginsOf(window);
    return QRect(window->pos(), window->size().grownBy(m));
}

QRect availableArea(const QRect& frame) {
    const QScreen* screen = screenNearest(frame);
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QRect availableAreaOf(const QWidget* window) {
    if (window && window->isVisible()) {
        return availableArea(window->frameGeometry());
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QRect fitInside(QRect frame, const QRect& area) {
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    return frame;
}

void centreOn(QWidget* window, const QWidget* owner) {
    const QWidget* ownerWindow = owner ? owner->window() : nullptr;
    const QRect around =
        ownerWindow && ownerWindow->isVisible() ? ownerWindow->frameGeometry() : availableAreaOf(ownerWindow);
    QRect frame = outerRect(window);
    frame.moveCenter(around.center());
    window->move(frame.topLeft());
}

void resizeWindow(QWidget* window, QSize size) {
    if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(size);  // a dialog keeps the size it is given, and only that
    } else {
        window->resize(size);
    }
}

void fitOnScreen(QWidget* window) {
    if (window->isMaximized() || window->isFullScreen()) {
        return;
    }
    const QRect frame = outerRect(window);
    const QRect fitted = fitInside(frame, availableArea(frame));
    if (fitted.size() != frame.size()) {
        resizeWindow(window, window->size() - (frame.size() - fitted.size()));
    }
    if (fitted.topLeft() != frame.topLeft()) {
        window->move(fitted.topLeft());
    }
}

}  // namespace kestal::ui_detail
