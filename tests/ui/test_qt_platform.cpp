// SPDX-License-Identifier: MIT
// The Qt side of the platform: the real message box and the decimal symbol.
#include "platform/MessageBox.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace kurvex {
namespace {

// What showAndClose reads off the live box before closing it: buttons is the number of buttons on
// the box, and okHasPicture is whether the Ok button carries an icon.
struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool applicationModal = false;
    bool okHasPicture = false;
};

// Shows one box through the real presenter and closes it from the event loop it runs.
Seen showAndClose(const BoxRequest &request)
{
    // The presenter already in place is kept and put back once the box closes, so the Qt boxes
    // installed next do not stay active for later tests.
    const BoxPresenter previous = setBoxPresenter(nullptr);
    installQtMessageBoxes();
    Seen seen;
    // A zero-delay timer fires only once an event loop runs. Here that loop is the modal one
    // showBox starts, so the box already exists when the lambda looks for it.
    QTimer::singleShot(0, qApp, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(),
                box->text(),
                box->icon(),
                static_cast<int>(box->buttons().size()),
                box->windowModality() == Qt::ApplicationModal,
                !box->button(QMessageBox::Ok)->icon().isNull()};
        // Clicking Ok ends that modal loop and lets showBox return; without it the test would wait
        // forever.
        box->button(QMessageBox::Ok)->click();
    });
    showBox(request);
    setBoxPresenter(previous);
    return seen;
}

TEST(QtMessageBox, ErrorBoxHasTitleTextStopIconAndOneOkButton)
{
    // The request fields in order are title, text, icon and owner.
    const Seen seen =
        showAndClose({"Kurvex", "Floating point overflow.", BoxIcon::Error, BoxOwner::ActiveWindow});
    EXPECT_EQ(seen.title.toStdString(), "Kurvex");
    EXPECT_EQ(seen.text.toStdString(), "Floating point overflow.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.applicationModal);
}

TEST(QtMessageBox, WarningHasNoIconAndKeepsUmlauts)
{
    // Only title and text are given, so icon and owner come from the BoxRequest defaults, and this
    // test expects those to show no icon.
    const Seen seen =
        showAndClose({"Warnung", "Die Berechnungen stellen lediglich einen ungefähren Wert da!"});
    EXPECT_EQ(seen.title, QStringLiteral("Warnung"));
    EXPECT_EQ(seen.text, QStringLiteral("Die Berechnungen stellen lediglich einen ungefähren Wert da!"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
}

// The style of a desktop that puts pictures on dialog buttons, as X11 without a desktop
// theme does; the offscreen platform does not. Qt's own style again afterwards.
class PicturesOnButtons : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Answers 1, meaning yes, only for the button-icon hint, and leaves every other hint to
        // the wrapped style.
        return hint == SH_DialogButtonBox_ButtonsHaveIcons
                   ? 1
                   : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
struct ScopedPicturesOnButtons {
    // This member is initialised before the constructor body runs, so it holds the name of the
    // style in place before that style is replaced.
    const QString previous = QApplication::style()->name();
    // QApplication takes ownership of the new style; the destructor brings the earlier style back
    // by name.
    ScopedPicturesOnButtons() { QApplication::setStyle(new PicturesOnButtons); }
    ~ScopedPicturesOnButtons() { QApplication::setStyle(previous); }
};

TEST(QtMessageBox, OkButtonShowsNoPictureWhereTheDesktopWouldAddOne)
{
    const ScopedPicturesOnButtons desktop;
    // Runs once with the default icon and owner, and once as an error box on the active window, so
    // both kinds are checked under the same style.
    for (const BoxRequest &request : {BoxRequest{"Warning", "The Calculations are round about Values!"},
                                      BoxRequest{"Kurvex", "x.", BoxIcon::Error, BoxOwner::ActiveWindow}}) {
        SCOPED_TRACE(request.title);
        const Seen seen = showAndClose(request);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_FALSE(seen.okHasPicture);
    }
}

TEST(DecimalSeparator, FollowsTheSystemUnlessReplaced)
{
    const QString system = QLocale::system().decimalPoint();
    // A single ASCII character is used as is, so a locale whose decimal point is ',' expects ','.
    // Anything longer or non-ASCII falls back to '.'.
    const char expected = system.size() == 1 && system.at(0).unicode() < 0x7F ? system.at(0).toLatin1() : '.';
    EXPECT_EQ(userDecimalSeparator(), expected);
    {
        // Each scope replaces the separator, and its end brings back the one before. So the nested
        // '.' gives way to ',' again, and then to the system's.
        ScopedDecimalSeparator comma(',');
        EXPECT_EQ(userDecimalSeparator(), ',');
        {
            ScopedDecimalSeparator point('.');
            EXPECT_EQ(userDecimalSeparator(), '.');
        }
        EXPECT_EQ(userDecimalSeparator(), ',');
    }
    EXPECT_EQ(userDecimalSeparator(), expected);
}

} // namespace
} // namespace kurvex
