#include "reports/table_compare.h"

#include <cctype>

#include <algorithm>

#include <map>
#include <new>
#include <set>

#include "core/engine.h"
#include "core/errors.h"
#include "core/paths.h"

namespace numerel {

namespace {

constexpr std::string_view kTableExtension = ".tab";

}  // namespace

ComparedTables loadComparedTables(const std::vector<std::string>& folders) {
    ComparedTables result;
    std::set<std::string> seen;
    for (const std::string& folder : folders) {
        // What looks like a table but cannot be read as one is named, never passed over in silence.
        for (const UnusableEntry& entry : unusableEntriesWithExtension(folder, kTableExtension)) {
            const std::string path = joinPath(folder, entry.name);
            if (seen.insert(path).second) result.broken.push_back({path, entry.why});
        }
        for (const std::string& fileName : listFilesWithExtension(folder, kTableExtension)) {
            const std::string path = joinPath(folder, fileName);
            if (!seen.insert(path).second) continue;
            const TableFile file = readTableFile(path);
            if (file.status != TableLoadStatus::Ok) {
                result.broken.push_back({path, tableFileProblem(path, file)});
                continue;
            }
            ComparedTable compared;
            compared.name = fileName.substr(0, fileName.size() - kTableExtension.size());
            compared.path = path;
            try {
                compared.table = buildEvalTable(file.lines);
            } catch (const NumerelError& e) {
                result.broken.push_back({path, e.what()});
                continue;
            } catch (const std::bad_alloc&) {
                result.broken.push_back({path, "Out of memory"});
                continue;
            }
            result.tables.push_back(std::move(compared));
        }
    }
    return result;
}

std::vector<std::vector<CompareTotal>> compareTotals(const std::vector<ComparedTable>& tables,
                                                     const std::vector<std::string>& texts) {
    std::vector<std::vector<CompareTotal>> totals(tables.size());
    for (size_t row = 0; row < tables.size(); ++row) {
        totals[row].reserve(texts.size());
        for (const std::string& text : texts) {
            try {
                totals[row].push_back(funcEvaluate(text, tables[row].table));
            } catch (const IntegerOverflow&) {
                totals[row].push_back(std::nullopt);
            }
        }
    }
    return totals;
}

bool countsAlike(const EvalTable& a, const EvalTable& b) {
    if (a.CaseSensitive != b.CaseSensitive || a.Unicode != b.Unicode || a.KeyList.size() != b.KeyList.size())
        return false;
    const auto pairs = [](const EvalTable& table) {
        std::vector<std::pair<std::string, int32_t>> keyed;
        const std::vector<std::string>& keys = table.Unicode ? table.MatchKeys : table.KeyList;
        for (size_t i = 0; i < keys.size() && i < table.Values.size(); ++i) {
            std::string key = keys[i];
            // Without the case rule, keys that differ only in case count alike.
            if (!table.CaseSensitive && !table.Unicode)
                for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            keyed.emplace_back(std::move(key), table.Values[i]);
        }
        std::sort(keyed.begin(), keyed.end());
        return keyed;
    };
    return pairs(a) == pairs(b);
}

std::string compareCellText(const CompareTotal& total) {
    return total ? std::to_string(*total) : std::string("overflow");
}

EqualTotals findEqualTotals(const std::vector<std::vector<CompareTotal>>& totals) {
    std::map<int32_t, size_t> count;
    for (const auto& row : totals)
        for (const CompareTotal& total : row)
            if (total && *total != 0) ++count[*total];
    EqualTotals equal;
    std::map<int32_t, int> groupOf;
    equal.group.resize(totals.size());
    for (size_t row = 0; row < totals.size(); ++row) {
        equal.group[row].assign(totals[row].size(), -1);
        for (size_t column = 0; column < totals[row].size(); ++column) {
            const CompareTotal& total = totals[row][column];
            if (!total || *total == 0 || count[*total] < 2) continue;
            auto [it, added] = groupOf.emplace(*total, static_cast<int>(equal.members.size()));
            if (added) equal.members.emplace_back();
            equal.group[row][column] = it->second;
            equal.members[static_cast<size_t>(it->second)].emplace_back(row, column);
        }
    }
    return equal;
}

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string delimitedLine(const std::vector<std::string>& fields, bool csv) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += csv ? ',' : '\t';
        out += csv ? csvField(fields[i]) : fields[i];
    }
    out += csv ? "\r\n" : "\n";
    return out;
}

std::string compareGridText(const std::vector<ComparedTable>& tables, const std::vector<std::string>& texts,
                            const std::vector<std::vector<CompareTotal>>& totals, bool csv) {
    std::vector<std::string> fields{"table"};
    fields.insert(fields.end(), texts.begin(), texts.end());
    std::string out = delimitedLine(fields, csv);
    for (size_t row = 0; row < tables.size(); ++row) {
        fields = {tables[row].name};
        for (const CompareTotal& total : totals[row]) fields.push_back(compareCellText(total));
        out += delimitedLine(fields, csv);
    }
    return out;
}

}  // namespace numerel
