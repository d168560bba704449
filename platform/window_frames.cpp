#include "platform/window_frames.h"

#include <optional>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>

namespace numerel {

namespace {

constexpr const char* kKeptClear = "keptClearOfDialogs";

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
// more than one step, without telling the program of every step). The
// watch ends as soon as the frame has settled.
class FrameWatch : public QObject {
public:
    // settledOnly: place only once, when the frame has settled.
    FrameWatch(QWidget& window, std::function<void()> place, bool settledOnly, FrameWatchTimes times)
        : QObject(&window), window_(window), place_(std::move(place)), settledOnly_(settledOnly), times_(times) {
        timer_.setInterval(times_.checkMilliseconds);
        connect(&timer_, &QTimer::timeout, this, &FrameWatch::check);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            checks_ = 0;
            rested_ = 0;
            placedAt_.reset();
            seenAt_.reset();
            timer_.start();
        } else if (watched == &window_ && event->type() == QEvent::Hide) {
            timer_.stop();
        }
        return false;
    }

private:
    // A window manager frames a window before it shows it on the screen; a
    // window that shows without a frame has none to wait for.
    bool frameKnown() const {
        if (ownMargins(window_) != FrameMargins{}) return true;
        const QWindow* handle = window_.windowHandle();
        return handle && handle->isExposed();
    }

    void check() {
        const bool last = ++checks_ >= times_.mostChecks;
        if (!frameKnown()) {
            if (last) finish();
            return;
        }
        const WindowBox frame = frameBoxOf(window_);
        if (!settledOnly_ && placedAt_ != frame) {
            place_();
            placedAt_ = frameBoxOf(window_);
        }
        const WindowBox now = frameBoxOf(window_);
        rested_ = seenAt_ == now ? rested_ + 1 : 0;
        seenAt_ = now;
        if (last || rested_ >= times_.restChecks) finish();
    }

    // Also where no frame ever came: placed once all the same.
    void finish() {
        timer_.stop();
        if (settledOnly_ || !placedAt_) place_();
    }

    QWidget& window_;
    std::function<void()> place_;
    bool settledOnly_;
    FrameWatchTimes times_;
    QTimer timer_;
    int checks_ = 0;
    int rested_ = 0;
    std::optional<WindowBox> placedAt_;
    std::optional<WindowBox> seenAt_;
};

// Gathers the moves and size changes of one window into one placement, run
// once the event loop has handled what was queued with them.
class GeometryWatch : public QObject {
public:
    GeometryWatch(QWidget& window, std::function<void()> place, int restMilliseconds)
        : QObject(&window), window_(window), place_(std::move(place)) {
        timer_.setSingleShot(true);
        timer_.setInterval(restMilliseconds);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (window_.isVisible()) place_();
        });
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            timer_.start();
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> place_;
    QTimer timer_;
};

// Remembers, for a window kept beside its opener, the opener named last.
class OpenerWatch : public QObject {
public:
    static constexpr const char* kName = "numerelKeptBeside";
    explicit OpenerWatch(QWidget& window) : QObject(&window) {
        setObjectName(QString::fromLatin1(kName));
        whenFrameKnown(window, [this, &window] {
            if (opener) placeBeside(window, *opener, smallest);
        });
    }
    QPointer<const QWidget> opener;
    QSize smallest;
};

}  // namespace

FrameMargins frameMarginsOf(const QWidget& window, const QWidget* like) {
    // A window not yet made on the desktop has no frame to read (what Qt
    // reports for it then is not a frame either).
    const bool made = window.testAttribute(Qt::WA_WState_Created);
    const FrameMargins own = made ? ownMargins(window) : FrameMargins{};
    if (own == FrameMargins{} && like) return ownMargins(*like);
    return own;
}

WindowBox frameBoxOf(const QWidget& window) { return boxOf(window.frameGeometry()); }

WindowBox frameBoxOf(const QWidget& window, const FrameMargins& margins) {
    return frameOf(boxOf(window.geometry()), margins);
}

std::vector<WindowBox> visibleFrames(std::initializer_list<const QWidget*> windows) {
    return visibleFrames(std::vector<const QWidget*>(windows));
}

std::vector<WindowBox> visibleFrames(const std::vector<const QWidget*>& windows) {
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

void whenFrameKnown(QWidget& window, std::function<void()> place, FrameWatchTimes times) {
    new FrameWatch(window, std::move(place), false, times);
}

void whenFrameSettled(QWidget& window, std::function<void()> place, FrameWatchTimes times) {
    new FrameWatch(window, std::move(place), true, times);
}

void whenMovedOrResized(QWidget& window, std::function<void()> place, int restMilliseconds) {
    new GeometryWatch(window, std::move(place), restMilliseconds);
}

void keepClearOfDialogs(QWidget& window) { window.setProperty(kKeptClear, true); }

void placeBeside(QWidget& window, const QWidget& opener, QSize smallest) {
    const QWidget& host = *opener.window();
    // A window not sized by the program takes its size from its layout when
    // it first shows; placed before that, it is placed at that size.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    const FrameMargins margins = frameMarginsOf(window, &host);
    // Where no place is free of every window, covering the opener is the
    // worst (it is what the user was working in), and so is covering a
    // window marked to be kept clear.
    const WindowBox opened = frameBoxOf(host);
    std::vector<WindowBox> kept{opened};
    std::vector<WindowBox> shown;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (!other->isVisible() || other == &host || other == &window) continue;
        (other->property(kKeptClear).toBool() ? kept : shown).push_back(frameBoxOf(*other));
    }
    const WindowBox own = frameBoxOf(window, margins);
    const WindowBox wanted = besideOf(opened, own.width);
    const WindowBox at{wanted.left, wanted.top, own.width, own.height};
    const WindowBox screen = availableScreenOf(host);
    if (smallest.isEmpty()) {
        setFrameBox(window, placeFrame(at, screen, kept, shown), margins);
        return;
    }
    const WindowBox least = frameOf({0, 0, smallest.width(), smallest.height()}, margins);
    setFrameBox(window, placeFrame(at, least.width, least.height, screen, kept, shown), margins);
}

void keepBeside(QWidget& window, const QWidget& opener, QSize smallest) {
    auto* watch = static_cast<OpenerWatch*>(
        window.findChild<QObject*>(QString::fromLatin1(OpenerWatch::kName), Qt::FindDirectChildrenOnly));
    if (!watch) watch = new OpenerWatch(window);
    watch->opener = &opener;
    watch->smallest = smallest;
    placeBeside(window, opener, smallest);
}

}  // namespace numerel
