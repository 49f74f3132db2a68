// SPDX-License-Identifier: MIT
#include "platform/Guard.h"

#include "platform/FloatErrors.h"
#include "platform/MessageBox.h"
#include "platform/Power.h"

#include "BoxRecorder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kurvex {

// Beside BoxRequest, so that the test's messages show a box readably.
static void PrintTo(const BoxRequest &box, std::ostream *os)
{
    *os << "{title \"" << box.title << "\", text \"" << box.text << "\", icon "
        << (box.icon == BoxIcon::Error ? "Error" : "None") << ", owner "
        << (box.owner == BoxOwner::ActiveWindow ? "ActiveWindow" : "None") << "}";
}

namespace {

// Records every box instead of showing it, for the length of each test.
class GuardBoxes : public testing::Test {
protected:
    static BoxRequest errorBox(const std::string &text)
    {
        return {"Kurvex", text, BoxIcon::Error, BoxOwner::ActiveWindow};
    }

    test::BoxRecorder recorder;
    std::vector<BoxRequest> &boxes = recorder.boxes;
};

// ---------------------------------------------------------------- the full stop

struct TextRow {
    const char *name;
    const char *message;
    const char *shown;
};

void PrintTo(const TextRow &row, std::ostream *os)
{
    *os << row.name;
}

class GuardDisplayText : public testing::TestWithParam<TextRow> {};

TEST_P(GuardDisplayText, AppendsAFullStopAfterCharactersAboveIt)
{
    EXPECT_EQ(displayText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuardDisplayText,
    testing::Values(TextRow{"EndsInLetter", "Floating point division by zero",
                            "Floating point division by zero."},
                    TextRow{"EndsInFullStop", "Done.", "Done."},
                    TextRow{"EndsInExclamation", "Stop!", "Stop!"},
                    TextRow{"EndsInParenthesis", "value (mm)", "value (mm)"},
                    TextRow{"EndsInSpace", "trailing ", "trailing "}, TextRow{"Empty", "", ""},
                    TextRow{"EndsInSlash", "N/mm/", "N/mm/."},   // 0x2F, just above '.'
                    TextRow{"EndsInHyphen", "minus-", "minus-"}, // 0x2D, just below '.'
                    TextRow{"EndsInComma", "a,", "a,"}, TextRow{"EndsInQuestionMark", "really?", "really?."},
                    TextRow{"EndsInDigit", "1e400", "1e400."}, TextRow{"EndsInQuote", "'abc'", "'abc'"},
                    TextRow{"EndsInUmlautUtf8",
                            "Gr\xC3\xB6\xC3\x9F"
                            "e \xC3\xA4",
                            "Gr\xC3\xB6\xC3\x9F"
                            "e \xC3\xA4."},
                    TextRow{"SingleFullStop", ".", "."}, TextRow{"SingleLetter", "x", "x."}),
    [](const testing::TestParamInfo<TextRow> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- guarded handlers

// The handler runs once, its fault is shown once, and the guard is left as it was
// entered: the next fault is again the outermost one and shows its own box at once.
TEST_F(GuardBoxes, GuardShowsTheExceptionOnceInTheErrorBox)
{
    int runs = 0;
    guarded([&] {
        ++runs;
        throw EZeroDivide();
    });
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], errorBox("Floating point division by zero."));

    guarded([] { throw EOverflow(); });
    ASSERT_EQ(boxes.size(), 2u) << "the first fault left the guard nested";
    EXPECT_EQ(boxes[1], errorBox("Floating point overflow."));
}

TEST_F(GuardBoxes, GuardShowsTheMessagesOfEveryKindOfException)
{
    guarded([] { throw EConvertError("'abc' is not a valid floating point value"); });
    guarded([] { throw EInvalidOp(); });
    guarded([] { throw EOverflow(); });
    guarded([] { throw std::runtime_error("done."); });
    const std::vector<BoxRequest> expected{
        errorBox("'abc' is not a valid floating point value."),
        errorBox("Invalid floating point operation."),
        errorBox("Floating point overflow."),
        errorBox("done."),
    };
    EXPECT_EQ(boxes, expected);
}

TEST_F(GuardBoxes, GuardShowsAnEmptyTextForANonStandardException)
{
    guarded([] { throw 42; });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], errorBox(""));
}

