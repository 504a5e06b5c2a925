// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_button.h"
#include "fonts.h"
#include "light_palette.h"
#include "main_window.h"
#include "test_support.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <thread>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

// The lookup is recursive and matches type as well as name, so a widget of another class under
// that name counts as missing. qFatal ends the whole test program, so callers may use the result
// without a null check.
template <typename T = QWidget> T* child(QWidget& window, const QString& name) {
    T* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// A desktop theme of light text on dark grey, the buttons dark too.
QPalette darkPalette() {
    // This constructor derives the other colours from one button colour and uses it for the window
    // too, so both are dark grey.
    QPalette dark(QColor(53, 53, 53));
    // setColor without a group sets the active, inactive and disabled groups alike, so greyed text
    // is white as well.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    return dark;
}

// Relative luminance as WCAG defines it: each channel is made linear first, then weighted. The
// weights add up to 1, so black gives 0 and white 1. The grey 192 is 0.753 as a fraction, which
// gives about 0.527.
double luminance(QRgb rgb) {
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

// The contrast ratio between the commonest colour of a picture (its
// background) and the colour furthest from it in brightness (its text).
double textContrast(const QImage& image) {
    // The alpha is forced to opaque, so pixels that differ only in alpha count as one colour. The
    // image must have at least one pixel, or there is no largest entry to read below.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    const QRgb background =
        std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
            return a.second < b.second;
        })->first;
    // 1 is the lowest ratio there can be, and a picture of a single colour keeps it. That makes a
    // label whose text was not drawn fail a check for more than 7.
    double ratio = 1;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it) {
        // The lighter of the two goes on top, so light text on dark and dark text on light are
        // measured alike. Black on white is 1.05 / 0.05 = 21.
        const double a = luminance(background) + 0.05, b = luminance(*it) + 0.05;
        ratio = std::max(ratio, std::max(a, b) / std::min(a, b));
    }
    return ratio;
}

} // namespace

// Qt Test runs the private slots as tests, except init and cleanup, which it calls around each
// test function and each data row, and the _data slots, which supply the rows. Every row therefore
// begins with its own rig and a newly shown window in which no lesson has been started. Tests
// drive the window through its buttons and menu actions, found by object name, and then compare
// widgets, pictures or the rig's lesson with what is expected.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsSitWhereTheyBelong_data();
    void controlsSitWhereTheyBelong();
    void windowHasItsCaptionClientAreaAndBackground();
    void captionsFitTheirButtons();
    void menusHoldTheirItemsWithoutShortcuts();
    void timersHaveTheirIntervalsAndAllStop();
    void resizingMovesNothing();
    void listAndExplanationMirrorTheLesson();
    void aBusyEventLoopMakesUpTheTicksItMissed();
    void buttonsAreGreyedUntilStart();
    void tabGoesThroughTheButtonsInOrderThenTheList();
    void lightColoursAreQtsWithoutADesktopTheme();
    void aDarkDesktopThemeLeavesTheTextReadable_data();
    void aDarkDesktopThemeLeavesTheTextReadable();
    void buttonsLookAsTheStyleDrawsThem_data();
    void buttonsLookAsTheStyleDrawsThem();
    void nothingIsPaintedUnderTheButtons();
    void focusComesBackToThePressedButton_data();
    void focusComesBackToThePressedButton();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void f10OpensTheFirstMenu();
    void screenReadersHearThePictureTheListAndTheCreature();
    void focusMovedDuringAnAnimationStaysWhereThePupilPutIt_data();
    void focusMovedDuringAnAnimationStaysWhereThePupilPutIt();
    void theFocusRingIsClearlyVisible();
    void theExplanationIsAStatusAndThePictureAnImage();

private:
    // Clicks a button and, for an operation, runs its animation to the end.
    void press(int button);

    // The window is built on this rig's simulation, so the rig must outlive it. Members are
    // destroyed in reverse order, which keeps that true even without cleanup.
    std::unique_ptr<test::Rig> rig_;
    std::unique_ptr<MainWindow> window_;
};

