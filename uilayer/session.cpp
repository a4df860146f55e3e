// The UI layer's start and end.
#include "uilayer/session.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QSessionManager>
#include <QUrl>

#include "uilayer/help.h"
#include "uilayer/registry.h"
#include "uilayer/window_object.h"

namespace kestal {
namespace {
std::string g_title;
int g_exitCode = 0;
}  // namespace

void resetQuitRequest();

struct UiSession::Impl {
    std::unique_ptr<QApplication> app;
    QPointer<QWidget> focusAtStart;
};

UiSession::UiSession(int& argc, char** argv, std::string_view applicationName, std::string_view title)
    : m_impl(std::make_unique<Impl>()), m_name(applicationName), m_title(title) {
    g_title = m_title;
    if (!QApplication::instance()) {
        m_impl->app = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName(QString::fromStdString(m_name));
    QApplication::setQuitOnLastWindowClosed(false);
    m_impl->focusAtStart = QApplication::focusWidget();
    desktopObject();
    objectWindowObject();
    ui_detail::installWindowFilter();
    // The desktop session's logout takes the same path as the program's own end request.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
        postQuit(0);
        if (!quitPending()) {
            manager.cancel();
        }
    });
}

UiSession::~UiSession() {
    destroyHelpInstance();
    if (m_impl->focusAtStart) {
        m_impl->focusAtStart->setFocus();
    }
}

std::string UiSession::programDirectory() const {
    return QCoreApplication::applicationDirPath().toStdString();
}

const std::string& applicationTitle() {
    return g_title;
}
void setExitCode(int code) {
    g_exitCode = code;
}
int exitCode() {
    return g_exitCode;
}
void cancelQuit() {
    resetQuitRequest();
}

bool openWithDesktop(std::string_view path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(path.data(), qsizetype(path.size()))));
}

}  // namespace kestal