TEST_F(GuardBoxes, HandlerWithoutExceptionShowsNothing)
{
    bool ran = false;
    guarded([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GuardBoxes, ShowExceptionUsesTheSameBox)
{
    showException(std::make_exception_ptr(EOverflow()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], errorBox("Floating point overflow."));
}

// A handler fired inside another (an edit's change handler run by a text write): the inner
// guard only records, the writer rethrows right after the write, and the box shows once.
TEST_F(GuardBoxes, NestedHandlerFaultStopsBothAndShowsOneBox)
{
    bool writerGoesOn = false;
    std::size_t boxesAfterInner = 99;
    guarded([&] {
        guarded([] { throw EZeroDivide(); });
        boxesAfterInner = boxes.size();
        rethrowPending();
        writerGoesOn = true;
    });
    EXPECT_EQ(boxesAfterInner, 0u) << "the inner guard showed a box";
    EXPECT_FALSE(writerGoesOn);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], errorBox("Floating point division by zero."));
}

TEST_F(GuardBoxes, ThreeLevelsOfNestingStillShowOneBox)
{
    int reached = 0;
    guarded([&] {
        guarded([&] {
            guarded([] { throw EOverflow(); });
            rethrowPending();
            reached = 2;
        });
        rethrowPending();
        reached = 1;
    });
    EXPECT_EQ(reached, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], errorBox("Floating point overflow."));
}

TEST_F(GuardBoxes, NestedHandlerWithoutFaultLetsTheWriterGoOn)
{
    bool writerGoesOn = false;
    guarded([&] {
        guarded([] {});
        rethrowPending();
        writerGoesOn = true;
    });
    EXPECT_TRUE(writerGoesOn);
    EXPECT_TRUE(boxes.empty());
}

// After an error has been shown, nothing of it is left: the next handler runs normally, a
// later fault is shown at once, and nothing stale is rethrown.
TEST_F(GuardBoxes, NextHandlerAfterAnErrorWorksNormally)
{
    guarded([&] {
        guarded([] { throw EZeroDivide(); });
        rethrowPending();
    });
    ASSERT_EQ(boxes.size(), 1u);

    bool ran = false;
    guarded([&] {
        rethrowPending(); // nothing is pending any more
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes.size(), 1u);

    guarded([] { throw EInvalidOp(); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], errorBox("Invalid floating point operation."));
}

// A writer that does not rethrow must not swallow the fault, nor pass it on to the next event.
TEST_F(GuardBoxes, UnrethrownNestedFaultIsShownWithItsOwnEvent)
{
    guarded([] { guarded([] { throw EZeroDivide(); }); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], errorBox("Floating point division by zero."));

    bool ran = false;
    guarded([&] {
        guarded([] {});
        rethrowPending();
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST(GuardRethrow, NothingPendingDoesNothing)
{
    EXPECT_NO_THROW(rethrowPending());
}

// ---------------------------------------------------------------- Power10

class Power10Boxes : public GuardBoxes {};

TEST_F(Power10Boxes, InRangeExponentsGiveThePowerWithoutABox)
{
    struct Row {
        std::int32_t n;
        double expected;
    };
    const Row rows[] = {{0, 1}, {4, 1e4}, {-4, 1e-4}, {308, 1e308}, {-307, 1e-307}, {-308, 1e-308}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.n);
        EXPECT_DOUBLE_EQ(Power10(row.n), row.expected);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Power10Boxes, BelowTheRangeGivesZeroWithoutABox)
{
    for (std::int32_t n : {-309, -324, -400, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(n);
        const double r = Power10(n);
        EXPECT_EQ(r, 0.0);
        EXPECT_FALSE(std::signbit(r));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Power10Boxes, AboveTheRangeShowsTheOverflowBoxOnceAndGivesInfinity)
{
    for (std::int32_t n : {309, 400, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(n);
        boxes.clear();
        const double r = Power10(n);
        EXPECT_TRUE(std::isinf(r) && r > 0) << r;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, programFileName());
        // The title is the running program's file name without its folder.
        EXPECT_EQ(boxes[0].title, program_invocation_short_name);
        EXPECT_EQ(boxes[0].text, "pow: OVERFLOW error");
        EXPECT_EQ(boxes[0].icon, BoxIcon::Error);
    }
}

} // namespace
} // namespace kurvex