void MainWindowTest::init() {
    rig_ = std::make_unique<test::Rig>();
    window_ = std::make_unique<MainWindow>(rig_->simulation);
    window_->show();
    // Grabs, focus and visibility checks need a window that is really on screen. If this fails, Qt
    // Test skips the test function itself.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// click() does nothing on a disabled button, so START must have been triggered before this is
// called. The animation is run directly in the simulation instead of waiting for real timers, and
// sync() then brings the window up to the simulation's state.
void MainWindowTest::press(int button) {
    child<QPushButton>(*window_, u"Command%1"_s.arg(button))->click();
    // The number in a button's name doubles as its event code, so Command2 stands for
    // EventCode(2), and the operation tells which timer drives it. Buttons above operationCount,
    // such as the step back, have no animation to run.
    if (button <= operationCount)
        rig_->simulation.runToEnd(rig_->simulation.operation(EventCode(button)).timer());
    window_->sync();
}

void MainWindowTest::cleanup() {
    // The window goes first because it was built on the simulation that the rig owns.
    window_.reset();
    rig_.reset();
}

// One row for each control. A point size of 0 means that the font is not checked. The text is
// compared only for buttons and labels, so the empty one given for List1 has no effect.
void MainWindowTest::controlsSitWhereTheyBelong_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    const QStringList captions = {u"堆積"_s,
                                  u"隆起"_s,
                                  u"沈降"_s,
                                  u"しん食"_s,
                                  u"断層"_s,
                                  u"しゅう曲"_s,
                                  u"火山活動（火山灰）"_s,
                                  u"火山活動（溶岩）"_s,
                                  u"１つ前にもどる"_s};
    // The longer the caption, the smaller the font. At 96 dots per inch 9.75 points is 13 pixels,
    // so the nine full-width characters of the seventh caption take about 117 of the button's 121
    // pixels.
    const QList<double> sizes = {13.5, 13.5, 13.5, 13.5, 13.5, 13.5, 9.75, 9.75, 12};
    // The buttons stand 40 pixels apart and are 33 high, which leaves gaps of 7. The last, with i
    // = 8, starts at 320 and ends at 353.
    for (int i = 0; i < 9; ++i) {
        const QString name = u"Command%1"_s.arg(i + 1);
        QTest::newRow(qPrintable(name))
            << name << QRect(368, 40 * i, 121, 33) << captions[i] << sizes[i];
    }
    QTest::newRow("Picture1") << u"Picture1"_s << QRect(0, 0, 359, 359) << QString() << 0.0;
    QTest::newRow("List1") << u"List1"_s << QRect(496, 24, 137, 326) << QString() << 13.5;
    QTest::newRow("Label2") << u"Label2"_s << QRect(496, 0, 137, 20) << u"過去のできごと"_s << 12.0;
    QTest::newRow("Label1") << u"Label1"_s << QRect(8, 368, 625, 21) << QString() << 13.5;
}

void MainWindowTest::controlsSitWhereTheyBelong() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(double, points);
    QWidget* widget = child(*window_, name);
    QCOMPARE(widget->geometry(), geometry);
    // The casts choose the checks by the widget's real class, so a single test function serves
    // every row.
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->frameShape(), QFrame::Box);
        QCOMPARE(label->lineWidth(), 1);
    }
    if (points > 0)
        QCOMPARE(widget->font().pointSizeF(), points);
}

