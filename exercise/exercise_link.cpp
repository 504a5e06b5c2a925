// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_link.h"

#include "exercise_fields.h"
#include "section_state.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace strativa::exercise {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int mostEvents = maxSteps - 1; // step 1 is the initial section

// The flags byte: which optional parts follow, and the level.
constexpr std::uint8_t hasNumber = 1;
constexpr std::uint8_t hasSeed = 2;
constexpr std::uint8_t hasTitle = 4;
// The level takes bits 3 and 4, between the title flag and the answers flag. A level 2 exercise
// with a number and a title gives 1 + 4 + 16 = 21.
constexpr int levelShift = 3;
constexpr std::uint8_t hasAnswers = 0x20;
// The two top bits. The writer leaves them 0 and the reader refuses a link that has either set.
constexpr std::uint8_t unusedFlags = 0xC0;
// As many right orders as a file's reader checks; a generated exercise has
// at most six.
constexpr std::size_t mostLinkedOrders = 64;

// A character's place is its six-bit value: A is 0, a is 26, the digit 0 is 52, and the last two
// are 62 and 63. Writer and reader share this string, so its order is part of the link format. The
// characters can stand in a URL fragment without escapes.
constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// CRC-16/CCITT-FALSE: catches every change of one character and every swap
// of two neighbouring ones, which is what typing a link by hand does.
std::uint16_t crc16(const Bytes& bytes, std::size_t count) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        // The byte enters at the top of the register because the bits are worked off from the
        // highest down; the cast keeps 16 bits.
        crc = std::uint16_t(crc ^ (bytes[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
    }
    return crc;
}

// Writes seven bits to a byte, lowest first, with the top bit set while more follow. 300 becomes
// 0xAC, 0x02, and a value below 128 takes one byte.
void putVarint(Bytes& bytes, std::uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(std::uint8_t(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(std::uint8_t(value));
}

std::string base64url(const Bytes& bytes) {
    std::string text;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::uint8_t byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        // Up to four bits wait from the byte before, so a round holds at most twelve and gives one
        // or two characters. Older bits stay in the buffer, and the mask drops them.
        while (bits >= 6) {
            bits -= 6;
            text += alphabet[(buffer >> bits) & 0x3F];
        }
    }
    // The last bits are filled up with zeros on the right, and no "=" is added. The single byte
    // 0x01 gives "AQ": first six zeros, then the bits 01 moved up to 16.
    if (bits > 0)
        text += alphabet[(buffer << (6 - bits)) & 0x3F];
    return text;
}

// The exercise is left empty, which is how readExerciseLink() tells a refusal from a link that was
// read.
LinkRead refused(LinkProblem problem, std::string message) {
    LinkRead read;
    read.problem = problem;
    read.message = std::move(message);
    return read;
}

// Reads the bytes in order; running past the end marks the link truncated.
struct Reader {
    const Bytes& bytes;
    // The reader stops here and not at the vector's end, so the two checksum bytes cannot be taken
    // for content.
    std::size_t end; // before the checksum
    std::size_t at = 0;
    bool truncated = false;
    // Set for a number written in more bytes than it needs, or one that has not ended after ten.
    // Like `truncated`, it stays set and is judged once at the end.
    bool overlong = false;

    // Past the end it gives 0 and does not move on, so callers may finish a step and look at
    // `truncated` afterwards.
    std::uint8_t byte() {
        if (at >= end) {
            truncated = true;
            return 0;
        }
        return bytes[at++];
    }
    // Undoes putVarint(): 0xAC gives 44, 0x02 adds 2 times 128, together 300. The ten rounds bound
    // the work on bytes that go on claiming another.
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            if (truncated)
                return 0;
            value |= std::uint64_t(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                // A last byte of 0 after others would be a second way to
                // write the same number.
                overlong = overlong || (b == 0 && shift > 0);
                return value;
            }
        }
        overlong = true;
        return 0;
    }
};

const std::string damagedMessage = "リンクがこわれています。";

// The events two to a byte, the first in the high half; false for an event
// that is none of the eight.
bool putEvents(Bytes& bytes, const Events& events) {
    const std::size_t count = events.size();
    for (std::size_t i = 0; i < count; i += 2) {
        const int first = int(events[i]);
        // An odd count leaves 0 in the last low half, which is no event's code. The events 3, 5, 2
        // become 0x35, 0x20.
        const int second = i + 1 < count ? int(events[i + 1]) : 0;
        if (first < 1 || first > operationCount || (i + 1 < count && second < 1) ||
            second > operationCount)
            return false;
        bytes.push_back(std::uint8_t(first << 4 | second));
    }
    return true;
}

