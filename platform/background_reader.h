#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QObject>

class QThread;

namespace numerel {

// Reads files on a thread of its own, one after another, while the windows
// stay alive. Each item runs on the reading thread and returns what is to be
// done with its result; that is done on the owner's thread, in order, and
// counted in progress(). stop() ends the reading between two items and drops
// what was not handed back yet; finishNow() waits for the rest and hands it
// back at once, for a command that cannot go on without it.
class BackgroundReader : public QObject {
    Q_OBJECT
public:
    using Delivery = std::function<void()>;
    using Item = std::function<Delivery()>;

    explicit BackgroundReader(QObject* parent = nullptr);
    // Stops a reading still going on.
    ~BackgroundReader() override;

    // Begins reading; nothing happens while a reading is going on already
    // or when there is nothing to read.
    void start(std::vector<Item> items);
    bool running() const { return thread_ != nullptr; }
    // False when nothing was being read.
    bool stop();
    void finishNow();

signals:
    void progress(int done, int total);
    // Every item was read and handed back.
    void finished();

private:
    void deliver();

    std::unique_ptr<QThread> thread_;
    std::mutex mutex_;
    std::deque<Delivery> ready_;
    std::atomic<bool> stop_{false};
    int done_ = 0;
    int total_ = 0;
    // What a stopped reading still queued is not taken for a later one's.
    int generation_ = 0;
};

}  // namespace numerel
