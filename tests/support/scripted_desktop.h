#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "platform/desktop.h"

namespace numerel {

// The desktop for tests: other programs really run and are waited for (the
// tests give stand-ins), while detached programs, the file manager and help
// are only recorded, and the clipboard lives in memory.
class ScriptedDesktop : public Desktop {
public:
    struct Run {
        QString program;
        QStringList arguments;
    };

    ProgramRun runAndWait(const QString& program, const QStringList& arguments) override {
        runs.push_back({program, arguments});
        return runProgramAndWait(program, arguments);
    }
    bool startDetached(const QStringList& programs) override {
        detached.push_back(programs);
        return false;
    }
    bool openFolder(const QString& folder) override {
        openedFolders.push_back(folder);
        return true;
    }
    bool openFile(const QString& path) override {
        openedFiles.push_back(path);
        return true;
    }
    void showHelp(QWidget*, int topic) override { helpTopics.push_back(topic); }
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override { clipboard = text; }
    // What a screen reader was told, after the texts are set as the program sets them.
    void tellScreenReader(QWidget& control, Spoken what, const QString& text) override {
        tellScreenReaderOf(control, what, text);
        told.push_back({&control, what, text});
    }
    struct Told {
        QWidget* control;
        Spoken what;
        QString text;
        bool operator==(const Told&) const = default;
    };
    std::vector<Told> told;

    std::vector<Run> runs;
    std::vector<QStringList> detached;
    std::vector<QString> openedFolders;
    std::vector<QString> openedFiles;
    std::vector<int> helpTopics;
    QString clipboard;
};

}  // namespace numerel