// The other right orders: every order but the exercise's own, each as long.
std::vector<Events> otherOrders(const Exercise& exercise) {
    std::vector<Events> others;
    for (const Events& order : exercise.answers) {
        // The link holds one event count for all its orders, so an order of another length could
        // not be read back and is left out.
        if (order != exercise.events && order.size() == exercise.events.size())
            others.push_back(order);
    }
    return others;
}

} // namespace

// Writes version, length, flags, event count and events, then the parts the flags name: number,
// seed, title and other orders, with the checksum last. decodeExerciseLink() reads them in this
// same order, so a change here needs its match there.
std::optional<std::string> exerciseLinkText(const Exercise& exercise) {
    const std::size_t count = exercise.events.size();
    // The same limits the reader sets, checked first so that no link is made that it would refuse.
    // The title's limit is in bytes, not characters, and the level must fit its two bits.
    if (count == 0 || count > std::size_t(mostEvents) || exercise.level < 0 || exercise.level > 3 ||
        (exercise.number && *exercise.number < 0) ||
        (exercise.seed && *exercise.seed > largestSeed) ||
        exercise.title.size() > largestLinkTitle || !isUtf8(exercise.title))
        return std::nullopt;
    const std::vector<Events> others = otherOrders(exercise);
    // Too many orders mean no link at all; leaving some out unsaid would make right answers
    // unknown to whoever opens it.
    if (others.size() > mostLinkedOrders)
        return std::nullopt;
    // The 0 holds the place of the length, which is known only when the other parts have been
    // written.
    Bytes bytes{std::uint8_t(exerciseLinkVersion), 0};
    bytes.push_back(std::uint8_t((exercise.number ? hasNumber : 0) | (exercise.seed ? hasSeed : 0) |
                                 (exercise.title.empty() ? 0 : hasTitle) |
                                 (exercise.level << levelShift) |
                                 (others.empty() ? 0 : hasAnswers)));
    bytes.push_back(std::uint8_t(count));
    if (!putEvents(bytes, exercise.events))
        return std::nullopt;
    if (exercise.number)
        putVarint(bytes, std::uint64_t(*exercise.number));
    if (exercise.seed)
        putVarint(bytes, *exercise.seed);
    if (!exercise.title.empty()) {
        putVarint(bytes, exercise.title.size());
        bytes.insert(bytes.end(), exercise.title.begin(), exercise.title.end());
    }
    if (!others.empty()) {
        // Just the number of orders is written, not their lengths, because they share the count
        // above. Each starts on a byte of its own.
        putVarint(bytes, others.size());
        for (const Events& order : others) {
            if (!putEvents(bytes, order))
                return std::nullopt;
        }
    }
    // The length is a single byte and counts the two checksum bytes still to come. One event with
    // no optional part makes 5 + 2 = 7.
    if (bytes.size() + 2 > 0xFF)
        return std::nullopt;
    // Must be set before the checksum is taken, which covers this byte too.
    bytes[1] = std::uint8_t(bytes.size() + 2);
    const std::uint16_t crc = crc16(bytes, bytes.size());
    // High byte first, as the reader puts them together.
    bytes.push_back(std::uint8_t(crc >> 8));
    bytes.push_back(std::uint8_t(crc & 0xFF));
    return base64url(bytes);
}

std::optional<std::string> exerciseUrl(const std::string& webUrl, const Exercise& exercise) {
    const auto text = exerciseLinkText(exercise);
    if (!text)
        return std::nullopt;
    // A fragment the address already has is cut off, since a URL has room for one. Without a "#"
    // the whole address is kept.
    return webUrl.substr(0, webUrl.find('#')) + "#e=" + *text;
}

