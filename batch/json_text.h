// SPDX-License-Identifier: GPL-3.0-or-later
// JSON written straight into a string, byte for byte as Qt's compact QJsonDocument::toJson
// writes the same content, without building Qt's JSON objects. The caller writes each object's
// members in Qt's order: keys sorted by their UTF-16 code units, for ASCII keys byte order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scriptal {

class JsonText {
  public:
    explicit JsonText(std::string& out) : out_(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // A member's key (ASCII, nothing to escape); its value follows.
    void key(std::string_view name);

    void value(int64_t n);
    void value(int n) { value(static_cast<int64_t>(n)); }
    // Qt's form: an integral value up to 2^53 as an integer, any other the shortest digits that
    // read back the same, fixed or with an exponent, whichever is shorter; null when not finite.
    void value(double x);
    void value(bool b);
    // UTF-8; invalid sequences are replaced as QString::fromUtf8 replaces them.
    void value(std::string_view utf8);
    void value(const char* utf8) { value(std::string_view(utf8)); }
    void null();

    template <class T>
    void member(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

  private:
    void separate() {
        if (needsComma_) out_ += ',';
        needsComma_ = false;
    }
    void open(char c) {
        separate();
        out_ += c;
    }
    void close(char c) {
        out_ += c;
        needsComma_ = true;
    }

    std::string& out_;
    bool needsComma_ = false;
};

// A number as JsonText writes it.
std::string jsonNumber(double x);

}  // namespace scriptal
