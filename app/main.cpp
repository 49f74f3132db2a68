// Program entry: the application object, the one window, the message loop.
#include "app/Identity.h"
#include "platform/Guard.h"
#include "platform/QtPlatform.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    // The window is laid out in pixels and must not grow with the screen's dpi.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    try {
        QApplication app(argc, argv);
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
