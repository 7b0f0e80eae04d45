// SPDX-License-Identifier: GPL-3.0-or-later
// JSON written straight into a string, byte for byte as Qt's compact QJsonDocument::toJson
// writes the same content, without building Qt's JSON objects. The caller writes each object's
// members in Qt's order: keys sorted by their UTF-16 code units, for ASCII keys byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace scriptal {

class JsonText {
  public:
    // `bytes`: the room taken at first, grown as needed.
    explicit JsonText(size_t bytes = 256);

    // The text written so far; `take` hands it over and leaves the writer empty.
    std::string_view text() const { return {buffer_.data(), size()}; }
    std::string take();

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // A member's key (ASCII, nothing to escape); its value follows.
    void key(std::string_view name);
    template <size_t N>
    void key(const char (&name)[N]) {
        // The length is known here: the bytes go as a few moves.
        char* to = room(N + 3);
        to += separate(to);
        *to++ = '"';
        std::memcpy(to, name, N - 1);
        to += N - 1;
        to[0] = '"';
        to[1] = ':';
        at_ = to + 2;
    }

    void value(int64_t n);
    void value(int n) { value(static_cast<int64_t>(n)); }
    // Qt's form: an integral value up to 2^53 as an integer, any other the shortest digits that
    // read back the same, fixed or with an exponent, whichever is shorter; null when not finite.
    void value(double x);
    void value(bool b);
    // UTF-8; invalid sequences are replaced as QString::fromUtf8 replaces them (utf8Repaired).
    void value(std::string_view utf8);
    void value(const char* utf8) { value(std::string_view(utf8)); }
    void null();
    // Ends the text as a line: LF.
    void endLine() {
        *room(1) = '\n';
        ++at_;
    }

    template <class T>
    void member(std::string_view name, const T& v) {
        key(name);
        value(v);
    }
    template <size_t N, class T>
    void member(const char (&name)[N], const T& v) {
        key(name);
        value(v);
    }

  private:
    size_t size() const { return static_cast<size_t>(at_ - buffer_.data()); }
    // Where the next `n` bytes go, with room for them.
    char* room(size_t n) {
        if (static_cast<size_t>(end_ - at_) < n) grow(n);
        return at_;
    }
    void grow(size_t n);
    // Writes the comma a value or key after another needs; gives the bytes written, 0 or 1.
    size_t separate(char* to) {
        *to = ',';
        const size_t n = needsComma_;
        needsComma_ = false;
        return n;
    }
    void open(char c) {
        char* to = room(2);
        to += separate(to);
        *to = c;
        at_ = to + 1;
    }
    void close(char c) {
        *room(1) = c;
        ++at_;
        needsComma_ = true;
    }
    void escaped(char* to, std::string_view utf8);

    // The text is the bytes before at_; the room after it is cleared a little at a time, as it
    // is needed, so that take() hands the string over with no copy.
    std::string buffer_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    bool needsComma_ = false;
};

// A number as JsonText writes it.
std::string jsonNumber(double x);

}  // namespace scriptal
