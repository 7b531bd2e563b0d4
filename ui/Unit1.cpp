#include "ui/Unit1.h"

#include "ui/form_accessibility.h"
#include "ui/layout.h"
#include "ui/platform/utf8.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>

#include <array>
#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace tavrelo {

namespace {

QRect ToQRect(const layout::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

// The member that keeps a control, of the control's own type; the alternatives in the order of
// layout::ControlKind.
template <typename Control> using Member = Control* TForm1::*;
using ControlMember = std::variant<Member<Label>, Member<Edit>, Member<Image>>;

// Row by row of the layout table, the member each control made from it is kept in.
constexpr std::array<ControlMember, layout::kForm1Controls.size()> kControlMembers = {
    &TForm1::Label1,
    &TForm1::Label2,
    &TForm1::Label3,
    &TForm1::Imagegehrung,
    &TForm1::Label4,
    &TForm1::Label5,
    &TForm1::Label6,
    &TForm1::Label7,
    &TForm1::EditEckenanzahl,
    &TForm1::EditEckWinkel,
    &TForm1::EditGehrungsWinkel,
    &TForm1::EditLaengendifferenz,
    &TForm1::EditFriesbreite,
};

// Each row's member holds a control of the row's kind.
static_assert([] {
    for (std::size_t i = 0; i < kControlMembers.size(); ++i) {
        if (kControlMembers[i].index() != static_cast<std::size_t>(layout::kForm1Controls[i].kind))
            return false;
    }
    return true;
}());

} // namespace

TForm1::TForm1(Application& application, int pixelsPerInch)
    : m_application(application)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Form1Caption());
    setWindowIcon(application.icon());

    // The layout was made for 120 dpi: the window font follows the screen's resolution, ...
    m_pixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : logicalDpiY();
    setFont(WindowFont(layout::WindowFontPixelHeight(m_pixelsPerInch)));
    // ... and every control's place the height of text in that font.
    m_measuredTextHeight = QFontMetrics(font()).height();

    createControls();

    // The window sizes itself so that its client area just encloses its controls.
    std::vector<layout::Rect> bounds;
    for (const QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        bounds.push_back({ child->x(), child->y(), child->width(), child->height() });
    const layout::Rect client = layout::EnclosingClientArea(bounds);
    resize(client.width, client.height);
    move(layout::kFrameLeft, layout::kFrameTop);

    m_core.Create();
    UpdateSpokenResults(*this);
}

void TForm1::createControls()
{
    QFont ownCopy = font();
    ownCopy.setPixelSize(layout::OwnFontPixelHeight(m_measuredTextHeight));
    for (std::size_t row = 0; row < layout::kForm1Controls.size(); ++row) {
        const layout::ControlLayout& c = layout::kForm1Controls[row];
        const ControlMember member = kControlMembers[row];
        const QRect bounds = ToQRect(layout::ScaleRect(c.bounds, m_measuredTextHeight));
        QWidget* control = nullptr;
        switch (c.kind) {
        case layout::ControlKind::Label: {
            auto* label = new Label(Utf8(c.caption), this);
            if (c.font == layout::FontSource::OwnCopy)
                label->setFont(ownCopy);
            label->placeAt(bounds.topLeft());
            this->*std::get<Member<Label>>(member) = label;
            control = label;
            break;
        }
        case layout::ControlKind::Edit: {
            auto* field = new Edit(this);
            if (c.font == layout::FontSource::OwnCopy)
                field->setFont(ownCopy);
            field->setText(Utf8(c.caption));
            field->setReadOnly(c.readOnly);
            field->setGeometry(bounds);
            field->installEventFilter(this);
            connect(field, &Edit::textChangedByUser, this,
                [this, field] { m_core.TextChanged(*fieldAt(field)); });
            connect(field, &Edit::keyPressDone, this, [this] { m_core.KeyPressDone(); });
            this->*std::get<Member<Edit>>(member) = field;
            control = field;
            break;
        }
        case layout::ControlKind::Image: {
            auto* image = new Image(this);
            image->setGeometry(bounds);
            this->*std::get<Member<Image>>(member) = image;
            control = image;
            break;
        }
        }
        control->setObjectName(Utf8(c.name));
    }

    QWidget* previous = nullptr;
    for (std::string_view name : layout::kTabOrder) {
        QWidget* field = findChild<Edit*>(Utf8(name), Qt::FindDirectChildrenOnly);
        if (previous)
            setTabOrder(previous, field);
        previous = field;
    }
    for (const layout::LabelFor& pair : layout::kEditLabels) {
        auto* field = findChild<Edit*>(Utf8(pair.edit), Qt::FindDirectChildrenOnly);
        auto* label = findChild<Label*>(Utf8(pair.label), Qt::FindDirectChildrenOnly);
        field->setAccessibleName(label->text());
        label->setBuddy(field);
    }
    installEventFilter(this);
}

