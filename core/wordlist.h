#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_lock.h"
#include "core/lines.h"

#include "core/sorted_list.h"
#include "core/wordlist_merge.h"

namespace numerel {

struct EvalTable;

inline constexpr std::string_view kDescSeparator = "|";

// The value field of a word-list line: at least five digits, "-" in front of
// a negative value (5 -> 00005, -5 -> -00005, 123456 -> 123456).
std::string formatValueField(int32_t value);

// The length of the value field and "=" a line begins with (an optional
// minus, one digit or more, then "="), as a word-list line does; 0 when it
// begins otherwise ("15 fathoms = 90 feet", "key=b").
size_t valueFieldLength(std::string_view line);

// The line stored for a word: value field, "=", then word + " | " +
// description with its outer non-printable characters trimmed. A CR or LF
// inside them (pasted text) becomes a space, so one word is one line of the
// file and can never forge another. Empty when the value is 0, which is
// never stored.
std::string buildWordLine(std::string_view word, std::string_view description, int32_t value);

// What Calc evaluates of an input and its description: the description joins
// the input after " | ", and only what stands before the first separator,
// without trailing spaces, is evaluated.
std::string evaluatedText(std::string_view input, std::string_view description);

enum class WordListLoad { Loaded, NoFile, Unreadable };

// How storing one line straight into its word list file went.
enum class FileStore { Added, Duplicate, NeedsWholeList };

// Stores a line (built by buildWordLine) in a word list file without
// holding the list in memory: under the file's save lock one pass reads the
// file, finds the line's place or an equal line (case ignored), and writes
// the new file through the safe writer as it goes. Only a file whose lines
// are strictly in order, as the program writes them, is done this way; it
// gives the very bytes a load, add and save give. For any other file
// (missing, not a regular file, UTF-16, out of order or holding equal lines,
// not lockable) nothing is written and NeedsWholeList comes back. Throws
// FileError when the file cannot be read or written.
// With a table, an equal line is one of the same entry (word_identity.h),
// and a file holding one entry twice takes the whole-list way.
FileStore storeLineInFile(const std::string& file, std::string_view line, const EvalTable* table = nullptr);

// Replaces a word list file whole with lines as given (a new table's list,
// copied or empty): under the list's save lock, by rename, or in place with
// a kept copy, as every save of a list. Throws FileError.
void replaceWordListFile(const std::string& file, const std::vector<std::string>& lines);

// A word list file open for one pass under its save lock, for the ways that
// read it line by line instead of whole: open() is false, with nothing
// held, for a missing file, anything but a regular file, a file that cannot
// be locked and a UTF-16 one, which the whole-list ways handle.
class LockedListFile {
public:
    LockedListFile() = default;
    ~LockedListFile();
    LockedListFile(const LockedListFile&) = delete;
    LockedListFile& operator=(const LockedListFile&) = delete;
    bool open(const std::string& file);
    const std::string& target() const { return target_; }
    FileLock& lock() { return lock_; }
    int fd() const { return fd_; }
    uint64_t size() const { return size_; }

private:
    std::string target_;
    FileLock lock_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

// A list read from a UTF-16 file is saved as UTF-8, which changes the file's
// encoding: only once the user agreed.
enum class Utf8Rewrite { NotNeeded, Unasked, Agreed, Declined };

// The active table's word list: its lines in memory, tied to one file.
class WordList {
public:
    // Replaces the lines by the content of file (duplicates dropped), or
    // empties them when it does not exist. The file's size, time and hash
    // are kept, so a save that finds it unchanged writes without a merge. The file is read whole, NUL bytes
    // included, and a UTF-16 one as UTF-8 (utf8Rewrite() then is Unasked).
    // If the file exists but cannot be read (or not held in memory), the list
    // is empty and held back from saving, so the unreadable file is never
    // overwritten by it; loadError() says why.
    WordListLoad load(const std::string& file);
    // The same for bytes already read from file (readTextFile), for a
    // program that shows them too: what it shows and the base of its next
    // save are then the very same bytes, never a second read.
    WordListLoad load(const std::string& file, ReadResult read);

    // Takes the file's save lock, then loads it; the lock is held until the
    // list is destroyed or unlock(), so no other program changes the file
    // between this read and the save (a read-change-write in one go). A
    // missing file is not locked; its save then takes the lock.
    WordListLoad lockAndLoad(const std::string& file);
    void unlock() { lock_.reset(); }

    // Adds the word's line unless its value is 0, then creates the file empty
    // if it does not exist. Returns the line added, or empty.
    std::string storeWord(std::string_view word, std::string_view description, int32_t value);

    // Adds a line as given; false for a duplicate, or for the same entry as
    // a line held (see tellEntriesApartBy).
    bool add(std::string line);

