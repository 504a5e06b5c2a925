// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Random lessons: buttons pressed in any order (refused ones too), steps back,
// START in the middle of an animation, the sound switch, the end of the
// lesson, EXIT or closing and a fresh program on the same folder. After every
// event one checker compares the simulation with what the pupil has seen.
//
// Each lesson has its own seed, printed when it fails:
//   STRATIVA_SEED=N    replays lesson N alone
//   STRATIVA_LESSONS=N plays lessons 1 to N (the long run: 10000 or more),
//                      in rounds that each stay well inside QtTest's time
//                      limit for one test function

#include "bitmap_file.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// Sanitizer builds run the same lessons several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int defaultLessons = 400;
#else
constexpr int defaultLessons = 2000;
#endif

// No animation takes this many ticks; the longest, a fold or an uplift over
// a low surface, takes about 360.
constexpr int tickCap = 2000;
// Lessons a round: a busy machine with two cores free plays a round in about
// a minute, far inside QtTest's limit of 300 s for one test function.
#if defined(__SANITIZE_ADDRESS__)
constexpr int roundLessons = 50;
#else
constexpr int roundLessons = 500;
#endif
// Once the ground is above row 133 the next command ends the lesson, and one
// more step raises it by 45 rows at most: it never leaves the picture at the
// top. Each of the 14 steps after START lowers the lowest point by 20 rows at
// most (a fault or a fold), which may take it below the picture.
constexpr int highestLevel = 0;
constexpr int lowestLevel = 282 + 14 * 20;

const QString depositionSentence = u"海底や湖底などの流れのない水中で堆積します。 "_s;
const QString endMessage = u"おしまい。STARTしなおして下さい。"_s;
const QString initialName = u"1TISOU.BMP"_s;

// Thousands of lessons write tens of thousands of snapshots: keep them in
// memory-backed storage where the system has it, so that disk flushes do not
// set the pace.
QString scratchBase() {
    const QString shared = u"/dev/shm"_s;
    return QFileInfo(shared).isWritable() ? shared : QDir::tempPath();
}

std::optional<int> envNumber(const char* name) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The list line of step k as the pupil reads it: the number right-aligned in
// three characters, then the event's text.
QString expectedLine(int k, EventCode code) {
    static const QStringList texts{
        {},          u"：堆積"_s,     u"：隆起"_s,   u"：沈降"_s,    u"：しん食"_s,
        u"：断層"_s, u"：しゅう曲"_s, u"：火山灰"_s, u"：溶岩進入"_s};
    const QString number = QString::number(k);
    return QString(3 - number.size(), u' ') + number + texts[int(code)];
}

// Remembers sounds and caution boxes; `whileOpen` runs once while the next
// caution box is open.
class LessonEffects final : public Effects {
public:
    void playSound(const std::string& path, bool wait) override {
        sounds.append(QFileInfo(toQString(path)).fileName());
        waits.append(wait);
    }
    void caution(const std::string& message) override {
        cautions.append(toQString(message));
        if (auto action = std::exchange(whileOpen, nullptr))
            action();
    }
    void clear() {
        sounds.clear();
        waits.clear();
        cautions.clear();
    }

    QStringList sounds;
    QList<bool> waits;
    QStringList cautions;
    std::function<void()> whileOpen;
};

// Totals of the lessons played, printed at the end.
struct Coverage {
    qint64 lessons = 0;
    qint64 events = 0;
    qint64 steps = 0;
    qint64 stepsBack = 0;
    qint64 refusals = 0;
    qint64 ticks = 0;
    qint64 lessonEnds = 0;
    qint64 interruptedAnimations = 0;
    qint64 restarts = 0;

    Coverage& operator+=(const Coverage& other) {
        lessons += other.lessons;
        events += other.events;
        steps += other.steps;
        stepsBack += other.stepsBack;
        refusals += other.refusals;
        ticks += other.ticks;
        lessonEnds += other.lessonEnds;
        interruptedAnimations += other.interruptedAnimations;
        restarts += other.restarts;
        return *this;
    }
};

