// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace strativa::json {

// A JSON value as the exercise and class files need it: strict RFC 8259 text
// in UTF-8, read into plain standard types so that every shell, the web one
// included, reads the files the same way.
class Value {
public:
    using Array = std::vector<Value>;
    // Members in the order written; a name written twice keeps the last value.
    using Object = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    explicit Value(bool b) : data_(b) {}
    explicit Value(double number) : data_(number) {}
    explicit Value(std::string text) : data_(std::move(text)) {}
    // Without it a string literal would pick the bool constructor.
    explicit Value(const char* text) : data_(std::string(text)) {}
    explicit Value(Array array) : data_(std::make_shared<Array>(std::move(array))) {}
    explicit Value(Object object) : data_(std::make_shared<Object>(std::move(object))) {}

    bool isNull() const { return data_.index() == 0; }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(data_); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<Object>>(data_); }

    bool boolean() const { return isBool() && std::get<bool>(data_); }
    double number() const { return isNumber() ? std::get<double>(data_) : 0.0; }
    // Empty for anything but a string, as a missing member reads.
    const std::string& string() const;
    const Array& array() const;
    const Object& object() const;
    // The member's value, or null when this is no object or has no such member.
    const Value& member(std::string_view name) const;

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>>
        data_;
};

struct ParseError {
    std::size_t offset = 0; // the byte where reading stopped, from 0
    std::string reason;     // in Japanese, for the message to the pupil or teacher
};

// One JSON text: a value with nothing but white space around it. Nesting
// deeper than `maxDepth` is refused rather than followed, so a hostile file
// cannot exhaust the stack.
inline constexpr int maxDepth = 64;
bool parse(std::string_view text, Value& value, ParseError& error);

// The text as a JSON string literal, quotes included: quote, backslash and
// control characters escaped, everything else kept as it is.
std::string quoted(std::string_view utf8);

} // namespace strativa::json
