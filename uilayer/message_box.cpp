// Message boxes and the file dialog over Qt's own.
#include "uilayer/message_box.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <vector>

#include "uilayer/help.h"
#include "uilayer/registry.h"

namespace kestal {
using namespace ui_detail;

namespace {

// Runs message boxes, a cancellable wait and a file picker on Qt dialogs, and turns the way each
// was left into a plain return value. The calls block in a nested event loop, so timers and
// handlers elsewhere in the program can run before they return. A message box carries its number
// and its buttons' answers as dynamic properties, which requestHelp reads to find the help panel.
struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

// The order here is the one BoxStyle::defaultButton counts in: 2 with YesNoCancel means No. On
// screen QMessageBox arranges the buttons by the platform's style.
std::vector<ButtonSpec> buttonsOf(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            return {{QMessageBox::Ok, kAnswerOk}};
        case BoxButtons::OkCancel:
            return {{QMessageBox::Ok, kAnswerOk}, {QMessageBox::Cancel, kAnswerCancel}};
        case BoxButtons::YesNo:
            return {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}};
        case BoxButtons::YesNoCancel:
            return {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}, {QMessageBox::Cancel, kAnswerCancel}};
        case BoxButtons::Cancel:
            return {{QMessageBox::Cancel, kAnswerCancel}};
    }
    return {};
}

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Question:
            return QMessageBox::Question;
        case BoxIcon::Warning:
            return QMessageBox::Warning;
        case BoxIcon::Error:
            return QMessageBox::Critical;
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A read-only field under the box's text, wide and tall enough for a report of many lines,
// which scrolls for more. The box's own grid has the text in row 0 and the buttons last.
void addReportField(QMessageBox& box, std::string_view report) {
    auto* field = new QPlainTextEdit(QString::fromUtf8(report.data(), qsizetype(report.size())), &box);
    field->setObjectName("kestalBoxDetails");
    field->setReadOnly(true);
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setMinimumSize(field->fontMetrics().averageCharWidth() * 90, field->fontMetrics().lineSpacing() * 16);
    // The buttons make room for the field: their item is taken from the last row and put back one
    // row lower. With the buttons in row 2, the field takes row 2 and the buttons row 3.
    // removeItem does not delete the item, so it can be added again.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int buttonsRow = grid->rowCount() - 1;
        QLayoutItem* buttons = grid->itemAtPosition(buttonsRow, 0) ? grid->itemAtPosition(buttonsRow, 0)
                                                                   : grid->itemAtPosition(buttonsRow, 1);
        if (buttons) {
            grid->removeItem(buttons);
        }
        grid->addWidget(field, buttonsRow, 0, 1, grid->columnCount());
        if (buttons) {
            grid->addItem(buttons, buttonsRow + 1, 0, 1, grid->columnCount());
        }
    }
}

QWidget* ownerWidget(const WindowObject* owner) {
    return owner ? widgetOf(owner->clientWindow) : nullptr;
}

}  // namespace

int showMessageBox(const WindowObject* owner, std::string_view text, std::string_view caption, const BoxStyle& style,
                   int boxId, std::string_view detail, std::string_view report) {
    ui_detail::waitForInstalledFonts();
    QMessageBox box(qtIcon(style.icon), QString::fromUtf8(caption.data(), qsizetype(caption.size())),
                    QString::fromUtf8(text.data(), qsizetype(text.size())), QMessageBox::NoButton, ownerWidget(owner),
                    kDialogFlags);
    box.setWindowModality(Qt::ApplicationModal);
    box.setProperty("kestalBoxId", boxId);
    if (!detail.empty()) {
        box.setInformativeText(QString::fromUtf8(detail.data(), qsizetype(detail.size())));
    }
    const std::vector<ButtonSpec> specs = buttonsOf(style.buttons);
    std::vector<std::pair<QAbstractButton*, int>> answers;
    for (size_t i = 0; i < specs.size(); ++i) {
        QPushButton* button = box.addButton(specs[i].button);
        button->setProperty("kestalBoxButton", specs[i].answer);
        answers.emplace_back(button, specs[i].answer);
        // defaultButton counts from 1 and i from 0. A number beyond the list sets no default here.
        if (int(i) + 1 == style.defaultButton) {
            box.setDefaultButton(button);
        }
    }
    // A lone button is named as the escape button because a Help button added below would make
    // two, and QMessageBox's own rule for a single button would no longer apply. With several
    // answers, null leaves the choice to QMessageBox.
    box.setEscapeButton(answers.size() == 1 ? answers.front().first : nullptr);
    if (!report.empty()) {
        addReportField(box, report);
    }
    if (style.helpButton) {
        QPushButton* help = box.addButton(QMessageBox::Help);
        help->setProperty("kestalBoxButton", 8);
        // The Help button shows help and leaves the box open.
        help->disconnect(SIGNAL(clicked(bool)));
        // This must follow the disconnect, which would otherwise remove this handler too. Without
        // a panel in the style, requestHelp looks up the box's number with control 8, and falls
        // back to the box's own panel when the help table has no link for 8.
        QObject::connect(help, &QPushButton::clicked, [help, panel = style.helpPanel] {
            if (panel > 0) {
                showHelpPanel(panel);
            } else {
                requestHelp(help);
            }
        });
    }
    box.exec();
    for (const auto& [button, answer] : answers) {
        if (box.clickedButton() == button) {
            return answer;
        }
    }
    for (const ButtonSpec& spec : specs) {  // closed without a button: Cancel when there is one
        if (spec.answer == kAnswerCancel) {
            return kAnswerCancel;
        }
    }
    // Reached when no listed button was clicked and the box has no Cancel. A box with only Ok
    // answers kAnswerOk; one with Yes and No gives kAnswerCancel, so callers must expect an answer
    // that the box does not offer.
    return specs.size() == 1 ? specs.front().answer : kAnswerCancel;
}

