// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessible_roles.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace strativa {

namespace {

// Gives chosen widgets an accessible role by tagging them with a dynamic property. The first mark
// installs a factory, which Qt asks for an interface when one is needed; it reads the tag and
// builds a plain or a status interface. Untagged objects get null, so Qt goes on to its other
// factories.
constexpr char roleProperty[] = "strativaAccessibleRole";

class StatusInterface final : public QAccessibleWidget {
public:
    explicit StatusInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override {
        // An explicit accessible name wins over the label's text.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && role.toInt() == QAccessible::StatusBar)
        return new StatusInterface(label);
    return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
}

void mark(QWidget* widget, QAccessible::Role role) {
    // A static initialiser runs once, so later marks reuse the one installed factory.
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    (void)installed;
    widget->setProperty(roleProperty, int(role));
}

} // namespace

void markAsPicture(QWidget* widget) {
    mark(widget, QAccessible::Graphic);
}

void markAsStatus(QLabel* label) {
    mark(label, QAccessible::StatusBar);
}

void setStatusText(QLabel* label, const QString& text) {
    // Setting the same text again announces nothing.
    if (label->text() == text)
        return;
    label->setText(text);
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace strativa
