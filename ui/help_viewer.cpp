// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help_viewer.h"

#include "fonts.h"
#include "light_palette.h"
#include "regular_file.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace strativa {

namespace {
// Shows local HTML help pages in one reusable window with back, forward and contents buttons.
// openFile checks that the file exists and is not too large before making it the browser's source;
// a failed check puts a short message in its place. Pages reached through links do not pass
// through openFile, so HelpBrowser applies the size limit again as it loads them. The buttons and
// the title follow the browser's own signals.
constexpr QSize initialSize{640, 640};
constexpr QPoint initialPosition{96, 60};
// The delivered files are some tens of kilobytes; laying out a file of many
// megabytes would freeze the viewer for minutes.
constexpr qint64 largestHelpFile = 4 << 20;
const QString tooLargePage = u"<p>説明のファイル「%1」は大きすぎるので開けません。</p>"_s;

// The limit is 4194304 bytes, and a file of exactly that size still opens. A missing file has size
// 0 and passes, so openFile tests for existence first.
bool tooLarge(const QFileInfo& file) {
    return file.size() > largestHelpFile;
}

const QString missingPage = u"<p>説明のファイル「%1」が見つかりません。</p>"_s;

enum class Readable { Yes, TooLarge, No };

// A help resource read as the bitmap is read: opened without blocking (a FIFO
// would wait for ever), a regular file only (never /dev/zero, whatever links
// there), no larger than the limit.
Readable readResource(const QString& path, QByteArray& bytes) {
    std::string read;
    switch (
        readRegularFile(QFile::encodeName(path).toStdString(), Links::Follow, largestHelpFile, read)
            .problem) {
    case OpenProblem::None: bytes = QByteArray::fromStdString(read); return Readable::Yes;
    case OpenProblem::TooLarge: return Readable::TooLarge;
    default: return Readable::No;
    }
}

// Every file the viewer loads, the page a link leads to and each picture on a
// page alike, is read under the same rule and limit; a picture refused shows
// as a missing one. Its menu takes the window's fixed colours, as a menu is a
// window of its own.
class HelpBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() ? pageUrl().resolved(name) : name;
        // A null picture, never nothing: the document would read the file
        // itself, without any limit, if the browser gave it nothing. A null
        // picture is drawn as a missing one.
        const QVariant noPicture = QVariant(QImage());
        if (!url.isLocalFile())
            return type == QTextDocument::ImageResource ? noPicture
                                                        : QTextBrowser::loadResource(type, name);
        const QString path = url.toLocalFile();
        const QString fileName = QFileInfo(path).fileName().toHtmlEscaped();
        QByteArray bytes;
        switch (readResource(path, bytes)) {
        case Readable::Yes: return bytes;
        case Readable::TooLarge:
            if (type == QTextDocument::ImageResource)
                return noPicture;
            return QVariant(tooLargePage.arg(fileName));
        case Readable::No: break;
        }
        if (type == QTextDocument::ImageResource)
            return noPicture;
        return QVariant(missingPage.arg(fileName));
    }

private:
    // What a relative name is relative to: the page shown, or the one being
    // laid out before it becomes the source.
    QUrl pageUrl() const {
        const QUrl page(document()->metaInformation(QTextDocument::DocumentUrl));
        return page.isEmpty() ? source() : page;
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        // The menu is asked for in document coordinates: a click at y = 30 in a page scrolled down
        // by 500 means y = 530.
        const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
        QMenu* menu = createStandardContextMenu(event->pos() + scrolled);
        useLightPalette(menu);
        // popup() returns at once, so the menu has to outlive this call and delete itself when
        // closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
};

QPushButton* toolButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(uiFont(12));
    // A click on a button leaves the keyboard focus in the page, so the scrolling keys keep
    // working.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"helpViewer"_s);
    useLightPalette(this);
    resize(initialSize);
    move(initialPosition);

    back_ = toolButton(this, u"back"_s, u"◀ もどる"_s);
    forward_ = toolButton(this, u"forward"_s, u"すすむ ▶"_s);
    contents_ = toolButton(this, u"contents"_s, u"もくじ"_s);
    browser_ = new HelpBrowser(this);
    browser_->setObjectName(u"browser"_s);
    browser_->setFont(uiFont(12));
    browser_->setOpenExternalLinks(false);
    // Links in the page's own dark blue, whatever colour the desktop gives
    // links: 8.6 : 1 on white, 4.7 : 1 even on the grey of a table cell.
    browser_->document()->setDefaultStyleSheet(u"a { color: #0000ff; }"_s);

    auto* tools = new QHBoxLayout;
    tools->addWidget(back_);
    tools->addWidget(forward_);
    tools->addWidget(contents_);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(browser_);

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });
    // Esc puts the help away, as in the other small windows.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

void HelpViewer::openFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        showProblem(missingPage, path);
    } else if (tooLarge(file)) {
        showProblem(tooLargePage, path);
    } else {
        browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
        browser_->verticalScrollBar()->setValue(0);
    }
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

QUrl HelpViewer::source() const {
    return browser_->source();
}

// The top of the file shown is its contents page.
void HelpViewer::showContents() {
    QUrl page = browser_->source();
    // Empty when no file has been opened yet, as after a first openFile that failed.
    if (page.isEmpty())
        return;
    // Links may have led to another file, so this goes to the top of the current page, not of the
    // file first opened.
    page.setFragment(QString());
    browser_->setSource(page, QTextDocument::HtmlResource);
    browser_->verticalScrollBar()->setValue(0);
}

void HelpViewer::showProblem(const QString& page, const QString& path) {
    // Also disables Back and Forward, through their signals.
    browser_->clearHistory();
    browser_->setHtml(page.arg(QFileInfo(path).fileName().toHtmlEscaped()));
    setWindowTitle(u"説明"_s);
}

} // namespace strativa
