// The Search Texts window's controls, and the texts and tables they offer.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/paths.h"
#include "core/text.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "state/workspace.h"
#include "windows/search_texts_window.h"
#include "windows/text_finds_model.h"

namespace numerel {

namespace {

constexpr const char* kFolderPrefix = "folder:";

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setStatusTip(tip);
    made->setToolTip(tip);
    made->setAutoDefault(false);
    return made;
}

}  // namespace

void SearchTextsWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    cmbText = new QComboBox(this);
    cmbText->setObjectName(QStringLiteral("cmbText"));
    cmbText->setAccessibleName(QStringLiteral("Text"));
    cmbText->setStatusTip(QStringLiteral("The text to search: a recently used file or an installed SWORD module"));
    cmbText->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbText->setMinimumContentsLength(24);
    btnOpenText = button(this, "btnOpenText", QStringLiteral("&Open..."), QStringLiteral("Search a text file"));
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(cmbText, 1);
    textRow->addWidget(btnOpenText);
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* textColumn = new QVBoxLayout;
    textColumn->addLayout(textRow);
    textColumn->addWidget(lblText);
    auto* textLabel = new QLabel(QStringLiteral("Te&xt:"), this);
    textLabel->setBuddy(cmbText);
    form->addRow(textLabel, textColumn);

    cmbTables = new QComboBox(this);
    cmbTables->setObjectName(QStringLiteral("cmbTables"));
    cmbTables->setAccessibleName(QStringLiteral("Tables"));
    cmbTables->setStatusTip(QStringLiteral("The tables the text is searched in"));
    cmbTables->addItem(QStringLiteral("Active table"), QStringLiteral("active"));
    cmbTables->addItem(QStringLiteral("All systems"), QStringLiteral("all"));
    cmbTables->addItem(QStringLiteral("A folder"), QStringLiteral("folder"));
    cmbTables->addItem(QStringLiteral("Chosen tables"), QStringLiteral("chosen"));
    btnTablesFolder = button(this, "btnTablesFolder", QStringLiteral("C&hoose..."),
                             QStringLiteral("Choose the folder whose tables are searched"));
    btnTablesFolder->hide();
    auto* tablesRow = new QHBoxLayout;
    tablesRow->addWidget(cmbTables, 1);
    tablesRow->addWidget(btnTablesFolder);
    auto* tablesLabel = new QLabel(QStringLiteral("T&ables:"), this);
    tablesLabel->setBuddy(cmbTables);
    form->addRow(tablesLabel, tablesRow);
    lstTables = new QListWidget(this);
    lstTables->setObjectName(QStringLiteral("lstTables"));
    lstTables->setAccessibleName(QStringLiteral("Chosen tables"));
    lstTables->setStatusTip(QStringLiteral("Check the tables to search"));
    lstTables->setMaximumHeight(110);
    lstTables->hide();
    form->addRow(QString(), lstTables);

    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    edtValue->setAccessibleName(QStringLiteral("Value"));
    const QString valueTip = QStringLiteral(
        "A value (666), a range (10-20), a value with a spread (666+-5), or a word whose total in each table is sought");
    edtValue->setStatusTip(valueTip);
    edtValue->setToolTip(valueTip);
    auto* valueLabel = new QLabel(QStringLiteral("&Value:"), this);
    valueLabel->setBuddy(edtValue);
    form->addRow(valueLabel, edtValue);

    spnMinWords = new QSpinBox(this);
    spnMinWords->setObjectName(QStringLiteral("spnMinWords"));
    spnMinWords->setAccessibleName(QStringLiteral("Fewest words"));
    spnMaxWords = new QSpinBox(this);
    spnMaxWords->setObjectName(QStringLiteral("spnMaxWords"));
    spnMaxWords->setAccessibleName(QStringLiteral("Most words"));
    for (QSpinBox* box : {spnMinWords, spnMaxWords}) box->setRange(1, kMaxPhraseLength);
    lblWords = new QLabel(QStringLiteral("words"), this);
    chkAcrossVerses = new QCheckBox(QStringLiteral("Across ve&rses"), this);
    chkAcrossVerses->setObjectName(QStringLiteral("chkAcrossVerses"));
    chkAcrossVerses->setStatusTip(QStringLiteral("A run may go on into the next verses of its book"));
    chkWholeVerses = new QCheckBox(QStringLiteral("&Whole verses"), this);
    chkWholeVerses->setObjectName(QStringLiteral("chkWholeVerses"));
    chkWholeVerses->setStatusTip(QStringLiteral("Only whole verses and runs of whole verses"));
    auto* lengths = new QHBoxLayout;
    lengths->addWidget(spnMinWords);
    lengths->addWidget(new QLabel(QStringLiteral("to"), this));
    lengths->addWidget(spnMaxWords);
    lengths->addWidget(lblWords);
    lengths->addSpacing(12);
    lengths->addWidget(chkAcrossVerses);
    lengths->addWidget(chkWholeVerses);
    lengths->addStretch(1);
    auto* lengthLabel = new QLabel(QStringLiteral("&Length:"), this);
    lengthLabel->setBuddy(spnMinWords);
    form->addRow(lengthLabel, lengths);
    layout->addLayout(form);

    model_ = new TextFindsModel(this);
    grdFinds = new QTableView(this);
    grdFinds->setObjectName(QStringLiteral("grdFinds"));
    grdFinds->setAccessibleName(QStringLiteral("Finds"));
    grdFinds->setStatusTip(QStringLiteral("Double click a find, or press Enter, to calculate it in its table"));
    grdFinds->setModel(model_);
    grdFinds->setItemDelegate(new FindCellDelegate(grdFinds));
    grdFinds->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFinds->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdFinds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFinds->setTabKeyNavigation(false);
    grdFinds->setWordWrap(false);
    grdFinds->verticalHeader()->hide();
    // Fixed row heights and no measuring of contents: a million rows cost nothing until shown.
    grdFinds->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdFinds->verticalHeader()->setDefaultSectionSize(grdFinds->fontMetrics().height() + 6);
    QHeaderView* header = grdFinds->horizontalHeader();
    header->setStretchLastSection(true);
    const int digit = grdFinds->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    header->resizeSection(TextFindsModel::TableColumn, digit * 18);
    header->resizeSection(TextFindsModel::ValueColumn, digit * 8);
    header->resizeSection(TextFindsModel::ReferenceColumn, digit * 14);
    header->resizeSection(TextFindsModel::WordsColumn, digit * 22);
    grdFinds->setMinimumHeight(grdFinds->verticalHeader()->defaultSectionSize() * 5 +
                               grdFinds->horizontalHeader()->sizeHint().height());
    layout->addWidget(grdFinds, 4);

    txtCounts = new QPlainTextEdit(this);
    txtCounts->setObjectName(QStringLiteral("txtCounts"));
    txtCounts->setAccessibleName(QStringLiteral("Finds per table"));
    txtCounts->setReadOnly(true);
    txtCounts->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtCounts->setTabChangesFocus(true);
    txtCounts->setStatusTip(QStringLiteral(
        "Per table: the finds, the runs of words examined, and how many runs have each value near this one"));
    // Two lines at least, seven at most: the grid takes the room first.
    txtCounts->setMinimumHeight(txtCounts->fontMetrics().height() * 2 + 12);
    txtCounts->setMaximumHeight(txtCounts->fontMetrics().height() * 7 + 12);
    layout->addWidget(txtCounts, 1);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    layout->addWidget(lblStatus);

    auto* buttons = new QHBoxLayout;
    prgSearch = new QProgressBar(this);
    prgSearch->setObjectName(QStringLiteral("prgSearch"));
    prgSearch->setAccessibleName(QStringLiteral("Search progress"));
    prgSearch->hide();
    btnStop = button(this, "btnStop", QStringLiteral("S&top"), QStringLiteral("Stop reading or searching the text"));
    btnStop->setEnabled(false);
    buttons->addWidget(prgSearch, 1);
    buttons->addWidget(btnStop);
    buttons->addStretch(0);
    btnSave = button(this, "btnSave", QStringLiteral("&Save"),
                     QStringLiteral("Store the selected finds in their tables' word lists"));
    btnCopy = button(this, "btnCopy", QStringLiteral("&Copy"), QStringLiteral("Copy the selected finds, or all"));
    btnExport = button(this, "btnExport", QStringLiteral("&Export..."),
                       QStringLiteral("Save the selected finds, or all, as a CSV file"));
    btnPrint = button(this, "btnPrint", QStringLiteral("&Print..."), QStringLiteral("Print the selected finds, or all"));
    for (QPushButton* b : {btnSave, btnCopy, btnExport, btnPrint}) buttons->addWidget(b);
    layout->addLayout(buttons);

    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    typing_->setInterval(300);
}

