#include "state/stored_finds.h"

#include <QString>

#include "core/errors.h"
#include "core/list_encoding.h"
#include "core/table.h"
#include "core/text.h"
#include "core/wordlist.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "state/workspace.h"

namespace numerel {

namespace {

size_t storeInActiveList(Workspace& state, const WordsForTable& table) {
    size_t added = 0;
    for (const WordsForTable::Word& word : table.words) {
        const size_t before = state.Words.lines().size();
        if (!state.procStoreWord(word.word, word.description, word.value)) break;  // declined or refused: said already
        if (state.Words.lines().size() > before) ++added;
    }
    state.procSaveWordList();
    return added;
}

size_t storeInOtherList(Workspace& state, Prompts& prompts, QWidget* parent, const WordsForTable& table) {
    const std::string file = replaceExtension(table.table, ".gdb");
    WordList list;
    if (list.lockAndLoad(file) == WordListLoad::Unreadable) {
        prompts.error(parent, QStringLiteral("The word list %1 could not be read (%2): nothing was stored in it")
                                  .arg(shownText(file), shownText(list.loadError())));
        return 0;
    }
    // The list tells its words apart by its own table's rule, as the active
    // list does; a table that cannot be read leaves the rule of equal lines.
    EvalTable entries;
    const TableFile tableFile = readTableFile(table.table);
    if (tableFile.status == TableLoadStatus::Ok) {
        try {
            entries = buildEvalTable(tableFile.lines);
            list.tellEntriesApartBy(&entries);
        } catch (const NumerelError&) {
        }
    }
    size_t added = 0;
    bool asked = false;
    for (const WordsForTable::Word& word : table.words) {
        StoredWord stored = storeTypedWord(list, word.word, word.description, word.value);
        if (stored.needsUtf8) {
            // One file, one encoding: asked once per list, as the calculator asks.
            if (asked) continue;
            asked = true;
            const QString question = QStringLiteral("The word list %1 is Latin-1 text, which cannot hold \"%2\". "
                                                    "Convert the whole word list to UTF-8 and store the words?")
                                         .arg(shownText(file), shownText(word.word));
            if (prompts.question(parent, question) != Answer::Yes) return 0;
            convertWordListToUtf8(list);
            stored = storeTypedWord(list, word.word, word.description, word.value);
        }
        if (!stored.line.empty()) ++added;
    }
    if (!list.changed() || !mayRewriteAsUtf8(prompts, parent, list)) return 0;
    try {
        list.save();
    } catch (const NumerelError& e) {
        prompts.error(parent, shownText(e.what()));
        return 0;
    }
    emit state.wordListChanged(file);
    return added;
}

}  // namespace

size_t storeWordsInTables(Workspace& state, Prompts& prompts, QWidget* parent, const std::vector<WordsForTable>& tables) {
    size_t added = 0;
    for (const WordsForTable& table : tables) {
        if (table.words.empty()) continue;
        const bool active = table.table == state.ActiveTable && state.LoadedTable == state.ActiveTable;
        added += active ? storeInActiveList(state, table) : storeInOtherList(state, prompts, parent, table);
    }
    return added;
}

}  // namespace numerel
