// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "teacher_tools.h"

#include "class_set.h"
#include "fonts.h"
#include "light_palette.h"
#include "marking.h"
#include "sheet_folder.h"
#include "sheet_options.h"
#include "sheet_texts.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {

// Two dialogs, one writing a class's printed sheets and one marking answers, are built on a shared
// base that runs the long work on a thread of its own. Each start() checks its fields on the
// window's thread, stopping at the first refusal, then copies the values into two closures for
// run(). The first closure calls the sheet library on the worker and fills a shared outcome; the
// second reads it back on the window's thread and shows a report or a failure box. TeacherTools
// adds the menu entries, makes each dialog on first use, and hands it the program folder and URL
// opener before returning it.
const QString defaultSetName = u"クラスのプリント"_s;

// A bare name typed into a folder field is a folder in the documents, where
// the dialogs start, not in whatever folder the program was started from.
QString folderOf(const QLineEdit& field) {
    // An empty field stays empty instead of turning into the documents folder, so that the callers
    // can refuse it. With documents in /home/u/Documents, "6-1" gives /home/u/Documents/6-1, while
    // an absolute path keeps its place.
    const QString typed = QDir::fromNativeSeparators(field.text().trimmed());
    return typed.isEmpty() ? typed : QDir(documentsFolder()).absoluteFilePath(typed);
}

// A picked folder that holds anything but an earlier set is taken as the
// place of a new one, since the set would refuse to go into it.
QString setFolderFor(const QString& picked) {
    const QDir dir(picked);
    // Hidden and system entries are listed too, so that a folder which merely looks empty in a
    // file manager is not taken for one.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // An empty folder passes as well, since all_of is true for no entries, and is used itself. One
    // foreign file is enough to send the set into a subfolder named defaultSetName.
    if (std::all_of(entries.begin(), entries.end(), sheet::isSheetFileName))
        return QDir::toNativeSeparators(picked);
    return QDir::toNativeSeparators(dir.filePath(defaultSetName));
}

// Beside the set, not in it: a set's folder takes no other files.
QString resultsFolderFor(const QString& setDir) {
    // cleanPath drops a trailing slash, without which fileName() would be empty: /docs/6-1/
    // becomes /docs/6-1, and the results go to /docs/6-1-採点.
    const QFileInfo set(QDir::cleanPath(setDir));
    return QDir::toNativeSeparators(set.dir().filePath(set.fileName() + u"-採点"_s));
}

// Puts the field and a button for choosing in one row. The field must have its object name
// already, because the button's name is made from it ("folder" gives "folderChoose"). The row
// takes over both widgets and has no parent until the caller adds it to a form.
QWidget* withButton(QLineEdit* edit, const QString& caption, std::function<void()> clicked) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    auto* button = new QPushButton(caption);
    button->setObjectName(edit->objectName() + u"Choose"_s);
    QObject::connect(button, &QPushButton::clicked, button, std::move(clicked));
    layout->addWidget(button);
    return row;
}

// The sheet library's reports end as the terminal's do, as sentences.
QString nothingWritten(QString error) {
    // The full stop is taken off first, so that the added clause continues the sentence and one
    // stop closes it. An error without a stop is joined in the same way.
    if (error.endsWith(u'。'))
        error.chop(1);
    return error + sheet::sheetText(u"; nothing was written") + u'。';
}

} // namespace

