"""D-Bus buses of a test's own, for desktops that need a session bus (and, for GNOME's shell, a
system bus to stand in for the machine's): whatever bus the host has or lacks is never used.
With a small client of the bus's wire protocol, standard library only.

    with privatebus.Bus(folder) as bus:
        active, = bus.call("org.gnome.Shell", "/org/gnome/Shell",
                           "org.freedesktop.DBus.Properties", "Get", "ss",
                           ("org.gnome.Shell", "OverviewActive"))

A bus activates no services: a name nobody owns fails at once instead of starting a program
that the test would have to stop.
"""

import array
import os
import socket
import struct
import subprocess
import time

import harness

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
"""


class Variant:
    """A value of a variant argument, with its signature ("b", "s", "u", ...)."""

    def __init__(self, signature, value):
        self.signature = signature
        self.value = value

    def __repr__(self):
        return f"Variant({self.signature!r}, {self.value!r})"


class Fd(int):
    """A file descriptor received with a message (a handle argument), owned by the caller."""


class Error(RuntimeError):
    def __init__(self, name, message):
        super().__init__(f"{name}: {message}")
        self.name = name


_ALIGN = {"y": 1, "b": 4, "n": 2, "q": 2, "i": 4, "u": 4, "x": 8, "t": 8, "d": 8, "h": 4,
          "s": 4, "o": 4, "g": 1, "a": 4, "(": 8, "{": 8, "v": 1}
_FIXED = {"y": "B", "b": "I", "n": "h", "q": "H", "i": "i", "u": "I", "x": "q", "t": "Q",
          "d": "d", "h": "I"}


def _split(signature):
    """The complete types of a signature, one by one."""
    types, i = [], 0
    while i < len(signature):
        end = _type_end(signature, i)
        types.append(signature[i:end])
        i = end
    return types


def _type_end(signature, i):
    if signature[i] == "a":
        return _type_end(signature, i + 1)
    if signature[i] in "({":
        close = ")" if signature[i] == "(" else "}"
        i += 1
        while signature[i] != close:
            i = _type_end(signature, i)
        return i + 1
    return i + 1


class _Writer:
    def __init__(self):
        self.data = bytearray()
        self.fds = []

    def pad(self, alignment):
        self.data += b"\0" * (-len(self.data) % alignment)

    def write(self, kind, value):
        code = kind[0]
        self.pad(_ALIGN[code])
        if code == "h":
            self.data += struct.pack("<I", len(self.fds))
            self.fds.append(value)
        elif code in _FIXED:
            self.data += struct.pack("<" + _FIXED[code], value)
        elif code in "so":
            raw = value.encode()
            self.data += struct.pack("<I", len(raw)) + raw + b"\0"
        elif code == "g":
            raw = value.encode()
            self.data += bytes([len(raw)]) + raw + b"\0"
        elif code == "v":
            self.write("g", value.signature)
            self.write(value.signature, value.value)
        elif code == "(":
            for part, item in zip(_split(kind[1:-1]), value):
                self.write(part, item)
        elif code == "a":
            element = kind[1:]
            at = len(self.data)
            self.data += b"\0\0\0\0"
            self.pad(_ALIGN[element[0]])
            start = len(self.data)
            if element[0] == "{":
                key, item = _split(element[1:-1])
                for k, v in value.items():
                    self.pad(8)
                    self.write(key, k)
                    self.write(item, v)
            else:
                for item in value:
                    self.write(element, item)
            struct.pack_into("<I", self.data, at, len(self.data) - start)
        else:
            raise ValueError(f"cannot write D-Bus type {kind!r}")


class _Reader:
    def __init__(self, data, fds):
        self.data = data
        self.fds = fds
        self.at = 0

    def pad(self, alignment):
        self.at += -self.at % alignment

    def read(self, kind):
        code = kind[0]
        self.pad(_ALIGN[code])
        if code in _FIXED:
            value, = struct.unpack_from("<" + _FIXED[code], self.data, self.at)
            self.at += struct.calcsize("<" + _FIXED[code])
            if code == "b":
                return bool(value)
            return Fd(self.fds[value]) if code == "h" else value
        if code in "so":
            length, = struct.unpack_from("<I", self.data, self.at)
            value = self.data[self.at + 4:self.at + 4 + length].decode()
            self.at += 4 + length + 1
            return value
        if code == "g":
            length = self.data[self.at]
            value = self.data[self.at + 1:self.at + 1 + length].decode()
            self.at += 1 + length + 1
            return value
        if code == "v":
            return self.read(self.read("g"))
        if code == "(":
            return tuple(self.read(part) for part in _split(kind[1:-1]))
        if code == "a":
            length, = struct.unpack_from("<I", self.data, self.at)
            self.at += 4
            element = kind[1:]
            self.pad(_ALIGN[element[0]])
            end = self.at + length
            if element[0] == "{":
                key, item = _split(element[1:-1])
                found = {}
                while self.at < end:
                    self.pad(8)
                    k = self.read(key)
                    found[k] = self.read(item)
                return found
            items = []
            while self.at < end:
                items.append(self.read(element))
            return items
        raise ValueError(f"cannot read D-Bus type {kind!r}")

    def values(self, signature):
        return tuple(self.read(kind) for kind in _split(signature))


def _body(signature, values):
    body = _Writer()
    for kind, value in zip(_split(signature), values):
        body.write(kind, value)
    return body


class Connection:
    """One connection to a bus: method calls and their replies; signals are passed over."""

    def __init__(self, address):
        path = dict(part.split("=", 1) for part in address.split(":", 1)[1].split(","))["path"]
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.settimeout(harness.DEFAULT_TIMEOUT)
        self.socket.connect(path)
        self._buffer = b""
        self._fds = []
        self.serial = 0
        # (interface, method) -> handler(args) giving (signature, values) and optionally the
        # signals to send after the reply, as (path, interface, name, signature, values); or
        # None to refuse. Calls to the connection are answered while it waits for its own
        # replies.
        self.handlers = {}
        self.socket.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() +
                            b"\r\n")
        if not self._line().startswith(b"OK "):
            raise RuntimeError("the bus refused us")
        self.socket.sendall(b"NEGOTIATE_UNIX_FD\r\n")
        if not self._line().startswith(b"AGREE_UNIX_FD"):
            raise RuntimeError("the bus passes no file descriptors")
        self.socket.sendall(b"BEGIN\r\n")
        self.name, = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "Hello")

    def close(self):
        self.socket.close()
        for fd in self._fds:
            os.close(fd)
        self._fds = []

    def _line(self):
        while b"\r\n" not in self._buffer:
            part = self.socket.recv(4096)
            if not part:
                raise RuntimeError("the bus hung up")
            self._buffer += part
        line, self._buffer = self._buffer.split(b"\r\n", 1)
        return line

    def _receive(self, count):
        while len(self._buffer) < count:
            fds = array.array("i")
            data, ancillary, _, _ = self.socket.recvmsg(65536, socket.CMSG_SPACE(64 * 4))
            if not data:
                raise RuntimeError("the bus hung up")
            for level, kind, payload in ancillary:
                if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                    fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
            self._fds.extend(fds)
            self._buffer += data
        data, self._buffer = self._buffer[:count], self._buffer[count:]
        return data

    def _message(self):
        fixed = self._receive(16)
        if fixed[0:1] != b"l":
            raise RuntimeError("a big-endian message from the bus")
        body_length, _, fields_length = struct.unpack_from("<III", fixed, 4)
        header_length = 16 + fields_length + (-(16 + fields_length) % 8)
        rest = self._receive(header_length - 16 + body_length)
        header = fixed + rest[:header_length - 16]
        reader = _Reader(header, [])
        reader.at = 12
        fields = dict(reader.read("a(yv)"))
        count = fields.get(9, 0)
        fds, self._fds = self._fds[:count], self._fds[count:]
        serial, = struct.unpack_from("<I", fixed, 8)
        return fixed[1], fixed[2], serial, fields, _Reader(rest[header_length - 16:], fds)

    def _send(self, kind, fields, body, handles=(), flags=0):
        self.serial += 1
        header = _Writer()
        header.data += struct.pack("<cBBBII", b"l", kind, flags, 1, len(body.data), self.serial)
        header.write("a(yv)", fields)
        header.pad(8)
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", handles))] \
            if handles else []
        self.socket.sendmsg([bytes(header.data + body.data)], ancillary)
        return self.serial

    def _answer(self, serial, fields, reader):
        handler = self.handlers.get((fields.get(2), fields.get(3)))
        answer = handler(reader.values(fields.get(8, ""))) if handler else None
        if answer is None:
            self._refuse(serial, fields)
            return
        signature, values, *after = answer
        self._send(2, [(5, Variant("u", serial)), (6, Variant("s", fields[7])),
                       (8, Variant("g", signature))], _body(signature, values))
        for path, interface, name, kind, items in (after[0] if after else ()):
            self._send(4, [(1, Variant("o", path)), (2, Variant("s", interface)),
                           (3, Variant("s", name)), (8, Variant("g", kind))], _body(kind, items))

    def _refuse(self, serial, fields):
        """Answers a call made to a name the test owns, which it serves nothing under: left
        unanswered, the caller would wait out its own timeout, and a shell waits blocked."""
        self._send(3, [(4, Variant("s", "org.freedesktop.DBus.Error.UnknownMethod")),
                       (5, Variant("u", serial)), (6, Variant("s", fields[7])),
                       (8, Variant("g", "s"))], _body("s", ("the test serves nothing here",)))

    def call(self, destination, path, interface, method, signature="", args=(), fds=(),
             timeout=harness.DEFAULT_TIMEOUT):
        """A method call; waits up to `timeout` s for each part of its reply."""
        self.socket.settimeout(timeout)
        try:
            return self._call(destination, path, interface, method, signature, args, fds)
        finally:
            self.socket.settimeout(harness.DEFAULT_TIMEOUT)

    def _call(self, destination, path, interface, method, signature, args, fds):
        body = _body(signature, args)
        fields = [(1, Variant("o", path)), (3, Variant("s", method)),
                  (6, Variant("s", destination))]
        if interface:
            fields.append((2, Variant("s", interface)))
        if signature:
            fields.append((8, Variant("g", signature)))
        handles = body.fds + list(fds)
        if handles:
            fields.append((9, Variant("u", len(handles))))
        ours = self._send(1, fields, body, handles)
        while True:
            kind, flags, serial, fields, reader = self._message()
            if kind == 1 and not flags & 1 and 7 in fields:
                self._answer(serial, fields, reader)
            if fields.get(5) != ours or kind not in (2, 3):
                for fd in reader.fds:
                    os.close(fd)
                continue  # a signal, a call to us, or a reply to no call of ours
            values = reader.values(fields.get(8, ""))
            if kind == 3:
                raise Error(fields.get(4), values[0] if values else "")
            return values


class Bus:
    def __init__(self, folder, name="bus"):
        self.folder = folder
        self.name = name
        self.address = None
        self.process = None
        self.connection = None

    def __enter__(self):
        config = os.path.join(self.folder, f"{self.name}.conf")
        with open(config, "w") as f:
            f.write(CONFIG.format(folder=self.folder))
        try:
            self.process, self.address = harness.start_server(
                lambda fd: ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile",
                            f"--print-address={fd}"],
                "dbus-daemon", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.connection = Connection(self.address)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.connection is not None:
            self.connection.close()
            self.connection = None
        if self.process is not None:
            harness._kill_group(self.process)
            self.process = None
        return False

    def call(self, *args, **kwargs):
        """A method call on the test's own connection; returns the reply's values."""
        return self.connection.call(*args, **kwargs)

    def own(self, name):
        """Takes a well-known name on the bus for the test's connection."""
        reply, = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "RequestName", "su", (name, 4))
        if reply != 1:
            raise RuntimeError(f"could not own {name} on the test's bus")

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "NameHasOwner", "s", (name,))[0]

    def wait_for_name(self, name, process, timeout=harness.DEFAULT_TIMEOUT):
        """Returns once `name` has an owner; fails if `process` ends first."""
        deadline = time.monotonic() + timeout
        while not self.has_owner(name):
            if process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{name} did not appear on the test's bus")
            time.sleep(0.02)
