// SPDX-License-Identifier: MIT
// The streaming CSV reader: the forms RFC 4180 allows, and where a malformed record is.
#include "platform/Csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kurvex::cli {
namespace {

// Reads through a tiny buffer-filling source as well, so records cross buffer ends. After
// a malformed record, the error's line and message and the records after it are kept.
struct Read {
    // Fields of each well-formed record read before any error, copied into owned strings because
    // the same fields vector is refilled by every call to next.
    std::vector<std::vector<std::string>> records;
    // Stays 0 when no CsvError is caught, so good cases can be told apart from bad ones.
    long errorLine = 0;
    std::string error;
    std::vector<std::vector<std::string>> after; // the records read on after the error
};
// With trickle the reader pulls its input through a callback that yields one byte per call, so
// every record and every quoted field crosses a refill; without it the reader gets the whole text
// as a single view.
Read readAll(const std::string &text, bool trickle)
{
    struct Source {
        const std::string *text;
        std::size_t pos = 0;
    } source{&text};
    // The requested size is ignored; returning 0 once pos reaches the end of the text signals that
    // no input is left.
    auto oneByte = [](void *context, char *buffer, std::size_t) -> std::size_t {
        auto *s = static_cast<Source *>(context);
        if (s->pos == s->text->size())
            return 0;
        buffer[0] = (*s->text)[s->pos++];
        return 1;
    };
    // Both constructions read the same text, so every case also checks that the two sources give
    // the same results.
    CsvReader reader = trickle ? CsvReader(oneByte, &source) : CsvReader(std::string_view(text));
    Read read;
    std::vector<std::string_view> fields;
    for (;;) {
        try {
            // A false return means the input is used up and ends the loop.
            if (!reader.next(fields))
                break;
        } catch (const CsvError &e) {
            // A second CsvError stops reading, so a reader that keeps throwing cannot make the
            // loop run forever.
            if (!read.error.empty()) // one malformed record per case
                break;
            read.errorLine = e.line();
            read.error = e.what();
            // Reading goes on after the first error, and the records that follow are collected in
            // after.
            continue;
        }
        (read.error.empty() ? read.records : read.after).emplace_back(fields.begin(), fields.end());
    }
    return read;
}

using Records = std::vector<std::vector<std::string>>;

// One well-formed case: its name is both the test's suffix and what a failure prints.
struct Good {
    const char *name;
    std::string text;
    Records records;
};
// Makes gtest print only the case name rather than the raw text, which may hold control bytes.
void PrintTo(const Good &g, std::ostream *os)
{
    *os << g.name;
}

class CsvGood : public ::testing::TestWithParam<Good> {};

TEST_P(CsvGood, Records)
{
    // The << trickle tag shows in a failure which of the two sources produced the mismatch.
    for (bool trickle : {false, true}) {
        const Read read = readAll(GetParam().text, trickle);
        EXPECT_EQ(read.records, GetParam().records) << trickle;
        EXPECT_EQ(read.error, "") << trickle;
    }
}

// Each name becomes a test suffix, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvGood,
    ::testing::Values(Good{"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
                      Good{"crlf_and_no_final_newline", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
                      Good{"empty_cells", ",\n,x,\n", {{"", ""}, {"", "x", ""}}},
                      Good{"quoted_comma_quote_newline",
                           "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n",
                           {{"a,b", "say \"hi\"", "two\r\nlines"}}},
                      Good{"empty_quoted_field_is_a_record", "\"\"\n", {{""}}},
                      Good{"empty_lines_are_passed_over", "\n\na\r\n\r\nb\n\n", {{"a"}, {"b"}}},
                      Good{"spaces_are_data", " a , b \n", {{" a ", " b "}}}, Good{"nothing", "", {}},
                      // as spreadsheets save: a UTF-8 byte-order mark first, only there
                      Good{"byte_order_mark", "\xEF\xBB\xBFid,a\r\n1,2\r\n", {{"id", "a"}, {"1", "2"}}},
                      Good{"byte_order_mark_alone", "\xEF\xBB\xBF", {}},
                      Good{"byte_order_mark_quoted_field", "\xEF\xBB\xBF\"a\"\n", {{"a"}}},
                      Good{"half_a_mark_is_data",
                           "\xEF\xBB"
                           "a\n",
                           {{"\xEF\xBB"
                             "a"}}},
                      Good{"mark_later_is_data", "a\n\xEF\xBB\xBF\n", {{"a"}, {"\xEF\xBB\xBF"}}}),
    [](const ::testing::TestParamInfo<Good> &info) { return std::string(info.param.name); });

struct Bad {
    const char *name;
    std::string text;
    long line;
    const char *message;
    Records after; // read on after the malformed record, which ends with its line
};
void PrintTo(const Bad &b, std::ostream *os)
{
    *os << b.name;
}

class CsvBad : public ::testing::TestWithParam<Bad> {};

TEST_P(CsvBad, NamesTheLineOfTheRecordAndReadsOn)
{
    for (bool trickle : {false, true}) {
        const Read read = readAll(GetParam().text, trickle);
        EXPECT_EQ(read.errorLine, GetParam().line) << trickle;
        // The message is matched as a substring of what(), so the wording around it may change.
        EXPECT_NE(read.error.find(GetParam().message), std::string::npos) << read.error;
        EXPECT_EQ(read.after, GetParam().after) << trickle;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, CsvBad,
    ::testing::Values(
        Bad{"unclosed_quote", "a\n\"b\nc\n", 2, "not closed", {}},
        Bad{"quote_in_unquoted", "a\nb\"c,\"d\ne\n", 2, "double quote inside an unquoted field", {{"e"}}},
        Bad{"text_after_closing_quote",
            "a\n\"multi\nline\"x,y\nz\n",
            2,
            "after the closing double quote",
            {{"z"}}},
        Bad{"record_after_a_multi_line_one", "\"a\nb\"\nc\"\nd\n", 3, "double quote inside", {{"d"}}},
        Bad{"lone_cr", "a\rb\nc\r\n", 1, "carriage return", {{"c"}}},
        Bad{"endless_record",
            std::string(CsvReader::kMaxRecord + 1, 'x') + "\nnext\n",
            1,
            "longer than",
            {{"next"}}}),
    [](const ::testing::TestParamInfo<Bad> &info) { return std::string(info.param.name); });

} // namespace
} // namespace kurvex::cli
