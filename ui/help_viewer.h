// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace strativa {

// The program's own help window: shows a help file (HTML) from its contents
// page, follows links between its topics and to the other help file, and
// goes back and forward. It is an ordinary window beside the main window.
class HelpViewer final : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the file at its contents page and brings the window to the front.
    void openFile(const QString& path);

    // The page shown, with its anchor when the page is a topic.
    QUrl source() const;
    QTextBrowser& browser() { return *browser_; }

private:
    void showContents();
    // A page in place of the file: `page` with %1 for the file's name.
    void showProblem(const QString& page, const QString& path);

    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* contents_ = nullptr;
};

} // namespace strativa
