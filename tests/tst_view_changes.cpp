// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the core tells a shell to redraw after each kind of call: exactly what
// the pupil would see change, nothing more, nothing less.

#include "test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// The changes in words, in a fixed order.
QString words(const ViewChanges& c) {
    QStringList w;
    if (c.buttons)
        w << u"buttons"_s;
    if (c.explanation)
        w << u"explanation"_s;
    if (c.lines)
        w << u"lines %1-%2"_s.arg(c.firstLine).arg(c.lineCount);
    if (c.soundOn)
        w << u"sound"_s;
    if (c.description)
        w << u"description"_s;
    if (c.creatureFiles)
        w << u"creature-files"_s;
    if (c.creature)
        w << u"creature"_s;
    if (!c.picture.isEmpty())
        w << u"picture %1,%2 %3x%4"_s.arg(c.picture.left)
                 .arg(c.picture.top)
                 .arg(c.picture.width())
                 .arg(c.picture.height());
    for (int t = 1; t <= timerCount; ++t) {
        if (c.timer[std::size_t(t)] == TimerChange::Started)
            w << u"timer%1+"_s.arg(t);
        else if (c.timer[std::size_t(t)] == TimerChange::Stopped)
            w << u"timer%1-"_s.arg(t);
    }
    return w.isEmpty() ? u"nothing"_s : w.join(u' ');
}

// A shell without a window: every call is followed by the clock's look and
// a take, as the shells do.
struct Shell {
    test::Rig rig;
    double now = 0;
    Simulation& simulation = rig.simulation;

    Shell() { simulation.advanceTo(now); }
    ViewChanges take() { return simulation.takeViewChanges(); }
    ViewChanges call(const std::function<void()>& action) {
        action();
        simulation.followClock(now);
        return take();
    }
    ViewChanges wait(double ms) {
        now += ms;
        simulation.advanceTo(now);
        return take();
    }
    // Hands the time one tick at a time up to the animation's last tick and
    // answers what that last tick changed.
    ViewChanges lastTick(TimerId timer) {
        ViewChanges changes;
        while (simulation.lesson().timers().running(timer)) {
            take();
            changes = wait(intervalMs(timer));
        }
        return changes;
    }
};

} // namespace

class ViewChangesTest : public QObject {
    Q_OBJECT
private slots:
    void eachCallReportsWhatItChanged();
    void listLinesFromTheFirstChanged();
    void descriptionFollowsTheSection();
    void eachLookSaysWhatIsShownNow();
};

void ViewChangesTest::eachCallReportsWhatItChanged() {
    Shell shell;
    Simulation& s = shell.simulation;
    QCOMPARE(words(shell.take()),
             u"buttons explanation lines 0-0 sound description creature-files creature "
             "picture 0,0 357x357"_s);
    QCOMPARE(words(shell.take()), u"nothing"_s);

    QCOMPARE(words(shell.call([&] { s.start(); })),
             u"buttons explanation lines 0-1 description creature-files picture 0,0 357x357 "
             "timer1+"_s);
    // The creature's own tick moves it and shows the other frame.
    QCOMPARE(words(shell.wait(1000)), u"creature"_s);
    QCOMPARE(words(shell.wait(500)), u"nothing"_s);

    QCOMPARE(words(shell.call([&] { s.press(1); })), u"buttons lines 1-2 timer2+"_s);
    QCOMPARE(words(shell.wait(50)), u"picture 0,281 357x1"_s);
    const ViewChanges last = shell.lastTick(TimerId::Deposition);
    QCOMPARE(words(last), u"buttons description picture 0,237 357x1 timer2-"_s);

    // A refusal greys the buttons and gives them back: nothing to redraw,
    // the caution box aside.
    QCOMPARE(words(shell.call([&] { s.press(4); })), u"nothing"_s);
    QCOMPARE(shell.rig.effects.cautions.size(), 1);

    QCOMPARE(words(shell.call([&] { s.press(9); })),
             u"lines 1-1 description picture 0,0 357x357"_s);
    QCOMPARE(words(shell.call([&] { s.press(9); })), u"nothing"_s);

    QCOMPARE(words(shell.call([&] { s.toggleSound(); })), u"sound"_s);
    QCOMPARE(words(shell.call([&] { s.toggleSound(); })), u"sound"_s);

    // START at step 1: the same texts, the picture and creature laid again
    // and the creature's timer restarted.
    QCOMPARE(words(shell.call([&] { s.start(); })),
             u"creature-files picture 0,0 357x357 timer1+"_s);

    QCOMPARE(words(shell.call([&] { s.exitProgram(); })), u"timer1-"_s);
    QCOMPARE(words(shell.wait(5000)), u"nothing"_s);
}

