// SPDX-License-Identifier: MIT
#include "platform/Csv.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace kurvex {

namespace {
// What the descriptor has now rather than a full buffer, so that the rows of a slow
// writer at the other end of a pipe are read as they come.
std::size_t readFile(void *context, char *buffer, std::size_t size)
{
    // Reads the descriptor under the stream directly, so one call returns as soon as any bytes are
    // ready instead of waiting to fill the whole buffer.
    const int fd = fileno(static_cast<std::FILE *>(context));
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        // A count of zero is the end of the input, as fill() takes it; an interrupted call is
        // retried, and any other error throws.
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category());
    }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

// The buffer holds one read at a time; record_ keeps copies of the data, so a record may span many
// fills.
CsvReader::CsvReader(Read read, void *context) : read_(read), context_(context), buffer_(1 << 16) {}

CsvReader::CsvReader(std::FILE *file) : CsvReader(readFile, file) {}

// No buffer here: memory_ itself serves as the data, and fill() hands it over in one go.
CsvReader::CsvReader(std::string_view text) : read_(nullptr), context_(nullptr), memory_(text) {}

bool CsvReader::fill()
{
    if (eof_)
        return false;
    if (!read_) { // the whole text is the one buffer
        eof_ = true;
        // The mark is skipped once; eof_ is already set, so the next call returns false. Text that
        // is empty or only the mark yields no data.
        pos_ = memory_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
        end_ = memory_.size();
        return end_ > pos_;
    }
    do { // until there is something after a byte-order mark, or the end
        pos_ = 0;
        end_ = read_(context_, buffer_.data(), buffer_.size());
        if (atStart_) { // the mark may come in pieces
            atStart_ = false;
            // While the bytes so far are a proper prefix of the mark, read more into the same
            // buffer. A pipe that gives EF and then BB BF ends with end_ 3 and the mark matched.
            while (end_ > 0 && end_ < kByteOrderMark.size() &&
                   kByteOrderMark.starts_with(std::string_view(buffer_.data(), end_))) {
                const std::size_t n = read_(context_, buffer_.data() + end_, buffer_.size() - end_);
                if (n == 0)
                    break;
                end_ += n;
            }
            if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark))
                pos_ = kByteOrderMark.size();
        }
    } while (end_ > 0 && pos_ == end_);
    // eof_ stops fail() and next() from calling the source again after a zero read.
    eof_ = end_ == 0;
    return !eof_;
}

void CsvReader::fail(const std::string &what)
{
    // The rest of the line goes with the bad record, so that reading can go on after it.
    const char *data = read_ ? buffer_.data() : memory_.data();
    for (;;) {
        // Consumes up to and including the line feed, refilling as needed, and simply stops at the
        // end of the input.
        if (pos_ == end_ && !fill())
            break;
        if (data[pos_++] == '\n') {
            ++line_;
            break;
        }
    }
    // recordLine_ is where the bad record began, not where reading stopped.
    throw CsvError(recordLine_, what);
}

bool CsvReader::next(std::vector<std::string_view> &fields)
{
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterCR };
    // Taken once per call: fill() refills the same storage, so the pointer stays valid.
    const char *data = read_ ? buffer_.data() : memory_.data();
    for (;;) { // one record per pass; empty lines are passed over
        record_.clear();
        // starts_ opens with 0, each comma adds the current length, and the final length closes
        // the last field.
        starts_.assign(1, 0);
        recordLine_ = line_;
        State state = State::FieldStart;
        bool any = false; // anything but the line end seen
        for (;;) {
            // At the end of the input, an open quote fails, nothing seen returns false, and a last
            // record without a line end is still returned.
            if (pos_ == end_ && !fill()) {
                if (state == State::Quoted)
                    fail("a quoted field is not closed before the end of the input");
                if (!any)
                    return false;
                break;
            }
            // Runs of ordinary characters are copied at once.
            if (state == State::Quoted || state == State::Unquoted || state == State::FieldStart) {
                // Quoted runs stop only at a quote, or at a line feed so that it is counted; a
                // carriage return is ordinary inside quotes.
                const char *from = data + pos_, *to = from;
                const char *const stop = data + end_;
                if (state == State::Quoted)
                    while (to != stop && *to != '"' && *to != '\n')
                        ++to;
                else
                    while (to != stop && *to != ',' && *to != '"' && *to != '\n' && *to != '\r')
                        ++to;
                if (to != from) {
                    record_.append(from, to);
                    pos_ += static_cast<std::size_t>(to - from);
                    if (state != State::Quoted)
                        state = State::Unquoted;
                    any = true;
                    if (record_.size() > kMaxRecord)
                        fail("a record longer than " + std::to_string(kMaxRecord) + " bytes");
                    continue;
                }
            }
            const char c = data[pos_++];
            if (state == State::AfterCR) {
                if (c != '\n') {
                    // line_ was raised when the carriage return was seen; fail() raises it again
                    // at the line feed it finds.
                    --line_; // the carriage return did not end a line after all
                    fail("a carriage return not followed by a line feed");
                }
                break;
            }
            if (state == State::Quoted) {
                // A quote either closes the field or, when another quote follows, stands for one
                // quote; QuoteInQuoted decides on the next character.
                if (c == '"')
                    state = State::QuoteInQuoted;
                else {
                    if (c == '\n')
                        ++line_;
                    record_ += c;
                }
            } else if (c == '\n' || c == '\r') {
                ++line_;
                if (c == '\n')
                    break;
                state = State::AfterCR;
            } else if (c == ',') {
                // For a,"b""c" record_ becomes a, b, quote, c and starts_ ends as {0,1,4}, giving
                // the fields a and b"c.
                any = true;
                starts_.push_back(record_.size());
                state = State::FieldStart;
            } else if (c == '"') {
                any = true;
                if (state == State::FieldStart)
                    state = State::Quoted;
                else if (state == State::QuoteInQuoted) {
                    record_ += '"';
                    state = State::Quoted;
                } else
                    fail("a double quote inside an unquoted field");
            } else {
                any = true;
                // Only a comma or a line end may follow a closing quote.
                if (state == State::QuoteInQuoted)
                    fail("a character after the closing double quote of a field");
                record_ += c;
                state = State::Unquoted;
            }
            if (record_.size() > kMaxRecord)
                fail("a record longer than " + std::to_string(kMaxRecord) + " bytes");
        }
        // A bare LF or CRLF sets neither, so the line is skipped; a line holding only "" gives one
        // empty field.
        if (!any && record_.empty())
            continue;
        fields.clear();
        starts_.push_back(record_.size());
        for (std::size_t i = 0; i + 1 < starts_.size(); ++i)
            fields.emplace_back(record_.data() + starts_[i], starts_[i + 1] - starts_[i]);
        return true;
    }
}

} // namespace kurvex
