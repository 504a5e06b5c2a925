// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace strativa::helpshots {

enum class FaultKind { Normal, Reverse };

// A block of four layers cut by a plane that rises to the right, the block
// above the plane moved down (normal) or up (reverse), with arrows for the
// forces: pulling apart or pushing together. Drawn for the help, not by the
// simulation, which makes normal faults only.
QImage faultDiagram(FaultKind kind);

// Land on the left, a river and the sea on the right; on the sea floor
// gravel near the shore, then sand, then mud farther out.
QImage sedimentDiagram();

// Five fossils, each on a patch of rock: a coral and a clam, which tell the
// surroundings a layer was laid in, then a trilobite, an ammonite and a
// high-spired snail (Vicarya), which tell its age.
QImage fossilDiagram();

// Three layers in the order they were laid, the oldest at the bottom, each
// with the fossil that dates it: trilobites, ammonites, Vicarya.
QImage eraDiagram();

} // namespace strativa::helpshots