// Refuses at the first thing wrong, going from the outside in: characters, version, length,
// checksum, then the contents. The order decides which message the pupil sees, so moving a check
// changes what is reported.
LinkRead decodeExerciseLink(std::string_view text) {
    // Judged before decoding, so an overlong text costs no work and is not searched for a bad
    // character.
    if (text.size() > largestLinkText)
        return refused(LinkProblem::TooLong,
                       "リンクが長すぎます。もんだいのリンクではありません。");
    Bytes bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t value = alphabet.find(text[i]);
        if (value == std::string_view::npos) {
            // Only a visible ASCII character is quoted. A byte of a longer UTF-8 character would
            // be broken text by itself, so it is described instead. The position holds in
            // characters too, as those before it were single bytes from the alphabet.
            const auto c = std::uint8_t(text[i]);
            const std::string shown = c >= 0x21 && c < 0x7F ? "「" + std::string(1, char(c)) + "」"
                                                            : std::string("（見えない文字）");
            return refused(LinkProblem::BadCharacter, "リンクの " + std::to_string(i + 1) +
                                                          " 文字目に、リンクに使わない文字" +
                                                          shown + "があります。");
        }
        buffer = (buffer << 6) | std::uint32_t(value);
        bits += 6;
        // Each character brings six bits, so at most one byte is ready per round, and 0, 2, 4 or 6
        // bits are left over at the end.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(std::uint8_t(buffer >> bits));
        }
    }
    const std::string cut = "リンクが途中で切れています。終わりまで読みとってください。";
    const std::string changed =
        "リンクの文字がどこかでちがっています。もう一度読みとってください。";
    // Every version begins with its number, then this one with its length in
    // bytes, so that a cut link is told from a changed one.
    if (bytes.empty())
        return refused(LinkProblem::Truncated, cut);
    // Comes before the length and the checksum, because a later version need not keep either where
    // this one does.
    if (bytes[0] > exerciseLinkVersion)
        return refused(LinkProblem::NewerVersion, "このリンクは新しい版（version " +
                                                      std::to_string(bytes[0]) +
                                                      "）の Strativa で作られています。");
    if (bytes[0] == 0)
        return refused(LinkProblem::Damaged, damagedMessage);
    // The shortest: version, length, flags, count, the checksum. Six bits
    // left over mean a character too many.
    if (bytes.size() < 2 || bytes.size() < bytes[1] || bytes[1] < 6)
        return refused(LinkProblem::Truncated, cut);
    // Seven bytes take ten characters, 60 bits, so four are left over and must be the zeros
    // base64url() filled in. Otherwise several texts could stand for the same bytes.
    if (bytes.size() > bytes[1] || bits >= 6 || (buffer & ((1u << bits) - 1)) != 0)
        return refused(LinkProblem::BadChecksum, changed);
    // The checks above make the size at least 6, so `end` is at least 4 and both checksum bytes
    // exist.
    const std::size_t end = bytes.size() - 2;
    if (crc16(bytes, end) != std::uint16_t(bytes[end] << 8 | bytes[end + 1]))
        return refused(LinkProblem::BadChecksum, changed);

    // Starts at 2, behind the version and the length, which have been judged already.
    Reader in{bytes, end, 2};
    const std::uint8_t flags = in.byte();
    const int count = in.byte();
    if (in.truncated)
        return refused(LinkProblem::Truncated, cut);
    if ((flags & unusedFlags) != 0 || count > mostEvents)
        return refused(LinkProblem::Damaged, damagedMessage);
    // Kept apart from the damaged links so that readExerciseLink() can report it as an exercise
    // without events.
    if (count == 0)
        return refused(LinkProblem::NoEvents, "リンクに、できごとが一つもありません。");
    Exercise exercise;
    exercise.level = (flags >> levelShift) & 3;
    // Events two to a byte; the index of the first that is none of the
    // eight, or -1 for a last half byte that should be empty and is not.
    auto readEvents = [&in, count](Events& events) -> std::optional<int> {
        for (int i = 0; i < count; i += 2) {
            const std::uint8_t pair = in.byte();
            const std::array<int, 2> codes{pair >> 4, pair & 0xF};
            // The bound on i + k keeps the empty half byte of an odd count from being read as an
            // event.
            for (int k = 0; k < 2 && i + k < count; ++k) {
                if (codes[std::size_t(k)] < 1 || codes[std::size_t(k)] > operationCount)
                    return i + k;
                events.push_back(EventCode(codes[std::size_t(k)]));
            }
            // With three events 0x35, 0x20 is accepted and 0x35, 0x21 gives -1, so the spare half
            // byte cannot carry anything unnoticed.
            if (i + 1 == count && codes[1] != 0)
                return -1;
        }
        return std::nullopt;
    };
    if (const std::optional<int> bad = readEvents(exercise.events)) {
        if (*bad < 0)
            return refused(LinkProblem::Damaged, damagedMessage);
        // The index counts from 0 and the message from 1.
        return refused(LinkProblem::UnknownEvent, "リンクの " + std::to_string(*bad + 1) +
                                                      " 番目のできごとは、知らないできごとです。");
    }
    if (flags & hasNumber) {
        const std::uint64_t number = in.varint();
        // Checked before the cast, as a varint can hold far more than an int.
        if (number > std::uint64_t(INT32_MAX))
            return refused(LinkProblem::Damaged, damagedMessage);
        exercise.number = int(number);
    }
    if (flags & hasSeed) {
        exercise.seed = in.varint();
        if (*exercise.seed > largestSeed)
            return refused(LinkProblem::Damaged, damagedMessage);
    }
    if (flags & hasTitle) {
        const std::uint64_t length = in.varint();
        // A length of 0 is refused because an empty title is written by leaving its flag clear. A
        // link that ran out is let through here, to be reported as cut further down.
        if (!in.truncated && (length == 0 || length > largestLinkTitle))
            return refused(LinkProblem::Damaged, damagedMessage);
        // Counts bytes, so a character of several bytes is put together again piece by piece; the
        // UTF-8 check has to wait for the last one.
        for (std::uint64_t k = 0; k < length && !in.truncated; ++k)
            exercise.title += char(in.byte());
        if (!in.truncated && !isUtf8(exercise.title))
            return refused(LinkProblem::Damaged, damagedMessage);
    }
    // The right orders, the exercise's own first, as a file lists them.
    exercise.answers.push_back(exercise.events);
    if (flags & hasAnswers) {
        const std::uint64_t orders = in.varint();
        // As with the title, having no other orders is said by the flag, so a written 0 is
        // refused.
        if (!in.truncated && (orders == 0 || orders > mostLinkedOrders))
            return refused(LinkProblem::Damaged, damagedMessage);
        for (std::uint64_t k = 0; k < orders && !in.truncated; ++k) {
            Events order;
            // Which event was wrong is not passed on here, unlike for the exercise's own events;
            // the link simply counts as damaged.
            if (readEvents(order))
                return refused(LinkProblem::Damaged, damagedMessage);
            exercise.answers.push_back(std::move(order));
        }
    }
    // Judged before the next test, since a link that ran out is to be called cut, not damaged.
    if (in.truncated)
        return refused(LinkProblem::Truncated, cut);
    // Bytes left between the last part and the checksum mean that the flags and the contents
    // disagree.
    if (in.overlong || in.at != end)
        return refused(LinkProblem::Damaged, damagedMessage);
    LinkRead read;
    read.exercise = std::move(exercise);
    return read;
}