void ViewChangesTest::listLinesFromTheFirstChanged() {
    Shell shell;
    Simulation& s = shell.simulation;
    shell.call([&] { s.start(); });
    for (int i = 0; i < 5; ++i)
        QVERIFY(s.perform(EventCode::Deposition) > 0);
    ViewChanges c = shell.call([] {});
    QCOMPARE(u"%1-%2"_s.arg(c.firstLine).arg(c.lineCount), u"1-6"_s);
    // START again: the first line reads the same, the others go.
    c = shell.call([&] { s.start(); });
    QCOMPARE(u"%1-%2"_s.arg(c.firstLine).arg(c.lineCount), u"1-1"_s);
}

void ViewChangesTest::descriptionFollowsTheSection() {
    Shell shell;
    Simulation& s = shell.simulation;
    shell.take();
    QCOMPARE(QString::fromStdString(s.view().description()),
             u"まだ地層はありません。お勉強のＳＴＡＲＴで始まります。"_s);
    shell.call([&] { s.start(); });
    s.perform(EventCode::Uplift);
    QVERIFY(shell.call([] {}).description);
    QCOMPARE(QString::fromStdString(s.view().description()),
             u"地層は5層です。陸地です。地面は平らです。最後のできごと：隆起。"_s);
}

// A shell that takes one number (the page) reads what is shown from every
// look, changed or not: the flags and the values travel together.
void ViewChangesTest::eachLookSaysWhatIsShownNow() {
    Shell shell;
    Simulation& s = shell.simulation;
    const int changedBits = 255;
    QCOMPARE(shell.take().bits() & changedBits, changedBits);
    QCOMPARE(shell.take().bits() & (Started | ButtonsEnabled), 0);

    shell.call([&] { s.start(); });
    ViewChanges c = shell.call([] {});
    QCOMPARE(c.bits() & changedBits, 0);
    QCOMPARE(c.bits() & (Started | ButtonsEnabled), Started | ButtonsEnabled);
    const int soundBit = s.lesson().soundOn() ? int(SoundIsOn) : 0;
    QCOMPARE(c.bits() & SoundIsOn, soundBit);
    QCOMPARE(c.creatureLeft, s.lesson().icons().left());

    // The creature's tick shows the other frame: exactly one frame at a time.
    c = shell.wait(1000);
    QCOMPARE(c.bits() & changedBits, int(CreatureChanged));
    const int frames = c.bits() & (FirstFrameShown | SecondFrameShown);
    QVERIFY(frames == FirstFrameShown || frames == SecondFrameShown);
    QCOMPARE(shell.wait(1000).bits() & (FirstFrameShown | SecondFrameShown),
             (FirstFrameShown | SecondFrameShown) & ~frames);

    // Greyed while an animation runs, the section still started.
    c = shell.call([&] { s.press(1); });
    QCOMPARE(c.bits() & (ButtonsChanged | ButtonsEnabled | Started), ButtonsChanged | Started);

    c = shell.call([&] { s.toggleSound(); });
    QCOMPARE(c.bits() & (SoundOnChanged | SoundIsOn), SoundOnChanged | (SoundIsOn & ~soundBit));
}

QTEST_GUILESS_MAIN(ViewChangesTest)
#include "tst_view_changes.moc"
