// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the real program from inside, without a line of it changed:
// bench/program_figures.sh loads this library into the program with
// LD_PRELOAD. It does nothing unless STRATIVA_PROBE is set.
//
// STRATIVA_PROBE=start   prints the time from STRATIVA_PROBE_T0 (the launch,
//                        in seconds of the real-time clock) to the moment the
//                        first paint of the main window has been flushed, then
//                        ends the program.
// STRATIVA_PROBE=lesson  then measures the CPU time of the program and of the
//                        display server (STRATIVA_PROBE_SERVER_PID) while
//                        idle, and while the fixed 15-step lesson is played by
//                        clicking the real buttons with the real timers, and
//                        prints the peak resident memory before choosing EXIT.
//                        STRATIVA_PROBE_SOUND=1 switches sound effects on first.
//                        Every animated step also prints its last tick: from
//                        the timer event to the end of the repaint it caused,
//                        in wall time and in CPU time of the event loop's own
//                        thread (which leaves out the display server's share
//                        and the time the thread was not running at all).
// STRATIVA_PROBE=ticks   plays the same lesson without the idle stretches.

#include "event_code.h"
#include "lesson_script.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <array>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

double clockMs(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Every thread of a process, from the scheduler's own nanosecond counts.
double serverCpuMs(const QString& pid) {
    if (pid.isEmpty())
        return 0;
    double ms = 0;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + u"/schedstat"_s));
        if (stat.open(QIODevice::ReadOnly))
            ms += stat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return ms;
}

QByteArray statusLine(const char* key) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).simplified();
    return {};
}

// CPU shares of the program and of the display server over one stretch.
class Stretch {
public:
    explicit Stretch(const QString& serverPid)
        : serverPid_(serverPid), wall_(clockMs(CLOCK_MONOTONIC)),
          cpu_(clockMs(CLOCK_PROCESS_CPUTIME_ID)), server_(serverCpuMs(serverPid)) {}
    double wallMs() const { return clockMs(CLOCK_MONOTONIC) - wall_; }
    double cpuPercent() const {
        return 100 * (clockMs(CLOCK_PROCESS_CPUTIME_ID) - cpu_) / wallMs();
    }
    double serverPercent() const { return 100 * (serverCpuMs(serverPid_) - server_) / wallMs(); }

private:
    QString serverPid_;
    double wall_, cpu_, server_;
};

class Probe final : public QObject {
public:
    Probe()
        : mode_(qgetenv("STRATIVA_PROBE")),
          serverPid_(qEnvironmentVariable("STRATIVA_PROBE_SERVER_PID")) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            tickStart_ = clockMs(CLOCK_MONOTONIC);
            tickThreadStart_ = clockMs(CLOCK_THREAD_CPUTIME_ID);
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == u"Form1"_s) {
            window_ = static_cast<QWidget*>(watched)->window();
            qApp->removeEventFilter(this);
            // Runs once the paint now under way has been flushed.
            QTimer::singleShot(0, this, [this] { firstPaintFlushed(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void firstPaintFlushed() {
        const double launched = qEnvironmentVariable("STRATIVA_PROBE_T0").toDouble() * 1e3;
        std::printf("probe start_ms %.1f\n", clockMs(CLOCK_REALTIME) - launched);
        std::fflush(stdout);
        if (mode_ == "lesson" || mode_ == "ticks")
            QTimer::singleShot(500, this, [this] { playLesson(); });
        else
            QCoreApplication::quit();
    }

    void trigger(const QString& name) { window_->findChild<QAction*>(name)->trigger(); }

    void measureIdle(const char* name, int ms, std::function<void()> then) {
        auto stretch = std::make_shared<Stretch>(serverPid_);
        QTimer::singleShot(ms, this, [this, name, stretch, then] {
            report(name, ("rss_kb " + statusLine("VmRSS:").split(' ').value(0)).constData(),
                   *stretch);
            then();
        });
    }

    void report(const char* what, const char* detail, const Stretch& stretch) {
        std::printf("probe %s %s wall_ms %.1f cpu_pct %.2f server_pct %.2f\n", what, detail,
                    stretch.wallMs(), stretch.cpuPercent(), stretch.serverPercent());
        std::fflush(stdout);
    }

    void playLesson() {
        for (int t = 2; t <= 9; ++t) {
            auto* timer = window_->findChild<QTimer*>(u"Timer%1"_s.arg(t));
            animationTimers_.push_back(timer);
            timer->installEventFilter(this);
            // Connected after the window's own slot: sees the tick's outcome.
            // The repaint that the last tick asked for is a posted event of
            // low priority; one posted after it arrives once it is done.
            connect(timer, &QTimer::timeout, this, [this] {
                if (stretch_ && !animating())
                    QCoreApplication::postEvent(this, new QEvent(QEvent::User),
                                                Qt::LowEventPriority);
            });
        }
        if (qgetenv("STRATIVA_PROBE_SOUND") == "1")
            trigger(u"NARU"_s);
        if (mode_ == "ticks") {
            trigger(u"START"_s);
            QTimer::singleShot(200, this, [this] { nextStep(); });
            return;
        }
        measureIdle("idle_before_start", 5000, [this] {
            const double before = clockMs(CLOCK_MONOTONIC);
            trigger(u"START"_s);
            std::printf("probe start_command_ms %.1f\n", clockMs(CLOCK_MONOTONIC) - before);
            measureIdle("idle_in_lesson", 10000, [this] { nextStep(); });
        });
    }

    bool animating() const {
        return std::any_of(animationTimers_.begin(), animationTimers_.end(),
                           [](const QTimer* t) { return t->isActive(); });
    }

    void nextStep() {
        if (next_ == strativa::bench::lessonButtons.size()) {
            std::printf("probe peak_rss %s\nprobe rss_at_end %s\n", statusLine("VmHWM:").data(),
                        statusLine("VmRSS:").data());
            std::fflush(stdout);
            trigger(u"EXIT"_s);
            return;
        }
        const int button = strativa::bench::lessonButtons[next_];
        stretch_ = std::make_unique<Stretch>(serverPid_);
        window_->findChild<QPushButton*>(u"Command%1"_s.arg(button))->click();
        if (!animating())
            stepDone();
    }

    void customEvent(QEvent* event) override {
        if (event->type() != QEvent::User)
            return;
        // The tick's start on the monotonic clock, to find it in a profile.
        std::printf("probe last_tick_ms %.3f thread_cpu_ms %.3f from_ms %.3f\n",
                    clockMs(CLOCK_MONOTONIC) - tickStart_,
                    clockMs(CLOCK_THREAD_CPUTIME_ID) - tickThreadStart_, tickStart_);
        stepDone();
    }

    void stepDone() {
        const int button = strativa::bench::lessonButtons[next_];
        const QByteArray detail =
            QByteArray::number(int(next_) + 1) + ' ' +
            QByteArray(strativa::buttonEvent(button).englishName).replace(' ', '_');
        report("step", detail.constData(), *stretch_);
        stretch_.reset();
        ++next_;
        QTimer::singleShot(200, this, [this] { nextStep(); });
    }

    QByteArray mode_;
    QString serverPid_;
    QWidget* window_ = nullptr;
    std::vector<QTimer*> animationTimers_;
    std::unique_ptr<Stretch> stretch_;
    std::size_t next_ = 0;
    double tickStart_ = 0;
    double tickThreadStart_ = 0;
};

void installProbe() {
    if (qEnvironmentVariableIsEmpty("STRATIVA_PROBE"))
        return;
    auto* probe = new Probe;
    probe->setParent(qApp);
    qApp->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
