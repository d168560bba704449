#include "core/wordlist.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <streambuf>
#include <unordered_set>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/list_encoding.h"
#include "core/text.h"
#include "core/word_identity.h"

namespace numerel {

std::string formatValueField(int32_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

size_t valueFieldLength(std::string_view line) {
    size_t at = !line.empty() && line[0] == '-' ? 1 : 0;
    const size_t digits = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    return at > digits && at < line.size() && line[at] == '=' ? at + 1 : 0;
}

std::string buildWordLine(std::string_view word, std::string_view description, int32_t value) {
    if (value == 0) return {};
    std::string text(word);
    text += ' ';
    text += kDescSeparator;
    text += ' ';
    text += description;
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return formatValueField(value) + "=" + funcTrimNonPrintable(text);
}

std::string evaluatedText(std::string_view input, std::string_view description) {
    std::string text(input);
    if (!description.empty()) {
        text += ' ';
        text += kDescSeparator;
        text += ' ';
        text += description;
    }
    return funcTrimRight(funcLeftOf(text, kDescSeparator));
}

namespace {

// The whole file, as text; a list too large for memory is one that cannot be read.
ReadResult readWholeList(const std::string& file) {
    ReadResult read;
    try {
        read = readTextFile(file);
    } catch (const std::bad_alloc&) {
        read = {};
        read.status = ReadStatus::TooLarge;
        read.error = std::strerror(ENOMEM);
    } catch (const std::length_error&) {
        read = {};
        read.status = ReadStatus::TooLarge;
        read.error = std::strerror(ENOMEM);
    }
    return read;
}

}  // namespace

WordListLoad WordList::load(const std::string& file) { return load(file, readWholeList(file)); }

WordListLoad WordList::load(const std::string& file, ReadResult read) {
    file_ = file;
    changed_ = false;
    heldBack_ = false;
    recreated_ = false;
    readMissing_ = false;
    fileLost_ = false;
    loadError_.clear();
    written_ = {};
    utf8Rewrite_ = Utf8Rewrite::NotNeeded;
    lines_.clear();
    linesRead_ = 0;
    try {
        if (read.status == ReadStatus::Missing) {
            readMissing_ = true;
            return WordListLoad::NoFile;
        }
        if (read.status != ReadStatus::Ok) {
            holdBack(file, read.error);
            return WordListLoad::Unreadable;
        }
        if (read.fromUtf16) {
            utf8Rewrite_ = Utf8Rewrite::Unasked;
        } else {
            // What was read is what is on the disk: a save that finds the
            // file so needs no merge (another program's change shows in
            // size, time or hash).
            rememberDisk(file, hashOn(kHashStart, read.bytes, false));
        }
        linesRead_ = lines_.assignText(std::move(read.bytes));
        if (entries_) dropSameEntries(*entries_, false);
    } catch (const std::bad_alloc&) {
        holdBack(file, std::strerror(ENOMEM));
        return WordListLoad::Unreadable;
    } catch (const std::length_error&) {
        holdBack(file, std::strerror(ENOMEM));
        return WordListLoad::Unreadable;
    }
    return WordListLoad::Loaded;
}

void WordList::holdBack(const std::string& file, std::string reason) {
    lines_.clear();
    written_ = {};
    linesRead_ = 0;
    file_ = file;
    changed_ = false;
    heldBack_ = true;
    loadError_ = std::move(reason);
}

bool WordList::add(std::string line) {
    if (lines_.contains(line) || holdsSameEntry(line)) return false;
    rememberBase();
    lines_.add(line);
    changed_ = true;
    return true;
}

bool WordList::holdsSameEntry(std::string_view line) const {
    // A plain table's entries are its equal lines, which contains() finds.
    if (!entries_ || !entries_->Unicode) return false;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    // Lines of one entry share the value field and stand together.
    const std::string_view field = line.substr(0, equals + 1);
    const KeyedLine probe = KeyedLine::of(field);
    size_t low = 0, high = lines_.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (keyedLineLess(KeyedLine::of(lines_[middle]), probe)) low = middle + 1;
        else high = middle;
    }
    const std::string form = entryComparisonForm(line, *entries_);
    for (size_t i = low; i < lines_.size() && lines_[i].starts_with(field); ++i)
        if (entryComparisonForm(lines_[i], *entries_) == form) return true;
    return false;
}

void WordList::tellEntriesApartBy(const EvalTable* table) {
    if (table == entries_) return;
    entries_ = table;
    // Before any change the lines are the file's, and what a load of it
    // keeps; after one, the lines dropped are part of that change.
    if (table) dropSameEntries(*table, changed_);
}

size_t WordList::keepFirstOfEachEntry(const EvalTable& table) { return dropSameEntries(table, true); }

size_t WordList::dropSameEntries(const EvalTable& table, bool asChange) {
    // A plain table's entries are its equal lines, which the list holds once.
    if (!table.Unicode) return 0;
    const std::vector<std::string_view> all(lines_.begin(), lines_.end());
    const std::vector<std::string_view> kept = firstOfEachEntry(all, table);
    if (kept.size() == all.size()) return 0;
    if (asChange) rememberBase();
    SortedLines fewer;
    fewer.assign(kept);
    lines_ = std::move(fewer);
    if (asChange) changed_ = true;
    return all.size() - kept.size();
}

std::string WordList::storeWord(std::string_view word, std::string_view description, int32_t value) {
    std::string line = buildWordLine(word, description, value);
    if (!line.empty() && !add(line)) line.clear();
    if (!file_.empty() && !fileExists(file_)) {
        if (!written_.file.empty()) {
            // The file this list was read from is gone: the words held here
            // are no longer what another program left, but all this list's own.
            rememberBase();
            base_.clear();
            fileLost_ = true;
            changed_ = true;
        }
        createEmptyFile(file_);
        // The empty file made here is what this list last saw of its file:
        // a word another program writes to it is merged, and the file's
        // deletion is seen and said.
        rememberDisk(file_, hashOn(kHashStart, std::string_view(), false));
    }
    return line;
}

void WordList::replaceAll(std::vector<std::string> lines) {
    rememberBase();
    lines_.assign(lines);
    changed_ = true;
}

void WordList::replaceAll(std::string text, const std::vector<size_t>& sizes) {
    rememberBase();
    lines_.assignBlock(std::move(text), sizes);
    changed_ = true;
}

namespace {

// Why the one pass stopped without writing.
struct StopWriting {
    FileStore result;
};

}  // namespace

void replaceWordListFile(const std::string& file, const std::vector<std::string>& lines) {
    FileLock lock = lockForSave(file);
    writeLinesAtomic(file, lines, lock);
}

LockedListFile::~LockedListFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LockedListFile::open(const std::string& file) {
    try {
        target_ = saveTarget(file);
    } catch (const FileError&) {
        return false;
    }
    if (!fileExists(target_)) return false;
    FileLock lock = FileLock::acquire(target_, false);
    if (!lock.held()) return false;
    const int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || isUtf16TextFile(fd)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    lock_ = std::move(lock);
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

FileStore storeLineInFile(const std::string& file, std::string_view line, const EvalTable* table) {
    LockedListFile list;
    if (!list.open(file)) return FileStore::NeedsWholeList;
    const int fd = list.fd();
    // A line beyond ASCII goes into a Latin-1 list only in the list's own
    // encoding, which the whole-list way decides.
    const bool lineIsAscii = isAsciiText(line);
    // Bytes that are not UTF-8 take the list's encoding, which the whole-list way decides too.
    if (!lineIsAscii && !isValidUtf8(line)) return FileStore::NeedsWholeList;
    // A Unicode table's entries are told by their form: lines of one entry
    // share their value field and stand together, so only the lines of a
    // field are compared, as a load and an add compare them.
    const bool byForm = table != nullptr && table->Unicode;
    const std::string_view lineField = line.substr(0, valueFieldLength(line));
    const std::string lineForm = byForm ? entryComparisonForm(line, *table) : std::string();
    std::unordered_set<std::string> fieldForms;  // of the lines of the field being read
    const auto fieldOf = [](std::string_view text) { return text.substr(0, text.find('=') + 1); };
    const auto source = [&](const ByteSink& put) {
        std::string previous;
        bool first = true;
        bool placed = false;
        bool sinkFailed = false;
        int writeError = 0;
        std::string out;
        constexpr size_t kPiece = size_t{1} << 20;
        out.reserve(kPiece + 4096);
        const auto emit = [&](std::string_view text) {
            out.append(text);
            out += "\r\n";
            if (out.size() >= kPiece) {
                if (!put(out)) {
                    sinkFailed = true;
                    writeError = errno;
                }
                out.clear();
            }
        };
        const bool read = forEachFdLine(fd, [&](std::string_view current) {
            if (sinkFailed) return;
            if (!first && compareNoCase(previous, current) >= 0) throw StopWriting{FileStore::NeedsWholeList};
            if (!lineIsAscii && !isValidUtf8(current)) throw StopWriting{FileStore::NeedsWholeList};
            if (byForm) {
                const std::string_view field = fieldOf(current);
                if (first || field != fieldOf(previous)) {
                    fieldForms.clear();
                } else {
                    // A second line of a field: the file may hold one entry twice.
                    if (fieldForms.empty()) fieldForms.insert(entryComparisonForm(previous, *table));
                    if (!fieldForms.insert(entryComparisonForm(current, *table)).second)
                        throw StopWriting{FileStore::NeedsWholeList};
                }
                if (!lineField.empty() && current.starts_with(lineField) &&
                    entryComparisonForm(current, *table) == lineForm)
                    throw StopWriting{FileStore::Duplicate};
            }
            if (!placed) {
                const int order = compareNoCase(line, current);
                if (order == 0) throw StopWriting{FileStore::Duplicate};
                if (order < 0) {
                    emit(line);
                    placed = true;
                }
            }
            emit(current);
            previous.assign(current);
            first = false;
        });
        if (!read) throw FileError("Cannot read file " + file + ": " + std::strerror(errno));
        if (sinkFailed) {
            errno = writeError;  // for the writer's message
            return false;
        }
        if (!placed) emit(line);
        return out.empty() || put(out);
    };
    try {
        writeStreamAtomic(list.target(), source, list.lock());
    } catch (const StopWriting& stop) {
        return stop.result;
    }
    return FileStore::Added;
}

WordListLoad WordList::lockAndLoad(const std::string& file) {
    lock_.reset();
    try {
        lock_ = std::make_shared<FileLock>(FileLock::acquire(saveTarget(file), false));
    } catch (const FileError&) {
        // Not a regular file: the load below says it cannot be read.
    }
    return load(file);
}

// The base is taken at the first change after a load or a save, when the
// lines are still those of the file.
void WordList::rememberBase() {
    if (changed_) return;
    base_.assign(lines_, entries_);
}

bool WordList::statIsAsWritten(const std::string& target) const {
    if (written_.file != target) return false;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return false;
    return static_cast<uint64_t>(st.st_dev) == written_.device && static_cast<uint64_t>(st.st_ino) == written_.node &&
           static_cast<uint64_t>(st.st_size) == written_.size && st.st_mtim.tv_sec == written_.seconds &&
           st.st_mtim.tv_nsec == written_.nanoseconds;
}

bool WordList::diskIsAsWritten(const std::string& target) const {
    if (!statIsAsWritten(target)) return false;
    // A change within the clock's resolution keeps size and time: the hash sees it.
    const ReadResult read = readFileBytes(target);
    return read.status == ReadStatus::Ok && hashOn(kHashStart, read.bytes, false) == written_.hash;
}

bool WordList::changedOnDisk() const {
    if (file_.empty()) return false;
    // Read as missing: changed when a file is there now. Read from UTF-16
    // (no fingerprint of its bytes): nothing to tell by.
    if (written_.file.empty()) return readMissing_ && fileExists(file_);
    try {
        return !diskIsAsWritten(saveTarget(file_));
    } catch (const FileError&) {
        return true;
    }
}

void WordList::mergeWithDisk(ReadResult disk) {
    switch (disk.status) {
        case ReadStatus::Ok: break;
        case ReadStatus::Missing:
            // Deleted meanwhile: this list's words are written anew, and the
            // caller says so.
            recreated_ = true;
            return;
        case ReadStatus::Unreadable:
        case ReadStatus::TooLarge:
            throw FileError("The word list " + file_ + " changed on disk and cannot be read again (" + disk.error +
                            "), so it is not overwritten; the new words are kept in memory");
    }
    SortedLines theirs;
    try {
        theirs.assignText(std::move(disk.bytes));
    } catch (const std::bad_alloc&) {
        throw FileError("The word list " + file_ + " changed on disk and cannot be read again (" +
                        std::strerror(ENOMEM) + "), so it is not overwritten; the new words are kept in memory");
    }
    // Another program may have stored a spelling of a word stored here:
    // the merge keeps one line per entry.
    lines_.assign(mergeWordLists(base_, lines_, theirs, entries_));
    // What was just read is now what this list last read: should the write
    // fail, the next save tells its own changes from others' against it.
    base_.assign(theirs, entries_);
}

bool WordList::save() { return saveLines(nullptr); }

bool WordList::replaceFileWith(const std::vector<std::string>& lines) {
    replaceAll(lines);
    return saveLines(&lines);
}

bool WordList::saveLines(const std::vector<std::string>* asGiven) {
    if (!changed_) return false;
    if (heldBack_)
        throw FileError("The word list " + file_ + " could not be read" +
                        (loadError_.empty() ? std::string() : " (" + loadError_ + ")") + ", so it is not overwritten");
    const std::string target = saveTarget(file_);
    FileLock own;
    recreated_ = false;
    merged_ = false;
    FileLock* lock = lock_ ? lock_.get() : nullptr;
    if (lock == nullptr || !lock->held() || lock->path() != target) {
        own = FileLock::acquire(target, true);
        lock = &own;
        // A file made just now for the lock holds nothing to keep; when this
        // list was read from it, another program deleted it meanwhile.
        if (own.createdFile()) {
            recreated_ = fileLost_ || written_.file == target;
        } else {
            // Read once under the lock: these bytes are both what is merged
            // and, once written back merged, the base of the next save.
            ReadResult now = readWholeList(target);
            const bool asWritten = now.status == ReadStatus::Ok && !now.fromUtf16 && statIsAsWritten(target) &&
                                   hashOn(kHashStart, now.bytes, false) == written_.hash;
            if (!asWritten) {
                merged_ = true;
                mergeWithDisk(std::move(now));
            }
            if (fileLost_) recreated_ = true;
        }
    }
    // A whole replace over the file as this list read it writes the lines
    // as given (their order, and lines repeated); merged, the list's own.
    const bool writeGiven = asGiven != nullptr && !merged_;
    if (writeGiven)
        writeLinesAtomic(target, *asGiven, *lock);
    else
        writeStreamAtomic(target, [&](const ByteSink& put) { return lines_.writeCrLf(put); }, *lock);
    changed_ = false;
    fileLost_ = false;

    uint64_t hash = kHashStart;
    const auto hashLine = [&](std::string_view line) { hash = hashOn(hashOn(hash, line, false), "\r\n", false); };
    if (writeGiven)
        for (const std::string& line : *asGiven) hashLine(line);
    else
        for (const std::string_view line : lines_) hashLine(line);
    rememberDisk(target, hash);
    return true;
}

void WordList::rememberDisk(const std::string& file, uint64_t hash) {
    written_ = {};
    std::string target;
    try {
        target = saveTarget(file);
    } catch (const FileError&) {
        return;  // not a regular file: a save refuses it anyway
    }
    struct stat st {};
    if (target.empty() || ::stat(target.c_str(), &st) != 0) return;
    written_ = {target, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                static_cast<uint64_t>(st.st_size), hash, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

}  // namespace numerel
