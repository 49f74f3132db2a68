// SPDX-License-Identifier: MIT
#pragma once
// The three output forms of kurvex-calc, written through one buffer.
#include "cli/Calculation.h"
#include "platform/NumberText.h"

#include <cstdio>
#include <cstring>
#include <memory>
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
    explicit Output(std::FILE *file);
    // What is still pending when the run ends early (a usage error in a batch).
    ~Output() noexcept;
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // A batch writes a few hundred short pieces a row: those are copied here, in line.
    [[gnu::always_inline]] Output &operator<<(std::string_view s)
    {
        if (s.size() <= 16 && used_ + 16 <= limit_) {
            copyShort(buffer_.get() + used_, s.data(), s.size());
            used_ += s.size();
        } else {
            append(s);
        }
        return *this;
    }
    // A number's text moves as its whole storage, without a branch on its length.
    [[gnu::always_inline]] Output &operator<<(const NumberText &t)
    {
        if (used_ + NumberText::kCapacity <= limit_) {
            std::memcpy(buffer_.get() + used_, t.data(), NumberText::kCapacity);
            used_ += t.size();
        } else {
            append(t.view());
        }
        return *this;
    }
    Output &operator<<(char c) { return *this << std::string_view(&c, 1); }
    void flush();
    // Everything written down to the file, so that a reader sees it now.
    void push();
    std::string_view pending() const { return {buffer_.get(), used_}; }
    std::FILE *file() const { return file_; }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    // n <= 16 bytes without reading past the source: two overlapping moves of a fixed size.
    static void copyShort(char *to, const char *from, std::size_t n)
    {
        if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    void append(std::string_view s);

    std::FILE *file_; // nullptr: keep everything (tests, fuzzing)
    // Not cleared when made: a single calculation touches only the pages it writes.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::size_t limit_; // where a short piece no longer goes in line: a flush or a larger buffer is due
};

// A CSV field, quoted where it holds a comma, a quote or a line end (RFC 4180).
void csvField(std::string_view text, Output &out);

// The CSV header line; nothing for the other forms.
void writeHeader(Format format, Output &out);
void writeRow(Format format, const RowInput &input, const Result &result, Output &out);

} // namespace kurvex::cli
