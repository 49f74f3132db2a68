// SPDX-License-Identifier: MIT
// Renders the window to a PNG: kurvex_screenshot FILE [SHAPE 1-12 [LOAD CASE 1-4]]
// At the screen's scale: under Xft.dpi 192 or QT_SCALE_FACTOR=2 the picture is twice as large.
#include "calc/Shapes.h"
#include "platform/MessageBox.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The whole text as a number from 1 to last, or nothing.
std::optional<int> choice(const char *text, std::size_t last)
{
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 1 || value > static_cast<long>(last))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

int main(int argc, char *argv[])
{
    std::optional<int> shape, loadCase;
    const bool valid = argc >= 2 && argc <= 4 &&
                       (argc < 3 || (shape = choice(argv[2], kurvex::kShapes.size()))) &&
                       (argc < 4 || (loadCase = choice(argv[3], kurvex::kLoadCases.size())));
    if (!valid) {
        std::fprintf(stderr, "usage: %s FILE.png [SHAPE 1-%zu [LOAD CASE 1-%zu]]\n",
                     argc > 0 ? argv[0] : "kurvex_screenshot", kurvex::kShapes.size(),
                     kurvex::kLoadCases.size());
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurvex"));
    kurvex::setBoxPresenter([](const kurvex::BoxRequest &) {}); // the warning is answered at once
    kurvex::TForm1 form;
    form.show();
    if (shape)
        form.findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(*shape))->click();
    if (loadCase) {
        auto *list = form.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        list->setCurrentIndex(*loadCase - 1);
        emit list->activated(*loadCase - 1);
    }
    QApplication::processEvents();
    return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
