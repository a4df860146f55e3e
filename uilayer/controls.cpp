// The five control classes made from template lines, laid out from dialog units, and the kind
// names each reports. A control's notifications go to the procedure of the window it is in.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "uilayer/control_names.h"
#include "uilayer/dialog_units.h"
#include "uilayer/fonts.h"
#include "uilayer/menus.h"
#include "uilayer/registry.h"

namespace kestal::ui_detail {
namespace {

using res::ControlClass;
namespace st = res::style;

uint32_t kindOf(uint32_t style) {
    return style & st::kKindMask;
}

// "#1008": the number of the image it names, or 0.
int imageNamedBy(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') {
        return 0;
    }
    int id = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        id = id * 10 + (c - '0');
    }
    return res::image(id) ? id : 0;
}

// A push button in colours of its own (a day of the calendar) shows the keyboard's focus as a
// frame in its text's colour just inside its edge: the style's own focus frame is drawn in the
// desktop's highlight colour, which can all but vanish on the button's face (white on black).
class ColouredButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (hasFocus() && property("kestalColoured").toBool() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            QPainter painter(this);
            painter.setPen(QPen(palette().color(QPalette::ButtonText), 2));
            painter.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
        }
    }
};

QWidget* makeButton(const res::ControlTemplate& c, QWidget* parent, QButtonGroup*& group) {
    const QString text = displayText(c.text);
    QAbstractButton* button = nullptr;
    switch (kindOf(c.style)) {
        case st::kCheckBox:
        case st::kAutoCheckBox:
            button = new QCheckBox(text, parent);
            break;
        case st::kThreeState:
        case st::kAutoThreeState: {
            auto* box = new QCheckBox(text, parent);
            box->setTristate(true);
            button = box;
            break;
        }
        case st::kRadioButton:
        case st::kAutoRadioButton: {
            button = new QRadioButton(text, parent);
            // Exclusive within the template's group, which the button group is; kept on, for Qt
            // tells a screen reader a radio button that is not is a check box.
            button->setAutoExclusive(true);
            if (!group) {
                group = new QButtonGroup(parent);
            }
            group->addButton(button);
            break;
        }
        default: {
            auto* push = new ColouredButton(text, parent);
            push->setAutoDefault(c.style & st::kEnterPresses);
            push->setDefault(c.style & st::kDefault);
            button = push;
        }
    }
    if ((c.style & st::kImage)) {
        if (const int id = imageNamedBy(c.text)) {
            button->setText({});
            button->setIcon(pictureIcon(id));
            button->setIconSize(pictureSize(id));  // the 1x size, in device-independent pixels
        }
    }
    QObject::connect(button, &QAbstractButton::clicked, [button, style = c.style] {
        WidgetEntry* entry = entryOf(handleOf(button));
        if (!entry || !entry->owner) {
            return;
        }
        if (style & st::kHelp) {
            requestHelp(button);
        } else if (kindOf(style) == st::kPushButton || kindOf(style) == st::kUserButton) {
            deliver(*entry->owner, {WM_COMMAND, uint32_t(widgetId(button)), 0});
        } else {
            notify(button, kButtonClicked);
        }
    });
    return button;
}

QWidget* makeEntryField(const res::ControlTemplate& c, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setText(QString::fromUtf8(c.text.data(), qsizetype(c.text.size())));
    edit->setMaxLength(c.textLimit > 0 ? c.textLimit : 32);
    edit->setReadOnly(c.style & st::kReadOnly);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setStyleSheet("QLineEdit { padding: 0px; }");
    QObject::connect(edit, &QLineEdit::textChanged, [edit] { notify(edit, kEntryChanged); });
    return edit;
}

