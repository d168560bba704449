#pragma once

#include <QString>

namespace numerel {

// A PDF printed to a file the user chose: QPrinter writes it under a
// temporary name beside that file, and only a print that succeeded and was
// written whole takes the file's place, so a failed, cancelled or killed
// print, or a full disk, leaves the old file as it was. The temporary file
// is locked while it lives; those of the same file that a killed print
// left (no lock held) are removed by the next print of that file.
class PdfOutput {
public:
    explicit PdfOutput(const QString& target);
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // Where QPrinter is to write; empty when no file could be made beside
    // the target (why() says why).
    const QString& temporaryPath() const { return temporary_; }
    // Puts the printed file in place when printed is true and it holds a
    // whole document (not empty, ending as a PDF ends, on the disk once
    // synced); false, with the target untouched, otherwise: why() says what
    // failed, and is empty when nothing was printed at all (no page).
    bool commit(bool printed);
    const QString& why() const { return why_; }

private:
    QString target_;
    QString temporary_;
    QString why_;
    int lock_ = -1;  // the temporary file, held
};

}  // namespace numerel
