#pragma once

// The numerel program as a user meets it, for window tests: its windows
// started in their order in a scratch program folder (with a copy of the
// shipped Data/), settings in a scratch configuration folder, every dialog
// answered by the scripted prompts and the desktop scripted too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calculator/calculator_window.h"
#include "calculator/numerel_program.h"
#include "core/lines.h"
#include "maintenance/utilities_window.h"
#include "platform/numerel_application.h"
#include "platform/program_folders.h"
#include "platform/settings_file.h"
#include "state/calculator_settings.h"
#include "state/workspace.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "windows/decisions_window.h"

namespace numerel {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

inline QString q(const std::string& bytes) { return QString::fromStdString(bytes); }

// Lower-case keys, so any case matches. bath = 2+1+100+8 = 111; abc = 6.
inline const char* const kLetters = "a=1\r\nb=2\r\nc=3\r\nd=4\r\ne=5\r\nh=8\r\nt=100\r\nj=10\r\n";
// A second table with other values, to tell the two apart.
inline const char* const kDoubled = "a=2\r\nb=4\r\nc=6\r\nh=16\r\nt=200\r\n";

class NumerelProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        programFolder = temp.file("Numerel program");
        fs::create_directories(programFolder);
        fs::copy(test_paths::binFolder() / "Data", programFolder + "/Data", fs::copy_options::recursive);
        savedXdg = qgetenv("XDG_CONFIG_HOME");
        savedXdgData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(temp.file("config")));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(temp.file("share")));
        application()->setErrorPrompts(&prompts);
        temp.write("Numerel program/Data/Test/letters.tab", kLetters);
        temp.write("Numerel program/Data/Test/doubled.tab", kDoubled);
    }

    void TearDown() override {
        if (program) {
            prompts.expectAllAnswered();
            program.reset();
        }
        prompts.expectAllAnswered();
        application()->setErrorPrompts(nullptr);
        qputenv("XDG_CONFIG_HOME", savedXdg);
        qputenv("XDG_DATA_HOME", savedXdgData);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass was left on";
    }

    static NumerelApplication* application() { return qobject_cast<NumerelApplication*>(qApp); }

    std::string data(const std::string& relative) const { return programFolder + "/Data/" + relative; }
    std::string settingsPath() const { return programFolder + "/Numerel.ini"; }

    // A settings file of this version with these keys besides.
    void writeSettings(const std::map<std::string, std::string>& keys) {
        std::vector<std::pair<std::string, std::string>> values(keys.begin(), keys.end());
        values.emplace_back("Version", kProgramVersion);
        SettingsFile(settingsPath()).writeAll(kSettingsSection, values);
    }
    void startOn(const std::string& table, std::map<std::string, std::string> keys = {}) {
        keys["Last Table"] = table;
        writeSettings(keys);
        start();
    }

    void start() {
        program = std::make_unique<NumerelProgram>(prompts, desktop,
                                                   locateProgramFolders(programFolder, UserFolders::fromEnvironment()));
        calc().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&calc()));
    }

    // Exit from the File menu; true when the window closed.
    bool exitProgram() {
        QCoreApplication::processEvents();  // a new gesture, after the last one has run out
        action("Exit1")->trigger();
        const bool closed = !calc().isVisible();
        prompts.expectAllAnswered();
        if (closed) program.reset();
        return closed;
    }

    CalculatorWindow& calc() { return program->calculator(); }
    Workspace& state() { return program->workspace(); }
    UtilitiesWindow& utilities() { return program->utilities(); }

    // A named control of any window.
    template <typename T>
    static T* in(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    template <typename T>
    T* child(const char* name) {
        T* found = calc().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* action(const char* name) { return child<QAction>(name); }
    QPlainTextEdit* input() { return child<QPlainTextEdit>("AlphaSource"); }
    QLineEdit* descr() { return child<QLineEdit>("Descr"); }
    QString number() { return child<QLineEdit>("NumberSource")->text(); }
    QString total() { return child<QLineEdit>("EdTot")->text(); }
    QString decisions() { return program->decisions().findChild<QPlainTextEdit*>("Memo1")->toPlainText(); }
    QString message() { return child<QLabel>("MessagePanel")->text(); }
    QString casePanel() { return child<QLabel>("CasePanel")->text(); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    // As a menu click runs it: an error no handler catches reaches the
    // general error box.
    template <typename F>
    void throughEventLoop(F&& command) {
        QMetaObject::invokeMethod(&calc(), std::forward<F>(command), Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }

    void enter(const QString& word, const QString& description = {}) {
        input()->setPlainText(word);
        descr()->setText(description);
    }
    Lines wordList() const { return splitLines(readFileBytes(wordListOf(calcTable)).bytes); }
    static std::string wordListOf(const std::string& table) { return table.substr(0, table.size() - 4) + ".gdb"; }

    QStringList selectTableItems() {
        QStringList items;
        for (QAction* item : child<QMenu>("SelectTable1")->actions())
            items << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
        return items;
    }

    TempDir temp;
    std::string programFolder;
    std::string calcTable;
    ScriptedPrompts prompts;
    ScriptedDesktop desktop;
    std::unique_ptr<NumerelProgram> program;
    QByteArray savedXdg;
    QByteArray savedXdgData;
};

}  // namespace numerel
