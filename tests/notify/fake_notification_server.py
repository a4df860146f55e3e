#!/usr/bin/python3
"""A notification server of the test suite's own on the session bus: it records every call it
gets and answers each Notify as the command line tells it, so the tests can play the user.

Usage: fake_notification_server.py --log FILE [--ready FILE] [--no-actions]
                                   [--answers LIST] [--delay SECONDS]

--log FILE      one JSON object a line per call: {"method": "Notify", "app_name": ..., "id": 1, ...}
--ready FILE    written once the server owns org.freedesktop.Notifications
--no-actions    GetCapabilities leaves out "actions", as some desktops' servers do
--answers LIST  comma-separated, one per Notify in order, given --delay seconds after the call
                (default 0.1): action:KEY (the user chose KEY), closed:REASON (1 expired,
                2 dismissed), none (no answer; the default once the list is used up), exit
                (the server leaves the bus)
Tests may also answer by hand: org.kestal.test.FakeNotifications.InvokeAction(u id, s key) and
Close(u id, u reason) at /org/freedesktop/Notifications.
"""

import argparse
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
INTERFACE = "org.freedesktop.Notifications"
CONTROL = "org.kestal.test.FakeNotifications"


def plain(value):
    """A D-Bus value as JSON can hold it."""
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64)):
        return int(value)
    if isinstance(value, (dbus.Array, list)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    return str(value)


class Server(dbus.service.Object):
    def __init__(self, bus, args, loop):
        super().__init__(bus, PATH)
        self.args = args
        self.loop = loop
        self.answers = [a for a in args.answers.split(",") if a] if args.answers else []
        self.next_id = 1

    def record(self, **entry):
        with open(self.args.log, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        self.record(method="GetCapabilities")
        capabilities = ["body", "body-markup"]
        if not self.args.no_actions:
            capabilities.append("actions")
        return capabilities

    @dbus.service.method(INTERFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("fake", "kestal-tests", "1", "1.2")

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, icon, summary, body, actions, hints, timeout):
        nid = int(replaces_id) or self.next_id
        if not replaces_id:
            self.next_id += 1
        self.record(method="Notify", id=nid, app_name=str(app_name), replaces_id=int(replaces_id), icon=str(icon),
                    summary=str(summary), body=str(body), actions=plain(actions), hints=plain(hints),
                    timeout=int(timeout))
        answer = self.answers.pop(0) if self.answers else "none"
        GLib.timeout_add(int(self.args.delay * 1000), self.answer, nid, answer)
        return nid

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.record(method="CloseNotification", id=int(nid))
        self.NotificationClosed(nid, 3)

    @dbus.service.signal(INTERFACE, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.method(CONTROL, in_signature="us", out_signature="")
    def InvokeAction(self, nid, key):
        self.ActionInvoked(nid, key)

    @dbus.service.method(CONTROL, in_signature="uu", out_signature="")
    def Close(self, nid, reason):
        self.NotificationClosed(nid, reason)

    def answer(self, nid, answer):
        kind, _, value = answer.partition(":")
        if kind == "action":
            self.ActionInvoked(dbus.UInt32(nid), value)
        elif kind == "closed":
            self.NotificationClosed(dbus.UInt32(nid), dbus.UInt32(int(value)))
        elif kind == "exit":
            self.loop.quit()
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--ready")
    parser.add_argument("--no-actions", action="store_true")
    parser.add_argument("--answers", default="")
    parser.add_argument("--delay", type=float, default=0.1)
    args = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    server = Server(bus, args, loop)
    if args.ready:
        with open(args.ready, "w", encoding="utf-8") as ready:
            ready.write("ready\n")
    loop.run()
    del name, server
    return 0


if __name__ == "__main__":
    sys.exit(main())