void MainWindowTest::windowHasItsCaptionClientAreaAndBackground() {
    QCOMPARE(window_->windowTitle(), u"Strativa"_s);
    QWidget* client = window_->centralWidget();
    // This is the size of the area inside the menu bar, not of the whole window.
    QCOMPARE(client->size(), QSize(638, 399));
    QCOMPARE(client->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(window_->pos(), QPoint(76, 106));
    auto* image1 = child<QLabel>(*window_, u"Image1"_s);
    QCOMPARE(image1->parentWidget()->objectName(), u"Picture1"_s);
    QCOMPARE(image1->size(), QSize(32, 32));
    // A child also counts as invisible while its window is hidden. The window is shown here, so
    // false means that the creature itself, or the picture around it, is hidden.
    QVERIFY(!image1->isVisible());
    QVERIFY(!child(*window_, u"Image2"_s)->isVisible());
    // The picture shows plain sea blue before any lesson.
    const QImage shot = child(*window_, u"Picture1"_s)->grab().toImage();
    // The picture is 359 pixels wide with a border of one pixel, so 1 and 357 are the first and
    // last positions inside it. The two checks look at opposite corners.
    QCOMPARE(shot.pixel(1, 1), seaWater);
    QCOMPARE(shot.pixel(357, 357), seaWater);
}

// The geometry is fixed, so a caption too wide for its button would be cut off instead of widening
// it. This measures each caption in the button's own font against the room the style leaves inside
// the frame.
void MainWindowTest::captionsFitTheirButtons() {
    for (int i = 1; i <= 9; ++i) {
        auto* button = child<QPushButton>(*window_, u"Command%1"_s.arg(i));
        QStyleOptionButton option;
        // initFrom copies the button's rectangle, state and font metrics. Without it the style
        // would work out the contents area for an empty rectangle.
        option.initFrom(button);
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(textWidth <= room.width(), qPrintable(button->text()));
        QVERIFY(button->fontMetrics().height() <= room.height());
    }
}

void MainWindowTest::menusHoldTheirItemsWithoutShortcuts() {
    struct Item {
        QString menu, menuCaption, name, caption;
    };
    const QList<Item> items = {
        {u"game"_s, u"お勉強"_s, u"START"_s, u"ＳＴＡＲＴ"_s},
        {u"game"_s, u"お勉強"_s, u"EXIT"_s, u"ＥＸＩＴ"_s},
        {u"HELP"_s, u"説明"_s, u"YOUGO"_s, u"用語解説"_s},
        {u"HELP"_s, u"説明"_s, u"SOUSA"_s, u"操作解説"_s},
        {u"HELP"_s, u"説明"_s, u"VER"_s, u"バージョン情報"_s},
        {u"KOUKA"_s, u"効果音"_s, u"NARU"_s, u"効果音を鳴らす"_s},
    };
    // The names are compared as a complete list, so an extra menu or a changed order fails too.
    // Each action in the bar must have a menu, since it is used without a check.
    QStringList menuOrder;
    for (QAction* action : window_->menuBar()->actions())
        menuOrder.append(action->menu()->objectName());
    QCOMPARE(menuOrder, QStringList({u"game"_s, u"HELP"_s, u"KOUKA"_s}));
    for (const Item& item : items) {
        auto* menu = window_->findChild<QMenu*>(item.menu);
        QVERIFY(menu);
        QCOMPARE(menu->title(), item.menuCaption);
        auto* action = window_->findChild<QAction*>(item.name);
        QVERIFY(action);
        // The action is looked up in the whole window, so this shows that it also sits in the
        // right menu.
        QVERIFY(menu->actions().contains(action));
        QCOMPARE(action->text(), item.caption);
        QVERIFY(action->shortcut().isEmpty());
        // Only the sound item is a switch; the others are plain commands.
        QCOMPARE(action->isCheckable(), item.name == u"NARU"_s);
    }
    auto* naru = window_->findChild<QAction*>(u"NARU"_s);
    QVERIFY(!naru->isChecked());
    // Triggering a checkable action flips its tick. Both the tick and the lesson's own flag are
    // checked in each direction, so neither can change without the other.
    naru->trigger();
    QVERIFY(naru->isChecked());
    QVERIFY(rig_->lesson().soundOn());
    naru->trigger();
    QVERIFY(!naru->isChecked());
    QVERIFY(!rig_->lesson().soundOn());
}

// Before START all nine timers exist with their intervals but stand still. START then sets off
// Timer1, and the first button Timer2.
void MainWindowTest::timersHaveTheirIntervalsAndAllStop() {
    const QList<int> intervals = {1000, 50, 20, 20, 50, 20, 20, 50, 50};
    for (int t = 1; t <= 9; ++t) {
        auto* timer = window_->findChild<QTimer*>(u"Timer%1"_s.arg(t));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), intervals[t - 1]);
        // Qt's default coarse timers may be off by about 5 percent of the interval; precise ones
        // aim at the millisecond.
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QVERIFY(!timer->isActive());
    }
    window_->findChild<QAction*>(u"START"_s)->trigger();
    QVERIFY(window_->findChild<QTimer*>(u"Timer1"_s)->isActive());
    child<QPushButton>(*window_, u"Command1"_s)->click();
    QVERIFY(window_->findChild<QTimer*>(u"Timer2"_s)->isActive());
}

void MainWindowTest::resizingMovesNothing() {
    // Only the direct children of the central widget are recorded. Their geometry is relative to
    // it, so a move of the whole window would not show up as a difference.
    QList<QRect> before;
    const QList<QWidget*> controls =
        window_->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls)
        before.append(w->geometry());
    window_->resize(1000, 800);
    // Resize events and layout work may still be queued, so they are delivered before the
    // positions are read again.
    QApplication::processEvents();
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), before[i]);
    window_->showMaximized();
    QApplication::processEvents();
    QCOMPARE(child(*window_, u"Picture1"_s)->size(), QSize(359, 359));
}

