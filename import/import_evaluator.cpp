#include "import/import_evaluator.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "core/checked_int.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/list_encoding.h"
#include "core/table.h"
#include "core/text.h"
#include "core/unicode_text.h"
#include "core/wordlist.h"

namespace numerel {

namespace {

// Units of work (characters scanned, entries handled) between two calls of
// the progress callback: frequent enough for a window to stay responsive,
// rare enough to cost nothing.
constexpr size_t kProgressStep = size_t{1} << 14;

class ProgressTicker {
public:
    ProgressTicker(const std::function<void(size_t, size_t)>& progress, size_t total)
        : progress_(progress), total_(total) {
        report(0);
    }

    void work(size_t units, size_t done) {
        if (!progress_) return;
        effort_ += units;
        if (effort_ >= kProgressStep) {
            effort_ = 0;
            report(done);
        }
    }

    void finish() { report(total_); }

private:
    void report(size_t done) {
        if (progress_) progress_(std::min(done, total_), total_);
    }

    const std::function<void(size_t, size_t)>& progress_;
    size_t total_;
    size_t effort_ = 0;
};

// Gathers entries in the order they are cut and keeps the first of those
// equal (with case ignored unless case counts), as one insertion after the
// other into Entries would; only distinct entries take memory, however long
// the text. An open hash table of positions in the kept list finds an equal
// entry in O(1).
class FirstOfEqual {
public:
    explicit FirstOfEqual(bool caseCounts) : fold_(!caseCounts) {}

    void insert(std::string_view entry) {
        ++inserted_;
        if (2 * (kept_.size() + 1) > slots_.size()) grow();
        const uint64_t hash = hashOf(entry);
        const auto tag = static_cast<uint32_t>(hash >> 32);
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.position == 0) {
                if (kept_.size() >= UINT32_MAX) throw std::length_error("too many entries");
                kept_.emplace_back(entry);
                slot = {tag, static_cast<uint32_t>(kept_.size())};
                return;
            }
            if (slot.tag == tag && equal(kept_[slot.position - 1], entry)) return;
        }
    }

    size_t inserted() const { return inserted_; }

    std::vector<std::string> take() {
        slots_.clear();
        return std::move(kept_);
    }

private:
    struct Slot {
        uint32_t tag;       // high half of the hash, to skip most comparisons
        uint32_t position;  // 1 + index in kept_, 0 for a free slot
    };

    void grow() {
        std::vector<Slot> slots(std::max<size_t>(1024, 2 * slots_.size()), Slot{0, 0});
        const size_t mask = slots.size() - 1;
        for (uint32_t k = 0; k < kept_.size(); ++k) {
            const uint64_t hash = hashOf(kept_[k]);
            size_t i = hash & mask;
            while (slots[i].position != 0) i = (i + 1) & mask;
            slots[i] = {static_cast<uint32_t>(hash >> 32), k + 1};
        }
        slots_ = std::move(slots);
    }

    uint64_t hashOf(std::string_view text) const { return hashOn(kHashStart, text, fold_); }
    bool equal(std::string_view a, std::string_view b) const { return fold_ ? equalNoCase(a, b) : a == b; }

    bool fold_;
    size_t inserted_ = 0;
    std::vector<std::string> kept_;
    std::vector<Slot> slots_;
};

// Sentence and word mode read every line with one space appended. Only some
// characters take a decision; the runs between them are handed over whole.
template <typename Run, typename Decide>
void forEachRunSpacedLines(std::string_view text, std::string_view deciding, ProgressTicker& ticker, Run&& run,
                           Decide&& decide) {
    forEachLine(text, [&](std::string_view line) {
        const size_t offset = static_cast<size_t>(line.data() - text.data());
        for (size_t start = 0; start < line.size();) {
            const size_t at = std::min(line.find_first_of(deciding, start), line.size());
            if (at > start) run(line.substr(start, at - start));
            if (at < line.size()) decide(line[at]);
            ticker.work(at + 1 - start, offset + at);
            start = at + 1;
        }
        decide(' ');
    });
}

