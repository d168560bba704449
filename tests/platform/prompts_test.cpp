#include "platform/prompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QLabel>
#include <QTimer>
#include <QTest>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>
#include <QPushButton>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/errors.h"
#include "platform/cursor_override.h"
#include "platform/numerel_application.h"
#include "platform/qt_desktop.h"
#include "platform/qt_prompts.h"
#include "platform/window_frames.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"

namespace numerel {
namespace {

TEST(QtFileFilter, TurnsPairsIntoQtFilters) {
    struct Case {
        const char* pairs;
        const char* qt;
    };
    const Case cases[] = {
        {"", ""},
        {"Gematria Table|*.tab", "Gematria Table (*.tab)"},
        {"Gematria DataBase|*.gdb|Text File|*.txt|Anyfile|*.*",
         "Gematria DataBase (*.gdb);;Text File (*.txt);;Anyfile (*.*)"},
        {"Tables|*.tab;*.TAB", "Tables (*.tab *.TAB)"},
        {"Lonely", "Lonely (*)"},
    };
    for (const Case& c : cases) EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.pairs)), QString::fromUtf8(c.qt)) << c.pairs;
}

// Plans are used up in the order they were made, one for each prompt, and every prompt is recorded
// in the same order.
TEST(ScriptedPrompts, AnswersWhatWasPlannedAndRecordsIt) {
    ScriptedPrompts prompts;
    prompts.expectQuestion("Append to open Words list?", Answer::Yes);
    prompts.expectError("Table too big or not found");
    prompts.expectOpenFile("/tmp/a.tab", "Gematria Table|*.tab");
    prompts.expectSaveFile("");
    EXPECT_EQ(prompts.question(nullptr, "Append to open Words list?"), Answer::Yes);
    prompts.error(nullptr, "Table too big or not found");
    FileDialogOptions options;
    options.filter = "Gematria Table|*.tab";
    EXPECT_EQ(prompts.openFile(nullptr, options), "/tmp/a.tab");
    EXPECT_EQ(prompts.saveFile(nullptr, {}), "");
    // Four prompts came, but only the error sounds a beep.
    EXPECT_EQ(prompts.beeps(), 1);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(prompts.asked().size(), 4u);
    EXPECT_EQ(prompts.asked()[1].kind, ScriptedPrompts::Kind::Error);
    EXPECT_EQ(prompts.asked()[1].text, "Table too big or not found");
    EXPECT_EQ(prompts.pending(), 0u);
}

TEST(ScriptedPrompts, UnplannedPromptFailsAndAnswersNo) {
    ScriptedPrompts prompts;
    Answer answer = Answer::Yes;
    // The macro passes only if the statement raises exactly one non-fatal failure whose message
    // contains the given text. The answer starts as Yes, so the No checked afterwards must have
    // come from the call.
    EXPECT_NONFATAL_FAILURE(answer = prompts.question(nullptr, "Replace?"), "unexpected question: \"Replace?\"");
    EXPECT_EQ(answer, Answer::No);
}

// A prompt can miss its plan in two ways, by its kind or by its text, and both must be reported.
// The second check uses a fresh object so that it doesn't depend on what the first mismatch left
// planned.
TEST(ScriptedPrompts, PromptOtherThanPlannedFails) {
    ScriptedPrompts prompts;
    prompts.expectQuestion("Recalc a.gdb using a.tab?", Answer::Yes);
    EXPECT_NONFATAL_FAILURE(prompts.information(nullptr, "Words Not Found"), "planned was question");
    ScriptedPrompts other;
    other.expectQuestion("Recalc a.gdb using a.tab?", Answer::Yes);
    EXPECT_NONFATAL_FAILURE(other.question(nullptr, "Recalc b.gdb using a.tab?"), "Recalc b.gdb");
}

// A prompt that never comes raises no failure by itself during the test, so expectAllAnswered has
// to be called to report it.
TEST(ScriptedPrompts, LeftoverPlansFailAtTheEnd) {
    ScriptedPrompts prompts;
    prompts.expectError("Words too big or not found");
    EXPECT_NONFATAL_FAILURE(prompts.expectAllAnswered(), "\"Words too big or not found\" never came");
}

TEST(ScriptedPrompts, FindNextWithoutFindDialogFails) {
    ScriptedPrompts prompts;
    EXPECT_NONFATAL_FAILURE(prompts.findNext("x"), "no find dialog");
    QString got;
    // The dialog must be planned before the window shows it. showFind then hands over the window's
    // handler, and findNext acts as the button by calling it with the text.
    prompts.expectFind();
    prompts.showFind(nullptr, [&](const QString& text) { got = text; });
    prompts.findNext("abc");
    EXPECT_EQ(got, "abc");
}

