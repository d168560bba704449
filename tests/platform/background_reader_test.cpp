#include <gtest/gtest.h>

#include <QSignalSpy>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/background_reader.h"

namespace numerel {
namespace {

// Items that read nothing but a name, each delivering it into `delivered`.
std::vector<BackgroundReader::Item> namedItems(std::vector<std::string>& delivered, std::vector<std::string> names) {
    std::vector<BackgroundReader::Item> items;
    for (std::string& name : names)
        items.push_back([&delivered, name = std::move(name)]() -> BackgroundReader::Delivery {
            return [&delivered, name] { delivered.push_back(name); };
        });
    return items;
}

TEST(BackgroundReader, DeliversEveryItemInOrderOnTheOwnersThreadThenFinishes) {
    BackgroundReader reader;
    std::vector<std::string> delivered;
    std::vector<int> progress;
    QObject::connect(&reader, &BackgroundReader::progress, [&](int done, int total) {
        EXPECT_EQ(total, 3);
        progress.push_back(done);
    });
    QSignalSpy finished(&reader, &BackgroundReader::finished);
    bool runningWhenFinished = true;
    QObject::connect(&reader, &BackgroundReader::finished, [&] { runningWhenFinished = reader.running(); });
    reader.start(namedItems(delivered, {"a", "b", "c"}));
    EXPECT_TRUE(reader.running());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(delivered, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(runningWhenFinished);
    EXPECT_FALSE(reader.running());
}

TEST(BackgroundReader, FinishNowHandsEverythingBackBeforeItReturns) {
    BackgroundReader reader;
    std::vector<std::string> delivered;
    QSignalSpy finished(&reader, &BackgroundReader::finished);
    reader.start(namedItems(delivered, {"a", "b"}));
    reader.finishNow();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(reader.running());
    // What the reading thread had queued for the event loop changes nothing now.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_EQ(finished.count(), 1);
}

TEST(BackgroundReader, StopDropsWhatWasNotHandedBack) {
    BackgroundReader reader;
    std::vector<std::string> delivered;
    // The first item holds the reading until the test has seen it begin, so
    // the stop comes while the reading thread is at work.
    std::mutex mutex;
    std::condition_variable changed;
    bool began = false;
    bool release = false;
    std::vector<BackgroundReader::Item> items = namedItems(delivered, {"b", "c"});
    items.insert(items.begin(), [&]() -> BackgroundReader::Delivery {
        std::unique_lock lock(mutex);
        began = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        return [&delivered] { delivered.push_back("a"); };
    });
    QSignalSpy finished(&reader, &BackgroundReader::finished);
    reader.start(std::move(items));
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return began; });
        release = true;
        changed.notify_all();
    }
    EXPECT_TRUE(reader.stop());
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(reader.running());
    EXPECT_FALSE(reader.stop());

    // A later reading is not mixed with what the stopped one queued.
    reader.start(namedItems(delivered, {"x"}));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(delivered, (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace numerel
