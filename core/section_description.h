// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "icon_animation.h"

#include <string>

namespace strativa {

class Lesson;

// The section in words (UTF-8), for those who hear the picture rather than see it:
// how many layers, sea or land, flat or uneven ground, and the last event.
std::string describeSection(const Lesson& lesson);

// The creature crossing the picture, by name; empty when there is none.
std::string creatureName(IconAnimation::Creature creature);

} // namespace strativa
