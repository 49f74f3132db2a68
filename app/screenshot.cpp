// Renders the window to a PNG: kurvex_screenshot FILE [SHAPE 1-12] [LOAD CASE 1-4]
#include "platform/MessageBox.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurvex"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.png [SHAPE] [LOADCASE]\n", argv[0]);
        return 2;
    }
    kurvex::setBoxPresenter([](const kurvex::BoxRequest &) {}); // the warning is answered at once
    kurvex::TForm1 form;
    form.show();
    if (argc > 2)
        form.findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(argv[2]))->click();
    if (argc > 3) {
        auto *list = form.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        const int index = QString::fromLatin1(argv[3]).toInt() - 1;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    QApplication::processEvents();
    return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
