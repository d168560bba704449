#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QObject>

class QThread;

#include "core/phrase_search.h"
#include "reports/table_compare.h"
#include "reports/text_finds.h"

namespace numerel {

// Reads a text with its tables, and searches it, on a thread of its own, so
// that the Search Texts window stays alive through a module's first read or
// a search of a million finds. One job at a time: a new one stops the one
// running, whose results are dropped. What a job hands back reaches the
// owner's thread in the order it was found, at most findsPerTurn finds per
// turn of the event loop, so the grid fills while the window still paints.
class TextSearchRunner : public QObject {
    Q_OBJECT
public:
    explicit TextSearchRunner(QObject* parent = nullptr);
    // Stops a job still running and waits for its thread.
    ~TextSearchRunner() override;

    // A text read with the tables it is searched in.
    struct Loaded {
        std::shared_ptr<const PhraseSearcher> searcher;  // none when the text could not be read
        std::vector<std::string> tablePaths;              // the path of each of the searcher's tables
        std::vector<BrokenTable> broken;                  // tables left out, with why
        std::string error;                                // why the text could not be read
    };

    // Reads the text and the tables of the folders (only those of
    // onlyTables, when it names any), and prepares the words' values.
    void load(const TextSource& source, std::vector<std::string> folders, std::vector<std::string> onlyTables);
    // Searches a loaded text in all its tables.
    void search(std::shared_ptr<const PhraseSearcher> searcher, const SoughtValue& sought, const PhraseOptions& options);
    // Stops the job running; false when none was.
    bool stop();
    bool running() const { return current_ != nullptr; }

    int findsPerTurn = 20000;
    // A search stops after this many finds, which are kept, with a message
    // saying so: a wide range in many tables can match nearly every run of
    // a Bible, more finds than the memory holds.
    uint64_t mostFinds = 5'000'000;

signals:
    void progress(qint64 done, qint64 total);
    void textLoaded(const TextSearchRunner::Loaded& loaded);
    void findsFound(const std::vector<PhraseFind>& finds);
    void tableSearched(const TableSummary& summary);
    // The search ran to its end, or met an error (message not empty).
    void searchEnded(const QString& message);

private:
    struct Job;
    void begin(std::shared_ptr<Job> job, std::function<void(Job&)> work);
    void deliver(const std::shared_ptr<Job>& job);

    std::shared_ptr<Job> current_;
    // libsword is not made to be used from two threads at once: a module is
    // read by one job at a time, a stopped job's read ending before the next.
    std::shared_ptr<std::mutex> moduleReading_ = std::make_shared<std::mutex>();
    // Every job's thread until it has ended, stopped ones included.
    std::vector<std::pair<std::shared_ptr<Job>, QThread*>> threads_;
};

}  // namespace numerel
