#include "ui/Unit1.h"

#include "ui/form_accessibility.h"
#include "ui/layout.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

#include <optional>
#include <vector>

namespace {

constexpr quint16 kKeyEscape = 27;

// The key codes the window's key handler sees: the desktop's virtual-key numbering, in which Esc
// is 27. Keys without a code of their own give 0.
quint16 VirtualKeyCode(int qtKey)
{
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<quint16>(qtKey); // '0'..'9', 'A'..'Z'
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

// Shift+Tab arrives as Backtab on the way down and may come up as Tab: one key either way.
int PhysicalKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Backtab ? Qt::Key_Tab : event.key();
}

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const layout::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

} // namespace

TForm1::TForm1(Application& application, int pixelsPerInch)
    : MiterCalculator(static_cast<Fields&>(*this))
    , m_application(application)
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

    m_application.runGuarded([this] { FormCreate(); });
    UpdateSpokenResults(*this);
}

void TForm1::createControls()
{
    QFont ownCopy = font();
    ownCopy.setPixelSize(layout::OwnFontPixelHeight(m_measuredTextHeight));
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        const QRect bounds = ToQRect(layout::ScaleRect(c.bounds, m_measuredTextHeight));
        QWidget* control = nullptr;
        switch (c.kind) {
        case layout::ControlKind::Label: {
            auto* label = new Label(Utf8(c.caption), this);
            if (c.font == layout::FontSource::OwnCopy)
                label->setFont(ownCopy);
            label->placeAt(bounds.topLeft());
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
            control = field;
            break;
        }
        case layout::ControlKind::Image:
            control = new Image(this);
            control->setGeometry(bounds);
            break;
        }
        control->setObjectName(Utf8(c.name));
    }

    const auto find = [this]<typename T>(T*& member, const char* name) {
        member = findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        Q_ASSERT(member);
    };
    find(Label1, "Label1");
    find(Label2, "Label2");
    find(Label3, "Label3");
    find(Imagegehrung, "Imagegehrung");
    find(Label4, "Label4");
    find(Label5, "Label5");
    find(Label6, "Label6");
    find(Label7, "Label7");
    find(EditEckenanzahl, "EditEckenanzahl");
    find(EditEckWinkel, "EditEckWinkel");
    find(EditGehrungsWinkel, "EditGehrungsWinkel");
    find(EditLaengendifferenz, "EditLaengendifferenz");
    find(EditFriesbreite, "EditFriesbreite");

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

void TForm1::FormKeyUp(quint16& key, Qt::KeyboardModifiers)
{
    if (key == kKeyEscape)
        m_application.terminate();
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        m_application.runGuarded([this] { FormActivate(); });
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    // A key event that a field leaves alone travels on to the window; it has been counted at
    // the field already.
    if (watched == this) {
        const QWidget* focus = QApplication::focusWidget();
        if (event == m_lastFieldKeyEvent || (focus && focus != this && focus->window() == this))
            return false;
    } else {
        m_lastFieldKeyEvent = event;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (type == QEvent::KeyPress)
        keyPressed(watched, key);
    else
        keyReleased(watched, key);
    return false;
}

void TForm1::keyPressed(QObject* receiver, const QKeyEvent& event)
{
    // A held key repeats its press; where it first went down is what counts.
    if (!event.isAutoRepeat())
        m_pressedIn.insert(PhysicalKey(event), receiver);
}

void TForm1::keyReleased(QObject* receiver, const QKeyEvent& event)
{
    // The toolkit reports a release for every repeat of a held key; only the last one counts.
    if (event.isAutoRepeat())
        return;
    const auto pressed = m_pressedIn.find(PhysicalKey(event));
    if (pressed == m_pressedIn.end())
        return; // went down elsewhere: in another program, or in the error box that it closed
    const bool sameField = pressed.value() == receiver;
    m_pressedIn.erase(pressed);

    std::optional<FieldId> released;
    if (sameField) {
        for (FieldId field : kAllFields) {
            if (edit(field) == receiver)
                released = field;
        }
    }
    quint16 key = VirtualKeyCode(event.key());
    const Qt::KeyboardModifiers shift = event.modifiers();
    m_application.runGuarded([&] {
        FormKeyUp(key, shift);
        if (released)
            KeyUp(*released);
    });
    UpdateSpokenResults(*this);
}

void TForm1::DrawGehrung()
{
    Imagegehrung->drawGehrung(GehrungsWinkelWert);
    DescribeSketch(*this);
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

std::string TForm1::GetFieldText(FieldId field) const
{
    return edit(field)->fieldText();
}

void TForm1::SetFieldText(FieldId field, std::string_view text)
{
    edit(field)->setFieldText(text);
}

int TForm1::GetFieldCaret(FieldId field) const
{
    return edit(field)->fieldCaret();
}

void TForm1::SetFieldCaret(FieldId field, int index)
{
    edit(field)->setFieldCaret(index);
}

void TForm1::SelectFieldChars(FieldId field, int count)
{
    edit(field)->selectFieldChars(count);
}
