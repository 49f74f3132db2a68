// SPDX-License-Identifier: MIT
#pragma once
// The picture list: 17 drawings of 160 x 160 addressed by index (0 the logo, 1-12 the
// shapes, 13-16 the load cases), kept as SVG in the resources. A picture is rendered the
// first time it is asked for, at the device-pixel ratio it is shown at, and kept: start-up
// renders only the logo, and only after the warning box.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <array>

namespace kurvex {

class TImageList {
public:
    static constexpr int Count = 17;
    static constexpr int Width = 160;
    static constexpr int Height = 160;

    // folder: where picture n is found under the name n; the program's own by default.
    explicit TImageList(QString folder = QStringLiteral(":/pictures/"));

    // Picture n on white, 160 x 160 logical pixels drawn at the given device-pixel ratio.
    // A picture that cannot be read gives a null pixmap: the image then stays empty.
    QPixmap GetBitmap(int index, qreal devicePixelRatio = 1.0) const;

private:
    QString folder_;
    struct Rendered {
        QPixmap bitmap;
        qreal devicePixelRatio = 0; // 0: not rendered yet
    };
    mutable std::array<Rendered, Count> rendered_;
};

// The program's icon at the sizes a window manager asks for. Drawn here rather than
// handed to QIcon as a file, which would look up its type and load an icon-engine plugin.
QIcon windowIconPicture();

} // namespace kurvex
