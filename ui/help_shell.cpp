// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help_shell.h"

#include "help_prompt.h"
#include "help_viewer.h"
#include "main_window.h"
#include "version_box.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace strativa {

HelpShell::HelpShell(QString programDir, QObject* parent)
    : QObject(parent), programDir_(std::move(programDir)) {
    qApp->installEventFilter(this);
}

HelpShell::~HelpShell() = default;

void HelpShell::chooseTermsHelp() {
    chooseHelp(termsFile, u"用語解説"_s);
}

void HelpShell::chooseOperationHelp() {
    chooseHelp(operationFile, u"操作解説"_s);
}

void HelpShell::chooseHelp(const QString& fileName, const QString& caption) {
    helpFile_ = QDir(programDir_).filePath(fileName);
    prompt().showWithCaption(caption);
}

// Made when first needed, not at the start.
HelpPrompt& HelpShell::prompt() {
    if (!prompt_) {
        prompt_ = std::make_unique<HelpPrompt>(programDir_);
        QObject::connect(prompt_.get(), &HelpPrompt::helpClicked, prompt_.get(),
                         [this] { openHelp(); });
    }
    return *prompt_;
}

void HelpShell::openHelp() {
    if (helpFile_.isEmpty())
        return;
    if (!viewer_)
        viewer_ = std::make_unique<HelpViewer>();
    viewer_->openFile(helpFile_);
}

// A key press reaches the filter once for the platform window and once more
// for each widget it is offered to; F1 is taken at the first widget. The
// prompt still gets its press, since hiding on F1 is its own business.
bool HelpShell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1)
        return false;
    if (!key->isAutoRepeat()) // F1 held down opens the help once
        openHelp();
    return watched != prompt_.get();
}

void connectHelpMenu(MainWindow& window, HelpShell& help, VersionBox& versionBox) {
    QObject::connect(&window, &MainWindow::termsHelpChosen, &help, &HelpShell::chooseTermsHelp);
    QObject::connect(&window, &MainWindow::operationHelpChosen, &help,
                     &HelpShell::chooseOperationHelp);
    QObject::connect(&window, &MainWindow::versionChosen, &versionBox, &VersionBox::showBox);
}

} // namespace strativa
