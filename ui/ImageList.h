#pragma once
// The picture list: 17 drawings of 160 x 160 addressed by index (0 the logo, 1-12 the
// shapes, 13-16 the load cases), kept as SVG in the resources and rendered once.
#include <QImage>
#include <QPixmap>
#include <array>

namespace kurvex {

class TImageList {
public:
    static constexpr int Count = 17;
    static constexpr int Width = 160;
    static constexpr int Height = 160;

    TImageList();

    // A fresh 160 x 160 bitmap, white where the picture is transparent.
    QPixmap GetBitmap(int index) const;

private:
    std::array<QImage, Count> pictures_; // with transparency
};

} // namespace kurvex