std::string_view leftOf(std::string_view text, std::string_view separator) {
    return text.substr(0, text.find(separator));
}

}  // namespace

bool ImportEvaluator::funcLoadTable(const std::string& path) {
    TableBytes file = readTableBytes(path);
    LoadError = file.error;
    if (file.status != TableLoadStatus::Ok) {
        // A table that failed leaves the loaded one in charge, names and all,
        // so that nothing is later saved under the wrong table. Without a
        // loaded table, the names follow the path that was tried.
        if (!tableLoaded_) {
            TablePath = path;
            if (file.status != TableLoadStatus::Missing) procNameTable(path);
        }
        return false;
    }
    TablePath = path;
    procNameTable(path);
    // The lines stay in the file's bytes: a table of a million keys need
    // not become a million line copies first.
    // Room for every line at once (each ends at a CR or LF, the last maybe
    // at neither), so the list is not grown and copied a score of times.
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<size_t>(std::count(file.bytes.begin(), file.bytes.end(), '\n') +
                                      std::count(file.bytes.begin(), file.bytes.end(), '\r')) + 1);
    forEachLine(file.bytes, [&](std::string_view line) { lines.push_back(line); });
    TableEntries entries = tableEntries(lines);
    std::vector<std::string_view>().swap(lines);
    std::string().swap(file.bytes);
    procUseEntries(std::move(entries));
    tableLoaded_ = true;
    return true;
}

void ImportEvaluator::procNameTable(const std::string& path) {
    TableName = lowerAscii(fileNameOf(path));
    WordFile = replaceExtension(path, ".gdb");
    WordFileName = fileNameOf(WordFile);
}

void ImportEvaluator::procBuildTable(const std::vector<std::string>& lines) { procUseEntries(tableEntries(lines)); }

void ImportEvaluator::procUseEntries(TableEntries table) {
    std::vector<int32_t> values(table.size(), 0);
    for (size_t i = 0; i < table.size(); ++i) {
        // Sivrano counts a value it cannot read as 0 and goes on. Words and
        // empty values are told apart before the reader, so a huge table of
        // them does not pay for an exception per line.
        const std::string_view valueText = table.valueTexts[i];
        if (!valueText.empty() && std::string_view("+-$0123456789").find(valueText[0]) != std::string_view::npos) {
            try {
                values[i] = parseValueText(valueText);
            } catch (const ConvertError&) {
            }
        }
    }
    table.valueTexts.release();
    const bool matchCase = table.caseSensitive;
    // The scan of the main program: at each position the first key in Keys
    // order that matches (the longest) is taken and its characters consumed;
    // a character that starts no key is skipped. A Unicode table's keys are
    // compared in their compared form, folded already unless case counts.
    KeyIndex index;
    if (table.unicode) index.build(table.matchKeys, true, values);
    else index.build(table.keys, matchCase, values);

    Keys = std::move(table.keys);
    KeyValues = std::move(values);
    keyIndex_ = std::move(index);
    MatchCase = matchCase;
    unicode_ = table.unicode;
    marks_ = std::move(table.marks);
    comparedKeys_ = std::move(table.matchKeys);
    DroppedKeys = std::move(table.dropped);
    LostLines = std::move(table.lost);
    ShadowedKeys = std::move(table.shadowed);
    Options = table.options;
    OptionWarnings = std::move(table.optionWarnings);
}

bool ImportEvaluator::funcLoadWords(const std::string& path, TextBytes bytes) {
    return funcLoadWords(path, readTextFile(path, kMaxWordFileBytes), bytes);
}

bool ImportEvaluator::funcLoadWords(const std::string& path, const ReadResult& read, TextBytes bytes) {
    WordFile = path;
    LoadError = read.error;
    if (read.status == ReadStatus::Missing) return false;
    WordFileName = fileNameOf(path);
    if (read.status != ReadStatus::Ok) return false;
    procParseText(read.bytes, bytes);
    return true;
}

