// SPDX-License-Identifier: MIT
// Start-up time and footprint: does what the program does up to the shown window, then ends.
//
//   kurvex_bench_startup [--session] [--quiet] [--mappings]
//
// Prints how long each step took from the top of main, the CPU time used by then, and how
// old the process was at the top of main and when exposed (from its start time in
// /proc/self/stat, which counts in clock ticks).
// --session then works the window like a user for a while (keystrokes, shape clicks,
// load-case changes, each followed by its repaint) so that the peak resident size covers a
// running program, not only a started one. --mappings ends with the resident memory by
// mapped file.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. Qt Test is not
// linked: the program does not load it, and its wait helpers sleep 10 ms between checks.
#include "app/Identity.h"
#include "platform/MessageBox.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWindow>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The age of this process in ms, from its start time (field 22 of /proc/self/stat, clock
// ticks after boot) and the boot-time clock; -1 when unreadable. Resolution: one clock tick.
double processAgeMs()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1;
    // The command name in field 2 may hold spaces; the fields after it follow its ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1e3 / ticksPerSecond;
}

// CPU time used by all threads of this process so far, in ms: unlike wall time it does not
// grow when other processes hold the cores.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs the event loop until the window is exposed; painting happens while the exposure is
// delivered. Gives up after five seconds.
bool waitUntilExposed(QWidget &window)
{
    QWindow *handle = window.windowHandle();
    if (!handle)
        return false;
    QElapsedTimer limit;
    limit.start();
    while (!handle->isExposed()) {
        if (limit.hasExpired(5000))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    QCoreApplication::processEvents(); // anything the exposure posted, such as a pending update
    return true;
}

void sendKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
}

void chooseLoadCase(QComboBox *list, int index)
{
    list->setCurrentIndex(index);
    emit list->activated(index);
    QCoreApplication::processEvents();
}

// Every shape twice, every load case with each, and per load case five digits typed and
// deleted in the length or the modulus input: 960 keystrokes, 24 shape clicks and 96
// load-case changes, and a language switch after each pass.
struct SessionCounts {
    int keystrokes = 0;
    int shapeClicks = 0;
    int loadCaseChanges = 0;
};

SessionCounts runSession(kurvex::TForm1 &form)
{
    SessionCounts n;
    auto *list = form.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    const std::array<QLineEdit *, 2> inputs{form.findChild<QLineEdit *>(QStringLiteral("EditLaenge")),
                                            form.findChild<QLineEdit *>(QStringLiteral("EditEmodul"))};
    for (int pass = 0; pass < 2; ++pass) {
        for (int shape = 1; shape <= 12; ++shape) {
            form.findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(shape))->click();
            QCoreApplication::processEvents();
            ++n.shapeClicks;
            for (int loadCase = 0; loadCase < 4; ++loadCase) {
                chooseLoadCase(list, loadCase);
                ++n.loadCaseChanges;
                QLineEdit *edit = inputs[static_cast<std::size_t>(loadCase % 2)];
                edit->setFocus();
                edit->end(false);
                for (int k = 0; k < 5; ++k) {
                    sendKey(edit, Qt::Key_0 + k + 1, QString::number(k + 1));
                    ++n.keystrokes;
                }
                for (int k = 0; k < 5; ++k) {
                    sendKey(edit, Qt::Key_Backspace, QString());
                    ++n.keystrokes;
                }
            }
        }
        form.findChild<QAction *>(pass == 0 ? QStringLiteral("German1") : QStringLiteral("English1"))
            ->trigger();
        QCoreApplication::processEvents();
    }
    return n;
}

// Where the resident memory is: /proc/self/smaps summed by mapped file, the anonymous
// mappings ("[anon]", heap and thread stacks) on their own; the largest first.
void printResidentByMapping()
{
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> kib;
    std::string line;
    std::string current;
    long total = 0;
    while (std::getline(smaps, line)) {
        if (line.empty())
            continue;
        // A mapping header starts with the address range "start-end"; its fields follow.
        const auto firstSpace = line.find(' ');
        if (firstSpace != std::string::npos && line.find('-') < firstSpace) {
            std::istringstream header(line);
            std::string range, perms, offset, device, inode, path;
            header >> range >> perms >> offset >> device >> inode;
            std::getline(header >> std::ws, path);
            current = path.empty() ? "[anon]" : path;
        } else if (line.rfind("Rss:", 0) == 0) {
            const long value = std::stol(line.substr(4));
            kib[current] += value;
            total += value;
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto &[name, value] : kib)
        sorted.emplace_back(value, name);
    std::sort(sorted.rbegin(), sorted.rend());
    long anonymous = 0;
    for (const auto &[name, value] : kib)
        if (name.front() == '[')
            anonymous += value;
    std::printf("resident now: %ld KiB, of it %ld KiB in mapped files (libraries, fonts), %ld KiB anonymous "
                "(heap, stacks, [anon])\n",
                total, total - anonymous, anonymous);
    for (std::size_t i = 0; i < sorted.size() && i < 20; ++i)
        std::printf("%8ld KiB  %s\n", sorted[i].first, sorted[i].second.c_str());
}

} // namespace

int main(int argc, char *argv[])
{
    const auto top = Clock::now();
    const double ageAtTop = processAgeMs();
    const double cpuAtTop = processCpuMs();

    bool session = false;
    bool quiet = false;
    bool mappings = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--session") == 0)
            session = true;
        else if (std::strcmp(argv[i], "--quiet") == 0)
            quiet = true;
        else if (std::strcmp(argv[i], "--mappings") == 0)
            mappings = true;
        else {
            std::fprintf(stderr, "usage: %s [--session] [--quiet] [--mappings]\n", argv[0]);
            return 2;
        }
    }

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurvex"));
    QApplication::setApplicationVersion(QString::fromLatin1(kurvex::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kurvex::kAppId));
    kurvex::setBoxPresenter([](const kurvex::BoxRequest &) {}); // the warning is answered at once
    const double appReady = msSince(top);

    auto form = std::make_unique<kurvex::TForm1>();
    const double windowBuilt = msSince(top);

    form->show();
    if (!waitUntilExposed(*form)) {
        std::fprintf(stderr, "the window was not exposed within 5 s\n");
        return 1;
    }
    const double exposed = msSince(top);
    const double ageAtExposed = processAgeMs();
    const double cpuAtExposed = processCpuMs();

    if (!quiet) {
        std::printf(
            "startup: QApplication %.1f ms, window built %.1f ms, exposed %.1f ms after the top of main\n",
            appReady, windowBuilt, exposed);
        std::printf("startup: CPU time %.1f ms before main, %.1f ms at exposed\n", cpuAtTop, cpuAtExposed);
        if (ageAtTop >= 0)
            std::printf("startup: process age at top of main %.0f ms, at exposed %.0f ms "
                        "(process start time, %ld ticks/s)\n",
                        ageAtTop, ageAtExposed, sysconf(_SC_CLK_TCK));
    }

    if (session) {
        const auto start = Clock::now();
        const SessionCounts n = runSession(*form);
        if (!quiet) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("session: %d keystrokes, %d shape clicks, %d load-case changes in %.0f ms; "
                        "peak resident %ld KiB\n",
                        n.keystrokes, n.shapeClicks, n.loadCaseChanges, msSince(start), usage.ru_maxrss);
        }
    }
    if (mappings)
        printResidentByMapping();
    return 0;
}
