// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two help files as the help window shows them: every topic reachable
// from the contents, every reading shown, one notation, and an exercise whose
// answer the picture decides.
#include "help_viewer.h"
#include "test_support.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;
using namespace strativa;

namespace {

QString helpPath(const QString& file) {
    return QDir(deliveredDataDir()).filePath(file);
}

QString helpSource(const QString& file) {
    QFile in(helpPath(file));
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// The topics of a file (the anchors of its headings) and the anchors its
// contents table links to.
struct Outline {
    QStringList topics;
    QSet<QString> contents;
};

Outline readOutline(const QTextDocument& document) {
    Outline outline;
    bool inContents = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool heading = block.blockFormat().headingLevel() > 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (heading && !format.anchorNames().isEmpty()) {
                outline.topics.append(format.anchorNames());
                inContents = false;
            }
            const QUrl link(format.anchorHref());
            if (inContents && format.isAnchor() && link.path().isEmpty() && link.hasFragment())
                outline.contents.insert(link.fragment());
        }
    }
    return outline;
}

// What the help window shows of a file, from its contents page down.
QString shownText(const QString& file) {
    HelpViewer viewer;
    viewer.openFile(helpPath(file));
    return viewer.browser().toPlainText();
}

// The shown text without the program's own texts, which the help quotes
// exactly as the window shows them: 「…」 quotations and list lines.
QString ownText(QString text) {
    static const QRegularExpression quoted(u"「[^」]*」"_s);
    static const QRegularExpression listLine(u"\\d+：\\S+"_s);
    return text.remove(quoted).remove(listLine);
}

EventCode eventForListText(const QString& text) {
    for (int code = 1; code <= operationCount; ++code) {
        if (toQString(listText(EventCode(code))) == u"："_s + text)
            return EventCode(code);
    }
    return EventCode::None;
}

// The exercise's answer as the help file gives it: the lines of the list of
// past events after START, in the list marked as the answer.
QList<EventCode> exerciseAnswer() {
    static const QRegularExpression answerList(u"<ul class=\"answer\">(.*?)</ul>"_s,
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression line(u"<li>\\s*\\d+：([^<\\s（]+)"_s);
    QList<EventCode> events;
    const QRegularExpressionMatch list = answerList.match(helpSource(u"Strativa.hlp"_s));
    for (auto it = line.globalMatch(list.captured(1)); it.hasNext();)
        events.append(eventForListText(it.next().captured(1)));
    return events;
}

// Replays the events after START; a null picture when the lesson refused
// one of them.
QImage replay(const QList<EventCode>& events) {
    QTemporaryDir snapshots;
    RecordingEffects effects;
    Simulation simulation(effects, toUtf8(deliveredDataDir()), toUtf8(snapshots.path()));
    simulation.start();
    if (!test::performAll(simulation, events))
        return {};
    return toQImage(simulation.lesson().surface().image()).convertToFormat(QImage::Format_RGB32);
}

// Every order of the events that the lesson accepts to its end, with its
// final picture. A prefix the lesson refuses is not followed further.
void acceptedOrders(QList<EventCode> prefix, std::map<EventCode, int> left,
                    QList<std::pair<QList<EventCode>, QImage>>& found) {
    for (auto& [code, count] : left) {
        if (count == 0)
            continue;
        prefix.append(code);
        const QImage picture = replay(prefix);
        if (!picture.isNull()) {
            --count;
            if (std::ranges::all_of(left, [](const auto& entry) { return entry.second == 0; }))
                found.append({prefix, picture});
            else
                acceptedOrders(prefix, left, found);
            ++count;
        }
        prefix.removeLast();
    }
}

QString orderText(const QList<EventCode>& order) {
    QString text;
    for (EventCode code : order)
        text += toQString(listText(code));
    return text;
}

// The anchors a help file names.
QSet<QString> anchorsOf(const QString& file) {
    static const QRegularExpression name(u"<a name=\"([^\"]+)\""_s);
    QSet<QString> anchors;
    for (auto it = name.globalMatch(helpSource(file)); it.hasNext();)
        anchors.insert(it.next().captured(1));
    return anchors;
}

// The separate specks of a colour in a picture: groups of at least `size`
// touching pixels within `near` of it in every channel.
int specksOf(const QImage& picture, QColor colour, int near, int size) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    auto matches = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - colour.red()) <= near &&
               std::abs(c.green() - colour.green()) <= near &&
               std::abs(c.blue() - colour.blue()) <= near;
    };
    std::vector<bool> seen(std::size_t(image.width() * image.height()));
    int specks = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (seen[std::size_t(y * image.width() + x)] || !matches(x, y))
                continue;
            int pixels = 0;
            QList<QPoint> open{{x, y}};
            seen[std::size_t(y * image.width() + x)] = true;
            while (!open.isEmpty()) {
                const QPoint p = open.takeLast();
                ++pixels;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!image.rect().contains(q) ||
                        seen[std::size_t(q.y() * image.width() + q.x())] || !matches(q.x(), q.y()))
                        continue;
                    seen[std::size_t(q.y() * image.width() + q.x())] = true;
                    open.append(q);
                }
            }
            specks += pixels >= size;
        }
    }
    return specks;
}

} // namespace

