// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "event_code.h"
#include "icon_animation.h"

#include <string>

namespace strativa {

class Lesson;
class Picture;

// The section in words (UTF-8), for those who hear the picture rather than see it:
// how many layers, sea or land, flat or uneven ground, and the last event.
std::string describeSection(const Lesson& lesson);
// The same words from the numbers; no last event when it is EventCode::None.
std::string describeSection(int layers, bool onLand, bool flat, EventCode lastEvent);
// A kept step of the lesson (1 to its step count) in the same words: the
// numbers from the step's history, sea or land from the open space at the
// top of its picture.
std::string describeStep(const Lesson& lesson, int step, const Picture& picture);

// The creature crossing the picture, by name; empty when there is none.
std::string creatureName(IconAnimation::Creature creature);

} // namespace strativa
