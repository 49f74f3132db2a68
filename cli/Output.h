// SPDX-License-Identifier: MIT
#pragma once
// The three output forms of kurvex-calc, written through one buffer.
#include "cli/Calculation.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace kurvex::cli {

enum class Format { Text, Csv, Json };

// Collects output and hands it to the file in large pieces.
class Output {
public:
    explicit Output(std::FILE *file) : file_(file) { buffer_.reserve(kChunk * 2); }
    ~Output() { flush(); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    Output &operator<<(std::string_view s)
    {
        buffer_ += s;
        if (buffer_.size() >= kChunk)
            flush();
        return *this;
    }
    Output &operator<<(char c)
    {
        buffer_ += c;
        return *this;
    }
    void flush();
    const std::string &pending() const { return buffer_; }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    std::FILE *file_; // nullptr: keep everything (tests, fuzzing)
    std::string buffer_;
};

// The CSV header line; nothing for the other forms.
void writeHeader(Format format, Output &out);
void writeRow(Format format, const RowInput &input, const Result &result, Output &out);

} // namespace kurvex::cli
