#include "ui/ImageList.h"

#include "platform/FloatErrors.h"

#include <QPainter>
#include <QSvgRenderer>

// The resource lives in a static library; nothing would pull it in otherwise.
static void initPictureResource() { Q_INIT_RESOURCE(pictures); }

namespace kurvex {

TImageList::TImageList()
{
    initPictureResource();
    for (int i = 0; i < Count; ++i) {
        QSvgRenderer svg(QStringLiteral(":/pictures/%1").arg(i));
        if (!svg.isValid())
            throw Exception("Picture " + std::to_string(i) + " cannot be read");
        QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter, QRectF(0, 0, Width, Height));
        painter.end();
        pictures_[static_cast<std::size_t>(i)] = image;
    }
}

QPixmap TImageList::GetBitmap(int index) const
{
    QImage bitmap(Width, Height, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, pictures_.at(static_cast<std::size_t>(index)));
    painter.end();
    return QPixmap::fromImage(bitmap);
}

} // namespace kurvex
