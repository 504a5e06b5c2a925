// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "icon_animation.h"

#include <QString>

namespace strativa {

class Lesson;

// The section in words, for those who hear the picture rather than see it:
// how many layers, sea or land, flat or uneven ground, and the last event.
QString describeSection(const Lesson& lesson);

// The creature crossing the picture, by name; empty when there is none.
QString creatureName(IconAnimation::Creature creature);

} // namespace strativa