void TForm1::FormActivate()
{
    EditGehrungsWinkel->setFocus(Qt::OtherFocusReason);
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        m_application.runGuarded([this] { FormActivate(); });
    }
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::KeyPress)
        m_core.KeyPressDone(); // sent to the window itself, or left to it by a field
    return handled;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The end is asked for as Esc asks for it, through the application, rather than left to the
    // toolkit's quitting once its last window has closed: one way to end, the one the window test
    // closingTheWindowEndsTheProgram watches.
    m_application.terminate();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isKeyPlace(watched))
            keyPressed(watched, static_cast<const QKeyEvent&>(*event));
        break;
    case QEvent::KeyRelease:
        if (isKeyPlace(watched))
            keyReleased(static_cast<const QKeyEvent&>(*event));
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            m_core.FocusMovedByTab();
        break;
    }
    case QEvent::FocusOut:
        // The toolkit takes the focus from the field as a menu opens over it (the field's context
        // menu), and gives it back as the menu closes.
        if (static_cast<const QFocusEvent&>(*event).reason() == Qt::PopupFocusReason && fieldAt(watched))
            m_core.KeyboardLost();
        break;
    case QEvent::WindowDeactivate:
        // Another window has the keyboard: on Wayland this is the compositor's keyboard leave. The
        // error box took it as it opened, and the core knows that already.
        if (watched == this)
            m_core.KeyboardLost();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::isKeyPlace(const QObject* watched) const
{
    if (watched != this)
        return true;
    // The window system sends a key to the focused field; what the field leaves alone travels on
    // to the window, and was counted at the field.
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr || focus == this || focus->window() != this;
}

void TForm1::keyPressed(QObject* place, const QKeyEvent& event)
{
    const int key = event.key();
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_AltGr || key == Qt::Key_Meta;
    m_core.KeyDown(KeyOf(event), fieldAt(place),
        modifier ? WindowCore::KeyKind::Modifier : WindowCore::KeyKind::Typing,
        event.isAutoRepeat() ? WindowCore::Stroke::Repeat : WindowCore::Stroke::First);
}

void TForm1::keyReleased(const QKeyEvent& event)
{
    // FormKeyUp tells only Esc apart, by its character code 27; every other key gives it 0.
    m_core.KeyUp(KeyOf(event), event.isAutoRepeat() ? WindowCore::Stroke::Repeat : WindowCore::Stroke::First,
        event.key() == Qt::Key_Escape ? WindowCore::kKeyEscape : 0);
}

void TForm1::DrawGehrung(double gehrungsWinkel)
{
    Imagegehrung->drawGehrung(gehrungsWinkel);
    DescribeSketch(*this);
}

void TForm1::ShowErrorBox(const Exception& error)
{
    // Modal: the box runs a loop of its own and has closed when this returns.
    m_application.showError(error);
    m_core.BoxClosed();
}

void TForm1::CallBackLater()
{
    QMetaObject::invokeMethod(
        this, [this] { m_core.Due(); }, Qt::QueuedConnection);
}

void TForm1::Terminate()
{
    m_application.terminate();
}

void TForm1::Ran(std::optional<FieldId>)
{
    UpdateSpokenResults(*this);
}

Edit* TForm1::edit(FieldId field) const
{
    switch (field) {
    case FieldId::Eckenanzahl:
        return EditEckenanzahl;
    case FieldId::EckWinkel:
        return EditEckWinkel;
    case FieldId::GehrungsWinkel:
        return EditGehrungsWinkel;
    case FieldId::Laengendifferenz:
        return EditLaengendifferenz;
    case FieldId::Friesbreite:
        return EditFriesbreite;
    }
    Q_UNREACHABLE();
}

std::optional<FieldId> TForm1::fieldAt(const QObject* place) const
{
    for (FieldId field : kAllFields) {
        if (edit(field) == place)
            return field;
    }
    return std::nullopt;
}

WindowCore::Key TForm1::KeyOf(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0)
        return event.nativeScanCode();
    // Shift+Tab goes down as Backtab and may come up as Tab: one key either way. Above every scan
    // code, so that no key code is taken for one.
    const int key = event.key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : event.key();
    return (WindowCore::Key(1) << 32) | static_cast<quint32>(key);
}

std::string FormFields::GetFieldText(FieldId field) const
{
    return m_form.edit(field)->fieldText();
}

void FormFields::SetFieldText(FieldId field, std::string_view text)
{
    m_form.edit(field)->setFieldText(text);
}

int FormFields::GetFieldCaret(FieldId field) const
{
    return m_form.edit(field)->fieldCaret();
}

void FormFields::SetFieldCaret(FieldId field, int index)
{
    m_form.edit(field)->setFieldCaret(index);
}

void FormFields::SelectFieldChars(FieldId field, int count)
{
    m_form.edit(field)->selectFieldChars(count);
}

} // namespace tavrelo
