// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help_prompt.h"
#include "help_shell.h"
#include "help_viewer.h"
#include "main_window.h"
#include "program_icon.h"
#include "test_support.h"
#include "version_box.h"
#include "window_effects.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// The main window with the version box and the help wired to its menu, on a
// temporary program folder with recorded sounds.
struct Shell {
    // The constructor body runs after the four members below are built, so the menu can be wired
    // to complete objects. The wiring comes before show(), so no entry can be chosen while it does
    // nothing.
    Shell() {
        connectHelpMenu(window, help, versionBox);
        window.show();
    }
    // The item is the object name of a menu action. It must exist, because the result of findChild
    // is used unchecked. trigger() runs the connected slots before it returns, so tests can look
    // at the outcome on the next line.
    void choose(const QString& item) { window.findChild<QAction*>(item)->trigger(); }

    // The order of these members matters: the window needs the rig's simulation, and the box and
    // the help need its folder path. Destruction runs in reverse, so the rig outlives all three.
    test::Rig rig;
    MainWindow window{rig.simulation};
    VersionBox versionBox{rig.folder.path()};
    HelpShell help{rig.folder.path()};
};

// Runs the event loop until the program ends itself; 0 when it did, 1 when
// the guard had to stop it.
int runUntilTheProgramEnds(const std::function<void()>& ending) {
    // The ending is queued and not called here, because a request to quit made before exec() runs
    // is lost. With a delay of 0 it is the loop's business as soon as it starts.
    QTimer::singleShot(0, ending);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // Twenty seconds is the longest a test can hang. The guard lives on the stack, so it dies with
    // this call and cannot stop a later event loop.
    guard.start(20000);
    return QCoreApplication::exec();
}

// Any word other than EXIT closes the window, as its title bar would.
void endProgram(MainWindow& window, const QString& how) {
    if (how == u"EXIT")
        window.findChild<QAction*>(u"EXIT"_s)->trigger();
    else
        window.close();
}

// Hidden windows count too, so a result of 1 shows that a window was reused and not merely that
// the older one was put away. Each comparison adds 0 or 1.
int topLevelCount(const QString& name) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == name;
    return n;
}

// An empty string means that no viewer has been made yet. A viewer that was hidden still reports
// its last file. Folder and fragment are dropped, so "Stratops.hlp#taiseki" gives "Stratops.hlp".
QString shownFile(const HelpShell& help) {
    return help.viewer() ? help.viewer()->source().fileName() : QString();
}

// What one help file links to and shows, as Qt reads it.
struct HelpPage {
    QSet<QString> anchors;
    QStringList links;
    QStringList pictures;

    // An anchor is found where the viewer looks for one: on a block of its
    // own (an anchor before a heading) or on a piece of text.
    void read(const QTextCharFormat& format) {
        // One format can carry names, a link target or both, so the two are looked at separately
        // below. A named place without a target must not end up among the links.
        if (!format.isAnchor())
            return;
        for (const QString& name : format.anchorNames())
            anchors.insert(name);
        if (!format.anchorHref().isEmpty())
            links.append(format.anchorHref());
    }
};

// A file that cannot be opened gives an empty page. Callers notice because the anchors they look
// for are then not found.
HelpPage readHelpPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    HelpPage page;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        page.read(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            page.read(format);
            // A picture inside a link has a format that is both, so it is recorded here in
            // addition to its link.
            if (format.isImageFormat())
                page.pictures.append(format.toImageFormat().name());
        }
    }
    return page;
}

} // namespace

