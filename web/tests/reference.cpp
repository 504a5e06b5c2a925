// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's side of the web page's test: replays a lesson on the real
// core, headless, and writes what the desktop would show after each word,
// for the page to be compared with pixel for pixel.
//
//   strativa-web-reference PROGRAM_DIR OUT_DIR WORD...
//
// WORD is an event's English alias (deposition, uplift, ..., back) or start.
// OUT_DIR gets after-NN.ppm, the picture after word NN (binary PPM), and
// reference.json: for each word its animation's ticks (0 when refused or
// none), the caution text of a refusal, the explanation line and the list
// lines afterwards.

#include "effects.h"
#include "event_code.h"
#include "simulation.h"
#include "surface.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace strativa;

class Recording final : public Effects {
public:
    void playSound(const std::string&, bool) override {}
    void caution(const std::string& message) override { cautions.push_back(message); }
    std::vector<std::string> cautions;
};

std::string json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

bool writePicture(const Surface& surface, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << Surface::size << ' ' << Surface::size << "\n255\n";
    for (int y = 0; y < Surface::size; ++y) {
        for (int x = 0; x < Surface::size; ++x) {
            const auto colour = surface.pixel(x, y);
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

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_DIR OUT_DIR WORD...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    Recording effects;
    Simulation simulation(effects, argv[1], {});
    std::string report = "[\n";
    for (int i = 3; i < argc; ++i) {
        const std::string word = argv[i];
        const std::size_t cautionsBefore = effects.cautions.size();
        int ticks = 0;
        if (word == "start") {
            simulation.start();
        } else if (const int button = buttonOf(word); button == stepBackButton) {
            simulation.press(button);
        } else if (button) {
            ticks = simulation.perform(buttonEvent(button).code);
        } else {
            std::fprintf(stderr, "unknown word: %s\n", word.c_str());
            return 2;
        }
        char name[32];
        std::snprintf(name, sizeof name, "after-%02d.ppm", i - 2);
        if (!writePicture(simulation.lesson().surface(), out / name)) {
            std::fprintf(stderr, "cannot write %s\n", (out / name).c_str());
            return 1;
        }
        const std::string caution =
            effects.cautions.size() > cautionsBefore ? effects.cautions.back() : std::string();
        report += "  {\"word\": " + json(word) + ", \"ticks\": " + std::to_string(ticks) +
                  ", \"caution\": " + json(caution) + ", \"picture\": " + json(name) +
                  ", \"explanation\": " + json(simulation.lesson().explanation()) +
                  ", \"lines\": [";
        const char* separator = "";
        for (const auto& line : simulation.lesson().pastEvents().lines()) {
            report += separator + json(line);
            separator = ", ";
        }
        report += "]}";
        report += i + 1 < argc ? ",\n" : "\n";
    }
    report += "]\n";
    std::ofstream(out / "reference.json") << report;
    return 0;
}