// One line stands in the list after START. The deposition adds a second line as soon as its button
// is clicked, before the drawing is done, and the step back takes it away again.
void MainWindowTest::listAndExplanationMirrorTheLesson() {
    window_->findChild<QAction*>(u"START"_s)->trigger();
    auto* list = child<QListWidget>(*window_, u"List1"_s);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), u"  1：堆積"_s);
    QCOMPARE(child<QLabel>(*window_, u"Label1"_s)->text(),
             u"海底や湖底などの流れのない水中で堆積します。 "_s);
    child<QPushButton>(*window_, u"Command1"_s)->click();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), u"  2：堆積"_s);
    // No second operation can be clicked while one is being drawn. The same condition in reverse
    // marks the end of the animation below.
    for (int i = 1; i <= 9; ++i)
        QVERIFY(!child(*window_, u"Command%1"_s.arg(i))->isEnabled());
    // Let the real timer draw the deposition to its end.
    QTRY_VERIFY_WITH_TIMEOUT(child(*window_, u"Command1"_s)->isEnabled(), 10000);
    const QImage shot = child(*window_, u"Picture1"_s)->grab().toImage();
    // The added 1 skips the picture's border, so this is the point (100, 237) of the drawing
    // itself.
    QCOMPARE(shot.pixel(1 + 100, 1 + 237), rig_->lesson().colours().layer(8));
    child<QPushButton>(*window_, u"Command9"_s)->click();
    QCOMPARE(list->count(), 1);
}

// The real timers only wake the core's clock: after the event loop was held
// up past an animation's ticks times its interval, the first timeout runs
// every tick that fell due, so the animation ends on time.
void MainWindowTest::aBusyEventLoopMakesUpTheTicksItMissed() {
    // A second rig with no window performs the same deposition. It supplies the number of ticks to
    // sleep through and the finished picture to compare with.
    test::Rig counted;
    counted.simulation.start();
    const int ticks = counted.simulation.perform(EventCode::Deposition);
    window_->findChild<QAction*>(u"START"_s)->trigger();
    child<QPushButton>(*window_, u"Command1"_s)->click();
    // Sleeping in this thread keeps the event loop from running, so no timeout is delivered
    // meanwhile. The extra 100 ms makes sure that the last tick is due as well.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(ticks * intervalMs(TimerId::Deposition) + 100));
    // The clock starts after the sleep, so it measures only the catching up.
    QElapsedTimer after;
    after.start();
    QTRY_VERIFY_WITH_TIMEOUT(child(*window_, u"Command1"_s)->isEnabled(), 5000);
    // The wait above allows 5 seconds, more than this limit, so an animation that ends a little
    // late fails here with its time in the message.
    QVERIFY2(after.elapsed() < 1000, qPrintable(u"ended %1 ms late"_s.arg(after.elapsed())));
    QVERIFY(!window_->findChild<QTimer*>(u"Timer2"_s)->isActive());
    // Ticks run in one burst must leave exactly the same picture as the deposition performed on
    // the other rig.
    QCOMPARE(rig_->surface().image(), counted.surface().image());
}

void MainWindowTest::buttonsAreGreyedUntilStart() {
    for (int i = 1; i <= 9; ++i)
        QVERIFY(!child(*window_, u"Command%1"_s.arg(i))->isEnabled());
    // Until this has run a click on any of the nine is ignored, which is why the other tests begin
    // with START too.
    window_->findChild<QAction*>(u"START"_s)->trigger();
    for (int i = 1; i <= 9; ++i)
        QVERIFY(child(*window_, u"Command%1"_s.arg(i))->isEnabled());
}

void MainWindowTest::tabGoesThroughTheButtonsInOrderThenTheList() {
    window_->findChild<QAction*>(u"START"_s)->trigger();
    QWidget* first = child(*window_, u"Command1"_s);
    first->setFocus();
    QStringList order;
    QWidget* w = first;
    // Ten steps cover the nine buttons and the list.
    for (int i = 0; i < 10; ++i) {
        order.append(w->objectName());
        w = w->nextInFocusChain();
        // The focus chain is a ring that also holds widgets Tab does not stop at, and unnamed
        // inner ones. Both kinds are passed over, and the ring comes back to a named button in the
        // end, so the loop finishes.
        while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty())
            w = w->nextInFocusChain();
    }
    QCOMPARE(order,
             QStringList({u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Command4"_s, u"Command5"_s,
                          u"Command6"_s, u"Command7"_s, u"Command8"_s, u"Command9"_s, u"List1"_s}));
}