// Qt Test runs the private slots in the order declared and takes the rows for a test from the slot
// of the same name ending in _data. The class has no members: each test builds its own objects,
// and the application palette, which outlives them, is put back by the tests that change it.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void cautionShowsFileTextsAsTheyAreAndCut_data();
    void cautionShowsFileTextsAsTheyAreAndCut();
    void endingTheProgram_data();
    void endingTheProgram();
    void exitWaitsForTheRealClosingSoundOnlyWhenThereIsOne_data();
    void exitWaitsForTheRealClosingSoundOnlyWhenThereIsOne();

    void promptCaptionFollowsTheLastHelpEntry();
    void f1OpensTheLastChosenHelpFile_data();
    void f1OpensTheLastChosenHelpFile();
    void keysInThePrompt_data();
    void keysInThePrompt();
    void aClickOnThePromptOpensTheHelp_data();
    void aClickOnThePromptOpensTheHelp();
    void escClosesTheHelpViewer();
    void helpLinksStayReadableUnderAnyDesktopPalette();
    void f1InTheMainWindowLeavesThePromptOpen();

    void versionBoxIsOneBoxShownBesideTheMainWindow();
    void versionBoxShowsItsTexts();
    void versionBoxClosesWithItsFocusedButton_data();
    void versionBoxClosesWithItsFocusedButton();

    void viewerFollowsLinksBetweenTheFilesAndGoesBack();
    void reopeningBringsTheOneViewerBackToTheContents();
    void aMissingHelpFileIsSaidSo();
    void aLinkToAHelpFileOverTheLimitIsNotRead();
    void everyLinkAndPictureOfTheHelpFilesExists_data();
    void everyLinkAndPictureOfTheHelpFilesExists();
    void programIconComesFromTheProgramFolderOrIsDrawn();
    void everyWindowKeepsItsLightColoursUnderADarkTheme();
};

// EXIT and close both delete the snapshots of steps 2 to n and end the event
// loop; only EXIT plays the closing sound, waiting for it, and only with
// sound on.
void ShellTest::endingTheProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("soundOn");
    // The two lists run in parallel, one wait flag for each sound. The row that closes the window
    // with sound on expects both empty, which tells EXIT apart from a plain close.
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QList<bool>>("waits");
    QTest::newRow("EXIT, sound off") << u"EXIT"_s << false << QStringList() << QList<bool>();
    QTest::newRow("EXIT, sound on")
        << u"EXIT"_s << true << QStringList{u"owari.wav"_s} << QList<bool>{true};
    QTest::newRow("close, sound on") << u"close"_s << true << QStringList() << QList<bool>();
}

void ShellTest::endingTheProgram() {
    QFETCH(QString, how);
    QFETCH(bool, soundOn);
    QFETCH(QStringList, sounds);
    QFETCH(QList<bool>, waits);
    Shell shell;
    // START and three depositions lead to step 4, which is why the loops below look at the
    // snapshots 2, 3 and 4.
    shell.choose(u"START"_s);
    for (int i = 0; i < 3; ++i)
        shell.rig.simulation.perform(EventCode::Deposition);
    // The snapshots must be on disk before the program ends. Otherwise their absence afterwards
    // would not prove that they were deleted.
    QVERIFY(shell.rig.lesson().snapshots().waitForWrites());
    for (int step = 2; step <= 4; ++step)
        QVERIFY(QFile::exists(shell.rig.folder.file(u"%1TISOU.BMP"_s.arg(step))));
    // Sound is switched on only after the depositions, so the recorded list can be compared with
    // what ending the program adds by itself.
    if (soundOn)
        shell.choose(u"NARU"_s);

    QCOMPARE(runUntilTheProgramEnds([&] { endProgram(shell.window, how); }), 0);

    for (int step = 2; step <= 4; ++step)
        QVERIFY(!QFile::exists(shell.rig.folder.file(u"%1TISOU.BMP"_s.arg(step))));
    // Deleting starts at step 2, so the picture of step 1 has to survive.
    QVERIFY(QFile::exists(shell.rig.folder.file(u"1TISOU.BMP"_s)));
    QCOMPARE(shell.rig.effects.sounds, sounds);
    QCOMPARE(shell.rig.effects.waits, waits);
}

// Through the real player on a device that writes what it plays into a file
// at the pace of a loudspeaker: the program ends only when every frame of the
// closing sound was played, and without the file no device is even opened.
void ShellTest::exitWaitsForTheRealClosingSoundOnlyWhenThereIsOne_data() {
    QTest::addColumn<bool>("present");
    QTest::newRow("owari.wav present") << true;
    QTest::newRow("owari.wav missing") << false;
}