    // The table whose rule tells this list's entries apart (word_identity.h):
    // loading, adding and the merge of a save then keep one line per entry,
    // so CAFÉ and café are one in a table that ignores case. None: lines
    // equal with A to Z folded are the only duplicates. The table must
    // outlive its use. A new table drops, as a load does, the lines that are
    // the same entry as one before them; that alone is no change to save.
    void tellEntriesApartBy(const EvalTable* table);
    // Hands the rule over to a table equal to the one the lines were told
    // apart by (a copy used on another thread): nothing is looked at again.
    void handEntriesTo(const EvalTable* table) { entries_ = table; }
    // Drops the lines that are the same entry, for table, as one before
    // them in the list's order; how many went. A recalculation's last step.
    size_t keepFirstOfEachEntry(const EvalTable& table);

    // Replaces the whole content (after a recalculation or an edit).
    void replaceAll(std::vector<std::string> lines);
    // The same for lines laid end to end in text, sizes[i] bytes each.
    void replaceAll(std::string text, const std::vector<size_t>& sizes);

    // Writes the list over its file if it changed, holding the file's save
    // lock. When the file may have changed on disk since it was read (not
    // locked since the load, and not the bytes this list last wrote: size,
    // time and a hash tell), the lines on disk that the list did not read
    // are another program's words and are kept, and the lines it read but
    // that are gone from the disk stay gone; then this list's own changes
    // (the lines it added and dropped) are applied. Throws FileError on
    // failure; the list then stays changed so the next save tries again.
    // Returns true when it wrote.
    bool save();
    // Replaces the whole list by lines (Sivrano's shown list) and saves:
    // over the file as this list last read it, the lines are written as
    // given, in their order and with lines repeated; over a file another
    // program changed since, they are merged as a save merges.
    bool replaceFileWith(const std::vector<std::string>& lines);

    // Why the last load could not read the file (the system's reason).
    const std::string& loadError() const { return loadError_; }
    // The last save found the file deleted by another program and wrote
    // this list's words to it anew.
    bool recreated() const { return recreated_; }
    // The last save found the file changed by another program since this
    // list read or wrote it, and merged.
    bool lastSaveMerged() const { return merged_; }
    // Ties the list to a file that could not be read: empty, and held back
    // from saving so the file is never overwritten by it.
    void holdBack(const std::string& file, std::string reason);

    // True when the file is not as this list last read or wrote it (another
    // program changed it); reads it to tell.
    bool changedOnDisk() const;

    // How many lines the last load read from the file, before equal lines
    // (and lines of one entry) were dropped.
    size_t linesRead() const { return linesRead_; }
    const std::string& file() const { return file_; }
    bool changed() const { return changed_; }
    bool heldBack() const { return heldBack_; }
    Utf8Rewrite utf8Rewrite() const { return utf8Rewrite_; }
    // The user's answer for a list read from UTF-16; kept until the next load.
    void answerUtf8Rewrite(bool agreed) {
        if (utf8Rewrite_ != Utf8Rewrite::NotNeeded) utf8Rewrite_ = agreed ? Utf8Rewrite::Agreed : Utf8Rewrite::Declined;
    }
    const SortedLines& lines() const { return lines_; }

private:
    // What the file's bytes were after this list last wrote them.
    struct Written {
        std::string file;
        uint64_t device = 0, node = 0, size = 0, hash = 0;
        int64_t seconds = 0, nanoseconds = 0;
    };

    bool saveLines(const std::vector<std::string>* asGiven);
    void rememberBase();
    // Records the file's state after a load or save read or wrote bytes
    // whose hash is hash.
    void rememberDisk(const std::string& file, uint64_t hash);
    bool diskIsAsWritten(const std::string& target) const;
    bool statIsAsWritten(const std::string& target) const;
    // Joins this list's changes with the file as read now (once, under the
    // save lock), by the three-way rule.
    void mergeWithDisk(ReadResult disk);
    bool holdsSameEntry(std::string_view line) const;
    // Drops the later lines of one entry; asChange: a change to save.
    size_t dropSameEntries(const EvalTable& table, bool asChange);

    SortedLines lines_;
    // The entries of the lines as read or last saved, taken at the first
    // change after them: the base that tells own changes from others'.
    EntryKeys base_;
    std::shared_ptr<FileLock> lock_;
    Written written_;
    std::string file_;
    bool changed_ = false;
    bool heldBack_ = false;
    bool recreated_ = false;
    bool merged_ = false;
    bool readMissing_ = false;
    // The file this list was read from vanished (another program deleted or
    // moved it): every word held here is written anew, and the save says so.
    bool fileLost_ = false;
    std::string loadError_;
    Utf8Rewrite utf8Rewrite_ = Utf8Rewrite::NotNeeded;
    size_t linesRead_ = 0;
    const EvalTable* entries_ = nullptr;
};

}  // namespace numerel