// The "#" may be there or not: "#e=AB" and "e=AB" both give "AB". The result points into the
// caller's text, which must outlive it. Nothing after "e=" still gives an empty text, which
// decodeExerciseLink() reports as cut.
std::optional<std::string_view> linkTextOfFragment(std::string_view fragment) {
    if (fragment.starts_with('#'))
        fragment.remove_prefix(1);
    if (!fragment.starts_with("e="))
        return std::nullopt;
    return fragment.substr(2);
}

std::string linkedExerciseTitle(const Exercise& exercise) {
    if (!exercise.title.empty())
        return exercise.title;
    // Number 7 gives "No. 7"; with no number either, the title stays empty.
    return exercise.number ? "No. " + std::to_string(*exercise.number) : std::string();
}

// A link carries events and no picture, so a decoded exercise goes through replayedExercise(),
// whose result, good or bad, is handed on as it is.
ExerciseRead readExerciseLink(std::string_view text, const std::string& programDir) {
    LinkRead link = decodeExerciseLink(text);
    if (link.exercise)
        return replayedExercise(std::move(*link.exercise), programDir);
    ExerciseRead read;
    switch (link.problem) {
    case LinkProblem::NewerVersion: read.problem = FileProblem::NewerVersion; break;
    case LinkProblem::NoEvents: read.problem = FileProblem::NoEvents; break;
    case LinkProblem::UnknownEvent: read.problem = FileProblem::UnknownEvent; break;
    // Too long, a bad character, cut, a wrong checksum and damaged contents all become Unreadable;
    // the message still tells them apart.
    default: read.problem = FileProblem::Unreadable; break;
    }
    read.message = std::move(link.message);
    return read;
}

} // namespace strativa::exercise