void ShellTest::exitWaitsForTheRealClosingSoundOnlyWhenThereIsOne() {
    QFETCH(bool, present);
    // The rig is not used here because its effects only record sounds. This test needs
    // WindowEffects, which plays them.
    ScratchProgramFolder folder;
    const QString owari = folder.file(u"owari.wav"_s);
    // The folder comes with a closing sound. It is removed in both rows, so that the file is
    // either the wave written below, with a known length, or not there at all.
    QVERIFY(QFile::remove(owari));
    // A closing sound whose frames can be told apart from silence.
    constexpr int frames = test::soundRate * 3 / 10;
    // The amplitude fits a 16-bit sample, whose limit is 32767, and is far from the 0 of silence,
    // so played frames can be counted by their value.
    constexpr qint16 amplitude = 12000;
    if (present)
        test::writeSquareWav(owari, frames, amplitude);
    const QString played = folder.file(u"played.raw"_s);
    // The output is redirected before WindowEffects is built, so its player finds the file output
    // already in place.
    test::playSoundsInto(played);
    {
        // Each object takes the one before it, so they are built in this order and destroyed in
        // reverse. The effects can learn of their parent window only once the window exists, hence
        // the separate call.
        WindowEffects effects;
        Simulation simulation(effects, toUtf8(folder.path()), toUtf8(folder.path()));
        MainWindow window(simulation);
        effects.setParentWindow(&window);
        window.findChild<QAction*>(u"NARU"_s)->trigger();
        // Both rows must end with 0: with no sound file to wait for, EXIT still has to end the
        // loop by itself.
        QCOMPARE(runUntilTheProgramEnds([&] { endProgram(window, u"EXIT"_s); }), 0);
    } // closing the player cuts off whatever still plays
    // Later sounds in this process go to SDL's dummy driver, which discards them, and no longer
    // into the file.
    qputenv("SDL_AUDIODRIVER", "dummy");
    // The count must match exactly: fewer frames would mean the sound was cut off, more that it
    // was played again. The file is read after the block above, when the player has been closed.
    if (present)
        QCOMPARE(test::framesWithAmplitude(played, amplitude), frames);
    else
        QVERIFY2(!QFile::exists(played), "a device was opened for a missing sound");
}

void ShellTest::promptCaptionFollowsTheLastHelpEntry() {
    Shell shell;
    QCOMPARE(topLevelCount(u"Form3"_s), 0); // made when first needed
    // Asking for the prompt creates it, but hidden and without a caption. Only a menu choice shows
    // it and sets the help file.
    HelpPrompt& prompt = shell.help.prompt();
    QVERIFY(!prompt.isVisible());
    QVERIFY(prompt.windowTitle().isEmpty());
    QVERIFY(shell.help.helpFile().isEmpty());

    shell.choose(u"YOUGO"_s);
    QVERIFY(prompt.isVisible());
    QCOMPARE(prompt.windowTitle(), u"用語解説"_s);
    QCOMPARE(shell.help.helpFile(), shell.rig.folder.file(u"Strativa.hlp"_s));

    shell.choose(u"SOUSA"_s);
    QVERIFY(prompt.isVisible());
    QCOMPARE(prompt.windowTitle(), u"操作解説"_s);
    QCOMPARE(shell.help.helpFile(), shell.rig.folder.file(u"Stratops.hlp"_s));
    // The second entry changes the caption of the existing prompt and does not open another one.
    QCOMPARE(topLevelCount(u"Form3"_s), 1);
    QVERIFY(shell.window.isEnabled());
}

// F1 goes to the main window the way the platform delivers it: to its window
// first, then to the widget that has the focus.
void ShellTest::f1OpensTheLastChosenHelpFile_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("file");
    // Without a choice F1 opens nothing, which shownFile reports as an empty name. The row with
    // two entries shows that the later choice replaces the earlier one.
    QTest::newRow("no entry yet") << QStringList() << QString();
    QTest::newRow("YOUGO") << QStringList{u"YOUGO"_s} << u"Strativa.hlp"_s;
    QTest::newRow("SOUSA") << QStringList{u"SOUSA"_s} << u"Stratops.hlp"_s;
    QTest::newRow("YOUGO, SOUSA") << QStringList{u"YOUGO"_s, u"SOUSA"_s} << u"Stratops.hlp"_s;
}

