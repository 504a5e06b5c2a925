# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader hears of the running program, read over AT-SPI.

Finds the program on the accessibility bus, checks the names of the picture,
the list, its heading and the creature and the picture's description, then
chooses START and an uplift through the AT-SPI actions, as an assistive tool
would, and checks that the description follows the section, that the picture
is an image, that the explanation line is a status whose new text is
announced, and that the version box has a name.

The argument names the run, "lesson" or "exercise". In the exercise the
program has opened an exercise file: the target is a named and described
image, the verdict is announced, and a look back at a step shows a named and
described picture that covers no target.
"""
import os
import subprocess
import sys
import time

import dbus

ACCESSIBLE = 'org.a11y.atspi.Accessible'
RELATION_LABEL_FOR = 1
ROLE_IMAGE = 27
STATE_ENABLED = 8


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

    def role_id(self):
        return int(self.proxy.GetRole(dbus_interface=ACCESSIBLE))

    def extents(self):
        x, y, w, h = self.proxy.GetExtents(0, dbus_interface='org.a11y.atspi.Component')
        return int(x), int(y), int(w), int(h)

    def find_role(self, role):
        for child in self.children():
            if child.role() == role:
                return child
            found = child.find_role(role)
            if found:
                return found
        return None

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
    if 'app' in globals():
        dump(app, 1)
    fail('timed out waiting for ' + what)


def events_seen():
    return os.path.getsize(EVENTS)


def announced(node, since):
    """Whether, after `since` (events_seen), the program told the bus that
    the name of `node` changed (Qt sends the object with the event; a
    screen reader reads its new name)."""
    with open(EVENTS, encoding='utf-8', errors='replace') as log:
        log.seek(since)
        events = log.read()
    return any('member=PropertyChange' in block and '"accessible-name"' in block and
               'path=%s;' % node.path in block for block in events.split('signal ')[1:])


def enabled(node):
    return (int(node.proxy.GetState(dbus_interface=ACCESSIBLE)[0]) >> STATE_ENABLED) & 1


def intersects(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


session = dbus.SessionBus()
address = session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(dbus_interface='org.a11y.Bus')
bus = dbus.bus.BusConnection(str(address))
# What a screen reader listens to, recorded as it arrives (line by line: a
# monitor writing to a file would otherwise hold the last events back in its
# buffer); the program sends only the events that some listener has asked
# the registry for.
EVENTS = os.path.join(os.environ.get('WORK', '/tmp'), 'atspi-events.log')
monitor = subprocess.Popen(['stdbuf', '-oL', 'dbus-monitor', '--address', str(address),
                            "type='signal',interface='org.a11y.atspi.Event.Object'"],
                           stdout=open(EVENTS, 'w'), stderr=subprocess.DEVNULL)


def register(event):
    registry = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/registry')
    try:
        registry.RegisterEvent(event, dbus.Array([], signature='s'), '',
                               dbus_interface='org.a11y.atspi.Registry')
    except dbus.DBusException:
        registry.RegisterEvent(event, dbus_interface='org.a11y.atspi.Registry')


# The listeners are registered before the program starts (it waits for the
# file LISTENING): a program reads them once as it joins the bus, and one
# registered while it is joining may never reach it, so that its names would
# change without a word on the bus.
for event in ('object:property-change:accessible-name', 'object:text-changed'):
    deadline = time.monotonic() + 30
    while True:
        try:
            register(event)
            break
        except dbus.DBusException:
            if time.monotonic() > deadline:
                fail('the accessibility registry does not answer')
            time.sleep(0.2)
open(os.path.join(os.environ.get('WORK', '/tmp'), 'listening'), 'w').close()
root = Node(bus, 'org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
app = wait_for('the program on the accessibility bus',
               lambda: next((a for a in root.children() if a.prop('Name') == 'strativa'), None))
window = wait_for('the main window', lambda: app.find('Strativa', 'frame'))
picture = window.find('地層の断面')
if not picture:
    fail('the picture has no name')
if picture.role_id() != ROLE_IMAGE:
    fail('the picture is a %r, not an image' % picture.role())
explanation = window.find_role('status bar')
if not explanation:
    fail('the explanation line is no status')

if sys.argv[1:] == ['exercise']:
    target = wait_for('the target', lambda: app.find('もんだいの地層の断面'))
    if target.role_id() != ROLE_IMAGE:
        fail('the target is not a named image')
    if not target.prop('Description').startswith('地層は') or '最後のできごと' in target.prop('Description'):
        fail('the target is described as %r' % target.prop('Description'))
    # 堆積, 火山灰, 隆起, then 沈降 where しん食 was wanted.
    for button in ('堆積', '火山活動（火山灰）', '隆起', '沈降'):
        node = window.find(button, 'push button')
        wait_for('the buttons back before ' + button, lambda: enabled(node))
        since = events_seen()
        node.do_action()
        time.sleep(0.5)
    status = wait_for('the verdict', lambda: app.find('ちがうところがあります', 'status bar'))
    wait_for('the verdict announced', lambda: announced(status, since))
    # A look back at the first step, by a double click on its line.
    listbox = window.find('過去のできごと', 'list')
    first = listbox.children()[0]
    x, y, w, h = first.extents()
    subprocess.run(['xdotool', 'mousemove', str(x + w // 2), str(y + h // 2), 'click',
                    '--repeat', '2', '1'], check=True)
    look = wait_for('the look-back picture',
                    lambda: app.find('地層の断面（' + first.prop('Name').strip() + '）'))
    if look.role_id() != ROLE_IMAGE:
        fail('the look-back picture is a %r, not an image' % look.role())
    if not look.prop('Description').startswith('地層は5層です。海の中です。'):
        fail('the look-back picture is described as %r' % look.prop('Description'))
    if intersects(look.extents(), target.extents()):
        fail('the look-back picture %r covers the target %r' % (look.extents(), target.extents()))
    monitor.terminate()
    print('PASS: the target, the verdict and the look-back picture read over AT-SPI')
    sys.exit(0)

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

since = events_seen()
window.find('隆起', 'push button').do_action()
wait_for('the section after an uplift', lambda: picture.prop('Description') ==
         '地層は5層です。陸地です。地面は平らです。最後のできごと：隆起。')
wait_for('the crow', lambda: window.find('カラス', 'graphic'))
said = wait_for('the explanation of the uplift', lambda: explanation.prop('Name'))
wait_for('the explanation announced: ' + said, lambda: announced(explanation, since))

app.find('バージョン情報', 'menu item').do_action()
wait_for('the version box by name', lambda: app.find('バージョン情報', 'dialog'))
monitor.terminate()
print('PASS: names, roles, relation, description and announcements read over AT-SPI')