// What the pupil has done and seen, kept beside the simulation.
struct Model {
    bool started = false;
    bool ended = false;
    QList<EventCode> events; // events[k - 1] is step k
    QStringList lines;
    std::array<Picture, StepHistory::size> seen;
    std::array<SectionState, StepHistory::size> after;
    QString explanation;

    int steps() const { return int(events.size()); }
    void setEvents(QList<EventCode> e) {
        events = std::move(e);
        lines.clear();
        for (int k = 1; k <= steps(); ++k)
            lines.append(expectedLine(k, events[k - 1]));
    }
};

class RandomLesson {
public:
    RandomLesson(int seed, Coverage& coverage)
        : seed_(seed), random_(std::mt19937::result_type(seed)), coverage_(coverage),
          folder_(scratchBase() + u"/strativa-lesson-XXXXXX"_s) {
        QFile::copy(QDir(deliveredDataDir()).filePath(initialName), folder_.filePath(initialName));
        delivered_ = test::fileBytes(folder_.filePath(initialName));
        deliveredTime_ = initialFileTime();
        deliveredPicture_ =
            *readBitmap(toUtf8(folder_.filePath(initialName)), {Surface::size, Surface::size});
        for (const QString& name : QDir(folder_.path()).entryList(QDir::Files))
            deliveredFiles_.append(name);
        openProgram();
    }

    // Plays the lesson; an empty result means every check held.
    QString play() {
        const int actions = between(5, 60);
        for (int i = 0; i < actions && failure_.isEmpty(); ++i)
            act();
        if (failure_.isEmpty())
            leave(chance(50) ? Leave::Exit : Leave::Close);
        ++coverage_.lessons;
        if (failure_.isEmpty())
            return {};
        return u"seed %1 (replay with STRATIVA_SEED=%1): %2\nlast events: %3"_s.arg(seed_).arg(
            failure_, log_.join(u", "_s));
    }

private:
    enum class Leave { Exit, Close };

    Simulation& sim() { return *simulation_; }
    Lesson& lesson() { return simulation_->lesson(); }

    int between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    void note(const QString& event) {
        log_.append(event);
        if (log_.size() > 25)
            log_.removeFirst();
        ++coverage_.events;
    }

    void fail(const QString& what) {
        if (failure_.isEmpty())
            failure_ = what;
    }

    void openProgram() {
        simulation_ =
            std::make_unique<Simulation>(effects_, toUtf8(folder_.path()), toUtf8(folder_.path()));
        model_ = Model();
        check();
    }

    // One thing the pupil does between animations, then the animation it starts.
    void act() {
        if (!model_.started) {
            if (chance(20))
                press(between(1, 9)); // greyed out, nothing happens
            start();
            return;
        }
        if (model_.ended) {
            if (chance(75))
                start();
            else
                leave(chance(50) ? Leave::Exit : Leave::Close);
            return;
        }
        const int roll = between(1, 100);
        if (roll <= 80)
            press(between(1, 8));
        else if (roll <= 92)
            press(9);
        else if (roll <= 94)
            start();
        else if (roll <= 97)
            toggleSound();
        else if (roll <= 98)
            tick(TimerId::Creature);
        else
            leave(chance(50) ? Leave::Exit : Leave::Close);
        if (failure_.isEmpty() && sim().animating())
            animate();
    }

    // Ticks the running animation to its end, the creature's timer in
    // between; now and then something else comes in the middle.
    void animate() {
        const TimerId timer = runningAnimation();
        const int interruptAt = chance(8) ? between(0, 400) : -1;
        for (int ticks = 0; sim().animating() && failure_.isEmpty(); ++ticks) {
            if (ticks == tickCap) {
                fail(u"the animation of Timer%1 still runs after %2 ticks"_s.arg(int(timer))
                         .arg(tickCap));
                return;
            }
            if (ticks == interruptAt) {
                ++coverage_.interruptedAnimations;
                interrupt();
                if (!simulation_ || !sim().animating())
                    break;
            }
            tick(chance(3) ? TimerId::Creature : timer);
        }
        if (failure_.isEmpty() && chance(10))
            strayTick(timer);
    }

