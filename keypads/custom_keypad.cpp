#include "keypads/custom_keypad.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include "core/errors.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/text.h"
#include "keypads/fixed_keypad.h"
#include "keypads/pad_layout.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "windows/text_editor.h"

namespace numerel {

namespace {


const QString kPadFilter = QStringLiteral("Custom Key Pad|*.pad");

// The window's first size, before any layout sized it.
constexpr int kFirstWidth = 592;
constexpr int kFirstHeight = 308;

struct BarButton {
    const char* name;
    const char* caption;
    const char* hint;
};

constexpr BarButton kBarButtons[kPadBarButtons] = {
    {"btnOpen", "&Load", "Load Custom Table Data"},
    {"btnNew", "&New", "Create New Custom Table"},
    {"btnChange", "C&hange", "Modify Custom Table Entries"},
    {"btnSaveAs", "&SaveAs", "Save Custom Table as New Table"},
};

}  // namespace

// A key of the custom keypad. Its caption is drawn as stored, across the
// whole key: an "&" is a character like any other, never a shortcut, and
// the key width the layout gives (the caption's width plus 2) holds it
// without the margins a button would keep.
class CustomKey : public QToolButton {
public:
    CustomKey(int number, QWidget* parent) : QToolButton(parent) {
        setObjectName(QStringLiteral("SpeedButton%1").arg(number));
        // The keyboard stays with the calculator window.
        setFocusPolicy(Qt::NoFocus);
    }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) {
        caption_ = caption;
        // The accessible text; doubled so that it makes no shortcut.
        QString text = caption;
        setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const QRect area = isDown() ? rect().translated(1, 1) : rect();
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }

private:
    QString caption_;
};

CustomKeypad::CustomKeypad(Prompts& prompts, std::function<std::string()> workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Tool), prompts(prompts), workingFolder(std::move(workingFolder)) {
    setObjectName(QStringLiteral("frmPadCust"));
    setWindowTitle(shownText(padWindowCaption({})));
    setFont(fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 13));
    setProperty("helpTopic", kHelpTopic);
    createControls();
    resize(kFirstWidth, kFirstHeight);
    // Resized by hand, too, the window keeps its whole button row.
    setMinimumWidth(kPadButtonRowWidth);
    // Showing the keypad leaves the calculator active; unlike the fixed
    // keypads this window takes the keyboard when the user moves to it (with
    // the desktop's key for the next window), so Load, New, Change and
    // SaveAs are reached with Tab and their Alt letters. Its keys never take
    // the focus, which stays where the typing goes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    FormResize();
}

void CustomKeypad::createControls() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    for (int k = 1; k <= kPadKeyCount; ++k) {
        auto* key = new CustomKey(k, Panel1);
        keys_[static_cast<size_t>(k - 1)] = key;
        // Blank and enabled until a layout is shown.
        key->setCaption({});
        connect(key, &QToolButton::clicked, this, [this, key] { keyClicked(*key); });
    }

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    QPushButton** targets[] = {&btnOpen, &btnNew, &btnChange, &btnSaveAs};
    void (CustomKeypad::*handlers[])() = {&CustomKeypad::loadLayout, &CustomKeypad::newLayout,
                                         &CustomKeypad::changeLayout, &CustomKeypad::saveLayoutAs};
    for (size_t i = 0; i < std::size(kBarButtons); ++i) {
        const BarButton& spec = kBarButtons[i];
        auto* button = new QPushButton(QString::fromLatin1(spec.caption), Panel2);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setToolTip(QString::fromLatin1(spec.hint));
        button->setGeometry(kPadBarButtonLeft + static_cast<int>(i) * kPadBarButtonWidth, 2, kPadBarButtonWidth, 24);
        // On the Tab key's round, but a click leaves the focus where it is.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, handlers[i]);
        *targets[i] = button;
    }
    btnChange->setEnabled(false);
    btnSaveAs->setEnabled(false);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
}

void CustomKeypad::placeBelow(const QWidget& calculator) { placeKeypadBelow(*this, calculator); }

void CustomKeypad::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void CustomKeypad::FormResize() {
    const int w = width();
    const int h = height();
    const int bars = kPadBottomBarHeight + kPadStatusBarHeight;
    Panel1->setGeometry(0, 0, w, std::max(0, h - bars));
    Panel2->setGeometry(0, h - bars, w, kPadBottomBarHeight);
    StatusBar1->setGeometry(0, h - kPadStatusBarHeight, w, kPadStatusBarHeight);
    for (int k = 1; k <= kPadKeyCount; ++k) {
        const PadKeyRect place = padKeyRect(k, w);
        keys_[static_cast<size_t>(k - 1)]->setGeometry(place.left, place.top, place.width, place.height);
    }
}

void CustomKeypad::closeEvent(QCloseEvent* event) {
    // Accepted: a window without delete-on-close is only hidden by it.
    event->accept();
    emit closed();
}

