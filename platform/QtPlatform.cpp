// SPDX-License-Identifier: MIT
#include "platform/QtPlatform.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QWidget>

namespace kurvex {

namespace {
// The application's style, but with buttons of a button box that show no picture.
class PlainButtons : public QProxyStyle {
public:
    PlainButtons() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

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
        // The old boxes' buttons carry no pictures. Asking the style for the OK button's
        // picture also makes Qt search the desktop's icon themes: a quarter of the start-up.
        PlainButtons plain;
        QMessageBox box(r.icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QString::fromStdString(r.title), QString::fromStdString(r.text),
                        QMessageBox::NoButton, owner);
        box.findChild<QDialogButtonBox *>()->setStyle(&plain);
        box.setStandardButtons(QMessageBox::Ok);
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

ScopedDecimalSeparator::~ScopedDecimalSeparator()
{
    separatorOverride() = previous_;
}

} // namespace kurvex
