#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The file work of New Table and Edit Font Mapping, without windows: the
// built-in table, the new table's companions and font maps made from the
// shipped sample map.
namespace numerel {

// The table a new table starts from when no base table is chosen: "a=1" to
// "z=26", one letter a line.
std::vector<std::string> builtInTableLines();

// The path of a new table named name (as typed) in folder: the folder, the
// name and ".tab" (a typed ".tab" is kept, so it stands twice).
std::string newTablePath(const std::string& folder, std::string_view name);

// The lines of a file through the one line reader. Throws FileError naming
// the path and the system's reason when it is missing or cannot be read.
std::vector<std::string> readLinesOrThrow(const std::string& path);

// Writes map with the lines of sampleMap followed by the lines of source.
// Nothing is written when either cannot be read. Throws FileError.
void writeFontMapFrom(const std::string& map, const std::string& sampleMap, const std::string& source);

struct NewTableFiles {
    std::string table;      // the new table's path, ending in ".tab"
    std::string baseTable;  // empty: the built-in table
    std::string sampleMap;  // the shipped sample font map
    bool copyWords = true;
};

// Makes the new table's files, in this order: the table (the base table's
// lines or the built-in table); then, when copying words, the font map
// (sample map + the base table's map, only when the base has one and the
// new table has none) and the word list (the base's, when it has one; a
// word list already beside the new table is emptied otherwise);
// when not copying, an empty word list and no font map. progress receives
// "Copying font map" and "Copying words" as those steps start. Every file
// is written whole or not at all; the first failure throws FileError and
// stops the rest.
void createNewTableFiles(const NewTableFiles& files, const std::function<void(std::string_view)>& progress);

}  // namespace numerel
