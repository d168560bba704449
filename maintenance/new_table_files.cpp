#include "maintenance/new_table_files.h"

#include "core/errors.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace numerel {

std::vector<std::string> builtInTableLines() {
    std::vector<std::string> lines;
    for (int place = 1; place <= 26; ++place)
        lines.push_back(std::string(1, static_cast<char>('a' + place - 1)) + "=" + std::to_string(place));
    return lines;
}

std::string newTablePath(const std::string& folder, std::string_view name) {
    return joinPath(folder, std::string(name) + ".tab");
}

std::vector<std::string> readLinesOrThrow(const std::string& path) {
    // A UTF-16 base is copied as UTF-8 text, never cut up as raw bytes.
    const ReadResult read = readTextFile(path);
    if (read.status != ReadStatus::Ok) throw FileError("Cannot read file " + path + ": " + read.error);
    return splitLines(read.bytes);
}

void writeFontMapFrom(const std::string& map, const std::string& sampleMap, const std::string& source) {
    std::vector<std::string> lines = readLinesOrThrow(sampleMap);
    std::vector<std::string> rest = readLinesOrThrow(source);
    lines.insert(lines.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    writeLinesAtomic(map, lines);
}

void createNewTableFiles(const NewTableFiles& files, const std::function<void(std::string_view)>& progress) {
    const auto report = [&](std::string_view text) {
        if (progress) progress(text);
    };
    // Read before writing: the base may be the very file being replaced.
    writeLinesAtomic(files.table, files.baseTable.empty() ? builtInTableLines() : readLinesOrThrow(files.baseTable));

    const std::string words = replaceExtension(files.table, ".gdb");
    // The copied lines as they are, through the word-list writer.
    const auto writeWords = [&](const std::vector<std::string>& lines) { replaceWordListFile(words, lines); };
    if (!files.copyWords) {
        writeWords({});
        return;
    }
    // A replaced table's own words never stay under the new one.
    const auto emptyOldWords = [&] {
        if (fileExists(words)) writeWords({});
    };
    if (files.baseTable.empty()) return emptyOldWords();
    const std::string baseMap = replaceExtension(files.baseTable, ".map");
    const std::string map = replaceExtension(files.table, ".map");
    if (fileExists(baseMap) && !fileExists(map)) {
        report("Copying font map");
        writeFontMapFrom(map, files.sampleMap, baseMap);
    }
    const std::string baseWords = replaceExtension(files.baseTable, ".gdb");
    if (fileExists(baseWords)) {
        report("Copying words");
        writeWords(readLinesOrThrow(baseWords));
    } else {
        emptyOldWords();
    }
}

}  // namespace numerel
