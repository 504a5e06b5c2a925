// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace strativa {

class HelpPrompt;
class HelpViewer;
class MainWindow;
class VersionBox;

// The help of the whole application: the help file that F1 opens in any
// window of the program (empty until a help entry is chosen), the prompt that
// tells the pupil to press F1, and the one help viewer.
class HelpShell final : public QObject {
    Q_OBJECT
public:
    static inline const QString termsFile = QStringLiteral("Strativa.hlp");
    static inline const QString operationFile = QStringLiteral("Stratops.hlp");

    explicit HelpShell(QString programDir, QObject* parent = nullptr);
    ~HelpShell() override;

    // YOUGO and SOUSA.
    void chooseTermsHelp();
    void chooseOperationHelp();
    // F1: the help file at its contents page; nothing while there is none.
    void openHelp();

    const QString& helpFile() const { return helpFile_; }
    HelpPrompt& prompt();
    // The viewer once F1 has opened it, else null.
    HelpViewer* viewer() const { return viewer_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseHelp(const QString& fileName, const QString& caption);

    QString programDir_;
    QString helpFile_;
    std::unique_ptr<HelpPrompt> prompt_;
    std::unique_ptr<HelpViewer> viewer_;
};

// Connects the help and version items of the main window's menu.
void connectHelpMenu(MainWindow& window, HelpShell& help, VersionBox& versionBox);

} // namespace strativa