class HelpPagesTest : public QObject {
    Q_OBJECT
private slots:
    void everyTopicIsInTheContents_data();
    void everyTopicIsInTheContents();
    void readingsAreShownAtTheFirstUse_data();
    void readingsAreShownAtTheFirstUse();
    void oneNotationOutsideTheProgramsOwnTexts_data();
    void oneNotationOutsideTheProgramsOwnTexts();
    void theExercisePictureHasOneAnswer();
    void everyLinkAndPictureResolves_data();
    void everyLinkAndPictureResolves();
    void topicsShowTheirPictures_data();
    void topicsShowTheirPictures();
    void sedimentGrainsStandApart_data();
    void sedimentGrainsStandApart();
};

void HelpPagesTest::everyTopicIsInTheContents_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("terms") << u"Strativa.hlp"_s;
    QTest::newRow("operation") << u"Stratops.hlp"_s;
}

void HelpPagesTest::everyTopicIsInTheContents() {
    QFETCH(QString, file);
    QTextDocument document;
    document.setHtml(helpSource(file));
    const Outline outline = readOutline(document);
    QVERIFY(outline.topics.size() > 8);
    for (const QString& topic : outline.topics)
        QVERIFY2(outline.contents.contains(topic), qPrintable(topic));
}

void HelpPagesTest::readingsAreShownAtTheFirstUse_data() {
    everyTopicIsInTheContents_data();
}

// The viewer does not draw ruby above the text: a reading shows in brackets
// after its word, and the word must not have been used before without it.
void HelpPagesTest::readingsAreShownAtTheFirstUse() {
    QFETCH(QString, file);
    static const QRegularExpression ruby(
        u"<ruby>([^<]+)<rp>（</rp><rt>([^<]+)</rt><rp>）</rp></ruby>"_s);
    const QString shown = shownText(file);
    int rubies = 0;
    for (auto it = ruby.globalMatch(helpSource(file)); it.hasNext(); ++rubies) {
        const QRegularExpressionMatch match = it.next();
        const QString word = match.captured(1);
        const QString withReading = word + u"（"_s + match.captured(2) + u"）"_s;
        QVERIFY2(shown.contains(withReading), qPrintable(withReading));
        QVERIFY2(shown.indexOf(word) == shown.indexOf(withReading), qPrintable(word));
    }
    QVERIFY(rubies > 5);
}

void HelpPagesTest::oneNotationOutsideTheProgramsOwnTexts_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("word");
    for (const QString& file : {u"Strativa.hlp"_s, u"Stratops.hlp"_s}) {
        for (const QString& word :
             {u"しん食"_s, u"浸食"_s, u"たい積"_s, u"運ぱん"_s, u"ふん火"_s, u"お勉強"_s}) {
            QTest::addRow("%s %s", qPrintable(file), qPrintable(word)) << file << word;
        }
    }
}

void HelpPagesTest::oneNotationOutsideTheProgramsOwnTexts() {
    QFETCH(QString, file);
    QFETCH(QString, word);
    const QString own = ownText(shownText(file));
    QVERIFY2(!own.contains(word),
             qPrintable(own.mid(std::max(0, int(own.indexOf(word)) - 20), 50)));
}