QWidget* makeListBox(const res::ControlTemplate& c, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(c.style & st::kExtendedSel   ? QAbstractItemView::ExtendedSelection
                           : c.style & st::kMultipleSel ? QAbstractItemView::MultiSelection
                                                        : QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy((c.style & st::kHorzScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    QObject::connect(list, &QListWidget::itemSelectionChanged, [list] { notify(list, kListSelect); });
    QObject::connect(list, &QListWidget::itemActivated, [list] { notify(list, kListEnter); });
    return list;
}

QWidget* makeComboBox(const res::ControlTemplate& c, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(kindOf(c.style) != st::kDropDownList);
    QObject::connect(combo, &QComboBox::currentIndexChanged, [combo] { notify(combo, kListSelect); });
    if (combo->isEditable()) {
        QObject::connect(combo, &QComboBox::editTextChanged, [combo] { notify(combo, kComboEditChanged); });
    }
    return combo;
}

QWidget* makeStatic(const res::ControlTemplate& c, QWidget* parent) {
    switch (kindOf(c.style)) {
        case st::kGroupBox: {
            // A group box only frames the controls inside it; it lies on top of them, so a
            // click in its area must reach the control beneath.
            auto* box = new QGroupBox(displayText(c.text), parent);
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            return box;
        }
        case st::kIcon:
        case st::kBitmap:
        case st::kSysIcon: {
            auto* label = new QLabel(displayText(c.text), parent);
            if (const int id = imageNamedBy(c.text)) {
                label->setPixmap(picture(id, qApp->devicePixelRatio()));
            }
            return label;
        }
        case st::kText: {
            auto* label = new QLabel(displayText(c.text), parent);
            const Qt::Alignment across = (c.style & st::kCentre)  ? Qt::AlignHCenter
                                         : (c.style & st::kRight) ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
            label->setAlignment(across | Qt::AlignVCenter);
            label->setWordWrap(c.style & st::kWordBreak);
            if (c.style & st::kRight) {
                // Half a character from the edge, so that a text standing right after it
                // (a number's unit) does not run into it.
                label->setIndent(QFontMetrics(label->font()).averageCharWidth() / 2);
            }
            return label;
        }
        default: {  // the filled and framed rectangles
            auto* frame = new QFrame(parent);
            const uint32_t kind = kindOf(c.style);
            if (kind >= st::kFgndFrame) {
                frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
            }
            frame->setAutoFillBackground(true);
            QPalette palette = frame->palette();
            palette.setColor(QPalette::Window, kind == st::kFgndRect       ? palette.color(QPalette::WindowText)
                                               : kind == st::kHalftoneRect ? palette.color(QPalette::Mid)
                                                                           : palette.color(QPalette::Window));
            frame->setPalette(palette);
            return frame;
        }
    }
}

// A text static's box grown, when its font needs more, to show its text whole: wider on the side
// away from its alignment, taller downwards, so that its top stays clear of a group box's title
// above it (rectangles lower-left based).
Rect wholeText(Rect r, const QWidget* label, uint32_t style) {
    const QSize needed = label->sizeHint();
    if (needed.width() > r.width) {
        const int extra = needed.width() - r.width;
        r.x -= (style & st::kRight) ? extra : (style & st::kCentre) ? extra / 2 : 0;
        r.width = needed.width();
    }
    const int lineHeight = label->fontMetrics().height();
    if (lineHeight > r.height) {
        r.y -= lineHeight - r.height;
        r.height = lineHeight;
    }
    return r;
}

void showAsReadOnly(QLineEdit* edit) {
    edit->setFrame(false);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    edit->setPalette(palette);
    // The field's style sheet (no padding) would otherwise paint the base colour regardless.
    edit->setStyleSheet("QLineEdit { padding: 0px; border: none; background: palette(window); }");
}

// Of two controls that overlap, the one earlier in the template lies on top (a reminder line
// over its shadow, the tool buttons over their strip); the rest stay in template order, which
// is the order a screen reader reads them in. Group boxes only frame what lies inside them and
// take no part; buttons that share an edge (the calendar's days) lie as they come, each over
// the one before, alike all over the grid.
void stackAsTemplatesExpect(const std::vector<QWidget*>& controls) {
    const auto isGroupBox = [](const QWidget* w) { return qobject_cast<const QGroupBox*>(w) != nullptr; };
    const auto isButton = [](const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) != nullptr; };
    for (size_t later = 1; later < controls.size(); ++later) {
        if (isGroupBox(controls[later])) {
            continue;
        }
        for (size_t earlier = 0; earlier < later; ++earlier) {
            const bool buttons = isButton(controls[earlier]) && isButton(controls[later]);
            if (!isGroupBox(controls[earlier]) && !buttons &&
                controls[earlier]->geometry().intersects(controls[later]->geometry())) {
                controls[later]->stackUnder(controls[earlier]);
                break;
            }
        }
    }
}

}  // namespace

Qt::FocusPolicy focusPolicyOf(res::ControlClass cls, uint32_t style) {
    // A read-only field takes no Tab stop: there is nothing to do in it.
    if (cls == ControlClass::Static || (cls == ControlClass::EntryField && (style & st::kReadOnly))) {
        return Qt::NoFocus;
    }
    const bool fromPointer = !(style & st::kNoPointerFocus);
    if (style & st::kTabStop) {
        return fromPointer ? Qt::StrongFocus : Qt::TabFocus;
    }
    return fromPointer ? Qt::ClickFocus : Qt::NoFocus;
}

void applyColour(QWidget* widget, int which, int32_t rgb) {
    QPalette palette = widget->palette();
    const QColor colour = QColor::fromRgb(QRgb(uint32_t(rgb)));
    const bool foreground = which == kForeground;
    palette.setColor(foreground ? QPalette::WindowText : QPalette::Window, colour);
    palette.setColor(foreground ? QPalette::Text : QPalette::Base, colour);
    // A push button draws its face and its text with roles of its own, and its focus frame in
    // the text's colour (ColouredButton), which reads on its face as the text does.
    if (qobject_cast<QPushButton*>(widget)) {
        palette.setColor(foreground ? QPalette::ButtonText : QPalette::Button, colour);
        widget->setProperty("kestalColoured", true);
    }
    widget->setPalette(palette);
}

QPixmap picture(int id, double devicePixelRatio) {
    const char* const* twice = devicePixelRatio > 1.25 ? res::image(id, 2) : nullptr;
    if (!twice) {
        return QPixmap(res::image(id));
    }
    QPixmap pixmap(twice);
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

QSize pictureSize(int id) {
    // An XPM's first line is "width height colours characters-per-pixel".
    const char* const* lines = res::image(id);
    int width = 0;
    int height = 0;
    if (lines && std::sscanf(lines[0], "%d %d", &width, &height) == 2) {
        return {width, height};
    }
    return {};
}

QIcon pictureIcon(int id) {
    QIcon icon(QPixmap(res::image(id)));
    if (res::image(id, 2)) {
        icon.addPixmap(picture(id, 2.0));
    }
    return icon;
}

std::string describedKind(const WidgetEntry& entry) {
    switch (entry.role) {
        case WidgetRole::Frame:
            return "Frame";
        case WidgetRole::Dialog:
            return "Dialog";
        case WidgetRole::Menu:
            return qobject_cast<QMenuBar*>(entry.widget.data()) ? "Menu Bar" : "Sub Menu";
        case WidgetRole::Client:
            return "Unknown";
        case WidgetRole::Control:
            break;
    }
    const uint32_t kind = kindOf(entry.style);
    switch (entry.cls) {
        case ControlClass::Button:
            if (kind == st::kCheckBox || kind == st::kAutoCheckBox)
                return "Checkbox";
            if (kind == st::kRadioButton || kind == st::kAutoRadioButton)
                return "Radio Button";
            if (kind == st::kThreeState || kind == st::kAutoThreeState)
                return "3-State Checkbox";
            if (kind == st::kUserButton)
                return "User Button";
            return "Push Button";
        case ControlClass::EntryField:
            return "Entry Field";
        case ControlClass::ListBox:
            return "Listbox";
        case ControlClass::ComboBox:
            return "Combobox";
        case ControlClass::Static:
            if (kind == st::kText)
                return "Static Text";
            if (kind == st::kGroupBox)
                return "Group Box";
            if (kind == st::kIcon)
                return "Icon";
            if (kind == st::kBitmap)
                return "Bitmap";
            if (kind == st::kSysIcon)
                return "System Icon";
            return "Rectangle";
    }
    return "Unknown";
}

std::vector<QWidget*> controlsInOrder(const QWidget* client) {
    std::vector<QWidget*> controls;
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (entryOf(handleOf(child))) {
            controls.push_back(child);
        }
    }
    std::sort(controls.begin(), controls.end(),
              [](QWidget* a, QWidget* b) { return entryOf(handleOf(a))->order < entryOf(handleOf(b))->order; });
    return controls;
}

QString displayText(std::string_view text) {
    QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    shown.replace('&', "&&");
    shown.replace('~', '&');
    return shown;
}

void layOutTopLevel(TopLevel& top, const res::DialogTemplate& tmpl, WindowObject* owner, const QRect& area) {
    waitForInstalledFonts();
    // A window whose frame would not fit on the screen (a large template, a high scale) is laid
    // out in a smaller font: its dialog units shrink with the font, so every control keeps its
    // place and its text.
    const int menuHeight = top.menuBar ? top.menuBar->sizeHint().height() : 0;
    const QMargins margins = expectedFrameMargins();
    double scale = 1.0;
    QFont dialogFont;
    CharBox box;
    Rect frame;
    for (int attempt = 0; attempt < 12; ++attempt) {
        dialogFont = fontFromName(tmpl.font, scale);
        const QFontMetrics metrics(dialogFont);
        box = {metrics.averageCharWidth(), metrics.height()};
        frame = toPixels({tmpl.x, tmpl.y, tmpl.cx, tmpl.cy}, box);
        const QSize outer = QSize(frame.width, frame.height).grownBy(margins);
        if (area.isEmpty() || (outer.width() <= area.width() && outer.height() <= area.height())) {
            break;
        }
        scale *= std::max(0.5, std::min({0.95, double(area.width()) / outer.width(),
                                         double(area.height() - menuHeight) / (outer.height() - menuHeight)}));
    }
    if (scale < 1.0) {
        // The character box is whole pixels: in a smaller font it can round down further than
        // the text shrinks, and a label would then run into the field beside it. The font is
        // made as much smaller again as keeps its text as full in the box as at its own size.
        const QFont natural = fontFromName(tmpl.font);
        const double naturalFill =
            QFontMetricsF(natural).averageCharWidth() / std::max(1, QFontMetrics(natural).averageCharWidth());
        const double fill = QFontMetricsF(dialogFont).averageCharWidth() / std::max(1, box.averageWidth);
        if (fill > naturalFill) {
            scale *= naturalFill / fill;
            dialogFont = fontFromName(tmpl.font, scale);
        }
    }
    top.fontScale = scale;
    top.frame->setFont(dialogFont);
    const int clientHeight = frame.height - menuHeight;
    top.client->resize(frame.width, clientHeight);
    top.frame->resize(frame.width, frame.height);

    createControls(top.client, tmpl, owner, box, clientHeight, scale);
    keepChildrenAtBottom(top.client);
}

void createControls(QWidget* parent, const res::DialogTemplate& tmpl, WindowObject* owner, const CharBox& box,
                    int parentHeight, double fontScale) {
    QButtonGroup* group = nullptr;
    QLabel* waitingLabel = nullptr;  // a label's mnemonic moves the focus to the next control
    std::vector<QWidget*> made;
    for (const res::ControlTemplate& c : tmpl.controls) {
        if (c.style & st::kGroup) {
            group = nullptr;
        }
        QWidget* widget = nullptr;
        switch (c.cls) {
            case ControlClass::Button:
                widget = makeButton(c, parent, group);
                break;
            case ControlClass::EntryField:
                widget = makeEntryField(c, parent);
                break;
            case ControlClass::ListBox:
                widget = makeListBox(c, parent);
                break;
            case ControlClass::ComboBox:
                widget = makeComboBox(c, parent);
                break;
            case ControlClass::Static:
                widget = makeStatic(c, parent);
                break;
        }
        if (!c.font.empty()) {
            widget->setFont(fontFromName(c.font, fontScale));
        }
        // An entry field looks like what it is in the desktop's palette, light or dark: an
        // editable one as the desktop draws a field to type in (the template's colours made
        // an editable field look read-only), a read-only one as text on the window.
        const bool isEntry = c.cls == ControlClass::EntryField;
        if (c.foreground != res::kNoColour && !isEntry) {
            applyColour(widget, kForeground, c.foreground);
        }
        if (c.background != res::kNoColour && !isEntry) {
            applyColour(widget, kBackground, c.background);
        }
        if (isEntry && (c.style & st::kReadOnly)) {
            showAsReadOnly(static_cast<QLineEdit*>(widget));
        }
        Rect r = toPixels({c.x, c.y, c.cx, c.cy}, box);
        if (c.cx == 0 && c.cy == 0) {  // an image control takes the size of its image
            const QSize hint = widget->sizeHint();
            auto* button = qobject_cast<QAbstractButton*>(widget);
            const QSize size = button ? button->iconSize() + QSize(4, 4) : hint;
            r.width = size.width();
            r.height = size.height();
        }
        if (c.cls == ControlClass::Static && kindOf(c.style) == st::kText) {
            r = wholeText(r, widget, c.style);
        }
        if (c.cls == ControlClass::EntryField) {  // the field's frame lies around its text, as a margin
            r = {r.x - 2, r.y - 1, r.width + 4, r.height + 2};
        }
        if (c.cls == ControlClass::ComboBox) {  // the rectangle holds the dropped list; the box is at its top
            const int boxHeight = std::min(r.height, widget->sizeHint().height());
            r = {r.x, r.y + r.height - boxHeight, r.width, boxHeight};
        }
        widget->setGeometry(r.x, topFromBottom(r.y, r.height, parentHeight), r.width, r.height);
        widget->setFocusPolicy(focusPolicyOf(c.cls, c.style));
        widget->setEnabled(!(c.style & st::kDisabled));
        widget->setVisible(!(c.style & st::kHidden));
        setWidgetId(widget, c.id);
        WidgetEntry entry;
        entry.cls = c.cls;
        entry.style = c.style;
        entry.text = std::string(c.text);
        entry.owner = owner;
        entry.hasBackground = c.background != res::kNoColour;
        if (entry.hasBackground) {
            widget->setAutoFillBackground(true);  // a control's own background is painted
        }
        entry.order = int(&c - tmpl.controls.data());
        registerWidget(widget, entry);
        if (waitingLabel) {
            waitingLabel->setBuddy(widget);
            waitingLabel = nullptr;
        }
        if (c.cls == ControlClass::Static && c.text.find('~') != std::string_view::npos) {
            waitingLabel = qobject_cast<QLabel*>(widget);
        }
        if (c.cls == ControlClass::EntryField) {
            widget->installEventFilter(focusNotifier());
        }
        made.push_back(widget);
        // A screen reader names a field, a list or a combination box by the label beside it.
        if (c.cls == ControlClass::EntryField || c.cls == ControlClass::ListBox || c.cls == ControlClass::ComboBox) {
            if (const std::string name = nameBeside(tmpl.controls, size_t(entry.order)); !name.empty()) {
                widget->setAccessibleName(QString::fromStdString(name));
            }
        }
    }
    stackAsTemplatesExpect(made);
}

}  // namespace kestal::ui_detail