// The starting value of open_ in the dialogs and in TeacherTools. Whether the desktop managed to
// open the URL is not passed on, so a set or result that was written still counts as done.
UrlOpener desktopOpener() {
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

// --- the part both dialogs share ---

TeacherDialog::TeacherDialog(const QString& title, QWidget* parent)
    : QDialog(parent), fields_(new QWidget), status_(new QLabel), busy_(new QProgressBar),
      start_(new QPushButton) {
    setWindowTitle(title);
    useLightPalette(this);
    setFont(uiFont(10.5));
    status_->setObjectName(u"status"_s);
    // Problems name files and words from the pupils' answers: shown as they
    // are, never as markup.
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // While the set is made there is no share done to tell: the bar only
    // says that the work goes on.
    busy_->setObjectName(u"busy"_s);
    // Equal minimum and maximum make Qt draw a moving bar without a percentage.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->hide();
    start_->setObjectName(u"start"_s);
    // Enter in a field presses this button, so a set or a marking can be started from the
    // keyboard.
    start_->setDefault(true);
    auto* close = new QPushButton(u"閉じる"_s);
    close->setObjectName(u"close"_s);
    // QDialog sends Escape and the window's close button to reject() as well, so the override
    // there governs all three ways out.
    connect(close, &QPushButton::clicked, this, &TeacherDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addWidget(status_);
    layout->addWidget(busy_);
    layout->addLayout(buttons);
    setMinimumWidth(520);
}

// Destroying a QThread that is still running aborts the program, so the wait comes before worker_
// is destroyed. It blocks until the work is over. The `done` of that run is then not called, since
// its queued call goes with the dialog.
TeacherDialog::~TeacherDialog() {
    if (worker_)
        worker_->wait();
}

QString TeacherDialog::statusText() const {
    return status_->text();
}

// Callers must check running() first: reset() would destroy a thread still at work. `work` must
// not touch widgets, which belong to the window's thread, and must let no exception out, which
// would end the program.
void TeacherDialog::run(std::function<void()> work, std::function<void()> done) {
    worker_.reset(QThread::create([work = std::move(work)] { work(); }));
    // With `this` as context, the lambda is queued to the dialog's thread although the signal
    // comes from the worker, so it may use widgets.
    connect(worker_.get(), &QThread::finished, this, [this, done = std::move(done)] {
        // finished is emitted shortly before the thread really ends; the wait covers that gap. The
        // thread object is the sender of the signal being handled, hence deleteLater() and not a
        // direct delete.
        worker_->wait();
        // Releasing the pointer makes running() false before `done` is called, so by then the
        // dialog can be closed or started again.
        worker_.release()->deleteLater();
        QGuiApplication::restoreOverrideCursor();
        busy_->hide();
        fields_->setEnabled(true);
        start_->setEnabled(true);
        done();
    });
    // The old message goes and the fields are locked before the thread starts, so the previous
    // outcome is not read as this run's and the fields keep showing the values being worked on.
    status_->clear();
    fields_->setEnabled(false);
    start_->setEnabled(false);
    busy_->show();
    // Override cursors stack in Qt, so this one is paired with the restore in the finished
    // handler.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    worker_->start();
}

void TeacherDialog::refuse(const QString& problem) {
    // The label keeps its style from one message to the next; report() clears the red again.
    status_->setStyleSheet(u"color: #a00000;"_s);
    status_->setText(problem);
}

void TeacherDialog::report(const QString& outcome) {
    status_->setStyleSheet({});
    status_->setText(outcome);
}

// Leaves the short `what` in the status line, where it stays after the box is closed, and puts the
// longer message in the box.
void TeacherDialog::showFailure(const QString& what, const QString& message) {
    refuse(what);
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), what, QMessageBox::Ok, this);
    box->setObjectName(u"failure"_s);
    // This must come before the loop over the labels, because QMessageBox makes the label for this
    // text only when the text is set.
    box->setInformativeText(message);
    // The message names files and words from the pupils' answers: letters,
    // never markup. The box's own setting reaches its first line alone.
    box->setTextFormat(Qt::PlainText);
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    useLightPalette(box);
    // open() returns at once, so the box has to outlive this function; it deletes itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TeacherDialog::reject() {
    // During a run the request is dropped, not remembered: the dialog stays open afterwards until
    // it is closed again.
    if (!running())
        QDialog::reject();
}

// --- a class set ---

