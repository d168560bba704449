#include "reports/printed_list.h"

#include "platform/field_isolation.h"

#include "platform/pdf_output.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QFile>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <limits>
#include <malloc.h>

#include "core/lines.h"
#include "platform/fonts.h"
#include "platform/print_margins.h"
#include "platform/window_frames.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "platform/work_progress.h"
#include "reports/font_map.h"
#include "reports/page_order.h"

namespace numerel {

namespace {

QFont arial(int points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}


// Band sizes and field places, in millimetres from the printable area's left.
constexpr double kPrintableWidth = 190.5;
constexpr double kTitleHeight = 7.4;
constexpr double kDetailHeight = 7.7;
constexpr double kFooterHeight = 7.4;
constexpr double kWordLeft = 0;
constexpr double kWordWidth = 58.5;
constexpr double kDescLeft = 63.5;
constexpr double kDescWidth = 64.8;
constexpr double kValueLeft = 132.3;

}  // namespace

PrintedList::PrintedList(Prompts& prompts, QWidget* parent) : QWidget(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("QRListForm"));
    setWindowTitle(QStringLiteral("QuickReport List"));
    setFont(arial(8));
}

void PrintedList::setReport(std::string workFile, const PrintedListOptions& options, const FontMap& map) {
    workFile_ = std::move(workFile);
    options_ = options;
    map_ = &map;
}

bool PrintedList::QuickReportBeforePrint() {
    records_.clear();
    next_ = 0;
    const ReadResult read = readFileBytes(workFile_);
    open_ = read.status == ReadStatus::Ok;
    if (open_) records_ = splitLines(read.bytes);
    if (options_.fontMapping && map_) {
        const std::string& name = map_->MapFontName();
        wordFont_ = QFont(name.empty() ? QStringLiteral("Arial") : shownText(name));
        wordFont_.setPointSize(map_->fontPointSize());
        wordAlignment_ = map_->MapRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    } else {
        wordFont_ = font();
        wordAlignment_ = Qt::AlignLeft;
    }
    return open_;
}

bool PrintedList::QuickReportNeedData(PrintedRow& row) {
    if (!open_ || next_ >= records_.size()) return false;
    const RecordFields fields = splitRecord(records_[next_++], options_.layout);
    if (options_.fontMapping && map_) {
        row.word = map_->MapFont(fields.word);
        row.description = fields.word + " " + fields.description;
        row.storedWord = fields.word;
    } else {
        row.word = fields.word;
        row.description = fields.description;
        row.storedWord.clear();
    }
    row.value = fields.value;
    row.table = options_.includeTable ? fields.table : "";
    return true;
}

void PrintedList::QuickReportAfterPrint() {
    // The records of a large report are given back, not kept for the next run.
    std::vector<std::string>().swap(records_);
    next_ = 0;
    open_ = false;
}

void PrintedList::setUpPrinter(QPrinter& printer) const {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    setPrintMargins(printer);
    printer.setCopyCount(1);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setDocName(ReportTitle);
}

// The places of the bands on one page, in the printer's dots, and the
// measures of the wrapped fields' fonts (made once per run: every record is
// measured).
struct PrintedList::PageGeometry {
    PageGeometry(QPrinter& printer, const QFont& wordFont, const QFont& descFont)
        : dotsPerMm(printer.resolution() / 25.4),
          page(printer.pageLayout().paintRectPixels(printer.resolution()).translated(
              -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft())),
          width(std::min(page.width(), mm(kPrintableWidth))),
          bottom(page.height() - mm(kFooterHeight)),
          wordMetrics(wordFont, &printer),
          descMetrics(descFont, &printer) {}
    double mm(double value) const { return value * dotsPerMm; }

    double dotsPerMm;
    QRectF page;
    double width;
    double bottom;
    QFontMetricsF wordMetrics;
    QFontMetricsF descMetrics;
};

namespace {

constexpr int kWrap = Qt::TextWordWrap | Qt::AlignTop;

// The height text takes wrapped into width; a line that fits is measured
// without the wrapping layout, which is most of the work on a long report.
double wrappedHeight(const QFontMetricsF& metrics, const QString& text, double width, int flags) {
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width) return metrics.height();
    return metrics.boundingRect(QRectF(0, 0, width, 1e7), flags, text).height();
}

// The previewing printer paints into pictures; a real run paints a document.
bool isPreview(QPrinter& printer) {
    const QPaintEngine* engine = printer.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Picture;
}

PageRequest requestOf(const QPrinter& printer) {
    PageRequest request;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        request.from = printer.fromPage();
        request.to = printer.toPage();
    }
    request.copies = printer.copyCount();
    request.collate = printer.collateCopies();
    request.printerMakesCopies = printer.supportsMultipleCopies();
    return request;
}

}  // namespace

QString shownDescription(const PrintedRow& row) {
    // The stored word and the description each keep their own direction, in
    // that order, with the blank between them, whatever their scripts.
    if (row.storedWord.empty()) return shownText(row.description);
    const std::string rest = row.description.substr(std::min(row.description.size(), row.storedWord.size() + 1));
    return isolatedJoin({shownText(row.storedWord), shownText(rest)}, QStringLiteral(" "));
}

