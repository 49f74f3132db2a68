// SPDX-License-Identifier: MIT
// The fixture itself: a widget the window lacks fails the one test that asks for it.
#include "WindowFixture.h"

namespace kurvex::test {
namespace {

TEST_F(WindowTest, FindReportsAMissingWidgetByNameAndType)
{
    try {
        find<QLabel>("NoSuchLabel");
        ADD_FAILURE() << "find returned for a name the window does not have";
    } catch (const MissingWidget &e) {
        EXPECT_STREQ(e.what(), "the window has no QLabel named NoSuchLabel");
    }
    // The right name with the wrong type is missing too, rather than a pointer to the wrong kind.
    EXPECT_THROW(find<QComboBox>("EditLaenge"), MissingWidget);
    EXPECT_THROW(edit("ComboBox1"), MissingWidget);
    EXPECT_EQ(find<QLineEdit>("EditLaenge")->objectName(), "EditLaenge");
}

} // namespace
} // namespace kurvex::test