ClassSetDialog::ClassSetDialog(QWidget* parent)
    : TeacherDialog(u"クラスのプリントを作る"_s, parent), level_(new QComboBox),
      pupils_(new QSpinBox), seed_(new QLineEdit), colour_(new QRadioButton(u"カラー"_s)),
      mono_(new QRadioButton(u"白黒（白黒の印刷機・コピー用）"_s)), webUrl_(new QLineEdit),
      folder_(new QLineEdit) {
    setObjectName(u"classSetDialog"_s);
    level_->setObjectName(u"level"_s);
    // The order matters: start() takes the level from the position, so the first entry is level 1
    // and the entry chosen below, index 1, is level 2.
    level_->addItems({u"1（やさしい）　堆積・隆起・沈降・しん食・火山灰、できごと 3〜4"_s,
                      u"2（ふつう）　8 種類すべて、できごと 5〜6"_s,
                      u"3（むずかしい）　8 種類すべて、できごと 7〜8"_s});
    level_->setCurrentIndex(1);
    pupils_->setObjectName(u"pupils"_s);
    // The spin box holds the number within these limits, so start() reads it without a check of
    // its own.
    pupils_->setRange(1, sheet::maxClassSize);
    pupils_->setValue(30);
    pupils_->setSuffix(u" 人"_s);
    seed_->setObjectName(u"seed"_s);
    seed_->setPlaceholderText(u"空けておくと、新しく選びます"_s);
    colour_->setObjectName(u"colour"_s);
    mono_->setObjectName(u"mono"_s);
    colour_->setChecked(true);
    auto* print = new QWidget;
    auto* printLayout = new QHBoxLayout(print);
    printLayout->setContentsMargins(0, 0, 0, 0);
    // Sharing one parent makes the two radio buttons exclude each other, so start() needs to ask
    // mono_ alone.
    printLayout->addWidget(colour_);
    printLayout->addWidget(mono_);
    printLayout->addStretch(1);
    webUrl_->setObjectName(u"webUrl"_s);
    webUrl_->setPlaceholderText(u"https://…/index.html（QR コードをつけないときは空けておく）"_s);
    folder_->setObjectName(u"folder"_s);
    folder_->setText(QDir::toNativeSeparators(QDir(documentsFolder()).filePath(defaultSetName)));

    auto* form = new QFormLayout(fields());
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(u"レベル"_s, level_);
    form->addRow(u"人数"_s, pupils_);
    form->addRow(u"シード"_s, seed_);
    form->addRow(u"印刷"_s, print);
    form->addRow(u"ウェブ版のアドレス"_s, webUrl_);
    form->addRow(u"書き込むフォルダー"_s, withButton(folder_, u"えらぶ…"_s, [this] {
                     const QString picked = QFileDialog::getExistingDirectory(
                         this, u"プリントを書き込むフォルダー"_s, folder_->text());
                     // A cancelled dialog returns an empty string, and the folder entered before
                     // is kept.
                     if (!picked.isEmpty())
                         folder_->setText(setFolderFor(picked));
                 }));
    startButton()->setText(u"作る"_s);
    connect(startButton(), &QPushButton::clicked, this, &ClassSetDialog::start);
}

