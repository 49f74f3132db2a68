#include "platform/QtPlatform.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>

namespace kurvex {

namespace {
std::optional<char> &separatorOverride()
{
    static std::optional<char> value;
    return value;
}
} // namespace

void installQtMessageBoxes()
{
    setBoxPresenter([](const BoxRequest &r) {
        // An error box takes the mouse from whatever control held it.
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        QWidget *owner = r.owner == BoxOwner::ActiveWindow ? QApplication::activeWindow() : nullptr;
        QMessageBox box(r.icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QString::fromStdString(r.title), QString::fromStdString(r.text), QMessageBox::Ok,
                        owner);
        // No window of the program takes input while a box is open.
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    });
}

char userDecimalSeparator()
{
    if (separatorOverride())
        return *separatorOverride();
    const QString symbol = QLocale::system().decimalPoint();
    if (symbol.isEmpty() || symbol.at(0).unicode() > 0x7E || symbol.at(0).unicode() < 0x20)
        return '.';
    return static_cast<char>(symbol.at(0).unicode());
}

ScopedDecimalSeparator::ScopedDecimalSeparator(char separator) : previous_(separatorOverride())
{
    separatorOverride() = separator;
}

ScopedDecimalSeparator::~ScopedDecimalSeparator() { separatorOverride() = previous_; }

} // namespace kurvex