// The answer rebuilds the picture shown, and every other order of the same
// events that the lesson accepts gives a different one.
void HelpPagesTest::theExercisePictureHasOneAnswer() {
    const QList<EventCode> answer = exerciseAnswer();
    QVERIFY(answer.size() >= 5);
    QVERIFY(!answer.contains(EventCode::None));
    const QImage shown(helpPath(u"help-history.png"_s));
    const QImage rebuilt = replay(answer);
    QVERIFY(!rebuilt.isNull());
    QCOMPARE(rebuilt, shown.convertToFormat(QImage::Format_RGB32));

    std::map<EventCode, int> events;
    for (EventCode code : answer)
        ++events[code];
    QList<std::pair<QList<EventCode>, QImage>> orders;
    acceptedOrders({}, events, orders);
    QVERIFY(orders.size() > 1);
    for (const auto& [order, picture] : orders) {
        if (order != answer)
            QVERIFY2(picture != rebuilt, qPrintable(orderText(order)));
    }
}

void HelpPagesTest::everyLinkAndPictureResolves_data() {
    everyTopicIsInTheContents_data();
}

// Every link leads to a help file that holds its anchor, and every picture
// is there and can be shown.
void HelpPagesTest::everyLinkAndPictureResolves() {
    QFETCH(QString, file);
    static const QRegularExpression href(u"href=([\"'])([^\"']*)\\1"_s);
    static const QRegularExpression source(u"<img src=\"([^\"]+)\""_s);
    const QString html = helpSource(file);
    // Each linked file's anchors, read once however many links lead there.
    QHash<QString, QSet<QString>> anchors;
    int links = 0;
    for (auto it = href.globalMatch(html); it.hasNext(); ++links) {
        const QString target = it.next().captured(2);
        const QUrl link(target);
        const QString other = link.path().isEmpty() ? file : link.path();
        QVERIFY2(QFile::exists(helpPath(other)), qPrintable(target));
        if (link.hasFragment()) {
            if (!anchors.contains(other))
                anchors.insert(other, anchorsOf(other));
            QVERIFY2(anchors[other].contains(link.fragment()), qPrintable(target));
        }
    }
    QVERIFY(links > 20);
    int pictures = 0;
    for (auto it = source.globalMatch(html); it.hasNext(); ++pictures) {
        const QString name = it.next().captured(1);
        const QImage picture(helpPath(name));
        QVERIFY2(!picture.isNull() && picture.width() >= 20 && picture.height() >= 20,
                 qPrintable(name));
    }
    QVERIFY(file != u"Strativa.hlp"_s || pictures > 20);
}

void HelpPagesTest::topicsShowTheirPictures_data() {
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("picture");
    QTest::newRow("fossils") << u"kaseki"_s << u"help-fossils.png"_s;
    QTest::newRow("geological ages") << u"nendai"_s << u"help-eras.png"_s;
    QTest::newRow("gravel, sand and mud") << u"hataraki"_s << u"help-sediments.png"_s;
}

// A topic shows its own drawn picture between its heading and the next rule.
void HelpPagesTest::topicsShowTheirPictures() {
    QFETCH(QString, topic);
    QFETCH(QString, picture);
    const QString html = helpSource(u"Strativa.hlp"_s);
    const qsizetype start = html.indexOf(u"<a name=\"%1\">"_s.arg(topic));
    QVERIFY(start > 0);
    const QString section = html.mid(start, html.indexOf(u"<hr>"_s, start) - start);
    QVERIFY2(section.contains(u"<img src=\"%1\""_s.arg(picture)), qPrintable(topic));
}

void HelpPagesTest::sedimentGrainsStandApart_data() {
    QTest::addColumn<QColor>("grain");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("least");
    QTest::newRow("gravel") << QColor(150, 150, 150) << 30 << 10;
    QTest::newRow("sand") << QColor(240, 205, 90) << 6 << 30;
    QTest::newRow("mud") << QColor(110, 70, 40) << 2 << 60;
}

// The caption names the grains by their colour and size: each kind must
// show as many separate grains, not as one smear of colour.
void HelpPagesTest::sedimentGrainsStandApart() {
    QFETCH(QColor, grain);
    QFETCH(int, size);
    QFETCH(int, least);
    const QImage picture(helpPath(u"help-sediments.png"_s));
    QVERIFY(!picture.isNull());
    const int specks = specksOf(picture, grain, 30, size);
    QVERIFY2(specks >= least, qPrintable(QString::number(specks)));
}

QTEST_MAIN(HelpPagesTest)
#include "tst_help_pages.moc"