void ShellTest::f1OpensTheLastChosenHelpFile() {
    QFETCH(QStringList, entries);
    QFETCH(QString, file);
    Shell shell;
    for (const QString& entry : entries)
        shell.choose(entry);
    QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
    // With a button focused, F1 has to get past a child widget that has its own key handling.
    shell.window.findChild<QPushButton*>(u"Command1"_s)->setFocus();

    // The key is sent to the QWindow. Sent to the widget, it would skip the route through the
    // window and the focus that a real key press takes.
    QTest::keyClick(shell.window.windowHandle(), Qt::Key_F1);

    QCOMPARE(shownFile(shell.help), file);
    if (!file.isEmpty()) {
        QVERIFY(shell.help.viewer()->isVisible());
        // The source name alone would not prove that the page was loaded, so a phrase from the
        // chosen file is looked for as well.
        QVERIFY(shell.help.viewer()->browser().toPlainText().contains(
            file == u"Strativa.hlp" ? u"地層累重の法則"_s : u"１つ前にもどる"_s));
    }
}

void ShellTest::keysInThePrompt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Hiding and opening are separate columns because Escape does the first without the second.
    // The rows with Shift and Ctrl show that modifiers do not change what F1 does.
    QTest::addColumn<bool>("hides");
    QTest::addColumn<bool>("opens");
    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << true << true;
    QTest::newRow("Shift+F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true
                              << true;
    QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ControlModifier)
                             << true << true;
    QTest::newRow("F2") << int(Qt::Key_F2) << Qt::KeyboardModifiers() << false << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false << false;
    QTest::newRow("A") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false << false;
}

// F1 in the prompt both hides it and opens the help; Esc only hides it;
// other keys do nothing.
void ShellTest::keysInThePrompt() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, hides);
    QFETCH(bool, opens);
    Shell shell;
    shell.choose(u"YOUGO"_s);
    HelpPrompt& prompt = shell.help.prompt();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));

    QTest::keyClick(prompt.windowHandle(), Qt::Key(key), modifiers);

    QCOMPARE(prompt.isVisible(), !hides);
    QCOMPARE(shownFile(shell.help), opens ? u"Strativa.hlp"_s : QString());
}

// A click anywhere on the prompt, its words too, opens the help chosen, as F1 does.
void ShellTest::aClickOnThePromptOpensTheHelp_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("onTheWords");
    QTest::addColumn<QString>("file");
    QTest::newRow("用語解説, on the words") << u"YOUGO"_s << true << u"Strativa.hlp"_s;
    QTest::newRow("操作解説, beside the words") << u"SOUSA"_s << false << u"Stratops.hlp"_s;
}

void ShellTest::aClickOnThePromptOpensTheHelp() {
    QFETCH(QString, entry);
    QFETCH(bool, onTheWords);
    QFETCH(QString, file);
    Shell shell;
    shell.choose(entry);
    HelpPrompt& prompt = shell.help.prompt();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    // The words are a child label that receives the mouse first, so a click there tests that it
    // reaches the prompt. The point (6, 6) lies near the corner, beside the words.
    auto* words = prompt.findChild<QLabel*>(u"Label1"_s);
    if (onTheWords)
        QTest::mouseClick(words, Qt::LeftButton, {}, words->rect().center());
    else
        QTest::mouseClick(&prompt, Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(!prompt.isVisible());
    QCOMPARE(shownFile(shell.help), file);
    // A right click is no choice.
    shell.choose(entry);
    // Choosing the entry again has brought the prompt back. The viewer is already open by now, so
    // only the prompt staying visible can show that the right button was ignored.
    QTest::mouseClick(&prompt, Qt::RightButton, {}, QPoint(6, 6));
    QVERIFY(prompt.isVisible());
}

// Esc puts the help viewer away; F1 brings it back.
void ShellTest::escClosesTheHelpViewer() {
    Shell shell;
    shell.choose(u"YOUGO"_s);
    shell.help.openHelp();
    // The viewer exists only after the first openHelp(). The pointer is used again after Esc,
    // which hides the viewer without deleting it.
    HelpViewer* viewer = shell.help.viewer();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
    QVERIFY(!viewer->isVisible());
    shell.help.openHelp();
    QVERIFY(viewer->isVisible());
}

// Links that took the desktop's colour could vanish on the white page (a
// dark theme's light blue); they keep the page's own at 4.5 : 1 or more, on
// the page and on the pale yellow of its boxes.
void ShellTest::helpLinksStayReadableUnderAnyDesktopPalette() {
    const QPalette desktop = QApplication::palette();
    // A failing check returns from the test at once. The guard restores the palette on that path
    // too, so the following tests do not inherit the theme.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
    QPalette theme(QColor(53, 53, 53));
    // By the usual WCAG formula this blue has a contrast of only about 2.1 : 1 on white, so a link
    // that took it from the desktop would fail the check below.
    theme.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    theme.setColor(QPalette::LinkVisited, QColor(0xff, 0xff, 0x80));
    QApplication::setPalette(theme);

    Shell shell;
    for (const QString& entry : {u"YOUGO"_s, u"SOUSA"_s}) {
        shell.choose(entry);
        shell.help.openHelp();
        QTextBrowser& browser = shell.help.viewer()->browser();
        const QRgb page = browser.palette().color(QPalette::Base).rgb();
        int links = 0;
        for (QTextBlock block = browser.document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isAnchor() || format.anchorHref().isEmpty())
                    continue;
                ++links;
                // A fragment without a brush of its own is drawn in the palette's link colour, so
                // that is the colour to measure. Otherwise the fragment's own colour counts.
                const QRgb colour = format.foreground().style() == Qt::NoBrush
                                        ? browser.palette().color(QPalette::Link).rgb()
                                        : format.foreground().color().rgb();
                for (const QRgb under : {page, qRgb(0xff, 0xff, 0xe0)})
                    QVERIFY2(test::contrastRatio(colour, under) >= 4.5,
                             qPrintable(entry + u": "_s + it.fragment().text()));
            }
        }
        // Without a minimum the loop would also pass on a page where no link was found.
        QVERIFY(links > 10);
    }
}

