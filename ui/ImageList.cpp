// SPDX-License-Identifier: MIT
#include "ui/ImageList.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

// The resource lives in a static library; nothing would pull it in otherwise.
static void initPictureResource()
{
    Q_INIT_RESOURCE(pictures);
}

namespace kurvex {

namespace {
QImage render(QSvgRenderer &svg, int side, QImage::Format format, Qt::GlobalColor background)
{
    QImage image(side, side, format);
    image.fill(background);
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    return image;
}
} // namespace

TImageList::TImageList(QString folder) : folder_(std::move(folder))
{
    initPictureResource();
}

QPixmap TImageList::GetBitmap(int index, qreal devicePixelRatio) const
{
    Rendered &r = rendered_.at(static_cast<std::size_t>(index));
    if (r.devicePixelRatio == devicePixelRatio)
        return r.bitmap;

    r = {QPixmap(), devicePixelRatio};
    QSvgRenderer svg(folder_ + QString::number(index));
    if (!svg.isValid())
        return r.bitmap; // missing or unreadable: stays empty, and is not tried again

    // Drawn at the device's own resolution, so the lines stay sharp at any ratio; the
    // transparent parts show the white of a new bitmap.
    const int side = qCeil(Width * devicePixelRatio);
    QImage bitmap = render(svg, side, QImage::Format_RGB32, Qt::white);
    bitmap.setDevicePixelRatio(devicePixelRatio);
    r.bitmap = QPixmap::fromImage(std::move(bitmap));
    return r.bitmap;
}

QIcon windowIconPicture()
{
    initPictureResource();
    QIcon icon;
    QSvgRenderer svg(QStringLiteral(":/pictures/icon"));
    if (!svg.isValid())
        return icon;
    for (const int size : {16, 32, 48, 64}) {
        icon.addPixmap(
            QPixmap::fromImage(render(svg, size, QImage::Format_ARGB32_Premultiplied, Qt::transparent)));
    }
    return icon;
}

} // namespace kurvex
