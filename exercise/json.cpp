// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "json.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace strativa::json {

// Turns JSON text into a tree of Values, reads that tree without making callers check types first,
// and writes single strings as literals. parse hands the text to a Reader, which walks it once by
// recursive descent: readValue picks a reader from one character, and arrays and objects call back
// into readValue. The readers share the position at_ and the error record; the first failure fills
// the record, and false travels up through the callers. An accessor asked for the wrong kind
// returns a reference to a static empty value.
const std::string& Value::string() const {
    static const std::string none;
    return isString() ? std::get<std::string>(data_) : none;
}

const Value::Array& Value::array() const {
    static const Array none;
    return isArray() ? *std::get<std::shared_ptr<Array>>(data_) : none;
}

const Value::Object& Value::object() const {
    static const Object none;
    return isObject() ? *std::get<std::shared_ptr<Object>>(data_) : none;
}

// The search runs from the back so that the later of two equal names wins: {"a":1,"a":2} gives 2
// for "a". On a non-object, object() yields an empty list and the static null is returned, so
// lookups can be chained.
const Value& Value::member(std::string_view name) const {
    static const Value none;
    const Object& members = object();
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->first == name)
            return it->second;
    return none;
}

namespace {

class Reader {
public:
    Reader(std::string_view text, ParseError& error) : text_(text), error_(error) {}

    bool document(Value& value) {
        skipSpace();
        if (!readValue(value, 0))
            return false;
        skipSpace();
        // A value can end before the text does: "01" stops after the 0 and "truex" after the e,
        // and the leftover is caught here.
        if (at_ != text_.size())
            return fail(u8"値のあとに余分な文字があります");
        return true;
    }

private:
    // Returns false so that a reader can record the error and leave in one statement. The offset
    // is at_ as it stands, so a caller moves at_ back first when the error belongs to an earlier
    // byte.
    bool fail(const char8_t* reason) {
        error_.offset = at_;
        error_.reason = reinterpret_cast<const char*>(reason);
        return false;
    }

