#include "windows/text_editor.h"

#include "platform/field_isolation.h"

#include "platform/pdf_output.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "core/lines.h"
#include "platform/cursor_override.h"
#include "platform/print_margins.h"
#include "platform/prompts.h"
#include "windows/editor_search.h"

namespace numerel {

namespace {

std::u16string_view view(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

// Characters the editor's document would take for the start of a new line
// or a frame, so a text holding them would not come back as it was read.
bool breaksLines(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == u'\r') return true;
    }
    return false;
}

// The desktop's icon when the theme has one, otherwise the glyph drawn.
QIcon toolIcon(const QString& themeName, const QString& glyph) {
    const QIcon themed = QIcon::fromTheme(themeName);
    if (!themed.isNull()) return themed;
    // At the highest scale of the screens, in the theme's button text colour.
    const qreal scale = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(20, 20) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(QApplication::palette().color(QPalette::ButtonText));
    painter.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

}  // namespace

TextEditor::TextEditor(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts(prompts) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Edit"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    QFont windowFont(QStringLiteral("System"));
    windowFont.setPixelSize(13);
    setFont(windowFont);
    resize(720, 520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createMenus();
    layout->setMenuBar(menuBar_);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("ToolBar1"));
    strip->setFixedHeight(34);
    strip->setStyleSheet(QStringLiteral("#ToolBar1 { border-top: 1px solid palette(mid); }"));
    createToolBar(strip);
    layout->addWidget(strip);

    memEdit = new QPlainTextEdit(this);
    memEdit->setObjectName(QStringLiteral("memEdit"));
    memEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control: a stray Tab never goes into a table.
    // Ctrl+Tab types a tab where one is wanted.
    memEdit->setTabChangesFocus(true);
    memEdit->installEventFilter(this);
    layLinesLeftToRight(*memEdit);
    memEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // A match found from the find or replace dialog stays visible while
    // that dialog has the focus.
    QPalette palette = memEdit->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    memEdit->setPalette(palette);
    connect(memEdit, &QPlainTextEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(memEdit->viewport()->mapToGlobal(at)); });
    layout->addWidget(memEdit, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
}

void TextEditor::createMenus() {
    menuBar_ = new QMenuBar(this);
    File1 = menuBar_->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Print1 = File1->addAction(QStringLiteral("&Print..."), this, &TextEditor::printText);
    Print1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Print1->setObjectName(QStringLiteral("Print1"));
    File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("E&xit and save"), this, &TextEditor::closeWindow);
    Exit1->setObjectName(QStringLiteral("Exit1"));

