#include "platform/work_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace numerel {

namespace {

// The bar counts in steps of an int; totals beyond it are scaled down.
int barValue(long long done, long long total) {
    if (total <= 0) return 0;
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
    if (!dialog_->isVisible() && started_.elapsed() >= showAfterMs_) dialog_->show();
    QCoreApplication::processEvents();
    sinceEvents_.restart();
}

}  // namespace numerel