    void interrupt() {
        const int roll = between(1, 100);
        if (roll <= 40)
            start();
        else if (roll <= 60)
            toggleSound();
        else if (roll <= 80)
            press(between(1, 9)); // greyed out during an animation
        else if (roll <= 90)
            strayTick(TimerId(between(2, timerCount)));
        else
            leave(chance(50) ? Leave::Exit : Leave::Close);
    }

    TimerId runningAnimation() const {
        for (int t = 2; t <= timerCount; ++t) {
            if (simulation_->lesson().timers().running(TimerId(t)))
                return TimerId(t);
        }
        return TimerId::Creature;
    }

    void start() {
        note(u"START"_s);
        sim().start();
        if (model_.started)
            ++coverage_.restarts;
        model_.started = true;
        model_.ended = false;
        model_.setEvents({EventCode::Deposition});
        model_.explanation = depositionSentence;
        if (lesson().surface().image() != deliveredPicture_)
            fail(u"START does not show the delivered initial section"_s);
        seeStep(1);
        check();
    }

    void press(int button) {
        note(u"button %1"_s.arg(button));
        const bool possible = model_.started && !model_.ended && !sim().animating();
        const int cautions = int(effects_.cautions.size());
        const SectionState before = lesson().state();
        const Picture picture = lesson().surface().image();
        // Now and then START comes while the caution box is open (the box is
        // modal, but the frame must come out right whatever comes in).
        bool startedInBox = false;
        if (chance(10)) {
            effects_.whileOpen = [this, &startedInBox] {
                startedInBox = true;
                note(u"caution box open:"_s);
                start();
            };
        }
        sim().press(button);
        effects_.whileOpen = nullptr;
        const bool cautioned = effects_.cautions.size() > cautions;
        if (cautioned && (!possible || button == 9))
            fail(u"a caution box came from button %1 with the buttons greyed"_s.arg(button));
        if (!possible || button == 9 || cautioned) {
            if (button == 9 && possible && model_.steps() > 1)
                steppedBack();
            else if (!startedInBox &&
                     (lesson().state() != before || lesson().surface().image() != picture))
                fail(u"button %1 changed the section although it did nothing"_s.arg(button));
            if (cautioned)
                ++coverage_.refusals;
            check();
            return;
        }
        const EventCode code = EventCode(button);
        QList<EventCode> events = model_.events;
        events.append(code);
        model_.setEvents(events);
        model_.explanation = toQString(sim().operation(code).explanation());
        const SectionState& s = lesson().state();
        if (model_.steps() == Lesson::maxSteps || s.surfaceTop < Lesson::highestGround ||
            s.layerCount > Lesson::maxLayers) {
            model_.ended = true;
            ++coverage_.lessonEnds;
        }
        ++coverage_.steps;
        check();
    }

    // The step removed was n; the picture and the state of step n - 1 return.
    void steppedBack() {
        ++coverage_.stepsBack;
        const int n = model_.steps();
        const EventCode removed = model_.events.last();
        QList<EventCode> events = model_.events;
        events.removeLast();
        model_.setEvents(events);
        if (lesson().surface().image() != model_.seen[n - 1])
            fail(u"step back from %1 does not show the picture of step %2"_s.arg(n).arg(n - 1));
        SectionState expected = model_.after[n - 1];
        // The run counters come back only from a fault or fold step itself.
        if (model_.events.last() != EventCode::Fault)
            expected.faultRun = 0;
        if (model_.events.last() != EventCode::Fold)
            expected.foldRun = 0;
        if (lesson().state() != expected)
            fail(u"step back from %1 (%2) does not restore the state of step %3"_s.arg(n)
                     .arg(int(removed))
                     .arg(n - 1));
    }

    void toggleSound() {
        note(u"sound"_s);
        sim().toggleSound();
        check();
    }

    void tick(TimerId timer) {
        const bool wasAnimating = sim().animating();
        sim().tick(timer);
        if (timer != TimerId::Creature)
            ++coverage_.ticks;
        if (wasAnimating && !sim().animating()) {
            note(u"last tick of Timer%1"_s.arg(int(timer)));
            seeStep(model_.steps());
            check();
        } else if (wasAnimating) {
            checkDuringAnimation();
        } else {
            note(u"tick of Timer%1"_s.arg(int(timer)));
            check();
        }
    }

