#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace numerel {

class Prompts;
class Workspace;

// Words found in a text, to be stored in the word list of the table they
// were found in.
struct WordsForTable {
    std::string table;  // the table's path; its word list lies beside it
    struct Word {
        std::string word;
        std::string description;
        int32_t value = 0;
    };
    std::vector<Word> words;
};

// Stores each table's words in its word list through the program's one way
// of storing: the active table's through the workspace (its list in memory,
// then saved), any other's read under its save lock, added to in the list's
// own encoding (a Latin-1 list that cannot hold a word is made UTF-8 when
// the user agrees) and saved with the merge that keeps other programs'
// words. A list that cannot be read or written is named with the reason and
// the other lists still take their words. Returns how many lines were added.
size_t storeWordsInTables(Workspace& state, Prompts& prompts, QWidget* parent, const std::vector<WordsForTable>& tables);

}  // namespace numerel
