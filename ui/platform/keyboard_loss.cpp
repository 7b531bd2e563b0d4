#include "ui/platform/keyboard_loss.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <cstdint>
#include <cstring>
#include <utility>

namespace tavrelo {

namespace {

// The X11 focus events as the server sends them (FocusIn 9, FocusOut 10): 32 bytes, of which these
// are the first.
struct X11FocusEvent {
    std::uint8_t responseType; // the event's code; its top bit marks a sent event
    std::uint8_t detail;
    std::uint16_t sequence;
    std::uint32_t window;
    std::uint8_t mode;
};
constexpr std::uint8_t kFocusOut = 10;
// The focus went to a window inside this one, or only the pointer's window changed: the keys
// still come here.
constexpr std::uint8_t kDetailInferior = 2;
constexpr std::uint8_t kDetailPointer = 5;

} // namespace

KeyboardLossWatch::KeyboardLossWatch(QWidget& window, std::function<void()> lost)
    : m_window(window)
    , m_lost(std::move(lost))
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_installed = true;
    }
}

KeyboardLossWatch::~KeyboardLossWatch()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool KeyboardLossWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    X11FocusEvent event;
    std::memcpy(&event, message, sizeof event);
    if ((event.responseType & 0x7f) != kFocusOut || event.detail == kDetailInferior
        || event.detail == kDetailPointer)
        return false;
    const WId window = m_window.internalWinId();
    if (window == 0 || event.window != window)
        return false;
    // Queued: the key events the server sent before this one are still on their way to the
    // window's fields, and a key that went down just before the loss is to count as held.
    QMetaObject::invokeMethod(&m_window, m_lost, Qt::QueuedConnection);
    return false; // the toolkit sees the event too
}

} // namespace tavrelo