bool ClassSetDialog::start() {
    if (running())
        return false;
    // Stays without a value when the field is blank or holds just spaces. That is no error:
    // seedOrDrawn() settles the seed further down.
    std::optional<quint64> seed;
    if (!seed_->text().trimmed().isEmpty()) {
        const sheet::SeedRead read = sheet::seedFrom(seed_->text(), true);
        switch (read.problem) {
        case sheet::SeedProblem::None: seed = read.seed; break;
        case sheet::SeedProblem::NotANumber:
            refuse(
                u"シードは 0 以上の整数で書いてください（「%1」は使えません）。空けておくと、新しく選びます。"_s
                    .arg(seed_->text().trimmed()));
            return false;
        case sheet::SeedProblem::TooLarge:
            refuse(u"シードは %1 までです（「%2」は使えません）。"_s.arg(exercise::largestSeed)
                       .arg(seed_->text().trimmed()));
            return false;
        }
    }
    // An empty address is what the request carries when no QR code is wanted. Otherwise the form
    // returned by webUrlFrom() is used, not the typed text.
    QString webUrl;
    if (!webUrl_->text().trimmed().isEmpty()) {
        const sheet::WebUrlRead read = sheet::webUrlFrom(webUrl_->text());
        switch (read.problem) {
        case sheet::WebUrlProblem::None: webUrl = read.url; break;
        case sheet::WebUrlProblem::NotAnAddress:
            refuse(u"ウェブ版のアドレスは https://school.example/strativa/index.html のように、"
                   u"http か https で始まる形で書いてください（「%1」は使えません）。"_s.arg(
                       webUrl_->text().trimmed()));
            return false;
        case sheet::WebUrlProblem::TooLong:
            refuse(u"ウェブ版のアドレスが %1 文字あります。紙から読める QR コードに入るのは %2 "
                   u"文字までです。"_s.arg(read.url.size())
                       .arg(sheet::maxWebUrlLength));
            return false;
        }
    }
    const QString folder = folderOf(*folder_);
    if (folder.isEmpty()) {
        refuse(u"プリントを書き込むフォルダーを指定してください。"_s);
        return false;
    }
    // SOURCE_DATE_EPOCH is the usual variable for giving generated files a fixed date. A value
    // that is rejected stops the run here, before a thread is started.
    const sheet::DateStamp stamp = sheet::sourceDateEpoch(qgetenv("SOURCE_DATE_EPOCH"));
    if (!stamp.error.isEmpty()) {
        refuse(stamp.error);
        return false;
    }

    const int level = level_->currentIndex() + 1;
    // Settled before the run, so that the request and the final report name the same seed and a
    // teacher can enter it again later.
    const quint64 classSeed = sheet::seedOrDrawn(seed);
    const sheet::ClassRequest request{pupils_->value(),
                                      level,
                                      classSeed,
                                      sheet::drawnExerciseColumns(),
                                      {mono_->isChecked(), stamp.epoch, 0, false},
                                      webUrl};
    // Shared by both closures, which keeps it alive until the later one is gone. It needs no lock:
    // the worker is done writing before the wait in run() returns, and `done` reads it after that.
    auto outcome = std::make_shared<sheet::ClassOutcome>();
    // Copied for the worker, because choosing the menu entry during a run sets the dialog's
    // programDir_ again.
    const QString programDir = this->programDir();
    run(
        [outcome, folder, request, programDir] {
            try {
                *outcome = sheet::writeClassSet(folder, request, programDir);
            } catch (const std::exception& e) {
                outcome->error = QString::fromUtf8(e.what());
            }
        },
        [this, outcome, folder, request] {
            // Both conditions have to hold for success: the sheets were made and the folder was
            // written. Any other result shows the error and opens nothing.
            if (!outcome->generated || outcome->result != sheet::FolderResult::Written) {
                showFailure(u"クラスのプリントを作れませんでした。"_s,
                            nothingWritten(outcome->error));
                return;
            }
            report(u"%1 に、レベル %2 のプリントを %3 人分作りました（シード %4）。"_s.arg(folder)
                       .arg(request.level)
                       .arg(request.size)
                       .arg(request.seed));
            // The folder is opened after the report is set, through the opener last given to the
            // dialog.
            open(QUrl::fromLocalFile(folder));
        });
    return true;
}

// --- marking ---

