#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace numerel {

struct ProgramRun {
    bool started = false;
    int exitCode = 0;
    QString error;  // why it did not start or did not end normally
};

// What the programs ask of the desktop besides dialogs: other programs,
// the file manager, the help pages and the clipboard. The program uses the
// real desktop; tests answer from a script.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Starts program with these arguments, each passed as it is (no shell),
    // and waits for its end. Meanwhile windows repaint, but no input reaches
    // them.
    virtual ProgramRun runAndWait(const QString& program, const QStringList& arguments) = 0;

    // Starts the first of these programs that is installed, without waiting;
    // false when none could be started.
    virtual bool startDetached(const QStringList& programs) = 0;

    // Opens the folder in the desktop's file manager.
    virtual bool openFolder(const QString& folder) = 0;
    // Opens the file in the program the desktop has for its type.
    virtual bool openFile(const QString& path) = 0;

    // Shows the help pages on a topic; 0 shows the contents.
    virtual void showHelp(QWidget* parent, int topic) = 0;

    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;

    // Gives a control a new accessible name or description and tells a
    // running screen reader of it, also when the text is the same as
    // before, so that it is spoken after every change the user asked for.
    enum class Spoken { Name, Description };
    virtual void tellScreenReader(QWidget& control, Spoken what, const QString& text) = 0;
};

// The real thing, as tellScreenReader says.
void tellScreenReaderOf(QWidget& control, Desktop::Spoken what, const QString& text);

// The real thing, waiting as runAndWait says.
ProgramRun runProgramAndWait(const QString& program, const QStringList& arguments);

// The help page of a topic, relative to the help folder ("calculator.html");
// an unknown topic gives the contents page.
QString helpPageOf(int topic);

}  // namespace numerel
