// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own words, which the program does not write itself, are shown in
// Japanese like all of its texts; the caution box's button stays "OK".
#include "help_viewer.h"
#include "qt_translations.h"
#include "window_effects.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Collects the entries as the user reads them. Qt puts a shortcut after a tab in the action's
// text, so only the part before the tab is kept; the mnemonic such as (&U) stays and must be in
// the expected text.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0)); // without the shortcut
    return texts;
}

} // namespace

// The translations are installed once, before any test builds a widget, because these widgets take
// their texts when they are created.
class QtTranslations : public QObject {
    Q_OBJECT
private slots:
    // If this fails, QtTest runs none of the tests below.
    void initTestCase() { QVERIFY(strativa::installQtTranslations(*qApp)); }

    void contextMenusAreJapanese_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line edit: undo") << u"line edit"_s << u"元に戻す(&U)"_s;
        QTest::newRow("line edit: select all") << u"line edit"_s << u"すべてを選択"_s;
        QTest::newRow("help viewer: copy") << u"help viewer"_s << u"コピー(&C)"_s;
        QTest::newRow("help viewer: copy link")
            << u"help viewer"_s << u"リンクの場所をコピー(&L)"_s;
    }
    void contextMenusAreJapanese() {
        QFETCH(QString, widget);
        QFETCH(QString, expected);
        QLineEdit lineEdit;
        strativa::HelpViewer viewer;
        // The caller owns the menu. Declared after both widgets, it is destroyed before them, so a
        // widget that is its parent cannot delete it a second time.
        const std::unique_ptr<QMenu> menu(widget == u"line edit"_s
                                              ? lineEdit.createStandardContextMenu()
                                              : viewer.browser().createStandardContextMenu());
        // Looks for one entry only, so the rest of the menu may vary; a failure prints all the
        // texts found.
        QVERIFY2(actionTexts(*menu).contains(expected), qPrintable(actionTexts(*menu).join(u", ")));
    }

    void standardButtonsAreJapanese() {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);
        QCOMPARE(buttons.button(QDialogButtonBox::Close)->text(), u"閉じる"_s);
    }

    void cautionBoxKeepsItsOk() {
        strativa::WindowEffects effects;
        QString okText;
        // Queued before the box opens, this runs inside the box's own event loop. It reads the
        // text first, then clicks OK so that caution() can return.
        QTimer::singleShot(0, this, [&okText] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            okText = box->button(QMessageBox::Ok)->text();
            box->button(QMessageBox::Ok)->click();
        });
        effects.caution("これ以上しん食を実行すると、エラーします。");
        // Starts out empty, so this also fails if the button was never read.
        QCOMPARE(okText, u"OK"_s);
    }
};

// Widgets need a full QApplication, which the guiless main does not create.
QTEST_MAIN(QtTranslations)
#include "tst_qt_translations.moc"
