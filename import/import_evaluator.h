#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "core/key_index.h"
#include "core/key_list.h"
#include "core/lines.h"
#include "core/table.h"
#include "core/sorted_list.h"

namespace numerel {

// Larger word files are refused like unreadable ones ("too big").
constexpr size_t kMaxWordFileBytes = size_t{256} << 20;

// Sivrano's working core: one table, the entries cut from a word file, and
// their evaluation into word-list lines. Owns no window and shows nothing;
// every result is a return value or a field.
class ImportEvaluator {
public:
    enum ParseModes { Paragraph = 0, Sentence = 1, Word = 2 };

    bool MatchCase = false;
    std::string TablePath;     // the table loaded last; before any loaded, the path last tried
    std::string TableName;     // file name of the table, lower case (the caption)
    std::string WordFile;      // keeps the path's own case: Linux file names are case-sensitive
    std::string WordFileName;  // file name of WordFile, in its case
    int ParseMode = Paragraph;
    // Set by funcLoadTable; read them, do not change them (the scan keeps its
    // own index of the keys).
    KeyList Keys;                    // longest first
    std::vector<int32_t> KeyValues;  // each key's value (0 where its text is no integer)
    SortedTextList Entries;
    // Keys of the loaded Unicode table that held only marks and were dropped.
    std::vector<std::string> DroppedKeys;
    std::vector<std::string> LostLines;
    // Keys that compare equal to a key before them, so never count.
    std::vector<std::string> ShadowedKeys;
    // How the table forms its totals (its option notes), and what those
    // notes say that cannot hold together.
    TableOptions Options;
    std::vector<std::string> OptionWarnings;
    // What the last cut and recalculation did: entries cut from the text
    // (equal ones included), those dropped as equal to an entry before them
    // (when cut, or as equal value lines), those dropped as worth 0, and the
    // lines of the text read as Latin-1 and converted to UTF-8. Entries
    // holds the rest: cut - equal - worthZero.
    struct Counts {
        size_t cut = 0;
        size_t equal = 0;
        size_t worthZero = 0;
        size_t latin1Lines = 0;
        bool recalculated = false;  // worthZero counts only then
    };
    Counts Made;
    // The system's reason when the last funcLoadTable or funcLoadWords
    // returned false (for messages); empty after a success.
    std::string LoadError;

    // Called during funcLoadWords (characters cut, characters in the text)
    // and procRecalc (entries done, entries in all) at least every few
    // thousand entries or characters, from the start (0, total) to the end
    // (total, total), so a window can let its messages run and show progress.
    // May be empty. It must not call back into this object; an exception it
    // throws abandons the work and leaves Entries as they were.
    std::function<void(size_t done, size_t total)> progress;

    // Loads a table file; false when it does not exist or cannot be read.
    // Once a table is loaded, a failure changes nothing but LoadError.
    bool funcLoadTable(const std::string& path);
    // How a text's bytes are cut: InUtf8 for entries to be evaluated (a
    // line that is not UTF-8 is Latin-1 text and converted first, so its
    // letters count as typed ones do); AsRead for entries shown as they are
    // (a word list shown without recalculation, written back byte for byte).
    // Either way a UTF-8 byte-order mark at the start of the text is dropped.
    enum class TextBytes { InUtf8, AsRead };

    // Loads a word file into Entries, cut by ParseMode; false when it does
    // not exist or cannot be read (Entries then stay as they were). A text
    // saved as UTF-16 with its byte-order mark is read as UTF-8.
    // In a case-sensitive table (MatchCase) entries that differ in case are
    // different entries; otherwise the first of them is kept.
    bool funcLoadWords(const std::string& path, TextBytes bytes = TextBytes::InUtf8);
    // The same for the file's bytes as already read (readTextFile with
    // kMaxWordFileBytes), so that a caller that keeps them too holds the
    // very bytes shown.
    bool funcLoadWords(const std::string& path, const ReadResult& read, TextBytes bytes = TextBytes::InUtf8);
    // 0 paragraph, 1 sentence, 2 word; any other value changes nothing.
    void procSetParseMode(int mode);
    // Replaces Entries by the value lines of the entries ("%.5d=" and the
    // entry without the value field it may begin with, as a word-list line
    // does: "00007=c | x" gives c | x, "15 fathoms = 90 feet" stays whole),
    // dropping those worth 0 and the later of equal lines. Throws
    // IntegerOverflow when a value leaves the signed 32-bit range; Entries
    // then stay as they were.
    void procRecalc(std::string_view separator);
    // The value of the text before the first separator (the whole text when
    // it holds none). Throws IntegerOverflow.
    int32_t funcValueOf(std::string_view text, std::string_view separator) const;

    // Whether the loaded table is a Unicode table, and the keys as the scan
    // compares them: Keys, or their compared forms in a Unicode table (the
    // text is then compared in comparedForm, folded unless MatchCase).
    bool isUnicode() const { return unicode_; }
    const KeyList& comparedKeys() const { return unicode_ ? comparedKeys_ : Keys; }
    const MarkRule& keptMarks() const { return marks_; }

    // The working halves of the loads, for text already in memory.
    // procBuildTable makes Keys, KeyValues and MatchCase from table lines;
    // procParseText fills Entries from the text of a word file, read whole
    // (a NUL is a byte of its entry), as funcLoadWords cuts it.
    void procBuildTable(const std::vector<std::string>& lines);
    void procParseText(std::string_view text, TextBytes bytes = TextBytes::InUtf8);

private:
    void procNameTable(const std::string& path);
    // Keys, KeyValues, MatchCase and the scan from the table's value lines.
    void procUseEntries(TableEntries table);
    // The table's parts as the calculator's evaluation reads them, so a
    // text is counted here as there.
    EvalParts evalParts() const;

    bool tableLoaded_ = false;
    bool unicode_ = false;  // keys and text compared in their compared form
    MarkRule marks_;        // the marks the keys carry, the only ones that count
    KeyList comparedKeys_;
    KeyIndex keyIndex_;
};

}  // namespace numerel