// The test runs where there is no desktop theme: the controls must keep the
// look they have there, only the background is the program's grey.
void MainWindowTest::lightColoursAreQtsWithoutADesktopTheme() {
    const QPalette qt = QApplication::palette();
    const QPalette light = lightPalette();
    // Every group is compared, so the disabled and inactive looks are covered along with the
    // active one.
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            // NoRole sits among the real roles in the enumeration, not at its end, so it is
            // skipped and the loop goes on.
            if (role == QPalette::NoRole)
                continue;
            const QColor expected = role == QPalette::Window ? windowGrey : qt.color(group, role);
            // Comparing the rgba values leaves out how a QColor stores its colour, which its own
            // comparison would take into account. The message names the role that differs.
            QVERIFY2(light.color(group, role).rgba() == expected.rgba(),
                     QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(r));
        }
    }
}

// Black on the grey and on the list's white is 11.6 : 1 and 21 : 1; the
// theme's white text on the grey would be 1.8 : 1.
void MainWindowTest::aDarkDesktopThemeLeavesTheTextReadable_data() {
    // The two rows take different paths: a window built when the theme is already dark, and one
    // that receives the palette change while it is open.
    QTest::addColumn<bool>("themeBeforeTheWindow");
    QTest::newRow("dark theme at start") << true;
    QTest::newRow("theme switched while running") << false;
}