TEST(ScriptedPrompts, ReplaceButtonsReachTheWindowsHandlers) {
    ScriptedPrompts prompts;
    EXPECT_NONFATAL_FAILURE(prompts.replace("a", "b"), "no replace dialog");
    EXPECT_NONFATAL_FAILURE(prompts.replaceAll("a", "b"), "no replace dialog");
    QStringList calls;
    prompts.expectReplace();
    prompts.showReplace(nullptr, {[&](const QString& find) { calls << "next " + find; },
                                  [&](const QString& find, const QString& replacement, bool all) {
                                      // Each call is written down as one string, so a single list
                                      // comparison checks the handler chosen, both texts, the flag
                                      // and the order.
                                      calls << (all ? "all " : "once ") + find + ">" + replacement;
                                  }});
    // With a replace dialog open, findNext goes to the first of that dialog's two handlers. An
    // empty replacement is passed on as it is, which gives "all c>" below.
    prompts.findNext("x");
    prompts.replace("a", "b");
    prompts.replaceAll("c", "");
    EXPECT_EQ(calls, (QStringList{"next x", "once a>b", "all c>"}));
    prompts.expectAllAnswered();
}

// The value, word and description boxes of the reports: the instruction in
// the title is shown whole, inside the dialog as well, and the box returns
// what was typed or nothing when cancelled.
TEST(QtPromptsInput, TheInstructionShowsWholeAndTheTypedTextComesBack) {
    QtPrompts prompts;
    QWidget window;
    for (const QString& title : {QStringLiteral("Enter Value or Value Range as X-Y"),
                                QStringLiteral("Enter Word or first letters"),
                                QStringLiteral("Enter Description letters")}) {
        SCOPED_TRACE(title.toStdString());
        bool seen = false;
        // Queued before inputText because that call blocks until the dialog closes. The timer
        // fires in the dialog's event loop, while the captured locals are still alive.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Set once the dialog has been found; checked after the call, it shows that the lambda
            // really met an input dialog.
            seen = true;
            EXPECT_EQ(dialog->windowTitle(), title);
            EXPECT_GE(dialog->width(), QFontMetrics(dialog->font()).horizontalAdvance(title) + 100)
                << "room for the whole title beside the title bar's buttons";
            // The label is found by its text, since the dialog may hold other labels.
            QLabel* label = nullptr;
            for (QLabel* l : dialog->findChildren<QLabel*>())
                if (l->text() == title) label = l;
            ASSERT_NE(label, nullptr) << "the instruction shows inside the dialog";
            // A label narrower than its size hint would cut the text off.
            EXPECT_GE(label->width(), label->sizeHint().width()) << "and is not cut there";
            auto* field = dialog->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            // The box opens with the initial text given to inputText, which the typed range then
            // replaces.
            EXPECT_EQ(field->text(), "Value");
            field->setText("10-20");
            dialog->accept();
        });
        EXPECT_EQ(prompts.inputText(&window, title, {}, QStringLiteral("Value")), QStringLiteral("10-20"));
        EXPECT_TRUE(seen);
    }
    // Closes the next box as Cancel would. The result must be no value at all, which a caller can
    // tell apart from an empty text that was accepted.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(prompts.inputText(&window, QStringLiteral("Enter Word or first letters"), {}, {}), std::nullopt);
}

// A dialog that belongs to one window, asked while the user was in another
// (a message of the calculator's from the utilities): the keyboard goes back
// to the window the user was in, to the control that had it.
TEST(QtPromptsKeyboard, TheWindowTheUserWasInGetsTheKeyboardBackAfterEveryDialog) {
    QtPrompts prompts;
    QWidget owner;
    owner.setGeometry(10, 10, 200, 120);
    owner.show();
    QWidget user;
    user.setGeometry(300, 10, 200, 120);
    auto* first = new QLineEdit(&user);
    auto* second = new QLineEdit(&user);
    second->move(0, 40);
    user.show();
    user.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&user));
    second->setFocus();
    const auto closeTheDialog = [] {
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) static_cast<QDialog*>(dialog)->reject();
        });
    };
    closeTheDialog();
    prompts.information(&owner, QStringLiteral("Done"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&user));
    EXPECT_EQ(QApplication::focusWidget(), second);
    closeTheDialog();
    prompts.questionDefaultNo(&owner, QStringLiteral("Delete?"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&user));
    EXPECT_EQ(QApplication::focusWidget(), second);
    QDialog modal(&owner);
    closeTheDialog();
    prompts.showModal(modal);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&user));
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_NE(first, QApplication::focusWidget());
}

