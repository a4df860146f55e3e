// The help window and the help requests of windows, controls, menus and message boxes.
#include "uilayer/help.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTextBrowser>
#include <algorithm>
#include <memory>

#include "resources/resources.h"
#include "uilayer/help_library.h"
#include "uilayer/registry.h"
#include "uilayer/session.h"

namespace kestal {
namespace {

// The help window's panels, and its widgets, which are made when help is first asked for: most
// starts never show help, and a start should not pay for a browser it does not show.
class HelpWindow {
public:
    HelpWindow(std::vector<HelpPanel> panels, int table) : m_panels(std::move(panels)), m_table(table) {}

    void show(int number) {
        for (size_t i = 0; i < m_panels.size(); ++i) {
            if (m_panels[i].number == number) {
                Widgets& w = widgets();
                w.contents.setCurrentRow(int(i));
                showRow(int(i));
                // Asked for from a modal dialog or box, the help window would be blocked by it:
                // it could neither be read on nor closed until the dialog is. It is modal then.
                const Qt::WindowModality modality =
                    QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal;
                if (w.window.windowModality() != modality) {
                    w.window.hide();  // a shown window keeps its modality
                    w.window.setWindowModality(modality);
                }
                if (!w.window.isVisible()) {
                    ui_detail::centreOn(&w.window, QApplication::activeWindow());
                    ui_detail::fitOnScreen(&w.window);
                }
                w.window.show();
                w.window.raise();
                w.window.activateWindow();
                return;
            }
        }
    }
    void showContents() {
        widgets().contents.setFocus();
        show(m_panels.front().number);
    }
    int shown() const { return m_widgets && m_widgets->window.isVisible() ? m_shown : 0; }
    int table() const { return m_table; }

private:
    struct Widgets {
        QDialog window;
        QListWidget contents;
        QTextBrowser text;
    };

    Widgets& widgets() {
        if (m_widgets) {
            return *m_widgets;
        }
        m_widgets = std::make_unique<Widgets>();
        Widgets& w = *m_widgets;
        // A title of its own, so that a window list tells it from the main window.
        w.window.setWindowTitle(QApplication::applicationName() + " Help");
        w.window.setWindowFlag(Qt::Window);
        auto* layout = new QHBoxLayout(&w.window);
        layout->addWidget(&w.contents, 0);
        layout->addWidget(&w.text, 1);
        for (const HelpPanel& panel : m_panels) {
            w.contents.addItem(QString::fromStdString(panel.title));
        }
        // The topics are read whole, beside the scroll bar the list may need.
        const int listWidth = w.contents.sizeHintForColumn(0) + 2 * w.contents.frameWidth() +
                              w.contents.verticalScrollBar()->sizeHint().width() + 4;
        w.contents.setMinimumWidth(listWidth);
        QObject::connect(&w.contents, &QListWidget::currentRowChanged, [this](int row) { showRow(row); });
        w.window.resize(std::max(640, listWidth + 420), 420);
        return w;
    }

    void showRow(int row) {
        if (row < 0 || row >= int(m_panels.size())) {
            return;
        }
        const HelpPanel& panel = m_panels[size_t(row)];
        m_shown = panel.number;
        widgets().text.setPlainText(QString::fromStdString(panel.title + "\n\n" + panel.text));
    }

    std::vector<HelpPanel> m_panels;
    int m_table;
    int m_shown = 0;
    std::unique_ptr<Widgets> m_widgets;
};

std::unique_ptr<HelpWindow>& instance() {
    static std::unique_ptr<HelpWindow> help;
    return help;
}

}  // namespace

bool createHelpInstance(const std::string& libraryPath, int helpTable) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(libraryPath)));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::vector<HelpPanel> panels =
        parseHelpLibrary(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (panels.empty()) {
        return false;
    }
    instance() = std::make_unique<HelpWindow>(std::move(panels), helpTable);
    return true;
}

void destroyHelpInstance() {
    instance().reset();
}
bool hasHelpInstance() {
    return instance() != nullptr;
}

void showHelpPanel(int panel) {
    if (instance() && panel > 0) {
        instance()->show(panel);
    }
}
void showHelpContents() {
    if (instance()) {
        instance()->showContents();
    }
}
int shownHelpPanel() {
    return instance() ? instance()->shown() : 0;
}

int helpPanelFor(int window, int control) {
    const int table = instance() ? instance()->table() : 4000;
    for (const res::HelpEntry& entry : res::helpTable(table)) {
        if (entry.window != window) {
            continue;
        }
        for (const res::HelpLink& link : entry.links) {
            if (link.id == control) {
                return link.panel;
            }
        }
        return entry.extendedPanel;
    }
    return 0;
}

namespace ui_detail {

void requestHelp(QWidget* widget) {
    if (!instance() || !widget) {
        return;
    }
    int control = 0;
    int window = 0;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        control = menu->activeAction() ? menu->activeAction()->data().toInt() : widgetId(menu);
        QWidget* owner = menu;
        while (owner && qobject_cast<QMenu*>(owner)) {
            owner = owner->parentWidget();
        }
        window = owner ? widgetId(owner->window()) : 0;
    } else if (widget->window()->property("kestalBoxId").isValid()) {
        window = widget->window()->property("kestalBoxId").toInt();
        control = widget->property("kestalBoxButton").toInt();
    } else {
        window = widgetId(widget->window());
        control = widget == widget->window() ? 0 : widgetId(widget);
    }
    showHelpPanel(helpPanelFor(window, control));
}

}  // namespace ui_detail
}  // namespace kestal
