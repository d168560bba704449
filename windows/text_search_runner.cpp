#include "windows/text_search_runner.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <variant>

#include "core/plain_text_reader.h"
#include "core/sword_module_reader.h"

namespace numerel {

namespace {
struct SearchEnd {
    std::string message;
};
}  // namespace

// What a job shares with its thread: the flag that stops it and what it has
// found but not yet handed over, in order.
struct TextSearchRunner::Job {
    using Event = std::variant<Loaded, std::vector<PhraseFind>, TableSummary, SearchEnd>;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::deque<Event> events;
    bool deliveryAsked = false;
    std::atomic<uint64_t> done{0}, total{0};
    std::atomic<bool> progressAsked{false};
    TextSearchRunner* owner = nullptr;

    // From the job's thread: an event for the owner, asked for once per turn.
    void hand(Event event, const std::shared_ptr<Job>& self) {
        {
            const std::lock_guard lock(mutex);
            events.push_back(std::move(event));
            if (deliveryAsked) return;
            deliveryAsked = true;
        }
        QMetaObject::invokeMethod(owner, [owner = owner, self] { owner->deliver(self); }, Qt::QueuedConnection);
    }
    void tell(uint64_t doneNow, uint64_t totalNow, const std::shared_ptr<Job>& self) {
        done = doneNow;
        total = totalNow;
        if (progressAsked.exchange(true)) return;
        QMetaObject::invokeMethod(
            owner,
            [owner = owner, self] {
                self->progressAsked = false;
                if (owner->current_ == self)
                    emit owner->progress(static_cast<qint64>(self->done.load()), static_cast<qint64>(self->total.load()));
            },
            Qt::QueuedConnection);
    }
};

TextSearchRunner::TextSearchRunner(QObject* parent) : QObject(parent) {}

TextSearchRunner::~TextSearchRunner() {
    stop();
    for (auto& [job, thread] : threads_) {
        job->cancel = true;
        thread->wait();
        delete thread;
    }
}

bool TextSearchRunner::stop() {
    if (!current_) return false;
    current_->cancel = true;
    current_.reset();
    return true;
}

void TextSearchRunner::begin(std::shared_ptr<Job> job, std::function<void(Job&)> work) {
    stop();
    job->owner = this;
    current_ = job;
    // A stopped job's thread ends by itself soon; it is not waited for here,
    // so a new value typed never waits for the old search.
    QThread* thread = QThread::create([job, work = std::move(work)] { work(*job); });
    thread->setObjectName(QStringLiteral("textSearch"));
    threads_.emplace_back(job, thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        const auto it = std::find_if(threads_.begin(), threads_.end(), [&](const auto& entry) { return entry.second == thread; });
        if (it == threads_.end()) return;
        thread->wait();
        threads_.erase(it);
        delete thread;
    });
    thread->start();
}

void TextSearchRunner::load(const TextSource& source, std::vector<std::string> folders,
                            std::vector<std::string> onlyTables) {
    auto job = std::make_shared<Job>();
    begin(job, [source, folders = std::move(folders), onlyTables = std::move(onlyTables), lock = moduleReading_,
                self = std::weak_ptr<Job>(job)](Job& run) {
        const std::shared_ptr<Job> keep = self.lock();
        Loaded loaded;
        try {
            const auto readModule = [&] {
                const std::lock_guard one(*lock);
                if (run.cancel) return TextLoad{};
                return readSwordModule(source.name, [&](size_t done, size_t total) { run.tell(done, total, keep); },
                                       &run.cancel);
            };
            const TextLoad text = source.kind == TextSource::Kind::Module ? readModule() : readPlainText(source.name);
            if (run.cancel) return;
            if (!text) {
                loaded.error = text.error;
                run.hand(std::move(loaded), keep);
                return;
            }
            ComparedTables tables = loadComparedTables(folders);
            auto searcher = std::make_shared<PhraseSearcher>(text.text);
            for (ComparedTable& table : tables.tables) {
                if (!onlyTables.empty() && std::find(onlyTables.begin(), onlyTables.end(), table.path) == onlyTables.end())
                    continue;
                searcher->addTable(table.name, std::make_shared<const EvalTable>(std::move(table.table)));
                loaded.tablePaths.push_back(table.path);
            }
            // Each distinct word is evaluated now, once, so that every search
            // of this text goes at the speed of one pass over it.
            for (uint32_t t = 0; t < searcher->tableCount() && !run.cancel; ++t) {
                searcher->prepare(t);
                run.tell(t + 1, searcher->tableCount(), keep);
            }
            loaded.broken = std::move(tables.broken);
            loaded.searcher = std::move(searcher);
        } catch (const std::bad_alloc&) {
            loaded = Loaded{};
            loaded.error = "Out of memory reading " + source.name;
        } catch (const std::exception& e) {
            loaded = Loaded{};
            loaded.error = e.what();
        }
        if (!run.cancel) run.hand(std::move(loaded), keep);
    });
}

