#include "import/sivrano_flow.h"

#include "core/lines.h"
#include "core/list_encoding.h"
#include "core/wordlist.h"
#include "core/text.h"
#include "import/import_evaluator.h"
#include "import/results.h"

namespace numerel {

bool funcImportWords(ImportEvaluator& zel, const std::string& path, const std::vector<std::string>& shownLines,
                     SivranoSteps& steps, WordList* tableWords) {
    steps.status("Loading words...");
    bool loaded = false;
    ReadResult read;
    // Shown as read unless recalculated: a list is written back byte for byte.
    steps.whileBusy(false, [&] {
        read = readTextFile(path, kMaxWordFileBytes);
        loaded = zel.funcLoadWords(path, read, ImportEvaluator::TextBytes::AsRead);
    });
    if (!loaded) {
        steps.status("");
        steps.error("Word file too big or not found");
        return false;
    }
    if (tableWords) tableWords->load(path, read);
    if (steps.ask(SivranoSteps::Question::Recalc, {})) {
        steps.chooseParseMode();
        steps.whileBusy(true, [&] {
            steps.status("Loading words...");
            zel.funcLoadWords(path, read);  // again, cut the way just chosen, in UTF-8
            steps.status("Recalculating...");
            zel.procRecalc("|");
        });
        // Done: a question that follows is not under "Recalculating...".
        steps.status("");
    }
    procShowResults(zel, shownLines, steps);
    return true;
}

// New results pass in memory, so no scratch file is needed.
void procShowResults(const ImportEvaluator& zel, const std::vector<std::string>& shownLines, SivranoSteps& steps) {
    std::vector<std::string> results = zel.Entries.lines();
    size_t added = results.size();
    size_t alreadyShown = 0;
    if (!shownLines.empty() && steps.ask(SivranoSteps::Question::Append, {})) {
        steps.whileWaiting([&] {
            steps.status("Loading file...");
            steps.status("Adding old words...");
            // One file, one encoding: old Latin-1 words and new UTF-8 ones
            // are never written side by side.
            std::vector<std::string> oldLines = shownLines;
            putInOneEncoding(oldLines, results);
            steps.status("Sorting...");
            results = funcMergeResults(std::move(results), oldLines, zel.MatchCase, &alreadyShown);
            added -= alreadyShown;
            steps.status("Loading results...");
        });
    }
    steps.show(std::move(results));
    steps.status(importSummary(zel, added, alreadyShown).c_str());
}

namespace {

std::string counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string importSummary(const ImportEvaluator& zel, size_t added, size_t alreadyShown) {
    const ImportEvaluator::Counts& made = zel.Made;
    if (made.cut == 0) return {};
    std::string text = counted(added, "entry made", "entries made") + ", " +
                       std::to_string(made.equal + alreadyShown) + " merged as equal";
    if (made.recalculated) text += ", " + std::to_string(made.worthZero) + " dropped as worth 0";
    if (made.latin1Lines > 0) text += ", " + counted(made.latin1Lines, "line", "lines") + " read as Latin-1";
    return text;
}

bool funcMayExit(const std::string& tablePath, SivranoSteps& steps) {
    const std::string wordList = replaceExtension(tablePath, ".gdb");
    if (!steps.ask(SivranoSteps::Question::ReplaceWordList, wordList)) return true;
    // The shown list can still be kept in another file before the end.
    return steps.writeShownList(wordList) || steps.saveResults();
}

}  // namespace numerel