    Edit1 = menuBar_->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Undo1 = Edit1->addAction(QStringLiteral("&Undo"), this, &TextEditor::undoEdit);
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Undo1->setObjectName(QStringLiteral("Undo1"));
    Edit1->addSeparator();
    Cut2 = Edit1->addAction(QStringLiteral("Cu&t"), this, &TextEditor::cutSelection);
    Cut2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy2 = Edit1->addAction(QStringLiteral("&Copy"), this, &TextEditor::copySelection);
    Copy2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste2 = Edit1->addAction(QStringLiteral("&Paste"), this, &TextEditor::pasteText);
    Paste2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    Selectall1 = Edit1->addAction(QStringLiteral("&Select all"), this, &TextEditor::selectAllText);
    Cut2->setObjectName(QStringLiteral("Cut2"));
    Copy2->setObjectName(QStringLiteral("Copy2"));
    Paste2->setObjectName(QStringLiteral("Paste2"));
    Selectall1->setObjectName(QStringLiteral("Selectall1"));
    Edit1->addSeparator();
    Find1 = Edit1->addAction(QStringLiteral("&Find..."), this, &TextEditor::findText);
    Find1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Find1->setObjectName(QStringLiteral("Find1"));
    FindNext1 = Edit1->addAction(QStringLiteral("Find &Next"), this, &TextEditor::findNext);
    FindNext1->setShortcut(QKeySequence(Qt::Key_F3));
    FindNext1->setObjectName(QStringLiteral("FindNext1"));
    Replace1 = Edit1->addAction(QStringLiteral("&Replace..."), this, &TextEditor::replaceText);
    Replace1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    Replace1->setObjectName(QStringLiteral("Replace1"));
    connect(Edit1, &QMenu::aboutToShow, this, &TextEditor::updateEditMenu);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Cut1 = PopupMenu1->addAction(QStringLiteral("Cut"), this, &TextEditor::cutSelection);
    Copy1 = PopupMenu1->addAction(QStringLiteral("Copy"), this, &TextEditor::copySelection);
    Paste1 = PopupMenu1->addAction(QStringLiteral("Paste"), this, &TextEditor::pasteText);
    SelectAll2 = PopupMenu1->addAction(QStringLiteral("Select All"), this, &TextEditor::selectAllText);
    Cut1->setObjectName(QStringLiteral("Cut1"));
    Copy1->setObjectName(QStringLiteral("Copy1"));
    Paste1->setObjectName(QStringLiteral("Paste1"));
    SelectAll2->setObjectName(QStringLiteral("SelectAll2"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TextEditor::updateEditMenu);
}

void TextEditor::createToolBar(QWidget* strip) {
    struct Button {
        const char* name;
        int left;
        const char* tip;
        const char* theme;
        const char* glyph;
        void (TextEditor::*command)();
    };
    const Button buttons[] = {
        {"SpeedButton1", 6, "Cut selected text", "edit-cut", "\u2702", &TextEditor::cutSelection},
        {"SpeedButton2", 31, "Copy selected text to clipboard", "edit-copy", "\u2750", &TextEditor::copySelection},
        {"SpeedButton3", 56, "Paste from clipboard", "edit-paste", "\u2913", &TextEditor::pasteText},
        {"SpeedButton5", 90, "Print", "document-print", "\u25a4", &TextEditor::printText},
        {"SpeedButton6", 120, "Find...", "edit-find", "\u2315", &TextEditor::findText},
        {"SpeedButton7", 150, "Replace...", "edit-find-replace", "\u21c4", &TextEditor::replaceText},
        {"SpeedButton4", 202, "Save and close edit window", "document-save", "\u2714", &TextEditor::closeWindow},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(strip);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.left, 5, 25, 25);
        button->setAutoRaise(true);
        // Reached with Tab from the text; a click leaves the focus in the text.
        button->setFocusPolicy(Qt::TabFocus);
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setAccessibleName(QString::fromLatin1(b.tip));
        button->setIcon(toolIcon(QString::fromLatin1(b.theme), QString::fromUtf8(b.glyph)));
        connect(button, &QToolButton::clicked, this, b.command);
    }
}

bool TextEditor::loadFile(const std::string& path) {
    // A word list of a few hundred thousand lines takes a moment to lay out.
    const CursorOverride busy;
    const ReadResult read = readFileBytes(path, kEditorCapacityBytes);
    if (read.status != ReadStatus::Ok || read.bytes.find('\0') != std::string::npos) return false;
    // Each line with an end, as the file holds it, so the text shows a last
    // empty line exactly when the file ends with a line end.
    std::string text;
    text.reserve(read.bytes.size());
    forEachLine(read.bytes, [&](std::string_view line) {
        text += line;
        text += '\n';
    });
    showText(text);
    return true;
}

void TextEditor::setLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    showText(text);
}

void TextEditor::showText(const std::string& bytes) {
    // Line by line: a file that mixes UTF-8 lines with Latin-1 ones shows
    // each as it reads, so no UTF-8 line is ever taken for Latin-1 (and
    // encoded twice when the file becomes UTF-8).
    latin1Lines_.clear();
    bool utf8BeyondAscii = false;
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t start = 0; start <= bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + start, end - start);
        ShownText shown = bytesToShown(line);
        if (shown.encoding == TextEncoding::Utf8 && !breaksLines(shown.text)) {
            utf8BeyondAscii = utf8BeyondAscii || !isAsciiText(line);
        } else {
            shown.text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
            latin1Lines_.emplace(line);
        }
        text += shown.text;
        if (end < bytes.size()) text += QChar(u'\n');
        start = end + 1;
    }
    encoding_ = latin1Lines_.empty() ? TextEncoding::Utf8 : TextEncoding::Latin1;
    mixed_ = !latin1Lines_.empty() && utf8BeyondAscii;
    // Fields in order whatever their script; a text with marks of its own is shown as it is.
    isolated_ = !holdsIsolationMarks(text);
    memEdit->setPlainText(isolated_ ? isolateFieldsOfLines(text) : text);
    memEdit->document()->setModified(false);
}