void ImportEvaluator::procParseText(std::string_view read, TextBytes bytes) {
    Counts made;
    std::optional<std::string> utf8;
    if (bytes == TextBytes::InUtf8) {
        // Evaluated in UTF-8, as every window takes what is typed.
        utf8 = textToUtf8(read, &made.latin1Lines);
    } else {
        read = withoutUtf8Mark(read);
    }
    const std::string_view text = utf8 ? std::string_view(*utf8) : read;
    ProgressTicker ticker(progress, text.size());
    FirstOfEqual entries(MatchCase);
    std::string pending;  // the entry being built

    switch (ParseMode) {
    case Sentence: {
        int last = -1;  // the character last appended; none at the start
        const auto append = [&](std::string_view run) {
            pending += run;
            last = static_cast<unsigned char>(run.back());
        };
        forEachRunSpacedLines(text, " .!?", ticker, append, [&](char c) {
            // A space after an appended space is dropped.
            if (c != ' ' || last != ' ') append(std::string_view(&c, 1));
            if (c != ' ') {
                entries.insert(pending);
                pending.clear();
            }
        });
        entries.insert(pending);
        break;
    }
    case Word:
        forEachRunSpacedLines(
            text, " ", ticker, [&](std::string_view run) { pending += run; },
            [&](char) {
                pending += ' ';
                // A lone space waits to lead the next word.
                if (pending.size() != 1) {
                    entries.insert(pending);
                    pending.clear();
                }
            });
        entries.insert(pending);
        break;
    default:
        forEachLine(text, [&](std::string_view line) {
            entries.insert(line);
            ticker.work(line.size() + 1, static_cast<size_t>(line.data() - text.data()) + line.size());
        });
        break;
    }
    ticker.finish();
    made.cut = entries.inserted();
    std::vector<std::string> kept = entries.take();
    made.equal = made.cut - kept.size();
    Entries.assign(std::move(kept), MatchCase);
    Made = made;
}

void ImportEvaluator::procSetParseMode(int mode) {
    if (mode == Paragraph || mode == Sentence || mode == Word) ParseMode = mode;
}

void ImportEvaluator::procRecalc(std::string_view separator) {
    if (Entries.empty()) return;
    const size_t total = Entries.size();
    ProgressTicker ticker(progress, total);
    std::vector<std::string> lines;
    lines.reserve(total);
    size_t i = 0;
    size_t worthZero = 0;
    size_t scanned = 0;  // characters of entry i reported so far
    const std::function<void(size_t)> onScan = [&](size_t done) {
        ticker.work(done - scanned, i);
        scanned = done;
    };
    for (; i < total; ++i) {
        const std::string_view entry = Entries[i];
        // A word-list line loses its old value; any other text stays whole.
        const std::string_view text = entry.substr(valueFieldLength(entry));
        scanned = 0;
        const int32_t value = scannedTextTotal(leftOf(text, separator), evalParts(), onScan);
        ticker.work(1, i + 1);
        if (value == 0) {
            ++worthZero;
            continue;
        }
        std::string line = formatValueField(value);
        line += '=';
        line += text;
        lines.push_back(std::move(line));
    }
    ticker.finish();
    const size_t valued = lines.size();
    Entries.assign(std::move(lines));
    Made.worthZero += worthZero;
    Made.recalculated = true;
    Made.equal += valued - Entries.size();
}

int32_t ImportEvaluator::funcValueOf(std::string_view text, std::string_view separator) const {
    return scannedTextTotal(leftOf(text, separator), evalParts());
}

EvalParts ImportEvaluator::evalParts() const {
    return {unicode_, !MatchCase, &marks_, &keyIndex_, KeyValues.data(), &Options};
}

}  // namespace numerel