bool waitWithCancelBox(const WindowObject* owner, std::string_view text, std::string_view caption,
                       const std::function<bool()>& finished) {
    // A short import ends before the box would show: no box flickers up for it.
    constexpr int kShowAfterMs = 400;
    // The range 0 to 0 shows a busy indicator, since the length of the work is not known.
    QProgressDialog box(QString::fromUtf8(text.data(), qsizetype(text.size())), QObject::tr("Cancel"), 0, 0,
                        ownerWidget(owner));
    box.setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    box.setWindowModality(Qt::ApplicationModal);
    // In a range of 0 to 0 the value 0 is already the maximum, so with auto reset on, the setValue
    // call below would reset the box as finished.
    box.setAutoReset(false);
    box.setAutoClose(false);
    box.setMinimumDuration(kShowAfterMs);
    box.setValue(0);  // starts the box's own count towards showing itself
    // The box is the timer's context object: when the wait ends sooner, the pending call goes away
    // with the box.
    QTimer::singleShot(kShowAfterMs, &box, [&box] { box.show(); });
    bool done = false;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (finished()) {
            done = true;
            loop.quit();
        }
    });
    // Cancel and completion quit the same loop, but only the poll sets done, so a cancelled wait
    // returns false. Nothing here stops the work itself; that is left to the caller.
    QObject::connect(&box, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    // An interval of 0 fires whenever the loop has no other events to handle, so drawing and
    // clicks get their turn between calls. The short wait inside finished keeps this from taking a
    // whole processor.
    poll.start(0);
    loop.exec();
    poll.stop();
    return done;
}

std::optional<std::string> runFileDialog(const WindowObject* owner, const FileDialogText& request) {
    QFileDialog dialog(ownerWidget(owner), QString::fromStdString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.okButton));
    const QString initial = QString::fromStdString(request.initialName);
    const QFileInfo info(initial);
    QStringList filters;
    for (const std::string& filter : request.filters) {
        filters << QString::fromStdString(filter);
    }
    if (initial.contains('*')) {
        if (filters.isEmpty()) {
            filters << info.fileName();
        }
        if (info.path() != ".") {
            dialog.setDirectory(info.path());
        }
    } else if (!initial.isEmpty()) {
        // A name without a directory is resolved against the current directory, which the dialog
        // then opens with the name filled in.
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size has to be settled first, because the move subtracts half of it from the
        // screen's centre.
        dialog.adjustSize();
        dialog.move(screen->geometry().center() - dialog.rect().center());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    QString chosen = dialog.selectedFiles().front();
    // With the default extension "cal", "plan" becomes "plan.cal" while "plan.old" stays as it is.
    // A path ending in a slash names a directory and gets no extension.
    if (!request.defaultExtension.empty() && QFileInfo(chosen).suffix().isEmpty() && !chosen.endsWith('/')) {
        chosen += "." + QString::fromStdString(request.defaultExtension);
    }
    return chosen.toStdString();
}

}  // namespace kestal
