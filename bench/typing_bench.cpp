// Calculate as you type on an input of 100,000 characters: what one key
// costs, through the calculator's steps for a change of its input. The
// evaluation alone (the input's bytes, the text before the description, the
// logged scan); then the round on the window's controls: a key typed into a
// text field that holds the input, its text taken as the calculator takes
// it, the total shown with its tip and drawn (goal: within 50 ms a key), and
// with the decision lines written in the decisions panel as well. Runs on
// the offscreen platform.
//
// A key at the end rewrites the last decision lines only; one at the start
// changes them all, and the panel writes them after the total is drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/table.h"
#include "core/wordlist.h"
#include "platform/text_encoding.h"
#include "windows/decisions_window.h"
#include "windows/number_panel.h"

namespace {

using namespace numerel;

constexpr int kCharacters = 100000;

QApplication& application() {
    static int argc = 1;
    static char name[] = "typing_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// The Hebrew letters with their standard values, finals as their letters.
EvalTable hebrewTable() {
    const char* letters[] = {"א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט", "י", "כ", "ל", "מ", "נ",
                             "ס", "ע", "פ", "צ", "ק", "ר", "ש", "ת", "ך", "ם", "ן", "ף", "ץ"};
    const int values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400,
                          20, 40, 50, 80, 90};
    std::vector<std::string> lines;
    for (size_t i = 0; i < std::size(letters); ++i)
        lines.push_back(std::string(letters[i]) + "=" + std::to_string(values[i]));
    return buildEvalTable(lines);
}

EvalTable englishTable() {
    std::vector<std::string> lines;
    for (char c = 'a'; c <= 'z'; ++c) lines.push_back(std::string(1, c) + "=" + std::to_string(c - 'a' + 1));
    lines.push_back("th=400");
    return buildEvalTable(lines);
}

// Words separated by spaces up to 100,000 characters.
QString input(bool hebrew) {
    const char* hebrewWords[] = {"שלום", "אלהים", "בראשית", "ארץ", "שמים", "מים", "אור", "יום", "לילה", "אדם"};
    const char* englishWords[] = {"and", "the", "of", "that", "shall", "unto", "lord", "thou", "thy", "God"};
    std::mt19937 random(7);
    QString text;
    while (text.size() < kCharacters) {
        text += QString::fromUtf8(hebrew ? hebrewWords[random() % 10] : englishWords[random() % 10]);
        text += QLatin1Char(' ');
    }
    text.truncate(kCharacters);
    return text;
}

// Arg 1: Hebrew, 0: English.
void EvaluationOfAKey(benchmark::State& state) {
    const bool hebrew = state.range(0) == 1;
    const EvalTable table = hebrew ? hebrewTable() : englishTable();
    const QString text = input(hebrew);
    int32_t total = 0;
    size_t lines = 0;
    for (auto _ : state) {
        DecisionLog log;
        total = funcEvaluateLogged(evaluatedText(typedToBytes(text), {}), table, log);
        lines = log.size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["decision_lines"] = static_cast<double>(lines);
    state.SetLabel(hebrew ? "Hebrew" : "English");
}

// The calculator's steps for one change of its input, on its kinds of
// controls; writeDecisions: the decision lines too, as the panel writes
// them (at once, or on the next turn of the event loop when there are many).
struct TypingRound {
    explicit TypingRound(bool hebrew, bool atStart)
        : hebrew(hebrew), table(hebrew ? hebrewTable() : englishTable()), decisions(calculator) {
        calculator.resize(400, 200);
        field = new QPlainTextEdit(&calculator);
        shown = new QLineEdit(&calculator);
        field->setPlainText(input(hebrew));
        field->moveCursor(atStart ? QTextCursor::Start : QTextCursor::End);
        calculator.show();
        decisions.show();
        QApplication::processEvents();
    }
    // A key typed, then taken back every other time, so the input stays
    // near its length; the total drawn.
    void key() {
        const bool back = ++keys % 2 == 0;
        const QString letter = hebrew ? QStringLiteral("א") : QStringLiteral("a");
        QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backspace : 0, Qt::NoModifier, back ? QString() : letter);
        QApplication::sendEvent(field, &press);
        DecisionLog log;
        const int32_t total = funcEvaluateLogged(evaluatedText(typedToBytes(field->toPlainText()), {}), table, log);
        shown->setText(QString::number(total));
        shown->setToolTip(numberPropertiesTip(QStringLiteral("Word total"), total));
        decisions.showTypedDecisions(std::move(log));
        shown->repaint();
        field->repaint();
    }

    bool hebrew;
    EvalTable table;
    QWidget calculator;
    QPlainTextEdit* field = nullptr;
    QLineEdit* shown = nullptr;
    DecisionsWindow decisions;
    int keys = 0;
};

// Args: 1 Hebrew, 0 English; 0 a key at the end, where typing goes on, 1 at
// the start, which changes every decision line after it.
void KeyUntilItsTotalIsShown(benchmark::State& state) {
    application();
    TypingRound round(state.range(0) == 1, state.range(1) == 1);
    for (auto _ : state) {
        round.key();
        state.PauseTiming();
        QApplication::processEvents();  // the decisions written
        state.ResumeTiming();
    }
    state.SetLabel(std::string(round.hebrew ? "Hebrew" : "English") + (state.range(1) == 1 ? ", at the start" : ", at the end"));
}

void KeyWithItsDecisionsWritten(benchmark::State& state) {
    application();
    TypingRound round(state.range(0) == 1, state.range(1) == 1);
    for (auto _ : state) {
        round.key();
        QApplication::processEvents();
    }
    state.SetLabel(std::string(round.hebrew ? "Hebrew" : "English") + (state.range(1) == 1 ? ", at the start" : ", at the end"));
}

}  // namespace

BENCHMARK(EvaluationOfAKey)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyUntilItsTotalIsShown)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(KeyWithItsDecisionsWritten)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
