/*
 * Lists the .rpt files of several folders in a dialog, where the chosen one can be viewed
 * read-only or deleted. FormCreate reads the folders and rebuilds the list, at the end of
 * construction and again after the delete question. Each item carries its file's path under
 * Qt::UserRole; selectedReport reads it back for the status bar, for viewing and for deleting, so
 * captions serve display only. An empty path from selectedReport means that nothing is chosen.
 */
#include "reports/saved_reports_window.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/text.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "windows/text_editor.h"

namespace numerel {

namespace {


// The bar has no layout, so buttons are placed by hand. At 80 pixels wide, left edges 5, 85 and
// 165 put them side by side without gaps. SP_CustomBase stands for a button without an icon.
QPushButton* barButton(QWidget* bar, const char* name, const QString& caption, QStyle::StandardPixmap picture,
                       int left) {
    auto* button = new QPushButton(caption, bar);
    button->setObjectName(QString::fromLatin1(name));
    if (picture != QStyle::SP_CustomBase) button->setIcon(bar->style()->standardIcon(picture));
    button->setGeometry(left, 2, 80, 24);
    return button;
}

}  // namespace

TfrmRpt::TfrmRpt(Prompts& prompts, std::vector<std::string> folders, QWidget* parent)
    : QDialog(parent), prompts(prompts), folders_(std::move(folders)) {
    setObjectName(QStringLiteral("frmRpt"));
    setWindowTitle(QStringLiteral("Saved Reports"));
    setFont(fontNamed(QStringLiteral("Arial"), QFont::SansSerif, 13));
    resize(346, 317);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(28);
    btnOpenReport = barButton(bar, "btnOpenReport", QStringLiteral("&View"), QStyle::SP_FileDialogContentsView, 5);
    btnDelete = barButton(bar, "btnDelete", QStringLiteral("&Delete"), QStyle::SP_TrashIcon, 85);
    btnClose = barButton(bar, "btnClose", QStringLiteral("Done"), QStyle::SP_DialogOkButton, 165);
    flbRAvailableReports = new QListWidget(this);
    flbRAvailableReports->setObjectName(QStringLiteral("flbRAvailableReports"));
    flbRAvailableReports->setAccessibleName(QStringLiteral("Saved reports"));
    flbRAvailableReports->setSelectionMode(QAbstractItemView::SingleSelection);
    flbRAvailableReports->setToolTip(QStringLiteral("Select from existing reports"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(bar);
    layout->addWidget(flbRAvailableReports, 1);
    layout->addWidget(StatusBar1);

    connect(btnOpenReport, &QPushButton::clicked, this, &TfrmRpt::btnOpenReportClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmRpt::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmRpt::btnCloseClick);
    // A double click does what View does; connect drops the item argument, and the handler takes
    // the current selection instead.
    connect(flbRAvailableReports, &QListWidget::itemDoubleClicked, this, &TfrmRpt::btnOpenReportClick);
    // Names may repeat across the two folders: the panel tells which file it is.
    connect(flbRAvailableReports, &QListWidget::currentRowChanged, this, &TfrmRpt::showSelectedPath);
    // Comes last because it fills the list and writes to the status bar, both of which must exist
    // by now.
    FormCreate();
}

void TfrmRpt::FormCreate() {
    struct Entry {
        std::string name;
        std::string path;
        std::string folder;
    };
    std::vector<Entry> entries;
    std::vector<std::string> seen;
    for (const std::string& folder : folders_) {
        if (folder.empty()) continue;
        // The working folder may be the program's own folder.
        std::error_code error;
        // Resolves links and dot parts so that two spellings of one folder compare equal, as
        // /data/rpt and /data/./rpt do. It serves the comparison only: entries keep the folder as
        // it was given. The error_code overload reports failure without throwing.
        const std::string canonical = std::filesystem::weakly_canonical(folder, error).string();
        if (std::find(seen.begin(), seen.end(), canonical) != seen.end()) continue;
        seen.push_back(canonical);
        for (const std::string& name : listFilesWithExtension(folder, ".rpt"))
            entries.push_back({name, joinPath(folder, name), folder});
    }
    // Sorting puts equal names next to each other, which sameNameBeside relies on. Being stable,
    // it leaves equal names in the order of folders_.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return compareNoCase(a.name, b.name) < 0; });
    // A name both folders hold is listed twice; each entry then says which
    // folder its file is in.
    auto sameNameBeside = [&](size_t i) {
        // The bound on j covers i + 1 after the last entry, and i > 0 keeps i - 1 from wrapping
        // round. For a.rpt, B.rpt, b.rpt the first has no match, the second matches the one after
        // it and the third the one before, so both of the latter show their folder.
        auto same = [&](size_t j) { return j < entries.size() && compareNoCase(entries[i].name, entries[j].name) == 0; };
        return same(i + 1) || (i > 0 && same(i - 1));
    };
    flbRAvailableReports->clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const std::string caption = sameNameBeside(i) ? entry.name + "  (" + entry.folder + ")" : entry.name;
        // Giving the list as parent appends the item and makes the list its owner, so clear()
        // above deletes it on the next rebuild.
        auto* item = new QListWidgetItem(shownText(caption), flbRAvailableReports);
        // Kept as raw bytes, so the path comes back exactly as it was, without passing through the
        // conversion made for display.
        item->setData(Qt::UserRole, QByteArray::fromStdString(entry.path));
    }
    // Brings the panel in line with the rebuilt list, so the path of a deleted file does not
    // linger there.
    showSelectedPath();
}

// Paths in the order shown, sorted by name, not grouped by folder.
std::vector<std::string> TfrmRpt::listedReports() const {
    std::vector<std::string> paths;
    for (int i = 0; i < flbRAvailableReports->count(); ++i)
        paths.push_back(flbRAvailableReports->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    return paths;
}

// The current item can be unselected, as the two are tracked separately, so both are checked;
// otherwise View or Delete could act on a row that is not highlighted.
std::string TfrmRpt::selectedReport() const {
    const QListWidgetItem* item = flbRAvailableReports->currentItem();
    if (item == nullptr || !item->isSelected()) return {};
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

void TfrmRpt::showSelectedPath() { StatusBar1->showMessage(shownText(selectedReport())); }

void TfrmRpt::btnOpenReportClick() {
    const std::string path = selectedReport();
    if (path.empty()) return;  // nothing chosen: nothing to view
    // Lives on the stack for this one viewing, so nothing remains of it once the handler returns.
    TfrmEdit editor(prompts, this);
    if (!editor.loadFile(path)) {
        prompts.error(this, QStringLiteral("Cannot open ") + shownText(path));
        return;
    }
    editor.setCaption(fileNameOf(path));
    editor.setReadOnly(true);
    prompts.showModal(editor);
}

void TfrmRpt::btnDeleteClick() {
    const std::string path = selectedReport();
    if (path.empty()) return;  // nothing chosen: nothing to delete
    const QString question = QStringLiteral("Are you sure you want to delete ") + shownText(fileNameOf(path)) + "?";
    if (prompts.question(this, question) == Answer::Yes) {
        std::error_code error;
        // This overload fills error instead of throwing, so a failed delete ends in a message and
        // the list is still refreshed.
        std::filesystem::remove(path, error);
        // A file already gone is no news; one that stays (a read-only
        // folder) is.
        if (error && error != std::errc::no_such_file_or_directory)
            prompts.error(this, QStringLiteral("Cannot delete ") + shownText(path) + ": " +
                                    QString::fromLocal8Bit(error.message()));
    }
    // Runs after No as well: the folders are read again, so files added or removed meanwhile show
    // up, and the selection is lost.
    FormCreate();
}

void TfrmRpt::btnCloseClick() { close(); }

}  // namespace numerel