// The window that asks for dialogs in the placement tests, near the top left.
void showOpener(QWidget& opener) {
    opener.setWindowTitle(QStringLiteral("Opener"));
    // Small and near the corner, so that there is free room to its right and below it. The size
    // excludes the window frame, which is why the tests measure with frameGeometry.
    opener.setGeometry(10, 10, 200, 120);
    opener.show();
}

QWidget* shownHelpWindow() {
    // Looks the help window up by object name, as the desktop object doesn't hand it out. Hidden
    // windows are passed over, so one left from an earlier help request is not mistaken for the
    // current one; null means that none is shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("HelpWindow") && w->isVisible()) return w;
    return nullptr;
}

// A message, a modal window and the help go beside the window that asked:
// on its right where that is free, else where they cover neither it nor
// the program's other windows.
TEST(QtPromptsPlacement, DialogsAndHelpGoBesideTheWindowThatAskedAndCoverNoWindow) {
    // Says which other windows are on the screen: none, one where a dialog would go first, or
    // windows covering all the room around the opener.
    enum class Other { None, OnTheRight, EverywhereElse };
    struct Case {
        const char* name;
        Other other;
    };
    for (const Case& c : {Case{"room on the right", Other::None}, Case{"another window on the right", Other::OnTheRight},
                          Case{"no room left: still off the opener", Other::EverywhereElse}}) {
        SCOPED_TRACE(c.name);
        QtPrompts prompts;
        QWidget opener;
        showOpener(opener);
        // The available area leaves out panels and docks, so a dialog inside it can be reached
        // whole.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget other;
        other.setWindowTitle(QStringLiteral("Other"));
        if (c.other == Other::OnTheRight) other.setGeometry(opener.frameGeometry().right() + 10, 10, 300, 400);
        if (c.other != Other::None) other.show();
        // Everywhere but the opener, two windows deep: any place off the
        // opener covers twice what a place over it covers.
        std::vector<std::unique_ptr<QWidget>> fillers;
        if (c.other == Other::EverywhereElse) {
            const QRect o = opener.frameGeometry();
            other.hide();
            // Two areas fill the screen around the opener without overlapping: everything to its
            // right, and the column below it. If the opener's frame ends at x = 209, the first
            // area starts at 219 and the second ends at 218.
            for (const QRect& area : {QRect(QPoint(o.right() + 10, screen.top()), screen.bottomRight()),
                                      QRect(QPoint(screen.left(), o.bottom() + 10), QPoint(o.right() + 9, screen.bottom()))})
                for (int deep = 0; deep < 2; ++deep) {
                    fillers.push_back(std::make_unique<QWidget>());
                    // Pulled in by two pixels on each side, so neighbouring fillers don't touch.
                    fillers.back()->setGeometry(area.marginsRemoved(QMargins(2, 2, 2, 2)));
                    fillers.back()->show();
                }
        }
        // Every case demands that the frame lies on the screen and off the opener. The exact
        // position is checked only when the right side is free, and with fillers everywhere some
        // overlap with them can't be avoided.
        const auto expectBeside = [&](const QRect& frame, const char* what) {
            SCOPED_TRACE(what);
            EXPECT_TRUE(screen.contains(frame));
            EXPECT_FALSE(frame.intersects(opener.frameGeometry()));
            if (c.other == Other::OnTheRight) {
                EXPECT_FALSE(frame.intersects(other.frameGeometry()));
            } else if (c.other == Other::None) {
                // QRect::right() is the last column inside the frame, so 1 leads to the first
                // column outside and 4 is the gap. An opener ending at x = 209 puts the dialog at
                // x = 214, with both tops level.
                EXPECT_EQ(frame.left(), opener.frameGeometry().right() + 1 + 4);
                EXPECT_EQ(frame.top(), opener.frameGeometry().top());
            }
        };

        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            expectBeside(box->frameGeometry(), "message");
            // Clicking a button ends the message's event loop, which lets question return Yes.
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(prompts.question(&opener, QStringLiteral("Replace the file?")), Answer::Yes);
        EXPECT_TRUE(seen);

        // showModal receives just the dialog, so the parent given here is what ties it to the
        // opener.
        QDialog window(&opener);
        window.resize(200, 150);
        QTimer::singleShot(0, [&] {
            expectBeside(window.frameGeometry(), "modal window");
            window.accept();
        });
        EXPECT_EQ(prompts.showModal(window), QDialog::Accepted);

        // The help window (560 x 480) is placed among these windows by the
        // test below; here, only beside the opener with room on its right.
        if (c.other != Other::None) continue;
        // No help pages are needed, since only the window's frame is examined; it must appear even
        // if its folder doesn't exist.
        QtDesktop desktop(QStringLiteral("/nonexistent help folder"));
        desktop.showHelp(&opener, 1);
        QWidget* helpWindow = shownHelpWindow();
        ASSERT_NE(helpWindow, nullptr);
        expectBeside(helpWindow->frameGeometry(), "help");
    }
}

