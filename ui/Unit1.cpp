#include "ui/Unit1.h"

#include "ui/form_accessibility.h"
#include "ui/layout.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>

#include <optional>
#include <vector>

namespace tavrelo {

namespace {

// The window's key handler tells only Esc apart, by its character code 27; every other key gives 0.
constexpr quint16 kKeyEscape = 27;

quint16 KeyCode(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Escape ? kKeyEscape : 0;
}

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text);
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
            connect(field, &Edit::textChangedByUser, this,
                [this, field](bool byKeyPress) { textChangedByUser(field, byKeyPress); });
            connect(field, &Edit::keyPressDone, this, &TForm1::keyPressDone);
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
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::KeyPress)
        keyPressDone(); // sent to the window itself, or left to it by a field
    return handled;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Said outright rather than left to the toolkit's notice that its last window is gone: on a
    // busy Wayland desktop that notice was once missed, and the program ran on with no window.
    m_application.terminate();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && isKeyPlace(watched)) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (type == QEvent::KeyPress)
            keyPressed(watched, key);
        else
            keyReleased(key);
    } else if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            focusMovedByKey();
    } else if (type == QEvent::WindowDeactivate && watched == this && !ownWindowActive()) {
        // Another program has the keyboard now: what is held comes up there. The error box and a
        // field's menu are ours; a key held over them still comes up here.
        m_keysDown.clear();
        m_keyGoingDown.reset();
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::ownWindowActive()
{
    if (QApplication::activePopupWidget() != nullptr)
        return true;
    const QWidget* active = QApplication::activeWindow();
    return active != nullptr && (active->isModal() || active->windowType() == Qt::Popup);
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
    // A held key repeats its press; where it first went down is what counts.
    const KeyId id = KeyId::Of(event);
    m_keyGoingDown = id;
    if (event.isAutoRepeat())
        return;
    const bool modifier = event.key() == Qt::Key_Shift || event.key() == Qt::Key_Control
        || event.key() == Qt::Key_Alt || event.key() == Qt::Key_AltGr || event.key() == Qt::Key_Meta;
    m_keysDown.insert(id, KeyDown { place, modifier, true });
}

void TForm1::keyPressDone()
{
    m_keyGoingDown.reset();
}

void TForm1::focusMovedByKey()
{
    // The key now going down moved the focus to another control: it and the modifiers held with
    // it (the Shift of Shift+Tab) typed nothing into any field.
    if (!m_keyGoingDown)
        return;
    const auto moved = m_keysDown.find(*m_keyGoingDown);
    if (moved == m_keysDown.end())
        return;
    moved->reacts = false;
    for (KeyDown& down : m_keysDown) {
        if (down.modifier)
            down.reacts = false;
    }
}

void TForm1::keyReleased(const QKeyEvent& event)
{
    // The toolkit reports a release for every repeat of a held key; only the last one counts.
    if (event.isAutoRepeat())
        return;
    const auto found = m_keysDown.find(KeyId::Of(event));
    if (found == m_keysDown.end())
        return; // went down elsewhere: in another program, or in the error box that it closed
    const KeyDown down = *found;
    m_keysDown.erase(found);
    if (down.place.isNull())
        return;

    // The window's handler sees every key that went down in the window; the field where the key
    // went down reacts to it.
    const std::optional<FieldId> field = down.reacts ? fieldAt(down.place) : std::nullopt;
    quint16 key = KeyCode(event);
    const Qt::KeyboardModifiers shift = event.modifiers();
    m_application.runGuarded([&] {
        FormKeyUp(key, shift);
        if (field)
            KeyUp(*field);
    });
    UpdateSpokenResults(*this);
}

void TForm1::textChangedByUser(Edit* edit, bool byKeyPress)
{
    const std::optional<FieldId> field = fieldAt(edit);
    if (!field)
        return;
    if (byKeyPress && m_keyGoingDown) {
        const auto down = m_keysDown.constFind(*m_keyGoingDown);
        if (down != m_keysDown.cend() && down->place == edit && down->reacts)
            return; // the key's release runs the reaction
    }
    // No key: the window's own handler has nothing to look at.
    m_application.runGuarded([&] { KeyUp(*field); });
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

std::optional<FieldId> TForm1::fieldAt(const QObject* place) const
{
    for (FieldId field : kAllFields) {
        if (edit(field) == place)
            return field;
    }
    return std::nullopt;
}

TForm1::KeyId TForm1::KeyId::Of(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0)
        return { event.nativeScanCode(), 0 };
    // Shift+Tab goes down as Backtab and may come up as Tab: one key either way.
    return { 0, event.key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : event.key() };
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

} // namespace tavrelo