MarkingDialog::MarkingDialog(QWidget* parent)
    : TeacherDialog(u"こたえを採点する"_s, parent), set_(new QLineEdit), answers_(new QListWidget),
      results_(new QLineEdit) {
    setObjectName(u"markingDialog"_s);
    set_->setObjectName(u"set"_s);
    answers_->setObjectName(u"answers"_s);
    answers_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    results_->setObjectName(u"results"_s);

    auto* add = new QPushButton(u"ファイルを加える…"_s);
    add->setObjectName(u"addAnswers"_s);
    connect(add, &QPushButton::clicked, this, [this] {
        // Cancelling gives an empty list, for which addAnswerFiles() does nothing.
        addAnswerFiles(QFileDialog::getOpenFileNames(
            this, u"こたえのファイル"_s, documentsFolder(),
            u"こたえのファイルと表 (*.strativa *.csv *.txt);;すべてのファイル (*)"_s));
    });
    auto* remove = new QPushButton(u"はずす"_s);
    remove->setObjectName(u"removeAnswers"_s);
    // Deleting an item takes it out of the list widget. selectedItems() returns a list of its own,
    // so the loop is not disturbed as the selection shrinks. The files themselves are not touched.
    connect(remove, &QPushButton::clicked, this, [this] { qDeleteAll(answers_->selectedItems()); });
    auto* answerButtons = new QVBoxLayout;
    answerButtons->addWidget(add);
    answerButtons->addWidget(remove);
    answerButtons->addStretch(1);
    auto* answerRow = new QWidget;
    auto* answerLayout = new QHBoxLayout(answerRow);
    answerLayout->setContentsMargins(0, 0, 0, 0);
    answerLayout->addWidget(answers_, 1);
    answerLayout->addLayout(answerButtons);

    auto* form = new QFormLayout(fields());
    form->setContentsMargins(0, 0, 0, 0);
    // Long paths and file names: each field gets the whole width.
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(u"クラスのプリントのフォルダー"_s, withButton(set_, u"えらぶ…"_s, [this] {
                     const QString picked = QFileDialog::getExistingDirectory(
                         this, u"クラスのプリントのフォルダー"_s,
                         set_->text().isEmpty() ? documentsFolder() : set_->text());
                     if (picked.isEmpty())
                         return;
                     set_->setText(QDir::toNativeSeparators(picked));
                     // Choosing a set through the button also replaces the results folder, even
                     // one entered before. Typing the set's folder by hand leaves it alone.
                     results_->setText(resultsFolderFor(picked));
                 }));
    form->addRow(u"こたえ（ファイル・表）"_s, answerRow);
    form->addRow(u"結果を書き込むフォルダー"_s, withButton(results_, u"えらぶ…"_s, [this] {
                     const QString picked = QFileDialog::getExistingDirectory(
                         this, u"結果を書き込むフォルダー"_s, results_->text());
                     if (!picked.isEmpty())
                         results_->setText(QDir::toNativeSeparators(picked));
                 }));
    startButton()->setText(u"採点する"_s);
    connect(startButton(), &QPushButton::clicked, this, &MarkingDialog::start);
}

void MarkingDialog::addAnswerFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        const QString shown = QDir::toNativeSeparators(path);
        // Compared in the native form in which the entries are stored, so choosing the same file
        // twice lists it once and its answers are not handed over for marking twice.
        if (answers_->findItems(shown, Qt::MatchExactly).isEmpty())
            answers_->addItem(shown);
    }
}

