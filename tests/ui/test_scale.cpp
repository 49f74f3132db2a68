// SPDX-License-Identifier: MIT
// The window at the screen scales people use. CTest runs this file once per screen dpi
// and QT_SCALE_FACTOR (tests/ui/CMakeLists.txt), and once on a Wayland compositor: the
// layout stays 754 x 320 logical pixels, the whole window grows by the scale, no
// caption is cut and no two controls of a group run into each other.
#include "WindowFixture.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <string>

namespace kurvex::test {
namespace {

// The scale the run is set up for, in percent (tests/ui/CMakeLists.txt); 100 by default.
double expectedScale()
{
    bool ok = false;
    const int percent = qEnvironmentVariableIntValue("KURVEX_EXPECTED_SCALE", &ok);
    return ok ? percent / 100.0 : 1.0;
}

std::string str(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The room a control leaves for its caption, beside an indicator or above a frame.
QRect captionRoom(QWidget *w)
{
    if (auto *button = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    }
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    }
    return w->contentsRect();
}

class ScaleWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void expectCaptionsWholeAndApart()
    {
        for (QWidget *w : form->centralWidget()->findChildren<QWidget *>()) {
            const QString caption = test::caption(w);
            if (caption.isEmpty() || qobject_cast<QComboBox *>(w))
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_GE(captionRoom(w).width(), w->fontMetrics().horizontalAdvance(caption))
                << "\"" << caption.toStdString() << "\" is cut off";
            if (!qobject_cast<QGroupBox *>(w->parentWidget()))
                continue;
            for (QWidget *other : w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other != w) {
                    EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                        << str(w->geometry()) << " runs into " << other->objectName().toStdString() << " at "
                        << str(other->geometry());
                }
            }
        }
    }
};

TEST_F(ScaleWindow, OpensOnThePlatformAskedFor)
{
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    if (!asked.isEmpty()) {
        EXPECT_EQ(QGuiApplication::platformName(), asked);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowHandle()->isExposed());
}

TEST_F(ScaleWindow, LayoutStaysLogicalAndTheWholeWindowGrows)
{
    const double scale = expectedScale();
    EXPECT_DOUBLE_EQ(form->devicePixelRatio(), scale);
    EXPECT_EQ(form->centralWidget()->size(), QSize(754, 320));
    EXPECT_EQ(find("EditDichte")->size(), QSize(95, 20));

    const QPixmap shot = form->grab();
    EXPECT_EQ(shot.size(), (QSizeF(form->size()) * scale).toSize());
    EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), scale);

    // Text grows with the window: 11 logical pixels in the labels and in the edits.
    for (const char *name : {"Label11", "EditDichte", "EditFlaeche", "RadioButton9"})
        EXPECT_EQ(QFontInfo(find(name)->font()).pixelSize(), 11) << name;
}

TEST_F(ScaleWindow, NoCaptionIsCutAndNoControlsOverlapInEitherLanguage)
{
    {
        SCOPED_TRACE("English");
        expectCaptionsWholeAndApart();
    }
    find<QAction>("German1")->trigger();
    {
        SCOPED_TRACE("German");
        expectCaptionsWholeAndApart();
    }
}

} // namespace
} // namespace kurvex::test