    bool atEnd() const { return at_ >= text_.size(); }
    // The end reads as NUL, which matches none of the characters tested for, so callers need no
    // bounds check. A NUL byte in the text looks the same; atEnd() tells the two apart.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++at_;
    }

    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return fail(u8"知らない値です");
        at_ += word.size();
        return true;
    }

    bool readValue(Value& value, int depth) {
        if (atEnd())
            return fail(u8"途中で終わっています");
        switch (peek()) {
        case '{': return readObject(value, depth + 1);
        case '[': return readArray(value, depth + 1);
        case '"': {
            std::string text;
            if (!readString(text))
                return false;
            value = Value(std::move(text));
            return true;
        }
        case 't': value = Value(true); return literal("true");
        case 'f': value = Value(false); return literal("false");
        case 'n': value = Value(); return literal("null");
        default: return readNumber(value);
        }
    }

    bool readArray(Value& value, int depth) {
        // The outermost value is read at depth 0 and each container adds one, so 64 nested
        // brackets pass and the 65th is refused.
        if (depth > maxDepth)
            return fail(u8"入れ子が深すぎます");
        ++at_; // '['
        Value::Array items;
        skipSpace();
        if (peek() == ']') {
            ++at_;
            value = Value(std::move(items));
            return true;
        }
        for (;;) {
            skipSpace();
            Value item;
            if (!readValue(item, depth))
                return false;
            items.push_back(std::move(item));
            skipSpace();
            if (atEnd())
                return fail(u8"途中で終わっています");
            if (peek() == ']') {
                ++at_;
                value = Value(std::move(items));
                return true;
            }
            if (peek() != ',')
                return fail(u8"「,」か「]」がありません");
            // After a comma the loop demands another value, so "[1,]" fails: the ']' ends up in
            // readNumber, which refuses it.
            ++at_;
        }
    }

    bool readObject(Value& value, int depth) {
        if (depth > maxDepth)
            return fail(u8"入れ子が深すぎます");
        ++at_; // '{'
        Value::Object members;
        skipSpace();
        if (peek() == '}') {
            ++at_;
            value = Value(std::move(members));
            return true;
        }
        for (;;) {
            skipSpace();
            if (atEnd())
                return fail(u8"途中で終わっています");
            if (peek() != '"')
                return fail(u8"名前が「\"」で始まっていません");
            std::string name;
            if (!readString(name))
                return false;
            skipSpace();
            if (peek() != ':')
                return fail(u8"名前のあとに「:」がありません");
            ++at_;
            skipSpace();
            Value member;
            if (!readValue(member, depth))
                return false;
            // Equal names are not looked for here; both stay in the list and Value::member chooses
            // between them.
            members.emplace_back(std::move(name), std::move(member));
            skipSpace();
            if (atEnd())
                return fail(u8"途中で終わっています");
            if (peek() == '}') {
                ++at_;
                value = Value(std::move(members));
                return true;
            }
            if (peek() != ',')
                return fail(u8"「,」か「}」がありません");
            ++at_;
        }
    }

    // The grammar is checked by hand first, because strtod alone would also take forms JSON
    // forbids, such as "0x10", ".5" or "inf".
    bool readNumber(Value& value) {
        const std::size_t start = at_;
        if (peek() == '-')
            ++at_;
        if (peek() == '0') {
            ++at_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++at_;
        } else {
            at_ = start;
            return fail(u8"知らない値です");
        }
        if (peek() == '.') {
            ++at_;
            if (!(peek() >= '0' && peek() <= '9'))
                return fail(u8"数の書き方が正しくありません");
            while (peek() >= '0' && peek() <= '9')
                ++at_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-')
                ++at_;
            if (!(peek() >= '0' && peek() <= '9'))
                return fail(u8"数の書き方が正しくありません");
            while (peek() >= '0' && peek() <= '9')
                ++at_;
        }
        // strtod reads the decimal point of the process's locale, which a Qt
        // shell takes from the environment: the '.' is swapped for it.
        std::string digits(text_.substr(start, at_ - start));
        if (const std::size_t point = digits.find('.'); point != std::string::npos)
            digits.replace(point, 1, std::localeconv()->decimal_point);
        // strtod needs the terminated copy in digits, as a string_view promises no NUL. 1e400
        // comes back infinite and is refused at the number's first byte; 1e-400 underflows and is
        // accepted.
        const double number = std::strtod(digits.c_str(), nullptr);
        if (!std::isfinite(number)) {
            at_ = start;
            return fail(u8"数が大きすぎます");
        }
        value = Value(number);
        return true;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Builds the unit from the most significant digit down: "00e9" gives 0, 0, 14, 233. On a bad
    // digit at_ stays there, so the error points at it.
    bool readHex4(std::uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = atEnd() ? -1 : hexDigit(text_[at_]);
            if (digit < 0)
                return fail(u8"「\\u」のあとが 16 進の 4 けたになっていません");
            unit = unit * 16 + std::uint32_t(digit);
            ++at_;
        }
        return true;
    }

    // The lead byte holds the length mark and the top bits, each further byte six more: 0xe9
    // becomes c3 a9, 0x3042 becomes e3 81 82. Surrogates are not checked for here; readString
    // refuses or combines them before calling.
    static void appendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }

    // One UTF-8 sequence, checked as the standard says: no overlong forms,
    // no surrogates, nothing past U+10FFFF.
    bool copyUtf8(std::string& out) {
        const auto byte = [this](std::size_t i) { return std::uint8_t(text_[i]); };
        const std::uint8_t lead = byte(at_);
        int length = 0;
        std::uint32_t c = 0;
        // 0xc0 and 0xc1 could only start overlong forms, and 0xf5 upwards lies past U+10FFFF, so
        // no range takes them.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            c = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            c = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return fail(u8"UTF-8 の文字になっていません");
        }
        if (at_ + std::size_t(length) > text_.size())
            return fail(u8"UTF-8 の文字になっていません");
        for (int i = 1; i < length; ++i) {
            const std::uint8_t next = byte(at_ + std::size_t(i));
            if ((next & 0xc0) != 0x80)
                return fail(u8"UTF-8 の文字になっていません");
            c = (c << 6) | (next & 0x3f);
        }
        // The lead byte cannot rule out everything: e0 80 80 decodes to 0 and ed a0 80 to 0xd800,
        // and both stop here. at_ has not moved yet, so the error points at the lead byte.
        if ((length == 3 && (c < 0x800 || (c >= 0xd800 && c <= 0xdfff))) ||
            (length == 4 && (c < 0x10000 || c > 0x10ffff)))
            return fail(u8"UTF-8 の文字になっていません");
        out.append(text_.substr(at_, std::size_t(length)));
        at_ += std::size_t(length);
        return true;
    }

    // Expects at_ on the opening quote and appends to `out`, which both callers pass in empty. On
    // success at_ is just past the closing quote.
    bool readString(std::string& out) {
        ++at_; // '"'
        for (;;) {
            if (atEnd())
                return fail(u8"文字列が「\"」で閉じられていません");
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            // Where char is signed, a byte from 0x80 up is negative and would count as a control
            // character without the cast.
            if (std::uint8_t(c) < 0x20)
                return fail(u8"文字列の中に制御文字があります");
            if (std::uint8_t(c) >= 0x80) {
                if (!copyUtf8(out))
                    return false;
                continue;
            }
            ++at_;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return fail(u8"文字列が「\"」で閉じられていません");
            const char escaped = text_[at_++];
            switch (escaped) {
            case '"':
            case '\\':
            case '/': out += escaped; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t unit = 0;
                if (!readHex4(unit))
                    return false;
                if (unit >= 0xdc00 && unit <= 0xdfff)
                    return fail(u8"「\\u」で書かれた文字が正しくありません");
                if (unit >= 0xd800 && unit <= 0xdbff) {
                    std::uint32_t low = 0;
                    if (text_.substr(at_, 2) != "\\u")
                        return fail(u8"「\\u」で書かれた文字が正しくありません");
                    at_ += 2;
                    if (!readHex4(low))
                        return false;
                    if (low < 0xdc00 || low > 0xdfff)
                        return fail(u8"「\\u」で書かれた文字が正しくありません");
                    unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                }
                appendUtf8(out, unit);
                break;
            }
            // at_ is already past the character; stepping back makes the offset name it.
            default: --at_; return fail(u8"「\\」のあとの文字が正しくありません");
            }
        }
    }

    std::string_view text_;
    ParseError& error_;
    // Never goes beyond text_.size(), which the substr calls rely on: they throw for a start past
    // the end.
    std::size_t at_ = 0;
};

} // namespace

// Reads into a local, so `value` changes only on success. `error` is written only on failure and
// otherwise keeps what it held.
bool parse(std::string_view text, Value& value, ParseError& error) {
    Value read;
    if (!Reader(text, error).document(read))
        return false;
    value = std::move(read);
    return true;
}

std::string quoted(std::string_view utf8) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        const auto byte = std::uint8_t(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace strativa::json