void SearchTextsWindow::listTexts(const std::string& currentKey) {
    const QSignalBlocker quiet(cmbText);
    cmbText->clear();
    cmbText->addItem(QStringLiteral("(choose a text)"), QString());
    for (const std::string& key : recentTexts_) {
        const std::optional<TextSource> source = textSourceFromKey(key);
        if (!source || source->kind != TextSource::Kind::File) continue;
        cmbText->addItem(shownText(fileNameOf(source->name)), shownText(key));
        cmbText->setItemData(cmbText->count() - 1, shownText(source->name), Qt::ToolTipRole);
    }
    for (const SwordModuleInfo& module : modules_) {
        QString caption = shownText(module.name);
        if (!module.version.empty()) caption += QLatin1Char(' ') + shownText(module.version);
        if (!module.description.empty()) caption += QStringLiteral(": ") + shownText(module.description);
        if (module.locked) caption += QStringLiteral(" (locked)");
        cmbText->addItem(caption, shownText(textSourceKey({TextSource::Kind::Module, module.name})));
    }
    const int current = cmbText->findData(shownText(currentKey));
    if (current < 0 && !currentKey.empty()) {
        // A module no longer installed is still named, so that its read says what became of it.
        cmbText->addItem(shownText(currentKey), shownText(currentKey));
    }
    cmbText->setCurrentIndex(std::max(0, cmbText->findData(shownText(currentKey))));
}

