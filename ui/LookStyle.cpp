// SPDX-License-Identifier: MIT
#include "ui/LookStyle.h"

#include "ui/Colors.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>

namespace kurvex {

namespace {

// The frame is one pixel; one more pixel of air left and right keeps the text off it.
constexpr int kFrame = 1;
constexpr int kPadding = 1;
// The radio buttons are only 89 wide; a tight indicator gap keeps the longest caption whole.
constexpr int kRadioSpacing = 3;

bool framedEdit(const QStyleOption *option, const QWidget *widget)
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    return qobject_cast<const QLineEdit *>(widget) && frame && frame->lineWidth > 0;
}

} // namespace

LookStyle::LookStyle() : QProxyStyle() {}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    if (element == PE_PanelLineEdit && framedEdit(option, widget)) {
        // The background in the colour the palette holds for the edit's state, as Color did.
        painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
        painter->save();
        painter->setPen(QPen(colors::editFrame, 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_FrameLineEdit && qobject_cast<const QLineEdit *>(widget))
        return; // drawn with the panel above
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QRect LookStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    if (element == SE_LineEditContents && framedEdit(option, widget))
        return option->rect.adjusted(kFrame + kPadding, kFrame, -(kFrame + kPadding), -kFrame);
    return QProxyStyle::subElementRect(element, option, widget);
}

int LookStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_RadioButtonLabelSpacing)
        return kRadioSpacing;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace kurvex