void ShellTest::f1InTheMainWindowLeavesThePromptOpen() {
    Shell shell;
    shell.choose(u"SOUSA"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&shell.window));

    QTest::keyClick(shell.window.windowHandle(), Qt::Key_F1);

    // This is the difference from F1 pressed in the prompt itself, which hides it. Both open the
    // same file.
    QVERIFY(shell.help.prompt().isVisible());
    QCOMPARE(shownFile(shell.help), u"Stratops.hlp"_s);
}

void ShellTest::versionBoxIsOneBoxShownBesideTheMainWindow() {
    Shell shell;
    QVERIFY(!shell.versionBox.isVisible());
    QVERIFY(!shell.versionBox.findChild<QPushButton*>()); // made when first shown
    // The entry is chosen twice so that the count below shows the second choice reusing the first
    // box.
    shell.choose(u"VER"_s);
    shell.choose(u"VER"_s);
    QVERIFY(shell.versionBox.isVisible());
    QVERIFY(!shell.versionBox.isModal());
    QCOMPARE(topLevelCount(u"Form2"_s), 1);
    QVERIFY(shell.versionBox.windowTitle().isEmpty());
    QCOMPARE(shell.versionBox.size(), QSize(434, 193));
    QCOMPARE(shell.versionBox.focusWidget(), shell.versionBox.findChild<QWidget*>(u"Command1"_s));

    // The main window goes on working while the box is open.
    shell.choose(u"START"_s);
    // After START this button begins a deposition. Its timer running proves that the click was not
    // blocked by the open box.
    shell.window.findChild<QPushButton*>(u"Command1"_s)->click();
    QVERIFY(shell.rig.lesson().timers().running(TimerId::Deposition));
}

