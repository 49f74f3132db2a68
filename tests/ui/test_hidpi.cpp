// SPDX-License-Identifier: MIT
// The pictures at a device-pixel ratio of 2. Runs in its own process with
// QT_SCALE_FACTOR=2, so that the whole window is scaled as on a 200 % desktop; the
// ScreenChange cases run apart, on two screens of 96 and 192 dpi.
#include "WindowFixture.h"

#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QWindow>
#include <algorithm>

namespace kurvex::test {
namespace {

// How many pixels two images of one size differ in; -1 when the sizes differ.
int differingPixels(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return -1;
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            count += x.pixel(col, row) != y.pixel(col, row);
    return count;
}

// The drawing straight from its SVG at 320 x 320 device pixels, on white.
QImage svgAt320(int index)
{
    QSvgRenderer svg(QStringLiteral(":/pictures/%1").arg(index));
    EXPECT_TRUE(svg.isValid()) << "picture " << index;
    QImage image(320, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, 320, 320));
    return image;
}

// 2 x 2 blocks that are not of one colour: none at all in a 1x bitmap doubled pixel by pixel.
int mixedBlocks(const QImage &image)
{
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row + 1 < x.height(); row += 2)
        for (int col = 0; col + 1 < x.width(); col += 2) {
            const QRgb p = x.pixel(col, row);
            count +=
                x.pixel(col + 1, row) != p || x.pixel(col, row + 1) != p || x.pixel(col + 1, row + 1) != p;
        }
    return count;
}

class SharpPictures : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_EQ(form->devicePixelRatioF(), 2.0) << "this test needs QT_SCALE_FACTOR=2";
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The picture a label shows: 160 x 160 logical pixels held at 320 x 320, drawn from
    // the SVG at that size rather than enlarged from 160 x 160, and on the screen as it is.
    void expectSharp(const char *label, int index, int visibleRows)
    {
        SCOPED_TRACE(std::string(label) + " with picture " + std::to_string(index));
        auto *image = find<QLabel>(label);
        const QPixmap shown = image->pixmap();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), QSize(320, 320));
        EXPECT_EQ(shown.devicePixelRatio(), 2.0);
        EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(160, 160));

        const QImage sharp = svgAt320(index);
        EXPECT_EQ(differingPixels(shown.toImage(), sharp), 0);
        const QImage once = TImageList().GetBitmap(index, 1.0).toImage();
        ASSERT_EQ(once.size(), QSize(160, 160));
        EXPECT_GT(mixedBlocks(shown.toImage()), 100);
        // Enlarged smoothly, the 1x bitmap's edges come out blurred: thousands of pixels off.
        EXPECT_GT(differingPixels(shown.toImage(),
                                  once.scaled(320, 320, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                  1000);

        // What the screen gets: the label drawn at twice the pixels shows the same rows.
        const QImage onScreen = image->grab().toImage();
        ASSERT_EQ(onScreen.devicePixelRatio(), 2.0);
        const int rows = 2 * visibleRows;
        EXPECT_EQ(differingPixels(onScreen.copy(0, 0, 320, rows), sharp.copy(0, 0, 320, rows)), 0);
    }
};

TEST_F(SharpPictures, LogoAtStart)
{
    expectSharp("Image1", 0, 160);
}

TEST_F(SharpPictures, ShapeAndLoadCase)
{
    clickShape(5);
    chooseLoadCase(1);
    expectSharp("Image1", 5, 160);
    expectSharp("Image2", 14, 105); // only the top 105 rows fit the list's image
    clickShape(2);
    expectSharp("Image1", 2, 160);
}

using ScreenChange = WindowTest;

TEST_F(ScreenChange, PicturesAreDrawnAgainForTheScreenTheWindowMovesTo)
{
    QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs two screens of different pixel density";
    std::sort(screens.begin(), screens.end(),
              [](QScreen *a, QScreen *b) { return a->devicePixelRatio() < b->devicePixelRatio(); });
    ASSERT_EQ(screens.front()->devicePixelRatio(), 1.0);
    ASSERT_EQ(screens.back()->devicePixelRatio(), 2.0);

    form->winId();
    form->windowHandle()->setScreen(screens.front());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    clickShape(4);
    chooseLoadCase(3);
    auto *image1 = find<QLabel>("Image1");
    auto *image2 = find<QLabel>("Image2");
    EXPECT_EQ(image1->pixmap().size(), QSize(160, 160));

    form->windowHandle()->setScreen(screens.back());
    QCoreApplication::processEvents();
    ASSERT_EQ(form->devicePixelRatioF(), 2.0);
    for (const auto &[image, index] : {std::pair{image1, 4}, std::pair{image2, 16}}) {
        SCOPED_TRACE("picture " + std::to_string(index));
        EXPECT_EQ(image->pixmap().devicePixelRatio(), 2.0);
        EXPECT_EQ(differingPixels(image->pixmap().toImage(), svgAt320(index)), 0);
    }

    form->windowHandle()->setScreen(screens.front());
    QCoreApplication::processEvents();
    EXPECT_EQ(image1->pixmap().size(), QSize(160, 160));
    EXPECT_EQ(image2->pixmap().devicePixelRatio(), 1.0);
}

} // namespace
} // namespace kurvex::test
