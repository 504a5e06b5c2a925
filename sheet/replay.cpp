// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "replay.h"
#include "qt_bridge.h"
#include "sheet_texts.h"

#include "headless_lesson.h"

using namespace Qt::StringLiterals;

namespace strativa::sheet {

namespace {

// Plays a list of actions through a lesson without a window and records what each one left behind.
// replay() asks blockedBecause first, then steps back or performs the event, and files the outcome
// as a step or a refusal. The steps mirror the lesson's present history, so an event taken back
// leaves no step.
const QString nothingToStepBack = u"1つ目の地層より前にはもどれません。"_s;

// Why the lesson would not take this action now, empty when it takes it.
QString blockedBecause(const Lesson& lesson, const Action& action) {
    // This comes first because an ended lesson refuses a step back as well.
    if (!lesson.buttonsEnabled())
        return toQString(lesson.explanation()); // the end message of an ended lesson
    if (action.isStepBack() && lesson.stepCount() == 1)
        return nothingToStepBack;
    return {};
}

} // namespace

// Reads the lesson as it stands, so it must be called before the next event changes the picture
// and the last line.
Step finishedStep(const Lesson& lesson, EventCode code, const QString& explanation) {
    return {code, toQImage(lesson.surface().image()), toQString(lesson.pastEvents().lines().back()),
            explanation};
}

ReplayResult replay(const QList<Action>& actions, const QString& programDir, OnRefusal onRefusal) {
    HeadlessLesson headless(toUtf8(programDir), HeadlessLesson::Snapshots::InMemory);
    Simulation& simulation = headless.simulation();
    const Lesson& lesson = simulation.lesson();
    ReplayResult result;
    result.steps.append(
        finishedStep(lesson, EventCode::Deposition, toQString(lesson.explanation())));

    for (int i = 0; i < actions.size(); ++i) {
        const Action& action = actions[i];
        QString refusal = blockedBecause(lesson, action);
        if (refusal.isEmpty() && action.isStepBack()) {
            simulation.stepBack();
            // The initial section stays, since a step back at step 1 was refused above. Event A, a
            // step back and event B leave the initial section and B.
            result.steps.removeLast();
            continue;
        }
        if (refusal.isEmpty())
            refusal = toQString(headless.perform(action.code));
        if (refusal.isEmpty()) {
            result.steps.append(finishedStep(
                lesson, action.code, toQString(simulation.operation(action.code).explanation())));
            continue;
        }
        // The index counts step backs too: after an event and a step back, a refused third action
        // is number 3.
        result.refusals.append({int(i + 1), action.word, refusal});
        if (onRefusal == OnRefusal::Stop) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

QString describeRefusal(const Refusal& refusal) {
    QString text =
        sheetText(u"event %1 (%2) was not carried out:").arg(refusal.index).arg(refusal.word);
    // Two cautions parted by a carriage return give the heading and two indented lines, with no
    // line break at the end.
    for (const QString& line : refusal.message.split(u'\r'))
        text += u"\n    "_s + line;
    return text;
}

} // namespace strativa::sheet