// Where the help window fits only over a window that dialogs keep clear of
// (a keypad), it is made smaller, down to a readable size, beside it.
TEST(QtPromptsPlacement, HelpShrinksRatherThanCoverAWindowKeptClear) {
    QWidget opener;
    showOpener(opener);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget keypad;
    keypad.setWindowTitle(QStringLiteral("Keypad"));
    // Sized so that the full help window fits nowhere beside it. On a 1920 x 1080 screen starting
    // at 0, the keypad is 1680 x 680 and covers rows 2 to 681. That leaves 398 rows below it,
    // fewer than the 480 the help window would like, and only a narrow strip at either side.
    keypad.setGeometry(QRect(QPoint(opener.frameGeometry().right() + 10, screen.top() + 2), QSize(screen.width() - 240, screen.height() - 400)));
    // This mark is what makes the help window shrink instead of covering the keypad, so it has to
    // be set before the help is asked for.
    keepClearOfDialogs(keypad);
    keypad.show();

    QtDesktop desktop(QStringLiteral("/nonexistent help folder"));
    desktop.showHelp(&opener, 1);
    QWidget* help = shownHelpWindow();
    ASSERT_NE(help, nullptr);
    const QRect frame = help->frameGeometry();
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_FALSE(frame.intersects(opener.frameGeometry()));
    EXPECT_FALSE(frame.intersects(keypad.frameGeometry()));
    EXPECT_LT(help->height(), 480) << "made smaller";
    // Together with the next line this is the lower limit of the shrinking: the help may give up
    // some of its 560 x 480, but not go below 400 x 300.
    EXPECT_GE(help->width(), 400);
    EXPECT_GE(help->height(), 300);
}

TEST(QtPromptsReplace, ButtonsCallTheHandlersAndNeedASearchText) {
    QtPrompts prompts;
    QWidget window;
    QStringList calls;
    prompts.showReplace(&window, {[&](const QString& find) { calls << "next " + find; },
                                  [&](const QString& find, const QString& replacement, bool all) {
                                      calls << (all ? "all " : "once ") + find + ">" + replacement;
                                  }});
    // Searching among the window's children also proves that the dialog belongs to the window that
    // asked for it.
    auto* dialog = window.findChild<QDialog*>("ReplaceDialog1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Replace");
    auto* findText = dialog->findChild<QLineEdit*>("FindText");
    auto* replaceText = dialog->findChild<QLineEdit*>("ReplaceText");
    auto* next = dialog->findChild<QPushButton*>("FindNext");
    auto* once = dialog->findChild<QPushButton*>("Replace");
    auto* all = dialog->findChild<QPushButton*>("ReplaceAll");
    ASSERT_TRUE(findText && replaceText && next && once && all);
    // Nothing has been typed yet, and without a search text none of the three buttons may reach a
    // handler.
    for (QPushButton* button : {next, once, all}) EXPECT_FALSE(button->isEnabled());
    findText->setText("cat");
    replaceText->setText("dog");
    for (QPushButton* button : {next, once, all}) EXPECT_TRUE(button->isEnabled());
    // Find next passes on just the search text, so "dog" is missing from the first recorded call.
    next->click();
    once->click();
    all->click();
    EXPECT_EQ(calls, (QStringList{"next cat", "once cat>dog", "all cat>dog"}));

    // Shown for another window, the dialog belongs to that one.
    QWidget other;
    // Empty handlers will do, as no button is pressed this time. The dialog now belongs to a
    // window declared after prompts, so it is destroyed with that window before prompts itself;
    // prompts must not count on its dialog still being there.
    prompts.showReplace(&other, {});
    EXPECT_EQ(window.findChild<QDialog*>("ReplaceDialog1"), nullptr);
    EXPECT_NE(other.findChild<QDialog*>("ReplaceDialog1"), nullptr);
}

