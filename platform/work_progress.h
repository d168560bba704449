#pragma once

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QProgressDialog;
class QWidget;

namespace numerel {

// A progress window with Cancel for long work done on the window's thread
// in slices (or waited for while a worker thread runs). It appears only when
// the work lasts longer than showAfterMs, beside the window that asked (its
// parent's window), and keeps the windows painting: events run at most
// every few hundredths of a second.
class WorkProgress {
public:
    WorkProgress(QWidget* parent, const QString& label, long long total, int showAfterMs);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Records how far the work is; false once the user pressed Cancel.
    bool step(long long done);
    void setLabel(const QString& label);
    void setTotal(long long total);  // 0: a busy bar without a count
    bool cancelled() const { return cancelled_; }

    // The name tests and help find the window by.
    static constexpr const char* kObjectName = "WorkProgress";

private:
    void keepAlive();

    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer started_;
    QElapsedTimer sinceEvents_;
    int showAfterMs_;
    long long total_;
    bool cancelled_ = false;
};

// Runs work on a worker thread while the windows keep painting; a progress
// window with label (and the latest status work reports) appears after
// showAfterMs, and its Cancel sets the flag work is given. Exceptions from
// work come out here. False when Cancel was pressed at any time, even after
// work had finished.
using WorkStatus = std::function<void(const std::string&)>;
bool runWithProgress(QWidget* parent, const QString& label, int showAfterMs,
                     const std::function<void(const std::atomic<bool>& cancel, const WorkStatus& status)>& work,
                     const WorkStatus& onStatus = {});

}  // namespace numerel
