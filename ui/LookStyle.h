// SPDX-License-Identifier: MIT
#pragma once
// The window's own touches on whatever style Qt uses: the edits' thin flat frame over a
// background taken from the palette, and a tight gap beside the radio indicators.
// A style rather than style sheets, because a per-widget style sheet makes the edit draw
// in the application font and costs start-up time.
#include <QProxyStyle>

namespace kurvex {

class LookStyle : public QProxyStyle {
public:
    // Over the application's style; never takes that style over (QProxyStyle would own it).
    LookStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
};

} // namespace kurvex
