// SPDX-License-Identifier: MIT
// Time of one keystroke in the length input, through the real widget, until the eight
// result fields hold their new text. A digit is typed and deleted in turn, so every
// keystroke changes the length and runs the whole recalculation.
//
//   BM_Keystroke/<shape>/<load-case list index>          the keystroke and its handler
//   BM_KeystrokePainted/<shape>/<load-case list index>   the same plus the repaint it posts
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "calc/Profil.h"
#include "calc/Shapes.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/QtPlatform.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using kurvex::profil;
using kurvex::TForm1;

constexpr kurvex::LANGID kUsEnglish = 0x0409;

// The eight result fields, section properties first, in the order the window writes them.
constexpr std::array<const char *, 8> kResultFields{
    "EditFlaeche",      "EditMasse",       "EditTraegheitsmoment", "EditWiderstandsmoment",
    "EditDurchbiegung", "EditBiegemoment", "EditSpannung",         "EditDehnung",
};

// A window with a shape and a load case chosen, the length input focused and its cursor at the end.
struct Window {
    Window(int shape, int loadCase)
    {
        // The start-up warning is answered at once.
        kurvex::setBoxPresenter([](const kurvex::BoxRequest &) {});
        form = std::make_unique<TForm1>(kUsEnglish);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            std::fprintf(stderr, "window not exposed\n");
        form->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(shape))->click();
        auto *list = form->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        list->setCurrentIndex(loadCase);
        emit list->activated(loadCase);
        laenge = form->findChild<QLineEdit *>(QStringLiteral("EditLaenge"));
        for (std::size_t i = 0; i < kResultFields.size(); ++i)
            results[i] = form->findChild<QLineEdit *>(QString::fromLatin1(kResultFields[i]));
        laenge->setFocus();
        laenge->end(false);
        QApplication::processEvents();
    }

    std::array<QString, 8> texts() const
    {
        std::array<QString, 8> t;
        for (std::size_t i = 0; i < results.size(); ++i)
            t[i] = results[i]->text();
        return t;
    }

    // The eight texts the window should show for the record with `length`, computed apart from it.
    std::array<QString, 8> expected(int shape, int loadCase, double length) const
    {
        profil p = form->Profil1;
        p.laenge = length;
        std::array<double, 8> v{};
        kurvex::computeSection(p, *kurvex::shapeByNumber(shape), [&](kurvex::Quantity q, double value) {
            v[static_cast<std::size_t>(q)] = value;
        });
        (p.*kurvex::kLoadCases.at(static_cast<std::size_t>(loadCase)).operation)();
        v[4] = p.durchbiegung;
        v[5] = p.biegemoment;
        v[6] = p.spannung;
        v[7] = p.dehnung;
        std::array<QString, 8> t;
        for (std::size_t i = 0; i < v.size(); ++i)
            t[i] = QString::fromStdString(
                kurvex::FloatToStr(form->Runden(v[i], p.praezision), kurvex::userDecimalSeparator()));
        return t;
    }

    // One keystroke: a digit or Backspace. Kept out of line so that a profiler can collect
    // exactly this (valgrind --toggle-collect='*Window::key*').
    [[gnu::noinline]] void key(bool digit)
    {
        if (digit)
            QTest::keyClick(laenge, '5');
        else
            QTest::keyClick(laenge, Qt::Key_Backspace);
    }

    // The update requests the keystroke posted: layout and painting into the backing store.
    [[gnu::noinline]] void repaint() { QApplication::processEvents(); }

    std::unique_ptr<TForm1> form;
    QLineEdit *laenge = nullptr;
    std::array<QLineEdit *, 8> results{};
};

// Types one digit and deletes it again outside the timing; both must leave the right texts,
// and those that depend on the length must differ from the ones before.
bool verify(Window &w, int shape, int loadCase, std::string &why)
{
    const QString before = w.laenge->text();
    const auto textsBefore = w.texts();
    w.key(true);
    const QString typed = w.laenge->text();
    const auto textsTyped = w.texts();
    if (typed != before + QLatin1Char('5')) {
        why = "the digit did not reach the length input";
        return false;
    }
    if (textsTyped != w.expected(shape, loadCase,
                                 kurvex::StrToFloat(typed.toStdString(), kurvex::userDecimalSeparator()))) {
        why = "a result field does not show the value for the typed length";
        return false;
    }
    // Area, second moment and section modulus do not depend on the length; mass and the beam results do.
    for (std::size_t i : {1u, 4u, 5u, 6u, 7u})
        if (textsTyped[i] == textsBefore[i]) {
            why = std::string(kResultFields[i]) + " did not change";
            return false;
        }
    w.key(false);
    if (w.laenge->text() != before || w.texts() != textsBefore) {
        why = "Backspace did not bring back the texts before";
        return false;
    }
    return true;
}

void keystroke(benchmark::State &state, bool repaint)
{
    const int shape = static_cast<int>(state.range(0));
    const int loadCase = static_cast<int>(state.range(1));
    Window w(shape, loadCase);
    std::string why;
    if (!verify(w, shape, loadCase, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    bool digit = true;
    for (auto _ : state) {
        w.key(digit);
        digit = !digit;
        if (repaint)
            w.repaint();
        benchmark::DoNotOptimize(w.results[7]);
    }
    // Leave the input as found, outside the timing.
    if (!digit)
        w.key(false);
    state.SetLabel("shape " + std::to_string(shape) + ", load case " + std::to_string(loadCase + 1));
}

void BM_Keystroke(benchmark::State &state)
{
    keystroke(state, false);
}
void BM_KeystrokePainted(benchmark::State &state)
{
    keystroke(state, true);
}

// Shapes 1, 5 and 10; list index 1 is load case 2.
BENCHMARK(BM_Keystroke)->Args({1, 1})->Args({5, 1})->Args({10, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokePainted)->Args({1, 1})->Args({5, 1})->Args({10, 1})->Unit(benchmark::kMicrosecond);

// The offscreen platform warns at every fixed-size layout pass that it cannot pass size hints on;
// thousands of those lines would bury the results.
QtMessageHandler nextHandler = nullptr;

void dropSizeHintWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support propagateSizeHints")))
        return;
    if (nextHandler)
        nextHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    nextHandler = qInstallMessageHandler(dropSizeHintWarning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurvex"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