void ShellTest::versionBoxShowsItsTexts() {
    VersionBox box(deliveredDataDir());
    // The labels and the button are created on the first showing, so findChild would return null
    // before this call.
    box.showBox();
    const struct {
        const char* name;
        QString text;
        QRect geometry;
    } expected[] = {
        {"Label1", u"Strativa"_s, QRect(72, 16, 313, 24)},
        {"Label2", u"for Windows95/3.1"_s, QRect(120, 48, 203, 28)},
        {"Label3", u"Ver.1.06"_s, QRect(168, 80, 97, 28)},
        {"Command1", u"ＯＫ"_s, QRect(176, 144, 97, 33)},
    };
    for (const auto& e : expected) {
        QWidget* widget = box.findChild<QWidget*>(QString::fromLatin1(e.name));
        QVERIFY2(widget, e.name);
        // Reading the text as a property treats labels and the button alike. A widget without one
        // would give an empty string and fail the comparison.
        const QVariant text = widget->property("text");
        QCOMPARE(text.toString(), e.text);
        QCOMPARE(widget->geometry(), e.geometry);
    }
    QVERIFY(!box.findChild<QLabel*>(u"Label4"_s)->text().isEmpty());
    const auto* image = box.findChild<QLabel*>(u"Image1"_s);
    QCOMPARE(image->geometry(), QRect(8, 16, 57, 57));
    QVERIFY(!image->pixmap().isNull());
    // Scaling fits the picture to the 57 by 57 label, whatever size the image file has.
    QVERIFY(image->hasScaledContents());
    // No caption, but a name for whoever cannot see the box.
    QVERIFY(box.windowTitle().isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Name),
             u"バージョン情報"_s);
}

void ShellTest::versionBoxClosesWithItsFocusedButton_data() {
    QTest::addColumn<int>("key");
    // Qt has separate codes for the main Enter key and the one on the keypad, so each needs its
    // own row.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void ShellTest::versionBoxClosesWithItsFocusedButton() {
    QFETCH(int, key);
    Shell shell;
    shell.choose(u"VER"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&shell.versionBox));

    QTest::keyClick(shell.versionBox.windowHandle(), Qt::Key(key));
    QVERIFY(!shell.versionBox.isVisible());

    // Closing must only hide the box: it is a member of Shell, and the next choice has to show the
    // same object again.
    shell.choose(u"VER"_s);
    QVERIFY(shell.versionBox.isVisible());
    QCOMPARE(topLevelCount(u"Form2"_s), 1);
}

void ShellTest::viewerFollowsLinksBetweenTheFilesAndGoesBack() {
    Shell shell;
    shell.choose(u"YOUGO"_s);
    shell.help.openHelp();
    HelpViewer& viewer = *shell.help.viewer();
    QTextBrowser& browser = viewer.browser();
    auto* back = viewer.findChild<QPushButton*>(u"back"_s);
    auto* forward = viewer.findChild<QPushButton*>(u"forward"_s);
    // The first page has nothing before it in the history.
    QVERIFY(!back->isEnabled());

    // As a click on the link does: relative to the page shown.
    browser.setSource(viewer.source().resolved(QUrl(u"Stratops.hlp#taiseki"_s)));
    QCOMPARE(viewer.source().fileName(), u"Stratops.hlp"_s);
    QCOMPARE(viewer.source().fragment(), u"taiseki"_s);
    QVERIFY(browser.toPlainText().contains(u"陸上では堆積は起こりません"_s));
    QVERIFY(back->isEnabled());

    back->click();
    QCOMPARE(viewer.source().fileName(), u"Strativa.hlp"_s);
    // Going back makes the page just left available to the forward button.
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(viewer.source().fileName(), u"Stratops.hlp"_s);

    // The contents button goes to the top of the file being shown and not to the first file
    // opened: the name stays Stratops.hlp and only the fragment goes.
    viewer.findChild<QPushButton*>(u"contents"_s)->click();
    QCOMPARE(viewer.source().fileName(), u"Stratops.hlp"_s);
    QVERIFY(viewer.source().fragment().isEmpty());
    QCOMPARE(viewer.windowTitle(), u"Strativa 操作解説"_s);
}

void ShellTest::reopeningBringsTheOneViewerBackToTheContents() {
    Shell shell;
    shell.choose(u"YOUGO"_s);
    shell.help.openHelp();
    HelpViewer* viewer = shell.help.viewer();
    // The small window makes the page longer than the view, so the jump below has to scroll.
    // Otherwise the bar could stay at 0 and the last check would prove nothing.
    viewer->resize(400, 300);
    // A fragment alone resolves to the file already shown.
    viewer->browser().setSource(viewer->source().resolved(QUrl(u"#wakaru"_s)));
    QVERIFY(viewer->browser().verticalScrollBar()->value() > 0);
    viewer->hide();

    shell.help.openHelp();

    QCOMPARE(shell.help.viewer(), viewer);
    QCOMPARE(topLevelCount(u"helpViewer"_s), 1);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->source().fileName(), u"Strativa.hlp"_s);
    QCOMPARE(viewer->browser().verticalScrollBar()->value(), 0);
}

