// SPDX-License-Identifier: MIT
// GoogleTest with a QApplication: listing the tests needs no display, running them does.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kurvex"));
    return RUN_ALL_TESTS();
}
