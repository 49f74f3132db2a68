// SPDX-License-Identifier: MIT
// The picture list on its own: pictures read when first asked for, and a picture that
// cannot be read leaves the image empty instead of failing.
#include "ui/ImageList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kurvex::test {
namespace {

class PictureList : public ::testing::Test {
protected:
    // Picture `index` of a list kept in the temporary folder, with the given content.
    void write(int index, const QByteArray &content)
    {
        QFile file(folder.filePath(QString::number(index)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray drawing(int index)
    {
        QFile file(QStringLiteral(":/pictures/%1").arg(index));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder;
};

TEST_F(PictureList, MissingOrUnreadablePictureStaysEmpty)
{
    write(3, "this is not a drawing");
    write(4, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\"");
    write(5, drawing(5));
    const TImageList list(folder.path() + QLatin1Char('/'));

    EXPECT_TRUE(list.GetBitmap(2).isNull()); // no file
    EXPECT_TRUE(list.GetBitmap(3).isNull()); // not SVG
    EXPECT_TRUE(list.GetBitmap(4).isNull()); // cut short
    EXPECT_TRUE(list.GetBitmap(4, 2.0).isNull());
    const QPixmap readable = list.GetBitmap(5);
    ASSERT_FALSE(readable.isNull());
    EXPECT_EQ(readable.size(), QSize(160, 160));
}

TEST_F(PictureList, ReadWhenFirstShownNotWhenMade)
{
    const TImageList list(folder.path() + QLatin1Char('/'));
    write(7, drawing(7)); // only there after the list was made
    const QImage shown = list.GetBitmap(7).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, TImageList().GetBitmap(7).toImage());
}

TEST_F(PictureList, EachRatioGetsItsOwnPixels)
{
    const TImageList list;
    for (const qreal ratio : {1.0, 1.5, 2.0, 1.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap p = list.GetBitmap(9, ratio);
        EXPECT_EQ(p.size(), QSize(qCeil(160 * ratio), qCeil(160 * ratio)));
        EXPECT_EQ(p.devicePixelRatio(), ratio);
        EXPECT_EQ(p.deviceIndependentSize(), QSizeF(160, 160));
    }
}

} // namespace
} // namespace kurvex::test
