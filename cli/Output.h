// SPDX-License-Identifier: MIT
#pragma once
// The three output forms of kurvex-calc, written through one buffer.
#include "cli/Calculation.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kurvex::cli {

enum class Format { Text, Csv, Json };

// A write to standard output failed (a full disk, a closed descriptor, a closed pipe).
class OutputError : public std::runtime_error {
public:
    explicit OutputError(int error);
    int error() const { return error_; }

private:
    int error_;
};

// Collects output and hands it to the file in large pieces, or after every row for a
// reader waiting at the other end of a pipe. A failed write throws OutputError.
class Output {
public:
    explicit Output(std::FILE *file) : file_(file) { buffer_.reserve(kChunk * 2); }
    // What is still pending when the run ends early (a usage error in a batch).
    ~Output() noexcept;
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
    // Everything written down to the file, so that a reader sees it now.
    void push();
    const std::string &pending() const { return buffer_; }
    std::FILE *file() const { return file_; }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    std::FILE *file_; // nullptr: keep everything (tests, fuzzing)
    std::string buffer_;
};

// A CSV field, quoted where it holds a comma, a quote or a line end (RFC 4180).
void csvField(std::string_view text, Output &out);

// The CSV header line; nothing for the other forms.
void writeHeader(Format format, Output &out);
void writeRow(Format format, const RowInput &input, const Result &result, Output &out);

} // namespace kurvex::cli