void MainWindowTest::aDarkDesktopThemeLeavesTheTextReadable() {
    QFETCH(bool, themeBeforeTheWindow);
    const QPalette desktop = QApplication::palette();
    // A failing check returns from the function at once, and the guard restores the palette even
    // then. Otherwise the dark theme would leak into the tests that follow in the same process.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
    if (themeBeforeTheWindow) {
        QApplication::setPalette(darkPalette());
        // init() built its window under the light theme, so a new one is needed. It is complete
        // before the assignment destroys the old one, and for that moment both stand on the same
        // simulation.
        window_ = std::make_unique<MainWindow>(rig_->simulation);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    window_->findChild<QAction*>(u"START"_s)->trigger();
    if (!themeBeforeTheWindow)
        QApplication::setPalette(darkPalette());
    // This proves that the dark theme is in force. Without it the checks for black text could pass
    // simply because nothing had changed.
    QCOMPARE(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));

    auto* label = child<QLabel>(*window_, u"Label1"_s);
    auto* list = child<QListWidget>(*window_, u"List1"_s);
    QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::black));
    QCOMPARE(window_->centralWidget()->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(list->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(window_->menuBar()->palette().color(QPalette::ButtonText), QColor(Qt::black));
    const QPalette button = child(*window_, u"Command1"_s)->palette();
    QCOMPARE(button.color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(button.color(QPalette::Button), QColor(0xef, 0xef, 0xef));

    // Inside the borders: the sentence, and the list's first line.
    const QImage sentence = label->grab(label->rect().adjusted(2, 2, -2, -2)).toImage();
    // The sentence is centred, so a pixel near the top right corner shows the bare background.
    QCOMPARE(sentence.pixel(sentence.width() - 3, 2), qRgb(192, 192, 192));
    // 7 : 1 is WCAG's enhanced level for text. Measuring the grabbed picture checks what was
    // really painted, not just the palette entries above.
    QVERIFY2(textContrast(sentence) > 7, qPrintable(QString::number(textContrast(sentence))));
    // visualItemRect is in the viewport's coordinates, so the grab is taken from the viewport and
    // not from the list with its frame.
    const QRect line = list->visualItemRect(list->item(0));
    const QImage lines = list->viewport()->grab(line).toImage();
    QCOMPARE(lines.pixel(lines.width() - 2, 1), qRgb(255, 255, 255));
    QVERIFY2(textContrast(lines) > 7, qPrintable(QString::number(textContrast(lines))));
}

// The nine buttons show the looks they keep; each must be what the style
// draws for a plain button in the same state, on the same background.
void MainWindowTest::buttonsLookAsTheStyleDrawsThem_data() {
    QTest::addColumn<QString>("state");
    for (const char* state : {"enabled", "greyed", "focused", "pressed", "enabled after greyed"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

void MainWindowTest::buttonsLookAsTheStyleDrawsThem() {
    QFETCH(QString, state);
    // The stage is declared before its two buttons, so they are destroyed first and leave it. In
    // the other order the stage would try to delete buttons that live on the stack.
    QWidget stage;
    useLightPalette(&stage);
    stage.setAutoFillBackground(true);
    // Away from where the pointer is.
    stage.setGeometry(500, 500, 140, 80);
    CommandButton kept(u"火山活動（火山灰）"_s, &stage);
    QPushButton plain(kept.text(), &stage);
    const QList<QPushButton*> both = {&kept, &plain};
    for (int i = 0; i < 2; ++i) {
        // Both have the same size and stand below each other, at 4 and 44, inside the stage's 80
        // pixels.
        both[i]->setGeometry(4, 4 + 40 * i, 121, 33);
        both[i]->setFont(uiFont(9.75));
    }
    stage.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    QList<QImage> shots;
    // Each button is put in its state and grabbed before the other's turn, since only one of them
    // can hold the focus.
    for (QPushButton* button : both) {
        // The grab in between has the greyed look drawn, so a button that kept showing it after
        // being enabled again would differ from the plain one.
        if (state == u"enabled after greyed") {
            button->setEnabled(false);
            stage.grab();
            button->setEnabled(true);
        }
        button->setEnabled(state != u"greyed");
        button->setDown(state == u"pressed");
        if (state == u"focused")
            button->setFocus();
        // The style may draw a button under the pointer differently, and the pointer can be over
        // only one of the two.
        QVERIFY(!button->underMouse());
        // Grabbing from the stage takes in its background too, so corners that a button leaves
        // open are compared as they appear on screen.
        shots.append(stage.grab(button->geometry()).toImage());
    }
    QCOMPARE(shots[0], shots[1]);
}

// Each look covers its whole button, so the window's background under the
// nine is not painted when they come back (the style clears the attribute
// that says so when it polishes a button).
void MainWindowTest::nothingIsPaintedUnderTheButtons() {
    // Collects the areas a watched widget is asked to paint. It returns false so that the event
    // still reaches the widget. The region is in that widget's own coordinates, which are also
    // those of its direct children's geometry.
    struct PaintCounter : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    };
    rig_->simulation.start();
    child<QPushButton>(*window_, u"Command1"_s)->click();
    QCoreApplication::processEvents(); // the greyed buttons and the new lines painted
    // The filters go on only after the greyed state has been painted, so just the repaint at the
    // end of the animation is counted.
    PaintCounter client, button;
    child<QWidget>(*window_, u"client"_s)->installEventFilter(&client);
    auto* fifth = child<QPushButton>(*window_, u"Command5"_s);
    fifth->installEventFilter(&button);
    rig_->simulation.runToEnd(TimerId::Deposition);
    window_->sync();
    // Waiting for a paint of the fifth button proves that the buttons were redrawn. Otherwise the
    // client's region could be empty only because nothing had been painted yet.
    QTRY_VERIFY(!button.painted.isEmpty());
    for (int i = 1; i <= buttonCount; ++i) {
        const QRect under = child<QPushButton>(*window_, u"Command%1"_s.arg(i))->geometry();
        QVERIFY2(!client.painted.intersects(under), qPrintable(u"Command%1"_s.arg(i)));
    }
}

// A button greyed while it has the focus passes it on; when the buttons come
// back it returns to the one pressed, or to Command1 after START.
void MainWindowTest::focusComesBackToThePressedButton_data() {
    // The presses are button numbers in order, and -1 stands for choosing START again.
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QString>("focus");
    QTest::newRow("START") << QList<int>() << u"Command1"_s;
    QTest::newRow("deposition") << QList<int>{1} << u"Command1"_s;
    QTest::newRow("uplift") << QList<int>{2} << u"Command2"_s;
    QTest::newRow("erosion refused at sea") << QList<int>{4} << u"Command4"_s;
    QTest::newRow("fold") << QList<int>{6} << u"Command6"_s;
    QTest::newRow("step back") << QList<int>{2, 9} << u"Command9"_s;
    QTest::newRow("uplift, then START") << QList<int>{2, -1} << u"Command1"_s;
}

void MainWindowTest::focusComesBackToThePressedButton() {
    QFETCH(QList<int>, presses);
    QFETCH(QString, focus);
    auto* list = child<QListWidget>(*window_, u"List1"_s);
    // The focus begins in the list, so finding it on Command1 in the first row shows that START
    // moved it there.
    list->setFocus();
    window_->findChild<QAction*>(u"START"_s)->trigger();
    for (int button : presses) {
        if (button < 0)
            window_->findChild<QAction*>(u"START"_s)->trigger();
        else
            press(button);
    }
    // The window's own focus widget is read, which is known even when the window is not the active
    // one.
    QCOMPARE(window_->focusWidget()->objectName(), focus);
    // The list shows its lines and nothing chosen, even when clicked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QVERIFY(list->selectedItems().isEmpty());
}

// The main Enter key and the one on the keypad have different key codes, and the latter also
// carries a modifier, so each has its row beside Space.
void MainWindowTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
}

void MainWindowTest::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    window_->findChild<QAction*>(u"START"_s)->trigger();
    window_->activateWindow();
    // Qt gives keys to the focus widget of the active window, so the window has to be active
    // before one is sent.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    child(*window_, u"Command2"_s)->setFocus();

    // The key is sent to the window, not to the button, so it takes the usual way through Qt to
    // whatever has the focus.
    QTest::keyClick(window_->windowHandle(), Qt::Key(key), modifiers);

    auto* list = child<QListWidget>(*window_, u"List1"_s);
    // One line is from START and one from the key, so the key pressed the button exactly once.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), u"  2：隆起"_s);
    QVERIFY(rig_->lesson().timers().running(TimerId::Uplift));
    // During the animation the focus waits on the picture, not in the list.
    QCOMPARE(QApplication::focusWidget(), child(*window_, u"Picture1"_s));
}

void MainWindowTest::f10OpensTheFirstMenu() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_->windowHandle(), Qt::Key_F10);
    // The menu may open only after some events have been handled, so this keeps checking for a
    // while.
    QTRY_COMPARE(QApplication::activePopupWidget(), window_->findChild<QMenu*>(u"game"_s));
    // START chosen from the keyboard: Enter then presses Command1.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    // The second Return must not be sent while the menu is still open, or the menu would take it.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
    // The count is 2 only if START moved the focus to Command1, so that Return had a button to
    // press.
    QCOMPARE(child<QListWidget>(*window_, u"List1"_s)->count(), 2);
}