void ShellTest::aMissingHelpFileIsSaidSo() {
    Shell shell;
    QVERIFY(QFile::remove(shell.rig.folder.file(u"Stratops.hlp"_s)));
    shell.choose(u"SOUSA"_s);
    shell.help.openHelp();
    QVERIFY(shell.help.viewer()->isVisible());
    // The viewer opens even without the file and names it in the text, so the pupil does not face
    // an empty page.
    QVERIFY(shell.help.viewer()->browser().toPlainText().contains(u"Stratops.hlp"_s));
}

// However the file is reached, a file too large to lay out is not read; the
// pupil can go back from the page that says so.
void ShellTest::aLinkToAHelpFileOverTheLimitIsNotRead() {
    Shell shell;
    QFile large(shell.rig.folder.file(u"Stratops.hlp"_s));
    QVERIFY(large.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The line is 12 bytes long. 4 << 20 is 4194304, and dividing by 12 gives 349525 after
    // rounding down; one more line makes 349526 x 12 = 4194312 bytes, just 8 over 4 MiB.
    QVERIFY(large.write(QByteArray("<p>help</p>\n").repeated((4 << 20) / 12 + 1)) > 4 << 20);
    // Closing flushes the buffer, so the viewer finds the file at its full size.
    large.close();
    shell.choose(u"YOUGO"_s);
    shell.help.openHelp();
    HelpViewer& viewer = *shell.help.viewer();

    viewer.browser().setSource(viewer.source().resolved(QUrl(u"Stratops.hlp#taiseki"_s)));
    // The whole text is compared, so not even a part of the large file may appear beside the
    // message.
    QCOMPARE(viewer.browser().toPlainText(),
             u"説明のファイル「Stratops.hlp」は大きすぎるので開けません。"_s);
    viewer.findChild<QPushButton*>(u"back"_s)->click();
    QCOMPARE(viewer.source().fileName(), u"Strativa.hlp"_s);
    QVERIFY(viewer.browser().toPlainText().size() > 100);
}

void ShellTest::everyLinkAndPictureOfTheHelpFilesExists_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("terms") << u"Strativa.hlp"_s;
    QTest::newRow("operation") << u"Stratops.hlp"_s;
}

void ShellTest::everyLinkAndPictureOfTheHelpFilesExists() {
    QFETCH(QString, file);
    const QDir program(deliveredDataDir());
    const HelpPage page = readHelpPage(program.filePath(file));
    // A help file that could not be read would have no anchors and fail here, before the loops run
    // over nothing.
    QVERIFY(page.anchors.contains(u"top"_s));
    QVERIFY(page.links.size() > 10);
    for (const QString& link : page.links) {
        const QUrl url(link);
        // Both conditions are needed: "//host/page" has no scheme and so counts as relative, yet
        // it names a host.
        QVERIFY2(url.isRelative() && url.host().isEmpty(), qPrintable(link));
        // A link such as "#top" has an empty path and means the file it stands in.
        const QString target = url.path().isEmpty() ? file : url.path();
        QVERIFY2(program.exists(target), qPrintable(link));
        if (url.hasFragment())
            QVERIFY2(readHelpPage(program.filePath(target)).anchors.contains(url.fragment()),
                     qPrintable(link));
    }
    // Loading the picture checks that it can be decoded as well as that it exists.
    for (const QString& picture : page.pictures)
        QVERIFY2(!QImage(program.filePath(picture)).isNull(), qPrintable(picture));
}

// The PNG files when there are any, else the icon file, else a drawn one.
void ShellTest::programIconComesFromTheProgramFolderOrIsDrawn() {
    const QIcon delivered = programIcon(deliveredDataDir());
    QVERIFY(delivered.availableSizes().contains(QSize(32, 32)));
    QVERIFY(delivered.availableSizes().contains(QSize(64, 64)));
    // Read once, however many windows ask.
    QCOMPARE(programIcon(deliveredDataDir()).cacheKey(), delivered.cacheKey());

    QTemporaryDir onlyIco;
    QVERIFY(QFile::copy(QDir(deliveredDataDir()).filePath(u"strativa.ico"_s),
                        QDir(onlyIco.path()).filePath(u"strativa.ico"_s)));
    // The whole list is compared, order included, so each of the four sizes must come from the
    // icon file and none may be added.
    QCOMPARE(programIcon(onlyIco.path()).availableSizes(),
             QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}));

    QTemporaryDir empty;
    // The icons already read for the two other folders must not be handed out for this path.
    const QIcon drawn = programIcon(empty.path());
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn.availableSizes(), QList<QSize>{QSize(32, 32)});
}

