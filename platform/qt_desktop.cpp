#include "platform/qt_desktop.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/window_frames.h"

namespace numerel {

namespace {

// The help window's size, and the least it is made where the screen is crowded.
constexpr QSize kHelpSize(560, 480);
constexpr QSize kLeastHelpSize(400, 300);

struct Topic {
    int number;
    const char* page;
};

// One short page per subject the windows ask help for.
constexpr Topic kTopics[] = {
    {1, "calculator.html"},  {2, "maintenance.html"}, {3, "reports.html"},   {4, "options.html"},
    {5, "systems.html"},     {6, "custom-keypad.html"}, {7, "compare.html"}, {8, "numbers.html"}, {13, "about.html"}, {101, "file-menu.html"},
    {102, "edit-menu.html"},
    {9, "search-texts.html"},
};

}  // namespace

QString helpPageOf(int topic) {
    for (const Topic& t : kTopics)
        if (t.number == topic) return QString::fromLatin1(t.page);
    return QStringLiteral("index.html");
}

namespace {

// Keeps the user's input from every window of the program while it waits,
// without disabling each control (a screen reader would hear every one).
class InputHeldBack : public QObject {
public:
    InputHeldBack() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHeldBack() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHeldBack(const InputHeldBack&) = delete;
    InputHeldBack& operator=(const InputHeldBack&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

ProgramRun runProgramAndWait(const QString& program, const QStringList& arguments) {
    ProgramRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) {
        run.error = process.errorString();
        return run;
    }
    run.started = true;
    // The windows repaint and answer (a screen reader too) at once while the
    // program runs; only the user's input is held back.
    if (process.state() != QProcess::NotRunning) {
        const InputHeldBack heldBack;
        QEventLoop waiting;
        QObject::connect(&process, &QProcess::finished, &waiting, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &waiting, [&](QProcess::ProcessError error) {
            if (error == QProcess::Crashed || process.state() == QProcess::NotRunning) waiting.quit();
        });
        if (process.state() != QProcess::NotRunning) waiting.exec();
    }
    if (process.exitStatus() == QProcess::CrashExit) run.error = process.errorString();
    run.exitCode = process.exitCode();
    return run;
}

QtDesktop::~QtDesktop() { delete helpWindow_.data(); }

ProgramRun QtDesktop::runAndWait(const QString& program, const QStringList& arguments) {
    return runProgramAndWait(program, arguments);
}

bool QtDesktop::startDetached(const QStringList& programs) {
    for (const QString& program : programs) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty() && QProcess::startDetached(found, {})) return true;
    }
    return false;
}

bool QtDesktop::openFolder(const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

bool QtDesktop::openFile(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

void QtDesktop::showHelp(QWidget* parent, int topic) {
    if (!helpWindow_) {
        auto* window = new QDialog(nullptr, Qt::Window);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setWindowTitle(QStringLiteral("Numerel Help"));
        window->resize(kHelpSize);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        helpBrowser_ = new QTextBrowser(window);
        helpBrowser_->setObjectName(QStringLiteral("HelpBrowser"));
        helpBrowser_->setOpenExternalLinks(false);
        layout->addWidget(helpBrowser_);
        helpWindow_ = window;
    }
    const QString page = QDir(helpFolder_).filePath(helpPageOf(topic));
    if (QFileInfo::exists(page)) {
        helpBrowser_->setSource(QUrl::fromLocalFile(page));
    } else {
        helpBrowser_->setHtml(QStringLiteral("<p>The help pages were not found in %1.</p>").arg(helpFolder_.toHtmlEscaped()));
    }
    // Beside the window that asked, wholly on the screen and off the
    // program's windows where there is room.
    // The page scrolls: on a crowded screen the window is made smaller,
    // down to a readable size, rather than cover the calculator's windows.
    if (parent && !helpWindow_->isVisible()) {
        helpWindow_->resize(kHelpSize);
        keepBeside(*helpWindow_, *parent, kLeastHelpSize);
    }
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

QString QtDesktop::clipboardText() { return QGuiApplication::clipboard()->text(); }

void QtDesktop::setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void QtDesktop::tellScreenReader(QWidget& control, Spoken what, const QString& text) {
    tellScreenReaderOf(control, what, text);
}

void tellScreenReaderOf(QWidget& control, Desktop::Spoken what, const QString& text) {
    const bool name = what == Desktop::Spoken::Name;
    // A changed text is told by Qt itself; the same one again is told here.
    if ((name ? control.accessibleName() : control.accessibleDescription()) == text) {
        QAccessibleEvent event(&control, name ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    } else if (name) {
        control.setAccessibleName(text);
    } else {
        control.setAccessibleDescription(text);
    }
}

}  // namespace numerel
