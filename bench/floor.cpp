// SPDX-License-Identifier: MIT
// The floor for start-up time and memory: what any Qt program with this window must pay.
// The same form as Kurvex (menu bar with two items, the 69 components at their places),
// built by Qt alone: no pictures, no style sheets, no fonts of its own, no message box,
// shown at once.
#include "ui_Unit1.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    Ui::TForm1 form;
    form.setupUi(&window);
    window.show();
    return QApplication::exec();
}
