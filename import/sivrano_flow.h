#pragma once

#include <functional>
#include <string>
#include <vector>

// Sivrano's flows without a window: importing a word file with its recalc,
// showing new results alone or merged into the shown ones, and the decision
// at the exit. Everything they ask of the user and of the window goes
// through SivranoSteps, which the window implements and tests script.
namespace numerel {

class ImportEvaluator;
class WordList;

class SivranoSteps {
public:
    enum class Question {
        Recalc,           // recalculate the word file just read, with the table
        Append,           // append the new results to the shown list
        ReplaceWordList,  // write the shown list over the table's word list
    };
    virtual ~SivranoSteps() = default;

    // True for Yes. wordList: the list to replace, for ReplaceWordList.
    virtual bool ask(Question question, const std::string& wordList) = 0;
    // The status text; empty: none.
    virtual void status(const char* text) = 0;
    virtual void error(const char* text) = 0;
    // The parse mode dialog, before a recalc.
    virtual void chooseParseMode() = 0;
    // Runs work while the window takes no input and shows the hourglass and
    // the progress, its results area grey when grey is set; put back on
    // every way out.
    virtual void whileBusy(bool grey, const std::function<void()>& work) = 0;
    // Runs work under the hourglass only.
    virtual void whileWaiting(const std::function<void()>& work) = 0;
    // The shown list becomes lines.
    virtual void show(std::vector<std::string> lines) = 0;
    // Writes the shown list to path; a failure is reported, false comes back.
    virtual bool writeShownList(const std::string& path) = 0;
    // Save Results: true when the shown list was written where the user chose.
    virtual bool saveResults() = 0;
};

// Reads the word file at path, once; when the user wants it recalculated,
// the parse mode is chosen and the same bytes are cut again in it and
// recalculated. Then the results are shown. False (after the error) when it
// cannot be read. tableWords, when given, takes the very bytes read as the
// base of its next save (path is the table's word list).
bool funcImportWords(ImportEvaluator& zel, const std::string& path, const std::vector<std::string>& shownLines,
                     SivranoSteps& steps, WordList* tableWords = nullptr);

// The evaluator's entries replace the shown list, or are merged into it
// when there is one and the user wants them appended. The status then says
// what the import made of the text (importSummary).
void procShowResults(const ImportEvaluator& zel, const std::vector<std::string>& shownLines, SivranoSteps& steps);

// What an import made, for the status: the lines it gave the shown list, the
// entries merged as equal to another (or to a line shown already), those
// dropped as worth 0 when they were recalculated, and the lines read as
// Latin-1. Empty when the text held no entry.
std::string importSummary(const ImportEvaluator& zel, size_t added, size_t alreadyShown);

// At the exit: the table's word list is replaced by the shown list when the
// user wants; if it cannot be written, the list may still be saved
// elsewhere. False: nothing was kept, the window stays.
bool funcMayExit(const std::string& tablePath, SivranoSteps& steps);

}  // namespace numerel
