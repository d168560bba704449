/*
 * Builds the dialog in which a base table and the copying of its words are chosen, and hands both
 * back through two getters. The constructor creates the widgets and fills the list once from the
 * program folder; each show then refills it from the working folder and drops the selection. The
 * OK button only accepts the dialog: no file is written here, and the caller reads the choice from
 * the widgets, so it must do so while the dialog object still exists.
 */
#include "maintenance/new_table_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/file_list_box.h"
#include "platform/fonts.h"

namespace numerel {

namespace {
// The layout inside the column keeps 4 pixels free on its right, so the widgets get 133 - 4 = 129
// pixels.
constexpr int kLeftColumnWidth = 133;
}

NewTableDialog::NewTableDialog(const std::string& programFolder, std::function<std::string()> workingFolder, QWidget* parent)
    : QDialog(parent), workingFolder_(std::move(workingFolder)) {
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral("New Table"));
    setFont(fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 13));
    resize(384, 245);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    // The stretch of 1 gives spare height to the body, while the status bar added last keeps its
    // own height.
    outer->addLayout(body, 1);

    auto* column = new QWidget(this);
    column->setFixedWidth(kLeftColumnWidth);
    auto* left = new QVBoxLayout(column);
    left->setContentsMargins(0, 0, 4, 0);
    btnNOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("&OK Do it!"), column);
    btnNOK->setObjectName(QStringLiteral("btnNOK"));
    btnNOK->setToolTip(QStringLiteral("Create New Table"));
    btnNOK->setStatusTip(QStringLiteral("Create New Table"));
    btnNOK->setDefault(true);
    connect(btnNOK, &QPushButton::clicked, this, &NewTableDialog::createTable);
    left->addWidget(btnNOK);

    cbNCopyGDB = new QCheckBox(QStringLiteral("&Copy Words"), column);
    cbNCopyGDB->setObjectName(QStringLiteral("cbNCopyGDB"));
    cbNCopyGDB->setStatusTip(QStringLiteral("Copy Words as well as TAB"));
    cbNCopyGDB->setChecked(true);
    left->addWidget(cbNCopyGDB);

    auto* line = new QFrame(column);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    left->addWidget(line);

    Label1 = new QLabel(QStringLiteral("Select a base table. This will become the Active Table.  If you copy words "
                                       "they will be recalculated when you exit the editor."),
                        column);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // Starts from the dialog's own font, so the label keeps that family and size and differs only
    // in weight and slant.
    QFont labelFont = font();
    labelFont.setBold(true);
    labelFont.setItalic(true);
    Label1->setFont(labelFont);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->addWidget(Label1, 1);
    body->addWidget(column);

    flbNAvailableTables = new FileListBox(".tab", this);
    flbNAvailableTables->setObjectName(QStringLiteral("flbNAvailableTables"));
    flbNAvailableTables->setAccessibleName(QStringLiteral("Available tables"));
    flbNAvailableTables->setStatusTip(QStringLiteral("Availbe Tables for Base"));
    flbNAvailableTables->setSelectionMode(QAbstractItemView::SingleSelection);
    body->addWidget(flbNAvailableTables, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);

    // Comes last because it uses the list box, which is null until created above.
    FormCreate(programFolder);
}

void NewTableDialog::FormCreate(const std::string& programFolder) { flbNAvailableTables->setDirectory(programFolder); }

// The list is refilled before the base class handles the event. A choice of table therefore does
// not outlast hiding and showing again, while the check box keeps its state.
void NewTableDialog::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void NewTableDialog::FormShow() {
    // Calling an empty std::function would throw, so without a callback the list gets an empty
    // folder name.
    flbNAvailableTables->setDirectory(workingFolder_ ? workingFolder_() : std::string());
    // The current row and the selection are separate in Qt, so both are reset; baseTable() then
    // returns an empty string until the user picks an entry.
    flbNAvailableTables->setCurrentRow(-1);
    flbNAvailableTables->clearSelection();
}

void NewTableDialog::createTable() { accept(); }

// Tests the selection, not the current row, since an entry can be current without being selected.
// With only the second entry selected, row 0 is passed over and fullPath(1) is returned.
std::string NewTableDialog::baseTable() const {
    for (int row = 0; row < flbNAvailableTables->count(); ++row)
        if (flbNAvailableTables->item(row)->isSelected()) return flbNAvailableTables->fullPath(row);
    return {};
}

bool NewTableDialog::copyWords() const { return cbNCopyGDB->isChecked(); }

}  // namespace numerel
