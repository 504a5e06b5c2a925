// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's side of the web page's test: replays a lesson on the real
// core, headless, and writes what the desktop would show after each word,
// for the page to be compared with pixel for pixel.
//
//   strativa-web-reference PROGRAM_DIR OUT_DIR WORD...
//   strativa-web-reference PROGRAM_DIR OUT_DIR --exercise FILE
//   strativa-web-reference PROGRAM_DIR OUT_DIR --practice LEVEL SEED
//   strativa-web-reference PROGRAM_DIR OUT_DIR --link URL FILE
//   strativa-web-reference PROGRAM_DIR OUT_DIR --answer FILE
//
// WORD is an event's English alias (deposition, uplift, ..., back) or start.
// OUT_DIR gets after-NN.ppm, the picture after word NN (binary PPM), and
// reference.json: for each word its animation's ticks (0 when refused or
// none), the caution text of a refusal, the explanation line and the list
// lines afterwards. When the lesson has events, also lesson.strativa, the
// file the desktop saves for it under the name もんだい.strativa.
//
// --exercise reads an exercise file as the desktop opens it, --practice
// generates the practice exercise of the level from the seed as the desktop
// does; both write target.ppm, the target picture, and exercise.json: the
// reader's message (empty when the file was read), the title, the number of
// events, the answer as 「こたえを見る」 shows it, the target's description a
// screen reader reads and the exercise's file.
// --link reads the exercise file as --exercise does and adds "link", the
// link to the web edition at URL that a pupil page's QR code holds, and
// "linkTitle", what a window opened from it is called. --answer reads an
// answer file as the teacher's marking does and writes answer.json (the
// reader's message, the sheet's number, the attempt's members, its events
// in words) and attempt.ppm, the picture the pupil's events leave.

#include "answer_file.h"
#include "event_code.h"
#include "exercise_file.h"
#include "exercise_link.h"
#include "exercise_session.h"
#include "exercise_texts.h"
#include "exercise_words.h"
#include "generator.h"
#include "headless_effects.h"
#include "json.h"
#include "simulation.h"
#include "surface.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace strativa;

bool writePicture(const Picture& picture, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width() << ' ' << picture.height() << "\n255\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const auto colour = picture.pixel(x, y);
            const char rgb[3] = {char((colour >> 16) & 0xff), char((colour >> 8) & 0xff),
                                 char(colour & 0xff)};
            out.write(rgb, 3);
        }
    }
    return bool(out);
}

int buttonOf(const std::string& word) {
    for (int button = 1; button <= buttonCount; ++button) {
        if (word == buttonEvent(button).alias)
            return button;
    }
    return 0;
}

// The target and what the 「もんだい」 window shows of an exercise.
int writeExercise(const std::filesystem::path& out, const std::string& message,
                  const exercise::Exercise* exercise, const Picture& target,
                  const std::string& webUrl = {}) {
    if (exercise && !writePicture(target, out / "target.ppm")) {
        std::fprintf(stderr, "cannot write %s\n", (out / "target.ppm").c_str());
        return 1;
    }
    std::string report =
        "{\"message\": " + json::quoted(message) +
        ", \"title\": " + json::quoted(exercise ? exercise->title : std::string()) +
        ", \"events\": " + std::to_string(exercise ? exercise->events.size() : 0) +
        ", \"answer\": " +
        json::quoted(exercise ? exercise::answerText(*exercise) : std::string()) +
        ", \"description\": " +
        json::quoted(exercise ? exercise::describeTarget(*exercise) : std::string()) +
        ", \"file\": " + json::quoted(exercise ? exercise::exerciseJson(*exercise) : std::string());
    if (exercise && !webUrl.empty())
        report += ", \"link\": " +
                  json::quoted(exercise::exerciseUrl(webUrl, *exercise).value_or(std::string())) +
                  ", \"linkTitle\": " + json::quoted(exercise::linkedExerciseTitle(*exercise));
    std::ofstream(out / "exercise.json") << report << "}\n";
    return 0;
}

int readExercise(const std::string& programDir, const std::filesystem::path& out,
                 const std::string& file, const std::string& webUrl = {}) {
    const exercise::ExerciseRead read = exercise::readExerciseFile(file, programDir);
    return writeExercise(out, read.message, read.exercise ? &*read.exercise : nullptr, read.target,
                         webUrl);
}

