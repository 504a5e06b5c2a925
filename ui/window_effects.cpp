#include "window_effects.h"

#include "light_palette.h"
#include "main_window.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace strativa {

void WindowEffects::playSound(const QString& path, bool wait) {
    sound_.play(path, wait);
}

void WindowEffects::caution(const QString& message) {
    QMessageBox box(QMessageBox::Warning, u"注意！"_s, message, QMessageBox::Ok, window_);
    box.setObjectName(u"caution"_s);
    useLightPalette(&box);
    // Lines are separated by a carriage return alone; show them as lines.
    box.setText(QString(message).replace(u'\r', u'\n'));
    // The buttons were greyed just before the box: show that while it is open.
    if (window_)
        window_->sync();
    box.exec();
}

} // namespace strativa
