#include "cli/cli_support.h"

#include <cerrno>
#include <cstring>

#include "cli/commands.h"
#include "core/errors.h"
#include "core/text.h"

namespace numerel::cli {

int loadTable(const std::string& path, EvalTable& table, std::ostream& err) {
    TableFile file = readTableFile(path);
    if (file.status != TableLoadStatus::Ok) {
        err << tableFileProblem(path, file) << "\n";
        return kExitUnusable;
    }
    return guarded(err, [&] {
        table = buildEvalTable(file.lines);
        const std::string problems = keyProblemsMessage(table.DroppedKeys, table.ShadowedKeys, table.LostLines, table.OptionWarnings);
        if (!problems.empty()) err << path << ": " << problems << "\n";
        return kExitOk;
    });
}

int loadWordList(const std::string& tablePath, WordList& words, std::ostream& err) {
    const std::string file = replaceExtension(tablePath, ".gdb");
    // Locked from this read to the save, so no other writer comes between.
    if (words.lockAndLoad(file) == WordListLoad::Unreadable) {
        err << "Table Overflow, Reduce the size of your Word GDB File! (" << file << ": " << words.loadError() << ")\n";
        return kExitUnusable;
    }
    if (words.utf8Rewrite() != Utf8Rewrite::NotNeeded) {
        err << "The word list " << file
            << " is UTF-16 text and is left as it is: numerel-cli does not rewrite it as UTF-8. "
               "Save it as UTF-8 first.\n";
        return kExitUnusable;
    }
    return kExitOk;
}

std::string outputProblem(std::ostream& out) {
    out.flush();
    if (!out.fail()) return {};
    // The reason of the write that failed: once a stream has failed it
    // writes nothing more, so nothing since has changed errno.
    const int reason = errno;
    return std::string("Cannot write the output: ") + (reason != 0 ? std::strerror(reason) : "write failed");
}

int guarded(std::ostream& err, const std::function<int()>& work) {
    try {
        return work();
    } catch (const OutputError&) {
        return kExitUnusable;  // runCli tells what was lost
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