void CustomKeypad::keyClicked(const CustomKey& key) {
    emit keyPressed(key.caption() + QLatin1Char(' '));
}

void CustomKeypad::procSetButtons() {
    const QFontMetrics metrics(font());
    const PadFill fill =
        funcPadFill(Memo1, [&](std::string_view caption) { return metrics.horizontalAdvance(shownText(caption)); });
    for (size_t i = 0; i < fill.keys.size(); ++i) {
        keys_[i]->setCaption(shownText(fill.keys[i].caption));
        keys_[i]->setEnabled(fill.keys[i].enabled);
    }
    resize(fill.clientWidth, fill.clientHeight);
    // A hidden window gets its resize event only when shown.
    FormResize();
}

void CustomKeypad::setLayoutFile(const std::string& path) {
    LayoutFile = path;
    LayoutFromUtf16 = false;  // New and SaveAs have just written it as UTF-8
    setWindowTitle(shownText(padWindowCaption(path)));
}

void CustomKeypad::loadLayout() {
    FileDialogOptions options;
    options.title = QStringLiteral("Open Custom Key Pad");
    options.filter = kPadFilter;
    options.defaultExtension = QStringLiteral("pad");
    // Starts with an empty name, in the folder of the layout shown.
    options.startFolder = shownText(LayoutFile.empty() ? workingFolder() : folderOf(LayoutFile));
    const QString chosen = prompts.openFile(this, options);
    if (chosen.isEmpty()) return;
    const std::string path = pathToBytes(chosen);
    PadLayoutFile file = readPadLayout(path);
    if (file.status != ReadStatus::Ok) {
        prompts.error(this, QStringLiteral("Cannot open file %1: %2").arg(shownText(path), shownText(file.error)));
        return;
    }
    Memo1 = std::move(file.lines);
    setLayoutFile(path);
    LayoutFromUtf16 = file.fromUtf16;
    procSetButtons();
    btnChange->setEnabled(true);
    btnSaveAs->setEnabled(true);
}

void CustomKeypad::newLayout() {
    const std::optional<QString> typed = prompts.inputText(this, QStringLiteral("New Pad Name [no extension]"),
                                                           QStringLiteral("Prompt"), QStringLiteral("name"));
    if (!typed) return;
    const std::string name = typedToBytes(*typed);
    const std::string problem = newFileNameProblem(name, ".pad");
    if (!problem.empty()) {
        prompts.warning(this, shownText(problem));
        return;
    }
    const std::string path = joinPath(workingFolder(), name + ".pad");
    if (fileExists(path) && !confirmReplace(prompts, this, shownText(path))) return;
    // The file is made before anything changes, so a name the folder refuses
    // leaves the layout shown and its file as they were.
    try {
        writePadLayout(path, {});
    } catch (const FileError& e) {
        prompts.error(this, shownText(e.what()));
        return;
    }
    Memo1.clear();
    setLayoutFile(path);
    std::vector<std::string> edited;
    editLayout(edited);
    // A new layout takes what the editor holds, changed or not.
    takeEditedLines(std::move(edited));
}

void CustomKeypad::changeLayout() {
    std::vector<std::string> edited;
    if (!editLayout(edited)) return;  // nothing written, the keys stay
    takeEditedLines(std::move(edited));
}

bool CustomKeypad::editLayout(std::vector<std::string>& edited) {
    TextEditor editor(prompts, this);
    editor.setLines(Memo1);
    editor.setCaption(fileNameOf(LayoutFile));
    prompts.showModal(editor);
    edited = editor.lines();
    return editor.modified();
}

void CustomKeypad::takeEditedLines(std::vector<std::string> lines) {
    Memo1 = std::move(lines);
    // The edit stays in the keypad when it is not written, so SaveAs can
    // still keep it elsewhere.
    if (!LayoutFromUtf16 || confirmUtf8Rewrite(prompts, this, shownText(LayoutFile))) {
        try {
            writePadLayout(LayoutFile, Memo1);
            LayoutFromUtf16 = false;
        } catch (const FileError& e) {
            prompts.error(this, shownText(e.what()));
        }
    }
    procSetButtons();
    btnChange->setEnabled(true);
    btnSaveAs->setEnabled(true);
}

void CustomKeypad::saveLayoutAs() {
    FileDialogOptions options;
    options.title = QStringLiteral("Save Custom Key Pad");
    options.filter = kPadFilter;
    options.defaultExtension = QStringLiteral("pad");
    options.startFolder = shownText(LayoutFile);
    const QString chosen = saveFileConfirmed(prompts, this, options);
    if (chosen.isEmpty()) return;
    const std::string path = pathToBytes(chosen);
    try {
        writePadLayout(path, Memo1);
    } catch (const FileError& e) {
        prompts.error(this, shownText(e.what()));
        return;
    }
    setLayoutFile(path);
}

}  // namespace numerel
