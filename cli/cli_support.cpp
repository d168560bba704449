#include "cli/cli_support.h"

#include "cli/commands.h"
#include "core/errors.h"
#include "core/text.h"

namespace numerel::cli {

int loadTable(const std::string& path, EvalTable& table, std::ostream& err) {
    TableFile file = readTableFile(path);
    if (file.status == TableLoadStatus::Missing) {
        err << "Table not found: " << path << "\n";
        return kExitUnusable;
    }
    if (file.status == TableLoadStatus::Unreadable) {
        err << "Table Overflow, Reduce the size of your Table! (" << path << ": " << file.error << ")\n";
        return kExitUnusable;
    }
    return guarded(err, [&] {
        table = buildEvalTable(file.lines);
        return kExitOk;
    });
}

int loadWordList(const std::string& tablePath, WordList& words, std::ostream& err) {
    const std::string file = replaceExtension(tablePath, ".gdb");
    // Locked from this read to the save, so no other writer comes between.
    if (words.lockAndLoad(file) == WordListLoad::Unreadable) {
        err << "Table Overflow, Reduce the size of your Word GDB File! (" << file << ")\n";
        return kExitUnusable;
    }
    return kExitOk;
}

int guarded(std::ostream& err, const std::function<int()>& work) {
    try {
        return work();
    } catch (const IntegerOverflow& e) {
        err << e.what() << "\n";
        return kExitOverflow;
    } catch (const std::bad_alloc&) {
        err << "Out of memory\n";
        return kExitUnusable;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return kExitUnusable;
    }
}

}  // namespace numerel::cli
