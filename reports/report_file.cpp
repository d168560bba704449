/*
 * Turns report rows into quoted, comma-separated lines, either as one string or streamed to a file
 * under a save lock. Both ways build their lines with the same function, so the bytes agree. A
 * cancel leaves as an exception once a newly made file is cleaned up.
 */
#include "reports/report_file.h"

#include <filesystem>

#include "core/file_writer.h"
#include "core/lines.h"
#include "reports/report_generator.h"

namespace numerel {

std::string reportFileLine(const ReportRow& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += ',';
        line += '"';
        line += cells[i];
        line += '"';
    }
    line += '\r';
    return line;
}

std::string reportFileText(const std::vector<ReportRow>& rows) {
    std::string text;
    for (const auto& row : rows) text += reportFileLine(row);
    return text;
}

void writeReportFile(const std::string& path, const std::vector<ReportRow>& rows, const std::atomic<bool>* cancel) {
    // Must be asked before the lock is taken: the lock creates a missing file, and the answer
    // would then be true.
    const bool existed = fileExists(path);
    FileLock held = lockForSave(path);  // makes the file when it is missing
    try {
    writeStreamAtomic(
        path,
        [&](const ByteSink& sink) {
            std::string piece;
            for (size_t i = 0; i < rows.size(); ++i) {
                piece += reportFileLine(rows[i]);
                // Gathers rows until the piece reaches 1 MiB (1,048,576 bytes) or the last row is
                // in; cancel is looked at once per piece.
                if (piece.size() < (1u << 20) && i + 1 < rows.size()) continue;
                if (cancel != nullptr && cancel->load()) throw ReportCancelled{};
                if (!sink(piece)) return false;
                piece.clear();
            }
            return true;
        },
        held);
    } catch (const ReportCancelled&) {
        // A cancelled export leaves no empty file where there was none.
        if (!existed) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        throw;
    }
}

}  // namespace numerel
