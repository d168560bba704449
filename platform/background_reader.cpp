#include "platform/background_reader.h"

#include <QThread>

namespace numerel {

BackgroundReader::BackgroundReader(QObject* parent) : QObject(parent) {}

BackgroundReader::~BackgroundReader() { stop(); }

void BackgroundReader::start(std::vector<Item> items) {
    if (thread_ || items.empty()) return;
    stop_ = false;
    done_ = 0;
    total_ = static_cast<int>(items.size());
    const int generation = ++generation_;
    thread_.reset(QThread::create([this, generation, items = std::move(items)] {
        for (const Item& item : items) {
            if (stop_) return;
            Delivery delivery = item();
            {
                const std::lock_guard lock(mutex_);
                ready_.push_back(std::move(delivery));
            }
            QMetaObject::invokeMethod(
                this,
                [this, generation] {
                    if (generation == generation_) deliver();
                },
                Qt::QueuedConnection);
        }
    }));
    thread_->setObjectName(QStringLiteral("backgroundReader"));
    thread_->start();
}

void BackgroundReader::deliver() {
    std::deque<Delivery> ready;
    {
        const std::lock_guard lock(mutex_);
        ready.swap(ready_);
    }
    for (Delivery& delivery : ready) {
        if (!thread_) return;  // an earlier delivery stopped the reading
        // Before the last delivery the reading is over, so that what it
        // sets off sees nothing running.
        const bool last = ++done_ == total_;
        if (last) {
            thread_->wait();  // the thread only returns now
            thread_.reset();
        }
        delivery();
        emit progress(done_, total_);
        if (last) emit finished();
    }
}

bool BackgroundReader::stop() {
    if (!thread_) return false;
    stop_ = true;
    thread_->wait();
    thread_.reset();
    ++generation_;
    const std::lock_guard lock(mutex_);
    ready_.clear();
    return true;
}

void BackgroundReader::finishNow() {
    if (!thread_) return;
    thread_->wait();
    deliver();
}

}  // namespace numerel