    // A tick already on its way when its timer stopped: it must do nothing.
    void strayTick(TimerId timer) {
        if (sim().lesson().timers().running(timer))
            return;
        note(u"stray tick of Timer%1"_s.arg(int(timer)));
        const Picture picture = lesson().surface().image();
        const SectionState state = lesson().state();
        sim().tick(timer);
        if (lesson().surface().image() != picture || lesson().state() != state)
            fail(u"a tick of the stopped Timer%1 changed the section"_s.arg(int(timer)));
        check();
    }

    // EXIT or closing the window, then the program is opened again.
    void leave(Leave how) {
        note(how == Leave::Exit ? u"EXIT"_s : u"close"_s);
        const bool soundOn = lesson().soundOn();
        effects_.clear();
        if (how == Leave::Exit)
            sim().exitProgram();
        else
            sim().closeProgram();
        const QStringList expectedSounds =
            how == Leave::Exit && soundOn ? QStringList{u"owari.wav"_s} : QStringList();
        if (effects_.sounds != expectedSounds)
            fail(u"ending the program played %1"_s.arg(effects_.sounds.join(u' ')));
        if (!effects_.waits.isEmpty() && !effects_.waits.first())
            fail(u"EXIT did not wait for its closing sound"_s);
        if (const QList<int> left = snapshotFiles(); !left.isEmpty())
            fail(u"snapshots left after ending the program: %1"_s.arg(numbers(left)));
        effects_.clear();
        soundsHeard_ = 0;
        soundWasOn_ = false;
        simulation_.reset();
        openProgram();
    }

    // The step's animation has ended: what it shows is what it saved.
    void seeStep(int n) {
        model_.seen[n] = lesson().surface().image();
        model_.after[n] = lesson().state();
        if (n >= 2) {
            lesson().snapshots().waitForWrites();
            const auto saved =
                readBitmap(toUtf8(folder_.filePath(toQString(SnapshotStore::fileName(n)))),
                           {Surface::size, Surface::size});
            if (!saved || *saved != model_.seen[n])
                fail(u"the snapshot file of step %1 is not the picture shown"_s.arg(n));
        }
        if (test::fileBytes(folder_.filePath(initialName)) != delivered_)
            fail(u"1TISOU.BMP is no longer the delivered file"_s);
    }

    QList<int> snapshotFiles() const {
        QList<int> steps;
        for (int n = 2; n <= StepHistory::size; ++n) {
            if (QFile::exists(folder_.filePath(toQString(SnapshotStore::fileName(n)))))
                steps.append(n);
        }
        return steps;
    }

    static QString numbers(const QList<int>& list) {
        QStringList parts;
        for (int n : list)
            parts.append(QString::number(n));
        return u"{"_s + parts.join(u',') + u"}"_s;
    }

    QDateTime initialFileTime() const {
        return QFileInfo(folder_.filePath(initialName)).fileTime(QFileDevice::FileModificationTime);
    }

    // The cheap part of the checker, for the ticks in the middle of an
    // animation: no snapshot is written before the animation's last tick
    // (looked at every 16th tick; the full check follows the last one).
    void checkDuringAnimation() {
        checkSound();
        checkCounters();
        checkTimers();
        checkLevels();
        if (++ticksSinceFileCheck_ % 16 == 0 && model_.steps() >= 2 &&
            QFile::exists(folder_.filePath(toQString(SnapshotStore::fileName(model_.steps())))))
            fail(
                u"the snapshot of step %1 exists before its animation ended"_s.arg(model_.steps()));
        if (!failure_.isEmpty())
            failure_ += u" (during an animation)"_s;
    }

    // The one invariant checker, run after every event.
    void check() {
        checkSound();
        checkList();
        checkButtonsAndExplanation();
        checkTimers();
        checkCounters();
        checkLevels();
        checkFiles();
        checkCreature();
    }

    // With sound off nothing is played, not even a missing file.
    void checkSound() {
        const bool on = lesson().soundOn();
        if (!on && !soundWasOn_ && effects_.sounds.size() > soundsHeard_)
            fail(u"%1 played with sound off"_s.arg(effects_.sounds.last()));
        soundWasOn_ = on;
        soundsHeard_ = effects_.sounds.size();
    }

