#include "core/wordlist.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/list_encoding.h"
#include "core/text.h"

namespace numerel {

std::string formatValueField(int32_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return negative ? "-" + digits : digits;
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

WordListLoad WordList::load(const std::string& file) {
    file_ = file;
    changed_ = false;
    heldBack_ = false;
    recreated_ = false;
    readMissing_ = false;
    loadError_.clear();
    written_ = {};
    utf8Rewrite_ = Utf8Rewrite::NotNeeded;
    lines_.clear();
    linesRead_ = 0;
    try {
        ReadResult read = readTextFile(file);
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
    if (lines_.contains(line)) return false;
    rememberBase();
    lines_.add(line);
    changed_ = true;
    return true;
}

std::string WordList::storeWord(std::string_view word, std::string_view description, int32_t value) {
    std::string line = buildWordLine(word, description, value);
    if (!line.empty() && !add(line)) line.clear();
    if (!file_.empty() && !fileExists(file_)) createEmptyFile(file_);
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

FileStore storeLineInFile(const std::string& file, std::string_view line) {
    LockedListFile list;
    if (!list.open(file)) return FileStore::NeedsWholeList;
    const int fd = list.fd();
    // A line beyond ASCII goes into a Latin-1 list only in the list's own
    // encoding, which the whole-list way decides.
    const bool lineIsAscii = isAsciiText(line);
    // Bytes that are not UTF-8 take the list's encoding, which the whole-list way decides too.
    if (!lineIsAscii && !isValidUtf8(line)) return FileStore::NeedsWholeList;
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
    base_.clear();
    base_.reserve(lines_.size());
    for (const std::string_view line : lines_) base_.push_back(hashNoCase(line));
    std::sort(base_.begin(), base_.end());
}

bool WordList::diskIsAsWritten(const std::string& target) const {
    if (written_.file != target) return false;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return false;
    if (static_cast<uint64_t>(st.st_dev) != written_.device || static_cast<uint64_t>(st.st_ino) != written_.node ||
        static_cast<uint64_t>(st.st_size) != written_.size || st.st_mtim.tv_sec != written_.seconds ||
        st.st_mtim.tv_nsec != written_.nanoseconds)
        return false;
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

void WordList::mergeWithDisk() {
    WordList disk;
    switch (disk.load(file_)) {
        case WordListLoad::NoFile:
            // Deleted meanwhile: this list's words are written anew, and the
            // caller says so.
            recreated_ = true;
            return;
        case WordListLoad::Unreadable:
            throw FileError("The word list " + file_ + " changed on disk and cannot be read again (" +
                            disk.loadError() + "), so it is not overwritten; the new words are kept in memory");
        case WordListLoad::Loaded:
            // Emptied, or deleted and made anew empty (storing a word makes
            // the file): the words read here are kept all the same.
            if (disk.lines_.empty() && written_.size > 0) {
                recreated_ = true;
                return;
            }
            break;
    }
    const auto inBase = [&](std::string_view line) {
        return std::binary_search(base_.begin(), base_.end(), hashNoCase(line));
    };
    // The lines added here go into the encoding of the list on the disk,
    // which another program may have converted since the read.
    bool diskIsLatin1 = false, diskBeyondAscii = false;
    for (const std::string_view line : disk.lines_) {
        if (!isValidUtf8(line)) diskIsLatin1 = true;
        if (!diskBeyondAscii && !isAsciiText(line)) diskBeyondAscii = true;
    }
    std::vector<std::string> own;
    bool ownNeedsUtf8 = false;
    for (const std::string_view line : lines_) {
        if (inBase(line) || isAsciiText(line)) continue;
        if (diskIsLatin1 && isValidUtf8(line)) {
            if (std::optional<std::string> latin1 = utf8ToLatin1(line)) {
                own.push_back(std::move(*latin1));
                continue;
            }
            ownNeedsUtf8 = true;
        }
    }
    std::vector<std::string> merged;
    merged.reserve(lines_.size() + disk.lines_.size());
    if (ownNeedsUtf8) {
        // The disk's Latin-1 cannot hold a word added here: the whole list
        // becomes UTF-8, which loses nothing.
        for (const std::string_view line : lines_)
            if (!inBase(line) || disk.lines_.contains(line)) merged.push_back(lineToUtf8(line));
        for (const std::string_view line : disk.lines_)
            if (!inBase(line)) merged.push_back(lineToUtf8(line));
    } else {
        // Own lines: the ones added here (in the disk's encoding), and the
        // read ones still on the disk.
        for (const std::string_view line : lines_) {
            if (inBase(line)) {
                if (disk.lines_.contains(line)) merged.emplace_back(line);
            } else if (isAsciiText(line)) {
                merged.emplace_back(line);
            } else if (diskIsLatin1) {
                if (isValidUtf8(line)) continue;  // in own, converted
                merged.emplace_back(line);
            } else {
                merged.push_back(diskBeyondAscii ? lineToUtf8(line) : std::string(line));
            }
        }
        for (std::string& line : own) merged.push_back(std::move(line));
        // Lines another program wrote since the read.
        for (const std::string_view line : disk.lines_)
            if (!inBase(line)) merged.emplace_back(line);
    }
    lines_.assign(merged);
}

bool WordList::save() {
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
        if (own.createdFile())
            recreated_ = written_.file == target;
        else if (!diskIsAsWritten(target)) {
            merged_ = true;
            mergeWithDisk();
        }
    }
    writeStreamAtomic(target, [&](const ByteSink& put) { return lines_.writeCrLf(put); }, *lock);
    changed_ = false;

    uint64_t hash = kHashStart;
    for (const std::string_view line : lines_) hash = hashOn(hashOn(hash, line, false), "\r\n", false);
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
