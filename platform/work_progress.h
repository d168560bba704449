#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace numerel {

// A progress window with Cancel for long work done on the window's thread
// in slices (or waited for while a worker thread runs). It appears only when
// the work lasts longer than showAfterMs, and keeps the windows painting:
// events run at most every few hundredths of a second.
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

}  // namespace numerel