    void checkList() {
        const Lesson& l = lesson();
        if (l.started() != model_.started)
            fail(u"the lesson is %1 started"_s.arg(l.started() ? u""_s : u"not"_s));
        if (l.stepCount() > Lesson::maxSteps)
            fail(u"step %1 exists"_s.arg(l.stepCount()));
        const QStringList lines = toQStringList(l.pastEvents().lines());
        if (lines != model_.lines)
            fail(u"the list reads [%1], expected [%2]"_s.arg(lines.join(u'|'),
                                                             model_.lines.join(u'|')));
        for (int k = 1; k < StepHistory::size; ++k) {
            const EventCode expected = k <= model_.steps() ? model_.events[k - 1] : EventCode::None;
            if (l.stepEvent(k) != expected)
                fail(u"stepEvent[%1] is %2, expected %3"_s.arg(k)
                         .arg(int(l.stepEvent(k)))
                         .arg(int(expected)));
        }
    }

    void checkButtonsAndExplanation() {
        const Lesson& l = lesson();
        const bool enabled = model_.started && !model_.ended && !sim().animating();
        if (l.buttonsEnabled() != enabled)
            fail(u"the buttons are %1"_s.arg(enabled ? u"greyed"_s : u"enabled"_s));
        if (l.lessonEnded() != model_.ended)
            fail(u"the lesson is %1 ended"_s.arg(model_.ended ? u"not"_s : u""_s));
        const QString explanation = model_.ended ? endMessage : model_.explanation;
        if (toQString(l.explanation()) != explanation)
            fail(u"the explanation reads \"%1\", expected \"%2\""_s.arg(toQString(l.explanation()),
                                                                        explanation));
    }

    void checkTimers() {
        int running = 0;
        for (int t = 2; t <= timerCount; ++t)
            running += lesson().timers().running(TimerId(t)) ? 1 : 0;
        if (running > 1)
            fail(u"%1 animation timers run at once"_s.arg(running));
        if (model_.started && !sim().animating() && !lesson().timers().running(TimerId::Creature))
            fail(u"the creature's timer stands still between animations"_s);
        if (!model_.started && lesson().timers().running(TimerId::Creature))
            fail(u"the creature's timer runs before START"_s);
    }

    // Phases and counters are 0 whenever their animation does not run.
    void checkCounters() {
        for (int c = 1; c <= operationCount; ++c) {
            const Operation& op = sim().operation(EventCode(c));
            if (!lesson().timers().running(op.timer()) && !op.atRest())
                fail(u"operation %1 keeps a phase or a counter while idle"_s.arg(c));
        }
    }

    void checkLevels() {
        const SectionState& s = lesson().state();
        if (!model_.started)
            return;
        const bool sane = s.surfaceTop >= highestLevel && s.surfaceBottom <= lowestLevel &&
                          s.layerCount >= 5 && s.layerCount <= Lesson::maxLayers + 4 &&
                          s.faultRun >= 0 && s.faultRun <= 2 && s.foldRun >= 0 && s.foldRun <= 2 &&
                          s.onLand + s.underSea == 1;
        if (!sane)
            fail(u"levels out of range: top %1 bottom %2 layers %3 faults %4 folds %5 "
                 u"land %6 sea %7"_s.arg(s.surfaceTop)
                     .arg(s.surfaceBottom)
                     .arg(s.layerCount)
                     .arg(s.faultRun)
                     .arg(s.foldRun)
                     .arg(s.onLand)
                     .arg(s.underSea));
        if (sim().animating())
            return;
        if (s.mediumColour != (s.underSea == 1 ? seaWater : sky))
            fail(u"the open space has the wrong colour between animations"_s);
        if (s.surfaceTop > s.surfaceBottom)
            fail(u"the highest point %1 lies below the lowest %2"_s.arg(s.surfaceTop)
                     .arg(s.surfaceBottom));
    }