double PrintedList::rowHeight(const PageGeometry& page, const PrintedRow& row) const {
    return std::max({page.mm(kDetailHeight),
                     wrappedHeight(page.wordMetrics, shownText(row.word), page.mm(kWordWidth), kWrap | wordAlignment_),
                     wrappedHeight(page.descMetrics, shownDescription(row), page.mm(kDescWidth), kWrap)});
}

// Lays the records out from the first, one page after the other, up to
// lastWanted pages (0: all of them) or until progress is cancelled.
PrintedList::PageBreaks PrintedList::layOutPages(const PageGeometry& geometry, int lastWanted, WorkProgress& progress) {
    PageBreaks breaks;
    breaks.starts.push_back(0);
    double y = geometry.mm(kTitleHeight);
    PrintedRow row;
    size_t index = 0;
    for (; QuickReportNeedData(row); ++index) {
        const double height = rowHeight(geometry, row);
        if (y + height > geometry.bottom && y > 0) {
            if (lastWanted > 0 && static_cast<int>(breaks.starts.size()) == lastWanted) break;
            breaks.starts.push_back(index);
            y = 0;
        }
        y += height;
        if ((index & 255) == 0 && !progress.step(static_cast<long long>(index))) {
            ++index;  // this record is laid out
            break;
        }
    }
    breaks.end = index;
    return breaks;
}

bool PrintedList::wholeReportWanted(int pageCount, bool previewing) {
    if (pageCount <= askAbovePages) return true;
    const QString count = QString::fromStdString(pageCountText(pageCount));
    if (!previewing) return prompts_.question(asker(), count + QStringLiteral(" Print all?")) == Answer::Yes;
    if (!previewAll_) {
        const QString first = QLocale().toString(askAbovePages);
        previewAll_ = prompts_.question(asker(), count + QStringLiteral(" Show all in the preview? (No shows the first ") +
                                                  first + QStringLiteral(".)")) == Answer::Yes;
    }
    return *previewAll_;
}

bool PrintedList::runReport(QPrinter& printer) {
    QuickReportBeforePrint();
    if (!open_ || records_.empty()) {
        QuickReportAfterPrint();
        return false;  // a report without records prints nothing
    }
    const bool previewing = isPreview(printer);
    const PageRequest request = requestOf(printer);
    const QFont descFont = arial(10);
    const PageGeometry geometry(printer, wordFont_, descFont);
    WorkProgress progress(asker(), QStringLiteral("Laying out pages..."), static_cast<long long>(records_.size()),
                          progressDelayMs);

    // Where each page starts, as far as the request needs: a range stops at
    // its last page, so "pages 1 to 2" of a huge report costs two pages, and
    // that page ends where the next would begin, not at the last record.
    const PageBreaks breaks = layOutPages(geometry, request.lastWanted(), progress);
    const std::vector<size_t>& starts = breaks.starts;
    if (progress.cancelled() && !previewing) {
        QuickReportAfterPrint();
        return false;
    }
    const bool layoutComplete = !progress.cancelled();
    // A preview cut short shows the pages laid out whole; with none, it closes.
    const int pageCount = static_cast<int>(starts.size()) - (layoutComplete ? 0 : 1);
    if (pageCount == 0) {
        QuickReportAfterPrint();
        emit previewCutShort();
        return false;
    }

    PageRequest wanted = request;
    if (request.allPages() && layoutComplete && !wholeReportWanted(pageCount, previewing)) {
        if (!previewing) {
            QuickReportAfterPrint();
            return false;
        }
        wanted.from = 1;
        wanted.to = askAbovePages;
    }
    const std::vector<int> order = printedPageOrder(pageCount, wanted);
    if (order.empty()) {
        if (!previewing && layoutComplete)
            prompts_.warning(asker(), QString::fromStdString(rangeBeyondLastPageMessage(pageCount, request)));
        QuickReportAfterPrint();
        return false;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        QuickReportAfterPrint();
        return false;
    }
    const QString printedAt = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    const QFont tableFont = arial(8);
    const double width = geometry.width;
    auto mm = [&geometry](double value) { return geometry.mm(value); };

    auto drawPage = [&](int pageNumber) {
        double y = 0;
        if (pageNumber == 1) {
            // Title band, on the first page.
            painter.drawLine(QPointF(0, 0), QPointF(width, 0));
            painter.setFont(arial(16, true));
            painter.drawText(QRectF(0, 0, width, mm(kTitleHeight)),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ReportTitle);
            y = mm(kTitleHeight);
        }
        next_ = starts[static_cast<size_t>(pageNumber - 1)];
        const size_t end = static_cast<size_t>(pageNumber) < starts.size() ? starts[static_cast<size_t>(pageNumber)]
                                                                            : breaks.end;
        PrintedRow row;
        while (next_ < end && QuickReportNeedData(row)) {
            const QString word = shownText(row.word);
            const QString description = shownDescription(row);
            const double height = rowHeight(geometry, row);
            // Each letter and mark its own glyph, so the printout's text reads
            // back whole (from a PDF: searched, copied).
            painter.setFont(fontWithAGlyphPerCharacter(wordFont_, word));
            painter.drawText(QRectF(mm(kWordLeft), y, mm(kWordWidth), height), kWrap | wordAlignment_, word);
            painter.setFont(fontWithAGlyphPerCharacter(descFont, description));
            painter.drawText(QRectF(mm(kDescLeft), y, mm(kDescWidth), height), kWrap, description);
            painter.drawText(QRectF(mm(kValueLeft), y, width - mm(kValueLeft), height),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownText(row.value));
            painter.setFont(tableFont);
            painter.drawText(QRectF(0, y, width, height), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                             shownText(row.table));
            y += height;
        }
        painter.setFont(arial(8));
        const QRectF band(0, geometry.bottom, width, mm(kFooterHeight));
        const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        painter.drawText(band, flags | Qt::AlignLeft, QStringLiteral("Numerel 2.1"));
        painter.drawText(band, flags | Qt::AlignHCenter, printedAt);
        painter.drawText(band, flags | Qt::AlignRight, QStringLiteral("Page ") + QString::number(pageNumber));
    };

    progress.setLabel(previewing ? QStringLiteral("Preparing the preview...") : QStringLiteral("Printing..."));
    progress.setTotal(static_cast<long long>(order.size()));
    bool cancelled = false;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) printer.newPage();
        drawPage(order[i]);
        if (!progress.step(static_cast<long long>(i))) {
            cancelled = true;
            break;
        }
    }
    if (cancelled && !previewing) {
        // A print cut short is no whole report: the queue drops its job,
        // and a PDF file is not left behind as if it were complete.
        printer.abort();
        painter.end();
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        QuickReportAfterPrint();
        return false;
    }
    painter.end();
    QuickReportAfterPrint();
    return true;
}

