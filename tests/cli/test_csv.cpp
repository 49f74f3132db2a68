// SPDX-License-Identifier: MIT
// The streaming CSV reader: the forms RFC 4180 allows, and where a malformed record is.
#include "platform/Csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kurvex::cli {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Reads through a tiny buffer-filling source as well, so records cross buffer ends.
Records readAll(const std::string &text, bool trickle)
{
    struct Source {
        const std::string *text;
        std::size_t pos = 0;
    } source{&text};
    auto oneByte = [](void *context, char *buffer, std::size_t) -> std::size_t {
        auto *s = static_cast<Source *>(context);
        if (s->pos == s->text->size())
            return 0;
        buffer[0] = (*s->text)[s->pos++];
        return 1;
    };
    CsvReader reader = trickle ? CsvReader(oneByte, &source) : CsvReader(std::string_view(text));
    Records records;
    std::vector<std::string_view> fields;
    while (reader.next(fields))
        records.emplace_back(fields.begin(), fields.end());
    return records;
}

struct Good {
    const char *name;
    std::string text;
    Records records;
};
void PrintTo(const Good &g, std::ostream *os)
{
    *os << g.name;
}

class CsvGood : public ::testing::TestWithParam<Good> {};

TEST_P(CsvGood, Records)
{
    EXPECT_EQ(readAll(GetParam().text, false), GetParam().records);
    EXPECT_EQ(readAll(GetParam().text, true), GetParam().records);
}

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
                      Good{"spaces_are_data", " a , b \n", {{" a ", " b "}}}, Good{"nothing", "", {}}),
    [](const ::testing::TestParamInfo<Good> &info) { return std::string(info.param.name); });

struct Bad {
    const char *name;
    std::string text;
    long line;
    const char *message;
};
void PrintTo(const Bad &b, std::ostream *os)
{
    *os << b.name;
}

class CsvBad : public ::testing::TestWithParam<Bad> {};

TEST_P(CsvBad, NamesTheLineOfTheRecord)
{
    for (bool trickle : {false, true}) {
        try {
            readAll(GetParam().text, trickle);
            ADD_FAILURE() << "no error";
        } catch (const CsvError &e) {
            EXPECT_EQ(e.line(), GetParam().line);
            EXPECT_NE(std::strstr(e.what(), GetParam().message), nullptr) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, CsvBad,
    ::testing::Values(Bad{"unclosed_quote", "a\n\"b\nc\n", 2, "not closed"},
                      Bad{"quote_in_unquoted", "a\nb\"c\n", 2, "double quote inside an unquoted field"},
                      Bad{"text_after_closing_quote", "a\n\"multi\nline\"x\n", 2,
                          "after the closing double quote"},
                      Bad{"record_after_a_multi_line_one", "\"a\nb\"\nc\"\n", 3, "double quote inside"},
                      Bad{"lone_cr", "a\rb\n", 1, "carriage return"},
                      Bad{"endless_record", std::string(CsvReader::kMaxRecord + 1, 'x'), 1, "longer than"}),
    [](const ::testing::TestParamInfo<Bad> &info) { return std::string(info.param.name); });

} // namespace
} // namespace kurvex::cli
