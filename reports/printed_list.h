#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QString>
#include <QWidget>

#include "reports/report_query.h"

class QPainter;
class QPrintPreviewDialog;
class QPrinter;

namespace numerel {

class FontMap;
class Prompts;
class WorkProgress;

// The utilities window's options that a printed report reads.
struct PrintedListOptions {
    RecordLayout layout = RecordLayout::ValueFirst;  // "Sort by Word"
    bool fontMapping = false;                        // "Use Font Mapping"
    bool includeTable = false;                       // "Include Table Title"
};

// One printed line of a report.
struct PrintedRow {
    std::string word;
    std::string description;
    // With font mapping, the word as stored, printed before the description.
    std::string storedWord;
    std::string value;
    std::string table;
};

// The description as printed: with font mapping, the stored word and the
// description, each in its own direction.
QString shownDescription(const PrintedRow& row);

// The printed list: a report's work file laid out on Letter paper with a
// title, one band per record (word and description wrap, value, table) and
// a footer with "Numerel 2.1", the date and time and the page number on
// every page. Created once and reused; the form itself is never shown.
class PrintedList : public QWidget {
    Q_OBJECT
public:
    explicit PrintedList(Prompts& prompts, QWidget* parent = nullptr);

    // Set before each preview or print: the work file of the report just
    // generated, the options, and the font map (read while printing).
    void setReport(std::string workFile, const PrintedListOptions& options, const FontMap& map);
    QString ReportTitle;

    // On-screen preview from which the user can print; returns when it closes
    // and gives the memory of its pages back. It opens beside opener (the
    // window that asked), as large as the screen allows there, a whole page
    // in view.
    void Preview(QWidget* opener = nullptr);
    // The print dialog (a printer, or a PDF file), then the pages it asks
    // for; its questions and progress stand over opener.
    void Print(QWidget* opener = nullptr);
    // Runs the report into a PDF file; false when nothing could be printed.
    bool printToPdf(const QString& path);
    bool runToPrinter(QPrinter& printer);

    // One run of the report onto printer: the pages, copies and collation
    // the printer was set to, laid out first (with progress and Cancel).
    // A report of more than askAbovePages pages asks before it is printed
    // whole. False when nothing was printed (cancelled, declined, empty).
    bool runReport(QPrinter& printer);

    // Above this many pages, printing every page asks first and the preview
    // offers to show only the first pages.
    int askAbovePages = 2000;
    // How long work runs before its progress window appears.
    int progressDelayMs = 300;

    bool QuickReportBeforePrint();
    bool QuickReportNeedData(PrintedRow& row);
    void QuickReportAfterPrint();

    // The word field's font and alignment for the present run.
    const QFont& wordFont() const { return wordFont_; }
    Qt::Alignment wordAlignment() const { return wordAlignment_; }

signals:
    // A preview's layout was cancelled before its first page was whole.
    void previewCutShort();

private:
    void setUpPrinter(QPrinter& printer) const;
    void sizePreview(QPrintPreviewDialog& dialog, QWidget* opener);
    // The least size a preview is made, where the screen is small or full.
    static constexpr QSize kSmallestPreview{320, 440};
    struct PageGeometry;
    // Where each laid-out page starts (record indexes), and the first record
    // that was not laid out: the end of the last page.
    struct PageBreaks {
        std::vector<size_t> starts;
        size_t end = 0;
    };
    PageBreaks layOutPages(const PageGeometry& geometry, int lastWanted, WorkProgress& progress);
    double rowHeight(const PageGeometry& page, const PrintedRow& row) const;
    bool wholeReportWanted(int pageCount, bool previewing);

    Prompts& prompts_;
    std::string workFile_;
    PrintedListOptions options_;
    const FontMap* map_ = nullptr;
    // The window that asked for the preview or print now running; the
    // progress and questions stand over it.
    QWidget* opener_ = nullptr;
    QWidget* asker() { return opener_ ? opener_ : this; }

    std::vector<std::string> records_;  // the work file, open for one run
    std::optional<bool> previewAll_;    // the answer for the preview now open
    size_t next_ = 0;
    bool open_ = false;
    QFont wordFont_;
    Qt::Alignment wordAlignment_ = Qt::AlignLeft;
};

}  // namespace numerel