// A PDF goes to a temporary file beside the chosen one and takes its place
// only when the print succeeded: a failed or cancelled print leaves the old
// file as it was.
bool PrintedList::runToPrinter(QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return runReport(printer);
    const QString target = printer.outputFileName();
    PdfOutput pdf(target);
    if (pdf.temporaryPath().isEmpty()) {
        prompts_.error(asker(), QStringLiteral("Cannot print %1: %2").arg(target, pdf.why()));
        return false;
    }
    printer.setOutputFileName(pdf.temporaryPath());
    const bool ran = runReport(printer);
    printer.setOutputFileName(target);
    if (!ran) return false;  // nothing to print, or cancelled
    if (pdf.commit(printer.printerState() != QPrinter::Error)) return true;
    if (!pdf.why().isEmpty()) prompts_.error(asker(), QStringLiteral("Cannot print %1: %2").arg(target, pdf.why()));
    return false;
}

bool PrintedList::printToPdf(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return runToPrinter(printer);
}

void PrintedList::Preview(QWidget* opener) {
    previewAll_.reset();
    opener_ = opener;
    {
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer);
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PreviewDialog"));
        dialog.setWindowTitle(ReportTitle);
        sizePreview(dialog, opener);
        // The printer keeps what the print dialog set (range, copies,
        // collation): printing from the preview runs with those, and a PDF
        // takes the safe way as every other print does.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
            if (isPreview(*target)) runReport(*target);
            else runToPrinter(*target);
        });
        // Cancelled before a whole page was laid out: nothing to show.
        const QMetaObject::Connection cutShort =
            connect(this, &PrintedList::previewCutShort, &dialog, &QDialog::reject, Qt::QueuedConnection);
        prompts_.showModal(dialog);
        disconnect(cutShort);
    }
    opener_ = nullptr;
    // The pages of the preview were many small blocks: hand them back to the
    // system rather than keep them for the rest of the run.
    malloc_trim(0);
}

// A Letter page stands upright: the preview is as tall as the screen
// allows and as wide as the page then is, with room for its tool bar; it is
// placed beside the window that asked, smaller rather than over it, and
// shows the whole page.
void PrintedList::sizePreview(QPrintPreviewDialog& dialog, QWidget* opener) {
    const WindowBox screen = availableScreenOf(opener ? *opener->window() : dialog);
    const int height = std::max(kSmallestPreview.height(), screen.height * 9 / 10);
    const int pageWidth = static_cast<int>(height * 8.5 / 11.0);
    const int width = std::clamp(pageWidth + 120, kSmallestPreview.width(), std::max(kSmallestPreview.width(), screen.width * 9 / 10));
    dialog.resize(width, height);
    if (opener) placeBeside(dialog, *opener->window(), kSmallestPreview);
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) view->setZoomMode(QPrintPreviewWidget::FitInView);
}

void PrintedList::Print(QWidget* opener) {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    // Without a print queue the dialog offers a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, std::numeric_limits<int>::max() / 2);
    if (prompts_.showModal(dialog) != QDialog::Accepted) return;
    opener_ = opener;
    runToPrinter(printer);
    opener_ = nullptr;
}

}  // namespace numerel