    // The folder holds the delivered files and the snapshots of steps 2 to
    // stepCount (the step being animated not yet), nothing else.
    void checkFiles() {
        lesson().snapshots().waitForWrites();
        QStringList expected = deliveredFiles_;
        const int written = model_.steps() - (sim().animating() ? 1 : 0);
        for (int n = 2; n <= written; ++n)
            expected.append(toQString(SnapshotStore::fileName(n)));
        expected.sort();
        QStringList present =
            QDir(folder_.path())
                .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        present.sort();
        if (present != expected)
            fail(u"the folder holds [%1], expected [%2]"_s.arg(present.join(u' '),
                                                               expected.join(u' ')));
        if (initialFileTime() != deliveredTime_)
            fail(u"1TISOU.BMP was written"_s);
    }

    void checkCreature() {
        if (!model_.started || sim().animating())
            return;
        const bool sea = lesson().state().underSea == 1;
        const auto creature = lesson().icons().creature();
        if (creature != (sea ? IconAnimation::Creature::Fish : IconAnimation::Creature::Crow))
            fail(u"a %1 crosses the %2"_s.arg(sea ? u"crow"_s : u"fish"_s,
                                              sea ? u"sea"_s : u"land"_s));
    }

    int seed_;
    std::mt19937 random_;
    Coverage& coverage_;
    QTemporaryDir folder_; // only the initial section: the lesson reads nothing else
    LessonEffects effects_;
    std::unique_ptr<Simulation> simulation_;
    Model model_;
    QByteArray delivered_;
    QDateTime deliveredTime_;
    Picture deliveredPicture_;
    QStringList deliveredFiles_;
    QStringList log_;
    QString failure_;
    bool soundWasOn_ = false;
    unsigned ticksSinceFileCheck_ = 0;
    qsizetype soundsHeard_ = 0;
};

} // namespace

class RandomLessonsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { clock_.start(); }
    void everyCheckHoldsAfterEveryEvent_data();
    void everyCheckHoldsAfterEveryEvent();
    void cleanupTestCase();

private:
    QElapsedTimer clock_;
    Coverage total_;
};

void RandomLessonsTest::everyCheckHoldsAfterEveryEvent_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    if (const std::optional<int> replay = envNumber("STRATIVA_SEED")) {
        QTest::addRow("lesson %d", *replay) << *replay << *replay;
        return;
    }
    const int lessons = envNumber("STRATIVA_LESSONS").value_or(defaultLessons);
    for (int first = 1; first <= lessons; first += roundLessons) {
        const int last = std::min(lessons, first + roundLessons - 1);
        QTest::addRow("lessons %d to %d", first, last) << first << last;
    }
}

// Lessons share nothing, so they are played on every core; each seed gives
// the same lesson whichever thread plays it.
void RandomLessonsTest::everyCheckHoldsAfterEveryEvent() {
    QFETCH(int, first);
    QFETCH(int, last);
    std::atomic<int> nextSeed = first;
    std::mutex mutex;
    Coverage total;
    int failedSeed = std::numeric_limits<int>::max();
    QString failure;
    auto worker = [&] {
        Coverage coverage;
        for (int seed = nextSeed++; seed <= last; seed = nextSeed++) {
            const QString result = RandomLesson(seed, coverage).play();
            if (!result.isEmpty()) {
                const std::lock_guard lock(mutex);
                if (seed < failedSeed) {
                    failedSeed = seed;
                    failure = result;
                }
                nextSeed = last + 1;
            }
        }
        const std::lock_guard lock(mutex);
        total += coverage;
    };
    std::vector<std::thread> threads(std::max(1, QThread::idealThreadCount()));
    for (auto& thread : threads)
        thread = std::thread(worker);
    for (auto& thread : threads)
        thread.join();
    total_ += total;
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void RandomLessonsTest::cleanupTestCase() {
    qInfo("%lld lessons, %lld events, %lld steps (%lld refused, %lld stepped back), "
          "%lld animation ticks, %lld lesson ends, %lld restarts, %lld animations "
          "interrupted, in %.1f s on %d threads",
          total_.lessons, total_.events, total_.steps, total_.refusals, total_.stepsBack,
          total_.ticks, total_.lessonEnds, total_.restarts, total_.interruptedAnimations,
          double(clock_.elapsed()) / 1000.0, std::max(1, QThread::idealThreadCount()));
}

QTEST_GUILESS_MAIN(RandomLessonsTest)
#include "tst_random_lessons.moc"
