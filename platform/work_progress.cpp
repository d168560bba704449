#include "platform/work_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "platform/window_frames.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace numerel {

namespace {

// The bar counts in steps of an int; totals beyond it are scaled down.
int barValue(long long done, long long total) {
    if (total <= 0) return 0;
    // Clamping keeps the result within 0 to 10000 even when done overshoots; 300 of 1200 gives
    // 2500.
    return static_cast<int>(std::clamp(done, 0LL, total) * 10000 / total);
}

}  // namespace

WorkProgress::WorkProgress(QWidget* parent, const QString& label, long long total, int showAfterMs)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, total > 0 ? 10000 : 0, parent)),
      showAfterMs_(showAfterMs),
      total_(total) {
    dialog_->setObjectName(QString::fromLatin1(kObjectName));
    dialog_->setWindowTitle(QStringLiteral("Numerel"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    // Reaching the maximum must not reset or hide the dialog, since a caller may start another
    // phase with setTotal.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Shown by keepAlive, after showAfterMs; never by the dialog's own timer.
    dialog_->setMinimumDuration(24 * 3600 * 1000);
    dialog_->hide();
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
    started_.start();
    sinceEvents_.start();
    if (showAfterMs_ <= 0) keepAlive();
}

WorkProgress::~WorkProgress() { dialog_->hide(); }

bool WorkProgress::step(long long done) {
    // Between event runs this costs only a clock check, so it can be called for every record; the
    // answer is then the flag as last seen.
    if (sinceEvents_.elapsed() >= 40 || showAfterMs_ <= 0) {
        dialog_->setValue(barValue(done, total_));
        keepAlive();
    }
    return !cancelled_;
}

void WorkProgress::setLabel(const QString& label) {
    dialog_->setLabelText(label);
    keepAlive();
}

void WorkProgress::setTotal(long long total) {
    total_ = total;
    dialog_->setMaximum(total > 0 ? 10000 : 0);
}

void WorkProgress::keepAlive() {
    if (!dialog_->isVisible() && started_.elapsed() >= showAfterMs_) {
        // Beside the window that asked, not over what it shows.
        if (const QWidget* opener = dialog_->parentWidget(); opener && opener->window()->isVisible())
            placeBeside(*dialog_, *opener->window());
        dialog_->show();
    }
    QCoreApplication::processEvents();
    sinceEvents_.restart();
}

bool runWithProgress(QWidget* parent, const QString& label, int showAfterMs,
                     const std::function<void(const std::atomic<bool>& cancel, const WorkStatus& status)>& work,
                     const WorkStatus& onStatus) {
    std::mutex lock;
    std::condition_variable finished;
    std::string latestStatus;
    std::atomic<bool> cancel{false};
    // done and latestStatus are guarded by lock; failure needs no guard because it is read only
    // after the join.
    bool done = false;
    std::exception_ptr failure;
    const WorkStatus status = [&](const std::string& text) {
        const std::lock_guard guard(lock);
        latestStatus = text;
    };
    WorkProgress progress(parent, label, 0, showAfterMs);
    cancel = progress.cancelled();  // pressed as soon as it appeared
    std::thread worker([&] {  // joined before any of the captured locals go
        try {
            work(cancel, status);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is carried
            // over to the calling thread.
            failure = std::current_exception();
        }
        const std::lock_guard guard(lock);
        done = true;
        finished.notify_all();
    });
    std::string shown;
    for (;;) {
        std::string text;
        {
            // The lock is held only to wait and copy the text, so the worker can report status
            // while callbacks and events run below.
            std::unique_lock guard(lock);
            // Wakes at the end at once, otherwise often enough to keep the windows alive.
            if (finished.wait_for(guard, std::chrono::milliseconds(30), [&] { return done; })) break;
            text = latestStatus;
        }
        if (text != shown) {
            shown = text;
            if (onStatus) onStatus(shown);
            progress.setLabel(QString::fromStdString(shown));
        }
        // Cancel only raises the flag; the loop goes on until work notices it and returns.
        if (!progress.step(0)) cancel = true;
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
    // A Cancel pressed while the work ended still counts.
    return progress.step(0);
}

}  // namespace numerel