bool MarkingDialog::start() {
    if (running())
        return false;
    const QString setDir = folderOf(*set_);
    if (setDir.isEmpty()) {
        refuse(
            u"採点するクラスのプリントのフォルダー（class.json のあるフォルダー）を指定してください。"_s);
        return false;
    }
    // The paths are copied out of the list here, since the worker may not read the widget.
    QStringList files;
    for (int i = 0; i < answers_->count(); ++i)
        files.append(answers_->item(i)->text());
    if (files.isEmpty()) {
        refuse(u"採点するこたえのファイルか、打ち込んだこたえの表を加えてください。"_s);
        return false;
    }
    const QString outDir = folderOf(*results_);
    if (outDir.isEmpty()) {
        refuse(u"結果を書き込むフォルダーを指定してください。"_s);
        return false;
    }

    // An empty `failure` means success, and `done` decides by that alone. Warnings do not make a
    // run fail; they are added to the report.
    struct Outcome {
        QString failure; // what could not be done, for the box's heading
        QString error;
        QStringList warnings;
        qsizetype answers = 0;
    };
    auto outcome = std::make_shared<Outcome>();
    const QString programDir = this->programDir();
    run(
        [outcome, setDir, files, outDir, programDir] {
            try {
                const sheet::MarkingRead read = sheet::markAnswers(setDir, files, programDir);
                // Without a marking there is nothing to write, so the worker returns before
                // writeResults() and the error can say that nothing was written.
                if (!read.marking) {
                    outcome->failure = u"こたえを採点できませんでした。"_s;
                    outcome->error = nothingWritten(read.error);
                    return;
                }
                // The warnings and the count are taken over now, because the marking itself ends
                // with this closure.
                outcome->warnings = read.marking->warnings;
                outcome->answers = read.marking->answers.size();
                // The library puts its error straight into the outcome; any result but Written
                // also needs `failure` set, or `done` would report success.
                if (sheet::writeResults(outDir, *read.marking, &outcome->error) !=
                    sheet::ResultsWrite::Written)
                    outcome->failure = u"採点の結果を書き込めませんでした。"_s;
            } catch (const std::exception& e) {
                outcome->failure = u"こたえを採点できませんでした。"_s;
                outcome->error = QString::fromUtf8(e.what());
            }
        },
        [this, outcome, outDir] {
            if (!outcome->failure.isEmpty()) {
                showFailure(outcome->failure, outcome->error);
                return;
            }
            QString text =
                u"%1 人分のこたえを採点し、%2 に results.csv と results.pdf を書きました。"_s
                    .arg(outcome->answers)
                    .arg(outDir);
            // One warning to a line under the heading. The status label shows plain text, so the
            // line breaks are kept.
            if (!outcome->warnings.isEmpty())
                text += u"\n採点しなかったこたえ：\n"_s + outcome->warnings.join(u'\n');
            report(text);
            open(QUrl::fromLocalFile(QDir(outDir).filePath(u"results.pdf"_s)));
        });
    return true;
}

QString documentsFolder() {
    // Qt returns an empty string when it can determine no such location.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// --- the menu ---

TeacherTools::TeacherTools(QMenu& menu, QWidget& window, QString programDir)
    : QObject(&window), window_(window), programDir_(std::move(programDir)) {
    setObjectName(u"teacherTools"_s);
    // The desktop's windows are Japanese whatever the locale; so are the
    // sheet library's reports shown in them.
    sheet::setSheetTextLanguage(TerminalLanguage::Japanese);
    QAction* classSet = menu.addAction(u"クラスのプリントを作る…"_s);
    classSet->setObjectName(u"CLASS_PRINT"_s);
    connect(classSet, &QAction::triggered, this, [this] {
        // The first call makes the dialog if need be, and the second returns the same one. show()
        // does not block the lesson window; raise() brings forward a dialog already open behind
        // it.
        classSetDialog().show();
        classSetDialog().raise();
    });
    QAction* marking = menu.addAction(u"こたえを採点する…"_s);
    marking->setObjectName(u"SAITEN"_s);
    connect(marking, &QAction::triggered, this, [this] {
        markingDialog().show();
        markingDialog().raise();
    });
}

// Takes the member pointer by reference, so that the new dialog is stored in classSet_ or
// marking_. The window is its parent and deletes it; closing merely hides it, which keeps its
// fields.
template <typename Dialog> Dialog& TeacherTools::dialog(Dialog*& made) {
    if (!made)
        made = new Dialog(&window_);
    // Set on each request, not just at creation, so that an opener given to TeacherTools later
    // reaches a dialog that already exists.
    made->setProgramDir(programDir_);
    made->setOpener(open_);
    return *made;
}

ClassSetDialog& TeacherTools::classSetDialog() {
    return dialog(classSet_);
}

MarkingDialog& TeacherTools::markingDialog() {
    return dialog(marking_);
}

} // namespace strativa