void MainWindowTest::screenReadersHearThePictureTheListAndTheCreature() {
    // The interfaces belong to Qt's accessibility cache, so they are not deleted here.
    const auto reader = [this](const QString& name) {
        return QAccessible::queryAccessibleInterface(child(*window_, name));
    };
    QAccessibleInterface* picture = reader(u"Picture1"_s);
    QCOMPARE(picture->text(QAccessible::Name), u"地層の断面"_s);
    // Before a lesson there is no section to describe, and the text mentions START instead.
    QVERIFY(picture->text(QAccessible::Description).contains(u"ＳＴＡＲＴ"_s));

    window_->findChild<QAction*>(u"START"_s)->trigger();
    const QString started = u"地層は5層です。海の中です。地面は平らです。最後のできごと：堆積。"_s;
    // The same interface is asked again after each change, so the description has to follow the
    // lesson and not stay as it was first read.
    QCOMPARE(picture->text(QAccessible::Description), started);
    QCOMPARE(reader(u"Image1"_s)->text(QAccessible::Name), u"魚"_s);
    press(2);
    QVERIFY(picture->text(QAccessible::Description).contains(u"陸地です。"_s));
    QVERIFY(picture->text(QAccessible::Description).endsWith(u"最後のできごと：隆起。"_s));
    // The fish is the name heard at sea and the crow the one on land, after the uplift.
    QCOMPARE(reader(u"Image2"_s)->text(QAccessible::Name), u"カラス"_s);
    // A step back is heard too.
    press(stepBackButton);
    // The whole description is the same as before the uplift, including its last event, which is
    // the deposition again.
    QCOMPARE(picture->text(QAccessible::Description), started);

    QAccessibleInterface* list = reader(u"List1"_s);
    QCOMPARE(list->text(QAccessible::Name), u"過去のできごと"_s);
    // The heading says which control it names.
    const auto named = reader(u"Label2"_s)->relations(QAccessible::Labelled);
    QCOMPARE(named.size(), 1);
    // The relation must lead to the list widget itself, not just to something of the same name.
    QCOMPARE(named[0].first->object(), child(*window_, u"List1"_s));
}

// The pupil moves the focus while 隆起 is drawn: when the buttons come back
// the focus returns to 隆起 only from the picture, where the program put it,
// or from a button; from the list it stays, so the next Space is not another
// 隆起 and its caution.
void MainWindowTest::focusMovedDuringAnAnimationStaysWhereThePupilPutIt_data() {
    // An empty first column means that the focus is not moved during the animation.
    QTest::addColumn<QString>("movedTo");
    QTest::addColumn<QString>("focus");
    QTest::newRow("left on the picture") << QString() << u"Command2"_s;
    QTest::newRow("moved to the list") << u"List1"_s << u"List1"_s;
}

