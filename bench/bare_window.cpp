// The floor of a Qt window's start: a bare QMainWindow with a menu bar and a label, no more,
// for bench/compare_windows.sh to time beside the main window.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare Qt window");
    window.menuBar()->addMenu("&File");
    window.setCentralWidget(new QLabel("A label"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