TEST(ScriptedPrompts, ModalWindowIsActedOnAndClosed) {
    ScriptedPrompts prompts;
    QDialog dialog;
    dialog.setWindowTitle("Input Word File Parsing");
    // The dialog owns the button and deletes it.
    auto* go = new QPushButton("Go!", &dialog);
    QObject::connect(go, &QPushButton::clicked, &dialog, &QDialog::accept);

    prompts.expectModal("Input Word File Parsing", [](QDialog& shown) {
        EXPECT_TRUE(shown.isVisible());
        // No name is needed to find the button, as the dialog has just this one. Its click accepts
        // the dialog, which gives showModal its result.
        shown.findChild<QPushButton*>()->click();
    });
    EXPECT_EQ(prompts.showModal(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    // Left open, it is closed as by its title bar.
    prompts.expectModal("Input Word File Parsing", nullptr);
    // The same dialog is shown a second time, with no action planned. It must still be closed, or
    // showModal would have no result to return.
    EXPECT_EQ(prompts.showModal(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ScriptedPrompts, OpenDialogRefusesAReadOnlyFileOnlyWhenAskedTo) {
    TempDir dir;
    const QString readOnly = QString::fromStdString(dir.write("words.txt", "x"));
    const QString writable = QString::fromStdString(dir.write("other.txt", "y"));
    // Locks only the first file; the other stays writable for comparison. Where the lock doesn't
    // take hold the test is skipped, as no file would then be refused.
    Unwritable locked(readOnly.toStdString());
    if (!locked.holds()) GTEST_SKIP() << locked.why();

    FileDialogOptions options;
    // The option is off by default, so even a locked file passes.
    EXPECT_EQ(readOnlyRefusal(options, readOnly), std::nullopt);
    options.refuseReadOnly = true;
    EXPECT_EQ(readOnlyRefusal(options, writable), std::nullopt);
    EXPECT_EQ(readOnlyRefusal(options, readOnly), readOnly + "\nThis file is read-only. Choose another file.");

    // The scripted dialog acts as the real one: warning, then the dialog again.
    ScriptedPrompts prompts;
    // These three plans are used up by a single openFile call: the locked file is chosen, the
    // warning follows, and the dialog comes again for the writable one.
    prompts.expectOpenFile(readOnly);
    prompts.expectWarning(readOnly + "\nThis file is read-only. Choose another file.");
    prompts.expectOpenFile(writable);
    EXPECT_EQ(prompts.openFile(nullptr, options), writable);
    EXPECT_EQ(prompts.beeps(), 1);
    // The same locked file is now returned straight away, because these options don't refuse it.
    // No warning is planned, so one would fail the test.
    prompts.expectOpenFile(readOnly);
    EXPECT_EQ(prompts.openFile(nullptr, FileDialogOptions{}), readOnly);
    prompts.expectAllAnswered();
}

// Runs a given function while an event is being delivered, so that an exception leaves an event
// handler just as it would in a running window.
class Thrower : public QObject {
public:
    explicit Thrower(std::function<void()> what) : what_(std::move(what)) {}
    bool event(QEvent* e) override {
        // Reacts to the posted test event alone; other events, such as those Qt sends by itself,
        // take the normal path. When the function throws, the line below is not reached.
        if (e->type() == QEvent::User) what_();
        return QObject::event(e);
    }

private:
    std::function<void()> what_;
};

TEST(GeneralErrorBox, UncaughtErrorIsShownAndTheProgramGoesOn) {
    // The box is shown by the program's own application class, so the test program must have
    // created that one and not a plain QApplication.
    auto* app = qobject_cast<NumerelApplication*>(qApp);
    ASSERT_NE(app, nullptr);
    ScriptedPrompts prompts;
    // The application gets the address of a local object, so it has to be set back to null before
    // this test ends.
    app->setErrorPrompts(&prompts);
    prompts.expectError("Integer overflow");
    prompts.expectError("Unknown error");

    bool busyCursorReleased = false;
    // The busy cursor is a local, so leaving by the exception must destroy it and restore the
    // normal cursor before the error is shown to the user.
    Thrower overflow([&] {
        CursorOverride busy;
        throw IntegerOverflow();
    });
    // An int carries no message and is no standard exception, which is why the general text
    // "Unknown error" is expected for it.
    Thrower odd([] { throw 42; });
    // Posted events must be on the heap, as Qt deletes them after delivery. Both are queued before
    // either runs, so the second arrives only if the first exception didn't stop the event
    // handling.
    QCoreApplication::postEvent(&overflow, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&odd, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // A null override cursor means that none is left on the stack. It is read right after the
    // events, before the prompts are detached.
    busyCursorReleased = QGuiApplication::overrideCursor() == nullptr;

    app->setErrorPrompts(nullptr);
    EXPECT_TRUE(busyCursorReleased);
    EXPECT_EQ(prompts.beeps(), 2);
    prompts.expectAllAnswered();
}

}  // namespace
}  // namespace numerel
