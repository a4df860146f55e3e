// The UI layer's start and end.
#include "uilayer/session.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QUrl>
#include <array>
#include <csignal>
#include <thread>

#include "uilayer/help.h"
#include "uilayer/registry.h"
#include "uilayer/window_object.h"

namespace kestal {
namespace {
std::string g_title;
int g_exitCode = 0;

constexpr std::array kEndSignals{SIGTERM, SIGHUP, SIGINT};

// A signal handler may do almost nothing: it writes the signal's number into a pipe, and the
// event loop, watching the pipe's other end, runs the program's handler.
int g_signalPipe[2] = {-1, -1};
std::function<void(int)> g_endHandler;
QSocketNotifier* g_signalNotifier = nullptr;

void writeSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &number, 1);
    errno = saved;
}

void readSignals() {
    unsigned char number = 0;
    while (::read(g_signalPipe[0], &number, 1) == 1) {
        if (g_endHandler) {
            g_endHandler(number);
        }
    }
}
}  // namespace

void resetQuitRequest();

struct UiSession::Impl {
    std::unique_ptr<QApplication> app;
    QPointer<QWidget> focusAtStart;
};

namespace {
// The installed fonts are read on a thread of their own while the windows start: first the font
// configuration and its caches (fontconfig's FcInit, the most of the work before the main
// window's first paint) while the application object connects to the display, which needs no
// font; then, once the application object is there, Qt's list of the fonts, which the first
// window's menus and fields would otherwise wait for. fontconfig sets its configuration up once,
// for whichever thread asks first, and every function of QFontDatabase may be called from any
// thread; the first window or box waits for the thread before it measures text. A program that
// ends without ending its session still waits for the thread.
struct FontWarmup {
    std::thread thread;
    void start(void (*work)()) {
        wait();
        thread = std::thread(work);
    }
    void wait() {
        if (thread.joinable()) {
            thread.join();
        }
    }
    ~FontWarmup() { wait(); }
};
FontWarmup g_fontWarmup;
}  // namespace

void ui_detail::waitForInstalledFonts() {
    g_fontWarmup.wait();
}

UiSession::UiSession(int& argc, char** argv, std::string_view applicationName, std::string_view title)
    : m_impl(std::make_unique<Impl>()), m_name(applicationName), m_title(title) {
    g_title = m_title;
    if (!QApplication::instance()) {
        g_fontWarmup.start([] { FcInit(); });
        m_impl->app = std::make_unique<QApplication>(argc, argv);
        g_fontWarmup.start([] { QFontDatabase::families(); });
    }
    QApplication::setApplicationName(QString::fromStdString(m_name));
    QApplication::setQuitOnLastWindowClosed(false);
    if (res::image(res::kApplicationIcon)) {
        QApplication::setWindowIcon(ui_detail::pictureIcon(res::kApplicationIcon));
    }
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
    ui_detail::waitForInstalledFonts();
    destroyHelpInstance();
    if (m_impl->focusAtStart) {
        m_impl->focusAtStart->setFocus();
    }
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

void onEndSignal(std::function<void(int)> handler) {
    g_endHandler = std::move(handler);
    if (!g_endHandler) {
        for (const int signal : kEndSignals) {
            std::signal(signal, SIG_DFL);
        }
        return;
    }
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;
    }
    if (g_signalNotifier == nullptr) {
        g_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(g_signalNotifier, &QSocketNotifier::activated, [] { readSignals(); });
    }
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

void endAtOnce(int exitCode) {
    postQuit(exitCode);
    QCoreApplication::exit(exitCode);
}

bool openWithDesktop(std::string_view path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(path.data(), qsizetype(path.size()))));
}

}  // namespace kestal
