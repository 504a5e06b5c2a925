// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QThread;

namespace strativa {

// How a finished folder or results.pdf is shown: by the desktop's own
// program; the tests record it instead, so that nothing is launched.
using UrlOpener = std::function<void(const QUrl&)>;
UrlOpener desktopOpener();

// The part the two dialogs share: the fields' problem line, the busy bar,
// the run on a thread of its own and the box that reports a failure.
class TeacherDialog : public QDialog {
    Q_OBJECT
public:
    ~TeacherDialog() override; // waits for a run to end
    bool running() const { return worker_ != nullptr; }
    // The refusal shown under the fields, or the outcome of the last run.
    QString statusText() const;
    void setOpener(UrlOpener open) { open_ = std::move(open); }
    void setProgramDir(const QString& programDir) { programDir_ = programDir; }
    const QString& programDir() const { return programDir_; }

protected:
    TeacherDialog(const QString& title, QWidget* parent);
    // Runs `work` on a thread, then `done` on the event loop's; the fields
    // and the button are disabled meanwhile.
    void run(std::function<void()> work, std::function<void()> done);
    void refuse(const QString& problem);
    void report(const QString& outcome);
    void showFailure(const QString& what, const QString& message);
    void open(const QUrl& url) const { open_(url); }
    QWidget* fields() const { return fields_; }
    QPushButton* startButton() const { return start_; }
    void reject() override; // not while a run goes on

private:
    QWidget* fields_;
    QLabel* status_;
    QProgressBar* busy_;
    QPushButton* start_;
    std::unique_ptr<QThread> worker_;
    UrlOpener open_ = desktopOpener();
    QString programDir_;
};

// 「クラスのプリントを作る」: what strativa-sheet --class writes, asked for
// in fields and checked as the options are.
class ClassSetDialog final : public TeacherDialog {
    Q_OBJECT
public:
    explicit ClassSetDialog(QWidget* parent);
    // Checks the fields and starts writing the set; false, with the problem
    // shown, when they are refused.
    bool start();

private:
    QComboBox* level_;
    QSpinBox* pupils_;
    QLineEdit* seed_;
    QRadioButton* colour_;
    QRadioButton* mono_;
    QLineEdit* webUrl_;
    QLineEdit* folder_;
};

// 「こたえを採点する」: what strativa-sheet --mark writes, from a class set's
// folder and the answer files and tables chosen.
class MarkingDialog final : public TeacherDialog {
    Q_OBJECT
public:
    explicit MarkingDialog(QWidget* parent);
    bool start();
    void addAnswerFiles(const QStringList& paths);

private:
    QLineEdit* set_;
    QListWidget* answers_;
    QLineEdit* results_;
};

// The teacher's part of the 「もんだい」 menu: its two entries, and the two
// dialogs, each made when first chosen and kept, so that it shows the values
// used last.
class TeacherTools final : public QObject {
    Q_OBJECT
public:
    // `programDir`: the folder of the initial section, the lesson's.
    TeacherTools(QMenu& menu, QWidget& window, QString programDir);
    ClassSetDialog& classSetDialog();
    MarkingDialog& markingDialog();
    void setOpener(UrlOpener open) { open_ = std::move(open); }

private:
    template <typename Dialog> Dialog& dialog(Dialog*& made);

    QWidget& window_;
    QString programDir_;
    UrlOpener open_ = desktopOpener();
    ClassSetDialog* classSet_ = nullptr;
    MarkingDialog* marking_ = nullptr;
};

// Where the file dialogs start: the user's documents, else the home folder.
QString documentsFolder();

} // namespace strativa
