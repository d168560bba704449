#include "platform/window_frames.h"

#include <optional>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace numerel {

namespace {

WindowBox boxOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

FrameMargins ownMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// Watches one window: for a short while after each showing it checks the
// frame often, and places the window again each time the window manager has
// framed it or its frame has changed (some desktops settle a new window in
// more than one step, without telling the program of every step).
class FrameWatch : public QObject {
public:
    // settledOnly: place only once, at the end of the watch.
    FrameWatch(QWidget& window, std::function<void()> place, bool settledOnly)
        : QObject(&window), window_(window), place_(std::move(place)), settledOnly_(settledOnly) {
        timer_.setInterval(kCheckMilliseconds);
        connect(&timer_, &QTimer::timeout, this, &FrameWatch::check);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            checks_ = 0;
            placedAt_.reset();
            timer_.start();
        } else if (watched == &window_ && event->type() == QEvent::Hide) {
            timer_.stop();
        }
        return false;
    }

private:
    static constexpr int kCheckMilliseconds = 20;
    static constexpr int kChecks = 100;

    void check() {
        const bool last = ++checks_ >= kChecks;
        if (last) timer_.stop();
        if (settledOnly_) {
            if (last) place_();
            return;
        }
        const bool framed = ownMargins(window_) != FrameMargins{};
        // Without a frame by the end (no window manager), placed once all the same.
        if (!framed && !(last && !placedAt_)) return;
        const WindowBox frame = frameBoxOf(window_);
        if (placedAt_ && *placedAt_ == frame) return;
        place_();
        placedAt_ = frameBoxOf(window_);
    }

    QWidget& window_;
    std::function<void()> place_;
    bool settledOnly_;
    QTimer timer_;
    int checks_ = 0;
    std::optional<WindowBox> placedAt_;
};

}  // namespace

FrameMargins frameMarginsOf(const QWidget& window, const QWidget* like) {
    const FrameMargins own = ownMargins(window);
    if (own == FrameMargins{} && like) return ownMargins(*like);
    return own;
}

WindowBox frameBoxOf(const QWidget& window) { return boxOf(window.frameGeometry()); }

WindowBox frameBoxOf(const QWidget& window, const FrameMargins& margins) {
    return frameOf(boxOf(window.geometry()), margins);
}

std::vector<WindowBox> visibleFrames(std::initializer_list<const QWidget*> windows) {
    std::vector<WindowBox> frames;
    for (const QWidget* window : windows)
        if (window && window->isVisible()) frames.push_back(frameBoxOf(*window));
    return frames;
}

WindowBox availableScreenOf(const QWidget& window) {
    const QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center());
    if (!screen) screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? boxOf(screen->availableGeometry()) : boxOf(window.frameGeometry());
}

void setFrameBox(QWidget& window, const WindowBox& frame, const FrameMargins& margins) {
    const WindowBox client = clientOf(frame, margins);
    if (window.minimumSize() == window.maximumSize())
        window.setGeometry(client.left, client.top, window.width(), window.height());
    else
        window.setGeometry(client.left, client.top, client.width, client.height);
}

void whenFrameKnown(QWidget& window, std::function<void()> place) { new FrameWatch(window, std::move(place), false); }

void whenFrameSettled(QWidget& window, std::function<void()> place) {
    new FrameWatch(window, std::move(place), true);
}

}  // namespace numerel
