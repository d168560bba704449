#include "reports/printed_list.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "core/lines.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "reports/font_map.h"
#include "windows/print_margins.h"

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

TQRListForm::TQRListForm(Prompts& prompts, QWidget* parent) : QWidget(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("QRListForm"));
    setWindowTitle(QStringLiteral("QuickReport List"));
    setFont(arial(8));
}

void TQRListForm::setReport(std::string workFile, const PrintedListOptions& options, const FontMap& map) {
    workFile_ = std::move(workFile);
    options_ = options;
    map_ = &map;
}

bool TQRListForm::QuickReportBeforePrint() {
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

bool TQRListForm::QuickReportNeedData(PrintedRow& row) {
    if (!open_ || next_ >= records_.size()) return false;
    const RecordFields fields = splitRecord(records_[next_++], options_.layout);
    if (options_.fontMapping && map_) {
        row.word = map_->MapFont(fields.word);
        row.description = fields.word + " " + fields.description;
    } else {
        row.word = fields.word;
        row.description = fields.description;
    }
    row.value = fields.value;
    row.table = options_.includeTable ? fields.table : "";
    return true;
}

void TQRListForm::QuickReportAfterPrint() {
    records_.clear();
    next_ = 0;
    open_ = false;
}

void TQRListForm::setUpPrinter(QPrinter& printer) const {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    setPrintMargins(printer);
    printer.setCopyCount(1);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setDocName(ReportTitle);
}

void TQRListForm::runReport(QPrinter& printer) {
    QuickReportBeforePrint();
    PrintedRow row;
    if (!QuickReportNeedData(row)) {
        QuickReportAfterPrint();
        return;  // a report without records prints nothing
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        QuickReportAfterPrint();
        return;
    }
    const double dotsPerMm = printer.resolution() / 25.4;
    auto mm = [dotsPerMm](double value) { return value * dotsPerMm; };
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const double width = std::min(page.width(), mm(kPrintableWidth));
    const double bottom = page.height() - mm(kFooterHeight);
    const QString printedAt = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    const QFont descFont = arial(10);
    const QFont tableFont = arial(8);
    int pageNumber = 1;

    auto footer = [&] {
        painter.setFont(arial(8));
        const QRectF band(0, bottom, width, mm(kFooterHeight));
        const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        painter.drawText(band, flags | Qt::AlignLeft, QStringLiteral("Numerel 2.1"));
        painter.drawText(band, flags | Qt::AlignHCenter, printedAt);
        painter.drawText(band, flags | Qt::AlignRight, QStringLiteral("Page ") + QString::number(pageNumber));
    };

    // Title band, once.
    painter.drawLine(QPointF(0, 0), QPointF(width, 0));
    painter.setFont(arial(16, true));
    painter.drawText(QRectF(0, 0, width, mm(kTitleHeight)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     ReportTitle);
    double y = mm(kTitleHeight);

    const int wrap = Qt::TextWordWrap | Qt::AlignTop;
    do {
        const QString word = shownText(row.word);
        const QString description = shownText(row.description);
        // Each letter and mark its own glyph, so the printout's text reads
        // back whole (from a PDF: searched, copied).
        const QFont rowWordFont = fontWithAGlyphPerCharacter(wordFont_, word);
        const QFont rowDescFont = fontWithAGlyphPerCharacter(descFont, description);
        painter.setFont(rowWordFont);
        const QRectF wordBox = painter.boundingRect(QRectF(0, 0, mm(kWordWidth), 1e7), wrap | wordAlignment_, word);
        painter.setFont(rowDescFont);
        const QRectF descBox = painter.boundingRect(QRectF(0, 0, mm(kDescWidth), 1e7), wrap, description);
        const double height = std::max({mm(kDetailHeight), wordBox.height(), descBox.height()});
        if (y + height > bottom && y > 0) {
            footer();
            printer.newPage();
            ++pageNumber;
            y = 0;
        }
        painter.setFont(rowWordFont);
        painter.drawText(QRectF(mm(kWordLeft), y, mm(kWordWidth), height), wrap | wordAlignment_, word);
        painter.setFont(rowDescFont);
        painter.drawText(QRectF(mm(kDescLeft), y, mm(kDescWidth), height), wrap, description);
        painter.drawText(QRectF(mm(kValueLeft), y, width - mm(kValueLeft), height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownText(row.value));
        painter.setFont(tableFont);
        painter.drawText(QRectF(0, y, width, height), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                         shownText(row.table));
        y += height;
    } while (QuickReportNeedData(row));
    footer();
    painter.end();
    QuickReportAfterPrint();
}

bool TQRListForm::printToPdf(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    runReport(printer);
    return QFileInfo::exists(path);
}

void TQRListForm::Preview() {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PreviewDialog"));
    dialog.setWindowTitle(ReportTitle);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        setUpPrinter(*target);
        runReport(*target);
    });
    prompts_.showModal(dialog);
}

void TQRListForm::Print() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        FileDialogOptions options;
        options.title = QStringLiteral("Print to PDF File");
        options.filter = QStringLiteral("PDF File|*.pdf");
        options.defaultExtension = QStringLiteral("pdf");
        const QString chosen = prompts_.saveFile(this, options);
        if (!chosen.isEmpty()) printToPdf(chosen);
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    setUpPrinter(printer);
    runReport(printer);
}

}  // namespace numerel