std::string TextEditor::lineBytes(const QString& line, TextEncoding encoding) const {
    if (mixed_ && encoding_ == TextEncoding::Latin1) {
        // Not converted: a line that was Latin-1 stays as it was; any other
        // line, new or changed, is UTF-8 as typed.
        if (fitsEncoding(line, TextEncoding::Latin1)) {
            std::string latin1 = shownToBytes(line, TextEncoding::Latin1);
            if (latin1Lines_.count(latin1) != 0) return latin1;
        }
        return shownToBytes(line, TextEncoding::Utf8);
    }
    return shownToBytes(line, encoding);
}

std::vector<std::string> TextEditor::lines() const {
    const QString raw = plainText();
    // One encoding for the whole file: never a line of each (a file that
    // came mixed keeps its Latin-1 lines until they are converted).
    const TextEncoding encoding = fitsEncoding(shownLines(), encoding_) ? encoding_ : TextEncoding::Utf8;
    std::vector<std::string> result;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = raw.indexOf(QChar::ParagraphSeparator, start);
        if (end < 0) break;
        result.push_back(lineBytes(raw.mid(start, end - start), encoding));
        start = end + 1;
    }
    // Text after the last line end is a last line; nothing after it is none.
    if (start < raw.size()) result.push_back(lineBytes(raw.mid(start), encoding));
    return result;
}

bool TextEditor::modified() const { return memEdit->document()->isModified(); }

QString TextEditor::plainText() const {
    const QString raw = memEdit->document()->toRawText();
    return isolated_ ? withoutIsolationMarks(raw) : raw;
}

QString TextEditor::shownLines() const {
    const QString text = memEdit->toPlainText();
    return isolated_ ? withoutIsolationMarks(text) : text;
}

TextSelection TextEditor::plainSelection() const {
    const QTextCursor cursor = memEdit->textCursor();
    qsizetype start = cursor.selectionStart();
    qsizetype end = cursor.selectionEnd();
    if (isolated_) {
        const QString shown = memEdit->document()->toRawText();
        start = plainPosition(shown, start);
        end = plainPosition(shown, end);
    }
    return {static_cast<size_t>(start), static_cast<size_t>(end - start)};
}

int TextEditor::shownAt(size_t plain) const {
    if (!isolated_) return static_cast<int>(plain);
    return static_cast<int>(shownPosition(memEdit->document()->toRawText(), static_cast<qsizetype>(plain)));
}

void TextEditor::setCaption(std::string_view bytes) { setWindowTitle(bytesToShown(bytes).text); }

void TextEditor::setReadOnly(bool readOnly) { memEdit->setReadOnly(readOnly); }

void TextEditor::undoEdit() {
    if (memEdit->document()->isUndoAvailable()) memEdit->undo();
}

void TextEditor::cutSelection() {
    if (memEdit->textCursor().hasSelection()) memEdit->cut();
}

void TextEditor::copySelection() {
    if (memEdit->textCursor().hasSelection()) memEdit->copy();
}

void TextEditor::pasteText() {
    if (!QApplication::clipboard()->text().isEmpty()) memEdit->paste();
}

void TextEditor::selectAllText() { memEdit->selectAll(); }

void TextEditor::updateEditMenu() {
    const bool clipboardText = !QApplication::clipboard()->text().isEmpty();
    const bool selection = memEdit->textCursor().hasSelection();
    Undo1->setEnabled(!memEdit->isReadOnly() && memEdit->document()->isUndoAvailable());
    Paste1->setEnabled(clipboardText);
    Paste2->setEnabled(clipboardText);
    for (QAction* action : {Cut1, Cut2, Copy1, Copy2}) action->setEnabled(selection);
}

