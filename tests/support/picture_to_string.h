// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture.h"

#include <QByteArray>
#include <QtGlobal>

namespace strativa {

// How QCOMPARE shows a picture that differs.
inline char* toString(const Picture& picture) {
    return qstrdup(QByteArray("Picture ") + QByteArray::number(picture.width()) + " x " +
                   QByteArray::number(picture.height()));
}

} // namespace strativa
