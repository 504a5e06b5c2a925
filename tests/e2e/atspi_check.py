# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader hears of the running program, read over AT-SPI.

Finds the program on the accessibility bus, checks the names of the picture,
the list, its heading and the creature and the picture's description, then
chooses START and an uplift through the AT-SPI actions, as an assistive tool
would, and checks that the description follows the section.
"""
import sys
import time

import dbus

ACCESSIBLE = 'org.a11y.atspi.Accessible'
RELATION_LABEL_FOR = 1


def fail(message):
    print('FAIL:', message)
    sys.exit(1)


class Node:
    def __init__(self, bus, name, path):
        self.bus, self.name, self.path = bus, str(name), str(path)
        self.proxy = bus.get_object(self.name, self.path, introspect=False)

    def prop(self, key):
        return str(self.proxy.Get(ACCESSIBLE, key, dbus_interface='org.freedesktop.DBus.Properties'))

    def children(self):
        return [Node(self.bus, n, p) for n, p in self.proxy.GetChildren(dbus_interface=ACCESSIBLE)]

    def role(self):
        return str(self.proxy.GetRoleName(dbus_interface=ACCESSIBLE))

    def relations(self):
        return [(int(kind), [(str(n), str(p)) for n, p in targets])
                for kind, targets in self.proxy.GetRelationSet(dbus_interface=ACCESSIBLE)]

    def do_action(self):
        self.proxy.DoAction(0, dbus_interface='org.a11y.atspi.Action')

    def find(self, name, role=None):
        for child in self.children():
            if child.prop('Name') == name and (role is None or child.role() == role):
                return child
            found = child.find(name, role)
            if found:
                return found
        return None


def wait_for(what, check, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = check()
            if value:
                return value
        except dbus.DBusException:
            pass
        time.sleep(0.2)
    def dump(node, depth):
        for child in node.children():
            print('  ' * depth, child.role(), repr(child.prop('Name')), repr(child.prop('Description')))
            dump(child, depth + 1)
    dump(window, 1)
    fail('timed out waiting for ' + what)


session = dbus.SessionBus()
address = session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(dbus_interface='org.a11y.Bus')
bus = dbus.bus.BusConnection(str(address))
root = Node(bus, 'org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
app = wait_for('the program on the accessibility bus',
               lambda: next((a for a in root.children() if a.prop('Name') == 'strativa'), None))
window = wait_for('the main window', lambda: app.find('Strativa', 'frame'))

picture = window.find('地層の断面')
if not picture:
    fail('the picture has no name')
if 'ＳＴＡＲＴ' not in picture.prop('Description'):
    fail('before START the picture says: ' + picture.prop('Description'))
listbox = window.find('過去のできごと', 'list')
heading = window.find('過去のできごと', 'label')
if not listbox or not heading:
    fail('the list or its heading has no name')
if (RELATION_LABEL_FOR, [(listbox.name, listbox.path)]) not in heading.relations():
    fail('the heading does not name the list: %r' % heading.relations())

app.find('ＳＴＡＲＴ', 'menu item').do_action()
wait_for('the section after START', lambda: picture.prop('Description') ==
         '地層は5層です。海の中です。地面は平らです。最後のできごと：堆積。')
wait_for('the fish', lambda: window.find('魚', 'graphic'))

window.find('隆起', 'push button').do_action()
wait_for('the section after an uplift', lambda: picture.prop('Description') ==
         '地層は5層です。陸地です。地面は平らです。最後のできごと：隆起。')
wait_for('the crow', lambda: window.find('カラス', 'graphic'))
print('PASS: names, relation and description read over AT-SPI')