int readAnswer(const std::string& programDir, const std::filesystem::path& out,
               const std::string& file) {
    const exercise::AnswerRead read = exercise::readAnswerFile(file, programDir);
    std::ofstream report(out / "answer.json");
    report << "{\"message\": " << json::quoted(read.message);
    if (read.readable()) {
        const exercise::Attempt& attempt = *read.attempt;
        const auto flag = [](bool b) { return b ? "true" : "false"; };
        report << ", \"number\": " << read.exercise.exercise->number.value_or(-1)
               << ", \"name\": " << json::quoted(attempt.name) << ", \"events\": [";
        for (std::size_t i = 0; i < attempt.events.size(); ++i)
            report << (i ? ", " : "") << json::quoted(exercise::eventWord(attempt.events[i]));
        report << "], \"solved\": " << flag(attempt.solved) << ", \"differs\": " << attempt.differs
               << ", \"stepsBack\": " << attempt.stepsBack
               << ", \"answerShown\": " << flag(attempt.answerShown)
               << ", \"seconds\": " << attempt.seconds;
        if (!writePicture(exercise::replayHistory(attempt.events, programDir).picture,
                          out / "attempt.ppm")) {
            std::fprintf(stderr, "cannot write %s\n", (out / "attempt.ppm").c_str());
            return 1;
        }
    }
    report << "}\n";
    return 0;
}

int practice(const std::string& programDir, const std::filesystem::path& out, int level,
             std::uint64_t seed) {
    const exercise::Generated generated = exercise::generateExercise(level, seed, programDir);
    if (!generated.exercise) {
        std::fprintf(stderr, "no exercise of level %d from seed %llu\n", level,
                     static_cast<unsigned long long>(seed));
        return 1;
    }
    return writeExercise(out, {}, &*generated.exercise, generated.target);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s PROGRAM_DIR OUT_DIR WORD...\n"
                     "       %s PROGRAM_DIR OUT_DIR --exercise FILE\n"
                     "       %s PROGRAM_DIR OUT_DIR --practice LEVEL SEED\n"
                     "       %s PROGRAM_DIR OUT_DIR --link URL FILE\n"
                     "       %s PROGRAM_DIR OUT_DIR --answer FILE\n",
                     argv[0], argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    if (argc == 5 && std::strcmp(argv[3], "--exercise") == 0)
        return readExercise(argv[1], out, argv[4]);
    if (argc == 6 && std::strcmp(argv[3], "--link") == 0)
        return readExercise(argv[1], out, argv[5], argv[4]);
    if (argc == 5 && std::strcmp(argv[3], "--answer") == 0)
        return readAnswer(argv[1], out, argv[4]);
    if (argc == 6 && std::strcmp(argv[3], "--practice") == 0)
        return practice(argv[1], out, std::atoi(argv[4]), std::strtoull(argv[5], nullptr, 10));
    QuietEffects effects;
    Simulation simulation(effects, argv[1], {});
    std::string report = "[\n";
    for (int i = 3; i < argc; ++i) {
        const std::string word = argv[i];
        const std::size_t cautionsBefore = effects.cautions.size();
        int ticks = 0;
        int interval = 0;
        if (word == "start") {
            simulation.start();
        } else if (const int button = buttonOf(word); button == stepBackButton) {
            simulation.press(button);
        } else if (button) {
            ticks = simulation.perform(buttonEvent(button).code);
            interval = intervalMs(simulation.operation(buttonEvent(button).code).timer());
        } else {
            std::fprintf(stderr, "unknown word: %s\n", word.c_str());
            return 2;
        }
        char name[32];
        std::snprintf(name, sizeof name, "after-%02d.ppm", i - 2);
        if (!writePicture(simulation.lesson().surface().image(), out / name)) {
            std::fprintf(stderr, "cannot write %s\n", (out / name).c_str());
            return 1;
        }
        const std::string caution =
            effects.cautions.size() > cautionsBefore ? effects.cautions.back() : std::string();
        report += "  {\"word\": " + json::quoted(word) + ", \"ticks\": " + std::to_string(ticks) +
                  ", \"interval\": " + std::to_string(interval) +
                  ", \"caution\": " + json::quoted(caution) +
                  ", \"picture\": " + json::quoted(name) +
                  ", \"explanation\": " + json::quoted(simulation.lesson().explanation()) +
                  ", \"lines\": [";
        const char* separator = "";
        for (const auto& line : simulation.lesson().pastEvents().lines()) {
            report += separator + json::quoted(line);
            separator = ", ";
        }
        report += "]}";
        report += i + 1 < argc ? ",\n" : "\n";
    }
    report += "]\n";
    std::ofstream(out / "reference.json") << report;
    // As the desktop saves the lesson into もんだい.strativa: the title is the
    // file's name without its suffix.
    if (simulation.lesson().started() && simulation.lesson().stepCount() > 1) {
        std::ofstream(out / "lesson.strativa", std::ios::binary)
            << exercise::exerciseJson(exercise::exerciseOfLesson(simulation.lesson(), "もんだい"));
    }
    return 0;
}