void MainWindowTest::focusMovedDuringAnAnimationStaysWhereThePupilPutIt() {
    QFETCH(QString, movedTo);
    QFETCH(QString, focus);
    window_->activateWindow();
    window_->findChild<QAction*>(u"START"_s)->trigger();
    auto* uplift = child<QPushButton>(*window_, u"Command2"_s);
    uplift->setFocus();
    // A button is clicked when Space is released, and keyClick sends both the press and the
    // release.
    QTest::keyClick(uplift, Qt::Key_Space);
    QVERIFY(rig_->simulation.animating());
    QCOMPARE(window_->focusWidget()->objectName(), u"Picture1"_s);
    // The Tab reason makes this count as a move by keyboard.
    if (!movedTo.isEmpty())
        child<QWidget>(*window_, movedTo)->setFocus(Qt::TabFocusReason);
    rig_->simulation.runToEnd(TimerId::Uplift);
    window_->sync();
    QCOMPARE(window_->focusWidget()->objectName(), focus);
    // A later press, from the buttons, brings it back to the button again.
    press(3);
    // press() uses click(), which does not take the focus. From the list it therefore stays in the
    // list, while from Command2 it goes to the button just pressed, Command3.
    QCOMPARE(window_->focusWidget()->objectName(), movedTo.isEmpty() ? u"Command3"_s : focus);
}

// Once the keyboard has moved the focus, the focused button shows a ring of
// at least 2 pixels at 3 : 1 or more against the button's face.
void MainWindowTest::theFocusRingIsClearlyVisible() {
    window_->findChild<QAction*>(u"START"_s)->trigger();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto* button = child<QPushButton>(*window_, u"Command3"_s);
    // The focus starts one button earlier and Tab carries it on, so Command3 gets it from the
    // keyboard and not from a call.
    child<QPushButton>(*window_, u"Command2"_s)->setFocus();
    QTest::keyClick(window_.get(), Qt::Key_Tab);
    QCOMPARE(window_->focusWidget(), button);
    const QImage look = button->grab().toImage();
    // The sample is taken halfway across and just inside the ring, where the button's plain face
    // is expected.
    const QRgb face = look.pixel(look.width() / 2, 4 + CommandButton::focusRingWidth + 2);
    const QRgb ring = QColor::fromRgb(CommandButton::focusRingColour).rgb();
    QVERIFY(test::contrastRatio(ring, face) >= 3);
    // Two pixels of the ring across every side, midway along it.
    const int midX = look.width() / 2, midY = look.height() / 2;
    // Walks inwards from the edge for at most 12 pixels and returns the longest unbroken run of
    // exactly the ring's colour. A blended pixel ends a run: edge, edge, ring, ring, blend, ring
    // gives 2.
    const auto ringAcross = [&](QPoint from, QPoint step) {
        int run = 0, longest = 0;
        for (QPoint p = from; look.rect().contains(p) && (p - from).manhattanLength() < 12;
             p += step) {
            run = look.pixel(p) == ring ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    // The four walks start at the middle of the top, bottom, left and right edges, so a ring
    // missing on one side fails.
    QVERIFY(ringAcross(QPoint(midX, 0), QPoint(0, 1)) >= 2);
    QVERIFY(ringAcross(QPoint(midX, look.height() - 1), QPoint(0, -1)) >= 2);
    QVERIFY(ringAcross(QPoint(0, midY), QPoint(1, 0)) >= 2);
    QVERIFY(ringAcross(QPoint(look.width() - 1, midY), QPoint(-1, 0)) >= 2);
    // Without the focus, no ring.
    button->clearFocus();
    const QImage unfocused = button->grab().toImage();
    // The fourth row at the middle is where the ring is looked for, so a kept picture of the
    // focused look would be noticed here.
    QVERIFY(unfocused.pixel(midX, 4) != ring);
}

// The picture is an image, not a bare frame; the explanation line is a
// status named by its text (its announcements are heard over AT-SPI in the
// end-to-end test: the offscreen platform sends none).
void MainWindowTest::theExplanationIsAStatusAndThePictureAnImage() {
    // Both interfaces are fetched before the lesson starts, so the name read at the end has to
    // come from the label's current text.
    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(child(*window_, u"Picture1"_s));
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), u"地層の断面"_s);
    QAccessibleInterface* explanation =
        QAccessible::queryAccessibleInterface(child(*window_, u"Label1"_s));
    QCOMPARE(explanation->role(), QAccessible::StatusBar);

    window_->findChild<QAction*>(u"START"_s)->trigger();
    press(2);
    const QString said = child<QLabel>(*window_, u"Label1"_s)->text();
    // Without this, two empty strings would pass the comparison that follows.
    QVERIFY(!said.isEmpty());
    QCOMPARE(explanation->text(QAccessible::Name), said);
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file
// and not in a header, so the code moc generates for it has to be included below.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
