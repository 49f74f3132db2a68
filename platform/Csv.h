// SPDX-License-Identifier: MIT
#pragma once
// A streaming reader of RFC 4180 CSV (comma, double quotes, CRLF or LF line ends). It
// holds one record at a time, so memory stays the same however long the input is.
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kurvex {

// A malformed record; line() is where the record begins (1-based).
class CsvError : public std::runtime_error {
public:
    CsvError(long line, const std::string &what) : std::runtime_error(what), line_(line) {}
    long line() const { return line_; }

private:
    long line_;
};

class CsvReader {
public:
    // Where the bytes come from: fills at most `size` bytes, returns how many (0 at the end).
    using Read = std::size_t (*)(void *context, char *buffer, std::size_t size);

    CsvReader(Read read, void *context);
    explicit CsvReader(std::FILE *file);       // a read error throws std::system_error
    explicit CsvReader(std::string_view text); // the text must outlive the reader

    // The next record, or false at the end. Empty lines and a UTF-8 byte-order mark at the
    // start are skipped. The views stay valid until the next call. Throws CsvError for a
    // malformed record, which ends at the end of its line; the next call reads on after it.
    bool next(std::vector<std::string_view> &fields);
    long line() const { return recordLine_; }
    // Whether the next record can start without waiting for the source.
    bool buffered() const { return pos_ < end_; }
    // A record longer than this is an error rather than a reason to grow without bound.
    static constexpr std::size_t kMaxRecord = 1 << 20;

private:
    bool fill();
    [[noreturn]] void fail(const std::string &what);

    Read read_;
    void *context_;
    std::string_view memory_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
    bool atStart_ = true;             // a UTF-8 byte-order mark may open the input
    std::string record_;              // the unquoted fields, one after the other
    std::vector<std::size_t> starts_; // where each field begins in record_
    long line_ = 1, recordLine_ = 0;
};

} // namespace kurvex