void SearchTextsWindow::applyChoice(const SearchTextsChoice& choice) {
    recentTexts_ = choice.recentTexts;
    listTexts(recentTexts_.empty() ? std::string() : recentTexts_.front());
    std::string tables = choice.tables;
    if (tables.rfind(kFolderPrefix, 0) == 0) {
        folder_ = tables.substr(std::char_traits<char>::length(kFolderPrefix));
        tables = "folder";
    }
    const int index = cmbTables->findData(shownText(tables));
    cmbTables->setCurrentIndex(index < 0 || (tables == "folder" && folder_.empty()) || tables == "chosen" ? 0 : index);
    showTablesFolder();
    // Whole verses first: the lengths kept are those chosen with it.
    chkWholeVerses->setChecked(choice.wholeVerses);
    chkAcrossVerses->setChecked(choice.acrossVerses);
    spnMinWords->setValue(choice.minWords);
    spnMaxWords->setValue(choice.maxWords);
}

SearchTextsChoice SearchTextsWindow::choice() const {
    SearchTextsChoice choice;
    choice.recentTexts = recentTexts_;
    choice.tables = tablesKey();
    choice.minWords = spnMinWords->value();
    choice.maxWords = spnMaxWords->value();
    choice.acrossVerses = chkAcrossVerses->isChecked();
    choice.wholeVerses = chkWholeVerses->isChecked();
    return choice;
}

std::string SearchTextsWindow::tablesKey() const {
    const std::string key = typedToBytes(cmbTables->currentData().toString());
    return key == "folder" ? kFolderPrefix + folder_ : key;
}

void SearchTextsWindow::openTextFile() {
    FileDialogOptions options;
    options.title = QStringLiteral("Search a Text");
    options.filter = QStringLiteral("Text File|*.txt|All Files|*");
    const std::optional<TextSource> current =
        recentTexts_.empty() ? std::nullopt : textSourceFromKey(recentTexts_.front());
    options.startFolder = current && current->kind == TextSource::Kind::File ? shownText(folderOf(current->name))
                                                                             : shownText(state.DataPath);
    const QString chosen = prompts.openFile(this, options);
    if (chosen.isEmpty()) return;
    const std::string key = textSourceKey({TextSource::Kind::File, pathToBytes(chosen)});
    recentTexts_ = rememberText(recentTexts_, key);
    listTexts(key);
    reload();
}

void SearchTextsWindow::chooseTablesFolder() {
    const QString folder = prompts.chooseFolder(this, QStringLiteral("Search the Tables of a Folder"),
                                                shownText(folder_.empty() ? state.DataPath : folder_));
    if (folder.isEmpty()) return;
    folder_ = pathToBytes(folder);
    tablesChosen();
}

void SearchTextsWindow::showTablesFolder() {
    const bool folder = cmbTables->currentData().toString() == QLatin1String("folder");
    btnTablesFolder->setVisible(folder);
    const int item = cmbTables->findData(QStringLiteral("folder"));
    cmbTables->setItemText(item, folder_.empty() ? QStringLiteral("A folder") : QStringLiteral("A folder: ") + shownText(folder_));
    cmbTables->setItemData(item, shownText(folder_), Qt::ToolTipRole);
}

void SearchTextsWindow::tablesChosen() {
    const std::string key = typedToBytes(cmbTables->currentData().toString());
    lstTables->setVisible(key == "chosen");
    showTablesFolder();
    if (key == "chosen" && lstTables->count() == 0) {
        // Every table of every system, the active one checked to begin with.
        const QSignalBlocker quiet(lstTables);
        for (const std::string& folder : state.workingAndSystemFolders()) {
            for (const std::string& file : listFilesWithExtension(folder, ".tab")) {
                const std::string path = joinPath(folder, file);
                auto* item = new QListWidgetItem(shownText(fileNameOf(folder) + "/" + file), lstTables);
                item->setData(Qt::UserRole, shownText(path));
                item->setToolTip(shownText(path));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                const bool checked = chosenTables_.empty() ? path == state.ActiveTable
                                                           : std::find(chosenTables_.begin(), chosenTables_.end(), path) !=
                                                                 chosenTables_.end();
                item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    if (key == "chosen") {
        chosenTables_.clear();
        for (int i = 0; i < lstTables->count(); ++i)
            if (lstTables->item(i)->checkState() == Qt::Checked)
                chosenTables_.push_back(pathToBytes(lstTables->item(i)->data(Qt::UserRole).toString()));
    }
    reload();
}

}  // namespace numerel