void TextSearchRunner::search(std::shared_ptr<const PhraseSearcher> searcher, const SoughtValue& sought,
                              const PhraseOptions& options) {
    auto job = std::make_shared<Job>();
    begin(job, [searcher = std::move(searcher), sought, options, most = mostFinds,
                self = std::weak_ptr<Job>(job)](Job& run) {
        const std::shared_ptr<Job> keep = self.lock();
        SearchCallbacks callbacks;
        uint64_t found = 0;
        bool tooMany = false;
        callbacks.onFinds = [&](const std::vector<PhraseFind>& finds) {
            if (tooMany) return;
            if (found + finds.size() <= most) {
                found += finds.size();
                run.hand(finds, keep);
                return;
            }
            tooMany = true;
            run.hand(std::vector<PhraseFind>(finds.begin(), finds.begin() + static_cast<std::ptrdiff_t>(most - found)), keep);
            found = most;
            run.cancel = true;
        };
        callbacks.onTableDone = [&](const TableSummary& summary) { run.hand(summary, keep); };
        callbacks.onProgress = [&](uint64_t done, uint64_t total) { run.tell(done, total, keep); };
        callbacks.cancel = &run.cancel;
        // Tables side by side, as numerel-cli searches them.
        callbacks.workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        SearchEnd end;
        try {
            const bool completed = searcher->search(sought, options, callbacks);
            if (tooMany)
                end.message = "The search stopped at " + std::to_string(most) +
                              " finds: a narrower value, fewer words or fewer tables find fewer.";
            else if (!completed)
                return;  // stopped: nothing more is wanted
        } catch (const std::bad_alloc&) {
            end.message = "Out of memory: the search was stopped";
        } catch (const std::exception& e) {
            end.message = e.what();
        }
        run.hand(std::move(end), keep);
    });
}

void TextSearchRunner::deliver(const std::shared_ptr<Job>& job) {
    if (job != current_) return;  // a stopped job's results are dropped
    size_t budget = static_cast<size_t>(std::max(1, findsPerTurn));
    for (;;) {
        Job::Event event;
        {
            const std::lock_guard lock(job->mutex);
            if (job->events.empty() || budget == 0) {
                job->deliveryAsked = !job->events.empty();
                break;
            }
            Job::Event& next = job->events.front();
            if (auto* finds = std::get_if<std::vector<PhraseFind>>(&next); finds && finds->size() > budget) {
                // A large batch is handed over in parts, a turn each.
                event = std::vector<PhraseFind>(finds->begin(), finds->begin() + static_cast<std::ptrdiff_t>(budget));
                finds->erase(finds->begin(), finds->begin() + static_cast<std::ptrdiff_t>(budget));
            } else {
                event = std::move(next);
                job->events.pop_front();
            }
        }
        if (auto* finds = std::get_if<std::vector<PhraseFind>>(&event)) {
            budget -= std::min(budget, finds->size());
            emit findsFound(*finds);
        } else if (auto* summary = std::get_if<TableSummary>(&event)) {
            emit tableSearched(*summary);
        } else if (auto* loaded = std::get_if<Loaded>(&event)) {
            current_.reset();
            emit textLoaded(*loaded);
            return;
        } else if (auto* end = std::get_if<SearchEnd>(&event)) {
            current_.reset();
            emit searchEnded(QString::fromStdString(end->message));
            return;
        }
        if (job != current_) return;  // what was emitted began another job
    }
    const std::lock_guard lock(job->mutex);
    if (job->deliveryAsked) QTimer::singleShot(0, this, [this, job] { deliver(job); });
}

}  // namespace numerel