void TextEditor::printText() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    setPrintMargins(printer);
    QString pdfFile;
    std::unique_ptr<PdfOutput> pdf;
    if (QPrinterInfo::defaultPrinter().isNull()) {
        FileDialogOptions options;
        options.title = QStringLiteral("Print to PDF File");
        options.filter = QStringLiteral("PDF File|*.pdf");
        options.defaultExtension = QStringLiteral("pdf");
        pdfFile = prompts.saveFile(this, options);
        if (pdfFile.isEmpty()) return;
        pdf = std::make_unique<PdfOutput>(pdfFile);
        if (pdf->temporaryPath().isEmpty()) {
            prompts.error(this, QStringLiteral("Cannot print %1: %2").arg(pdfFile, pdf->why()));
            return;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf->temporaryPath());
    }
    // A copy laid out on the printable part of the page, inside the
    // program's print margins, without the document's own margin on top.
    std::unique_ptr<QTextDocument> document(memEdit->document()->clone());
    document->documentLayout()->setPaintDevice(&printer);
    QFont font = memEdit->font();
    font.setPointSizeF(font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : font.pointSizeF());
    document->setDefaultFont(font);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(0);
    document->rootFrame()->setFrameFormat(frame);
    document->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    document->print(&printer);
    const bool printed = printer.printerState() != QPrinter::Error;
    if (pdf) {
        if (!pdf->commit(printed) && !pdf->why().isEmpty())
            prompts.error(this, QStringLiteral("Cannot print %1: %2").arg(pdfFile, pdf->why()));
    } else if (!printed) {
        prompts.error(this, QStringLiteral("Cannot print ") + windowTitle());
    }
}

void TextEditor::findText() {
    prompts.showFind(this, [this](const QString& find) { FindDialog1Find(find); });
}

void TextEditor::replaceText() {
    prompts.showReplace(this, {[this](const QString& find) { FindDialog1Find(find); },
                               [this](const QString& find, const QString& replacement, bool all) {
                                   ReplaceDialog1Replace(find, replacement, all);
                               }});
}

bool TextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            if (!memEdit->isReadOnly()) memEdit->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TextEditor::hideEvent(QHideEvent* event) {
    // The find and replace dialogs belong to the window and close with it.
    for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) dialog->close();
    QDialog::hideEvent(event);
}

void TextEditor::done(int result) {
    // The plain text, without the paragraph separators the document keeps.
    if (mixed_ && encoding_ == TextEncoding::Latin1 && modified()) {
        // Only the lines that are not UTF-8 are converted; No keeps them as
        // they were (what was typed is UTF-8 either way).
        const QString question = QStringLiteral("%1 holds lines in Latin-1 among lines in UTF-8. Convert the Latin-1 "
                                                "lines to UTF-8 too?")
                                     .arg(windowTitle());
        if (prompts.question(this, question) == Answer::Yes) encoding_ = TextEncoding::Utf8;
    } else if (encoding_ == TextEncoding::Latin1 && modified() && !fitsEncoding(shownLines(), encoding_)) {
        const QString question =
            QStringLiteral("%1 is Latin-1 text, which cannot hold all the characters typed. "
                           "Convert the whole file to UTF-8?")
                .arg(windowTitle());
        if (prompts.question(this, question) != Answer::Yes) return;
        encoding_ = TextEncoding::Utf8;
    }
    QDialog::done(result);
}

void TextEditor::closeWindow() { close(); }

void TextEditor::findNext() {
    if (lastFind_.isEmpty()) return findText();
    FindDialog1Find(lastFind_);
}

void TextEditor::FindDialog1Find(const QString& find) {
    lastFind_ = find;
    const QString text = plainText();
    const size_t at = findForward(view(text), plainSelection(), view(find));
    if (at == std::u16string_view::npos) {
        prompts.beep();
        return;
    }
    QTextCursor found(memEdit->document());
    found.setPosition(shownAt(at));
    found.setPosition(shownAt(at + static_cast<size_t>(find.size())), QTextCursor::KeepAnchor);
    memEdit->setTextCursor(found);
}

void TextEditor::ReplaceDialog1Replace(const QString& find, const QString& replacement, bool all) {
    // A read-only text is only searched.
    if (memEdit->isReadOnly()) return FindDialog1Find(find);
    const QString text = plainText();
    const ReplacePlan plan = planReplace(view(text), plainSelection(), view(find), view(replacement), all);
    if (plan.replacements > 0) {
        const CursorOverride busy;
        // One edit, so one undo step, however many were replaced.
        QTextCursor edit(memEdit->document());
        const int from = shownAt(plan.from);
        edit.setPosition(from);
        edit.setPosition(shownAt(plan.from + plan.removed), QTextCursor::KeepAnchor);
        const QString inserted = QString::fromUtf16(plan.inserted.data(), static_cast<qsizetype>(plan.inserted.size()));
        edit.insertText(inserted);
        // The caret after the inserted text, counted from where it went in.
        edit.setPosition(from + static_cast<int>(plan.caret - plan.from));
        memEdit->setTextCursor(edit);
    }
    if (plan.beep) prompts.beep();
}

}  // namespace numerel