// Black text on the grey, and on white in the help pages, whatever the
// desktop's theme says.
void ShellTest::everyWindowKeepsItsLightColoursUnderADarkTheme() {
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    // The theme is set before the windows are built, so they meet it from their creation.
    QApplication::setPalette(dark);

    Shell shell;
    shell.choose(u"VER"_s);
    shell.choose(u"YOUGO"_s);
    shell.help.openHelp();
    QPalette caution;
    // caution() blocks until its box is closed, so the look at the box is queued beforehand and
    // runs inside the box's own event loop. The palette is copied out because the box may be gone
    // afterwards. Closing it lets caution() return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        caution = box->findChild<QLabel*>(u"qt_msgbox_label"_s)->palette();
        box->close();
    });
    WindowEffects effects;
    effects.caution("陸上では堆積は起こりません");

    // The palettes are taken from labels inside the windows, since it is there that the text is
    // drawn and a colour must have been passed down.
    const QList<std::pair<QString, QPalette>> windows = {
        {u"Form2"_s, shell.versionBox.findChild<QLabel*>(u"Label3"_s)->palette()},
        {u"Form3"_s, shell.help.prompt().findChild<QLabel*>(u"Label1"_s)->palette()},
        {u"caution"_s, caution},
    };
    for (const auto& [name, palette] : windows) {
        QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(palette.color(QPalette::Window), QColor(192, 192, 192));
    }
    const QPalette page = shell.help.viewer()->browser().palette();
    QCOMPARE(page.color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(page.color(QPalette::Base), QColor(Qt::white));

    // The page's right-click menu is a window of its own.
    QWidget* pageArea = shell.help.viewer()->browser().viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            pageArea->mapToGlobal(QPoint(20, 20)));
    // A scroll area takes its mouse events on the viewport, so the event is sent there. Its global
    // position tells where the menu is to open.
    QApplication::sendEvent(pageArea, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(!menu->actions().isEmpty());
    QCOMPARE(menu->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(menu->palette().color(QPalette::Window), QColor(192, 192, 192));
    // An open popup would keep grabbing the input of the tests that follow.
    menu->close();
}

void ShellTest::cautionShowsFileTextsAsTheyAreAndCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString markup =
        u"「<h1 style=\"color:green\">せいかい！</h1><img src=\"/any/local.png\">」というできごとは"
        u"ありません"_s;
    // The markup must come back letter for letter, which is why the text and the expected result
    // are the same.
    QTest::newRow("markup in a word") << markup << markup;
    const QString word = QString(1000000, u'x');
    // Of the million letters 400 remain, and the ellipsis makes the label 401 characters long.
    QTest::newRow("a megabyte of a word") << word << word.left(400) + u"…"_s;
}

// A caution naming what a file held shows it as letters, cut to a box's
// length, in a box of a sensible size.
void ShellTest::cautionShowsFileTextsAsTheyAreAndCut() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QString label;
    // The starting value differs from the expected PlainText, so the test fails if the queued look
    // at the box never took place.
    Qt::TextFormat format = Qt::AutoText;
    QSize size;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        auto* message = box->findChild<QLabel*>(u"qt_msgbox_label"_s);
        label = message->text();
        format = message->textFormat();
        size = box->size();
        box->close();
    });
    WindowEffects effects;
    effects.caution(toUtf8(text));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(label, shown);
    // Text without a space cannot be wrapped at a word, so a long one could stretch the box far
    // beyond the screen.
    QVERIFY2(size.width() < 1200 && size.height() < 900,
             qPrintable(u"%1 x %2"_s.arg(size.width()).arg(size.height())));
}

// The macro builds a main() with a QApplication, which the widgets need. The moc output is
// included after it because a Q_OBJECT class defined in a source file must be visible to that
// code.
QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
