#include "windows/saved_reports_window.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/lines.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "windows/text_editor.h"

namespace numerel {

namespace {


QPushButton* barButton(QWidget* bar, const char* name, const QString& caption, QStyle::StandardPixmap picture,
                       int left) {
    auto* button = new QPushButton(caption, bar);
    button->setObjectName(QString::fromLatin1(name));
    if (picture != QStyle::SP_CustomBase) button->setIcon(bar->style()->standardIcon(picture));
    button->setGeometry(left, 2, 80, 24);
    return button;
}

}  // namespace

SavedReportsWindow::SavedReportsWindow(Prompts& prompts, Desktop& desktop, std::vector<std::string> folders, QWidget* parent)
    : QDialog(parent),
      editorCapacity(kEditorCapacityBytes),
      prompts(prompts),
      desktop(desktop),
      folders_(std::move(folders)) {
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

    connect(btnOpenReport, &QPushButton::clicked, this, &SavedReportsWindow::openReport);
    connect(btnDelete, &QPushButton::clicked, this, &SavedReportsWindow::deleteReport);
    connect(btnClose, &QPushButton::clicked, this, &SavedReportsWindow::closeWindow);
    connect(flbRAvailableReports, &QListWidget::itemDoubleClicked, this, &SavedReportsWindow::openReport);
    // Names may repeat across the two folders: the panel tells which file it is.
    connect(flbRAvailableReports, &QListWidget::currentRowChanged, this, &SavedReportsWindow::showSelectedPath);
    FormCreate();
}

void SavedReportsWindow::FormCreate() {
    // The reports of each folder under a heading that names the folder, so
    // that the working folder's and the program folder's are told apart.
    flbRAvailableReports->clear();
    std::vector<std::string> seen;
    for (const std::string& folder : folders_) {
        if (folder.empty()) continue;
        // The working folder may be the program's own folder.
        std::error_code error;
        const std::string canonical = std::filesystem::weakly_canonical(folder, error).string();
        if (std::find(seen.begin(), seen.end(), canonical) != seen.end()) continue;
        seen.push_back(canonical);
        std::vector<std::string> names = listFilesWithExtension(folder, ".rpt");
        if (names.empty()) continue;
        std::stable_sort(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
        auto* heading = new QListWidgetItem(shownText(folder), flbRAvailableReports);
        heading->setFlags(Qt::ItemIsEnabled);  // not a report: never selected
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setToolTip(QStringLiteral("Reports in %1").arg(shownText(folder)));
        for (const std::string& name : names) {
            auto* item = new QListWidgetItem(shownText(name), flbRAvailableReports);
            const std::string path = joinPath(folder, name);
            item->setData(Qt::UserRole, QByteArray::fromStdString(path));
            item->setToolTip(shownText(path));
        }
    }
    showSelectedPath();
}

std::vector<std::string> SavedReportsWindow::listedReports() const {
    std::vector<std::string> paths;
    for (int i = 0; i < flbRAvailableReports->count(); ++i) {
        const QVariant path = flbRAvailableReports->item(i)->data(Qt::UserRole);
        if (path.isValid()) paths.push_back(path.toByteArray().toStdString());
    }
    return paths;
}

std::string SavedReportsWindow::selectedReport() const {
    const QListWidgetItem* item = flbRAvailableReports->currentItem();
    if (item == nullptr || !item->isSelected()) return {};
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

void SavedReportsWindow::showSelectedPath() { StatusBar1->showMessage(shownText(selectedReport())); }

void SavedReportsWindow::openReport() {
    const std::string path = selectedReport();
    if (path.empty()) return;  // nothing chosen: nothing to view
    std::error_code sizeUnknown;
    const auto bytes = std::filesystem::file_size(path, sizeUnknown);
    if (!sizeUnknown && bytes > editorCapacity) {
        const QLocale locale;
        const auto size = [&locale](qint64 count) {
            return locale.formattedDataSize(count, 1, QLocale::DataSizeTraditionalFormat);
        };
        const QString question = shownText(fileNameOf(path)) + QStringLiteral(" is too large for the editor (") +
                                 size(static_cast<qint64>(bytes)) + QStringLiteral("; it holds up to ") +
                                 size(static_cast<qint64>(editorCapacity)) +
                                 QStringLiteral("). Open it in the desktop's viewer for its type?");
        if (prompts.question(this, question) == Answer::Yes && !desktop.openFile(shownText(path)))
            prompts.error(this, QStringLiteral("No program of the desktop could open ") + shownText(path));
        return;
    }
    TextEditor editor(prompts, this);
    if (!editor.loadFile(path)) {
        const ReadResult read = readFileBytes(path, 1);
        const QString reason = read.status == ReadStatus::Ok || read.status == ReadStatus::TooLarge
                                   ? QStringLiteral("it is not a text file")
                                   : QString::fromLocal8Bit(read.error);
        prompts.error(this, QStringLiteral("Cannot open ") + shownText(path) + ": " + reason);
        return;
    }
    editor.setCaption(fileNameOf(path));
    editor.setReadOnly(true);
    prompts.showModal(editor);
}

void SavedReportsWindow::deleteReport() {
    const std::string path = selectedReport();
    if (path.empty()) return;  // nothing chosen: nothing to delete
    const QString question = QStringLiteral("Are you sure you want to delete ") + shownText(fileNameOf(path)) + "?";
    if (prompts.question(this, question) == Answer::Yes) {
        std::error_code error;
        std::filesystem::remove(path, error);
        // A file already gone is no news; one that stays (a read-only
        // folder) is.
        if (error && error != std::errc::no_such_file_or_directory)
            prompts.error(this, QStringLiteral("Cannot delete ") + shownText(path) + ": " +
                                    QString::fromLocal8Bit(error.message()));
    }
    FormCreate();
}

void SavedReportsWindow::closeWindow() { close(); }

}  // namespace numerel
