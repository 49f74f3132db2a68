// SPDX-License-Identifier: MIT
// Program entry: the application object, the one window, the message loop.
#include "app/Identity.h"
#include "platform/Guard.h"
#include "platform/QtPlatform.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Qt ends a start without a usable display with qFatal: abort() and a core file, after
// lines about plugins that tell a user nothing. Until the application object stands,
// Qt's messages are held back; a fatal one becomes one plain line and exit status 1.
std::vector<std::pair<QtMsgType, QString>> heldBack;
QString displayProblem; // the platform plugin's word on what failed

[[noreturn]] void noDisplay()
{
    const QString why =
        displayProblem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(displayProblem.trimmed());
    std::fprintf(stderr,
                 "kurvex: no graphical display could be opened%s; Kurvex needs an X11 or Wayland desktop "
                 "(DISPLAY or WAYLAND_DISPLAY)\n",
                 why.toLocal8Bit().constData());
    std::_Exit(1);
}

void holdBack(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        noDisplay();
    // The plugin loader gives up right after the plugin has said what failed.
    if (displayProblem.isEmpty() && context.category && qstrcmp(context.category, "qt.qpa.plugin") == 0)
        displayProblem = heldBack.empty() ? message : heldBack.back().second;
    heldBack.emplace_back(type, message);
}

// The application is up: Qt's own handler again, and what it said on the way.
void releaseHeldBack(QtMessageHandler previous)
{
    qInstallMessageHandler(previous);
    for (const auto &[type, message] : std::exchange(heldBack, {}))
        qt_message_output(type, QMessageLogContext(), message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt's high-dpi scaling stays on: the window is laid out in logical pixels and the
    // whole of it grows with the screen's scale, as the old desktop scaled such a window.
    try {
        const QtMessageHandler previous = qInstallMessageHandler(holdBack);
        QApplication app(argc, argv);
        releaseHeldBack(previous);
        QApplication::setApplicationName(QStringLiteral("Kurvex"));
        QApplication::setApplicationVersion(QString::fromLatin1(kurvex::kVersion));
        QGuiApplication::setDesktopFileName(QString::fromLatin1(kurvex::kAppId));
        kurvex::installQtMessageBoxes();

        std::unique_ptr<kurvex::TForm1> Form1;
        try {
            Form1 = std::make_unique<kurvex::TForm1>();
        } catch (...) {
            // The window could not be built: say why and end, without a window.
            kurvex::showException(std::current_exception());
            return 0;
        }
        Form1->show();
        QApplication::exec();
    } catch (...) {
        // Nothing may change the exit code.
    }
    return 0;
}
