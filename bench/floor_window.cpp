// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the start figure: a plain Qt window of the main window's shape
// (nine buttons with its captions and a list, default fonts and style) and
// nothing else. bench/program_figures.sh starts it in turn with the program
// and divides; the probe finds it by the main window's object name.

#include "event_code.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(u"Form1"_s);
    auto* client = new QWidget(&window);
    for (int i = 0; i < strativa::buttonCount; ++i)
        (new QPushButton(QString::fromUtf8(strativa::buttonEvent(i + 1).caption), client))
            ->setGeometry(368, 40 * i, 121, 33);
    (new QListWidget(client))->setGeometry(496, 24, 137, 326);
    window.setCentralWidget(client);
    window.resize(638, 399);
    window.show();
    return app.exec();
}
