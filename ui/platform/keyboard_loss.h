#pragma once
// The window system's own word that the window lost the keyboard: on X11 the focus-out event of
// the window itself, however short the loss. The toolkit's deactivation alone is not enough there:
// it holds a deactivation back for a moment and drops it when the focus comes back within that
// moment, so a key going down here and coming up in a window that flashed up and went (a
// notification, a launcher, a password prompt) would seem to be still held.
//
// On Wayland the compositor's keyboard leave reaches the toolkit's own deactivation, which the
// window watches as well; the toolkit hands no program the leave itself.
#include <QAbstractNativeEventFilter>
#include <QWidget>

#include <functional>

namespace tavrelo {

class KeyboardLossWatch : public QAbstractNativeEventFilter {
public:
    // lost runs once the event that told of the loss has returned, after every key event the
    // window system sent before it: a queued call on the window.
    KeyboardLossWatch(QWidget& window, std::function<void()> lost);
    ~KeyboardLossWatch() override;
    KeyboardLossWatch(const KeyboardLossWatch&) = delete;
    KeyboardLossWatch& operator=(const KeyboardLossWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& m_window;
    std::function<void()> m_lost;
    bool m_installed = false;
};

} // namespace tavrelo
