"""A desktop of the tests' own for the program and a screen reader: an X server, the
accessibility bus on the session bus this runs in (start it under dbus-run-session), and
optionally Orca, whose speech server writes each utterance to a file. Everything started here
is stopped here, by its process id."""

import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


def wait_for(what, read, until=bool, timeout=15.0, step=0.05):
    """Calls read() until until() holds for the value it gives, and returns that value; after
    timeout seconds raises Failure, which says what it waited for and the last value read."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if until(value):
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}; the last value read: {value!r}")
        time.sleep(step)


def in_own_processes():
    """Runs this script again, once, as the first process of a process namespace of its own,
    so that the screen reader sees no other user's, and no other test's: Orca refuses to start
    beside another Orca of the same user, or with --replace ends every other one. When the
    script ends, so does everything it started. Where no such namespace can be made, the script
    goes on as it is."""
    if os.environ.get("DELTAY_OWN_PROCESSES") == "1":
        return
    command = ["unshare", "--pid", "--fork", "--mount-proc", "--propagation", "unchanged", "--kill-child"]
    if os.geteuid() != 0:
        command[1:1] = ["--user", "--map-root-user"]
    env = dict(os.environ, DELTAY_OWN_PROCESSES="1")
    probe = subprocess.run(command + ["true"], env=env, capture_output=True)
    if probe.returncode != 0:
        print("note: no process namespace of the test's own:", probe.stderr.decode(errors="replace").strip())
        return
    sys.stdout.flush()
    os.execvpe(command[0], command + [sys.executable] + sys.argv, env)


def run(main):
    """Calls main with the command line's arguments; a Failure is told and ends the test with 1."""
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)


class Session:
    def __init__(self, program, *, screen_reader, bus_launcher):
        self.program = program
        self.screen_reader = screen_reader
        self.bus_launcher = bus_launcher
        self.processes = []
        self.heard = 0  # how many utterances the expectations so far have gone through
        self.home = tempfile.TemporaryDirectory(prefix="delta-y-a11y-")
        self.speech_log = os.path.join(self.home.name, "orca.log")
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "NO_AT_BRIDGE"):
            self.env.pop(name, None)
        run = os.path.join(self.home.name, "run")
        os.makedirs(run, mode=0o700)
        self.env.update(HOME=self.home.name, XDG_RUNTIME_DIR=run,
                        XDG_CONFIG_HOME=os.path.join(self.home.name, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home.name, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(self.home.name, ".cache"),
                        GSETTINGS_BACKEND="keyfile", LANG="C.UTF-8", LANGUAGE="en", LC_ALL="C.UTF-8")
        # The speech server's only voice writes each utterance as a line of a file, and plays
        # nothing: its sound would go to ALSA's null device.
        self.speech_file = os.path.join(self.home.name, "speech.txt")
        with open(os.path.join(self.home.name, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
        speechd = os.path.join(self.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(speechd)
        module = os.path.join(speechd, "file.conf")
        with open(module, "w") as f:
            f.write(f'GenericExecuteSynth "{{ printf %s \\\'$DATA\\\'; echo; }} >> {self.speech_file}"\n'
                    'AddVoice "en" "MALE1" "file"\n')
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write(f'AudioOutputMethod "alsa"\nAddModule "file" "sd_generic" "{module}"\nDefaultModule file\n')
        # Braille is off: there is no braille display here for Orca to look for. Orca up to 48
        # keeps its settings in a file; later Orca in GSettings, here in a key file of the
        # session's own.
        orca_data = os.path.join(self.env["XDG_DATA_HOME"], "orca")
        os.makedirs(orca_data)
        with open(os.path.join(orca_data, "user-settings.conf"), "w") as f:
            json.dump({"general": {"enableBraille": False}, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"], "enableBraille": False,
                                                "pronunciations": {}, "keybindings": {}}}}, f)
        keyfile = os.path.join(self.env["XDG_CONFIG_HOME"], "glib-2.0", "settings", "keyfile")
        os.makedirs(os.path.dirname(keyfile))
        with open(keyfile, "w") as f:
            f.write("[org/gnome/orca/default/braille]\nenabled=false\n")

    def start(self, name, command, env=None, **kwargs):
        log = open(os.path.join(self.home.name, name + ".out"), "w")
        process = subprocess.Popen(command, env=env or self.env, stdout=log, stderr=subprocess.STDOUT, **kwargs)
        self.processes.append(process)
        return process

    def __enter__(self):
        try:
            self.begin()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def begin(self):
        # The X server keeps its state when its last client leaves (-noreset): else each probe
        # that connects and leaves before the program has connected makes the server start over,
        # and a program connecting then is turned away.
        read_fd, write_fd = os.pipe()
        self.start("xvfb", ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                            "-noreset"],
                   pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = f.readline().strip()
        if not display:
            raise Failure("the X server did not start")
        self.env["DISPLAY"] = ":" + display
        self.start("bus", [self.bus_launcher, "--launch-immediately"])
        def bus_answer():
            reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                    "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True)
            return reply.returncode, reply.stderr.strip()
        wait_for("the accessibility bus to give its address (dbus-send's status and error)", bus_answer,
                 until=lambda answer: answer[0] == 0)
        if self.screen_reader:
            # Its settings are those of the session's own home; newer Orca has no option for
            # another folder.
            self.start("orca", ["orca", "--debug-file", self.speech_log], env=dict(self.env, PYTHONFAULTHANDLER="1"))
            self.expect("Screen reader on.", timeout=60)
        else:
            # Without a screen reader, Qt answers accessibility queries only when asked to.
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.app = self.start("program", [self.program])
        self.window = wait_for("the program's window (the first of its windows that show)", self.find_window,
                               timeout=30)

    def windows(self):
        """The program's windows that show."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)],
                               env=self.env, capture_output=True, text=True)
        return found.stdout.split() if found.returncode == 0 else []

    def find_window(self):
        return next(iter(self.windows()), None)

    def __exit__(self, *exc):
        if exc[0] is not None:
            self.tell_processes()
        if exc[0] is not None and self.screen_reader and os.environ.get("DELTAY_KEEP_ORCA_LOG"):
            try:
                self.stop_screen_reader()
                shutil.copy(self.speech_log, os.environ["DELTAY_KEEP_ORCA_LOG"])
            except (OSError, StopIteration):
                pass
        speechd_pid = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid")
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        # The speech server was started by the screen reader, for this session alone.
        for pid_file in glob.glob(os.path.join(speechd_pid, "*.pid")):
            try:
                with open(pid_file) as f:
                    os.kill(int(f.read().strip()), signal.SIGTERM)
            except (OSError, ValueError):
                pass
        if exc[0] is not None:
            for name in sorted(os.listdir(self.home.name)):
                if name.endswith(".out"):
                    with open(os.path.join(self.home.name, name), errors="replace") as f:
                        print(f"--- {name}:", f.read()[-3000:], sep="\n")
            if self.screen_reader:
                print("--- speech heard:", *self.utterances(), sep="\n  ")
        self.home.cleanup()
        return False

    def tell_processes(self):
        """Says what each process the test started was doing: its state and where in the kernel
        it waited, or the status it had ended with."""
        for process in self.processes:
            name = f"{os.path.basename(process.args[0])} (pid {process.pid})"
            if process.poll() is not None:
                print(f"{name} had ended, with status {process.returncode}")
                continue
            try:
                with open(f"/proc/{process.pid}/stat") as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
                with open(f"/proc/{process.pid}/wchan") as f:
                    wchan = f.read().strip() or "-"
            except OSError:
                state, wchan = "?", "?"
            print(f"{name} was running, state {state}, waiting in {wchan}")

    def alive(self):
        return self.app.poll() is None

    def accessibility_bus_address(self):
        """The address of the accessibility bus, on which the program answers AT-SPI."""
        reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               env=self.env, capture_output=True, text=True, check=True)
        return reply.stdout.strip()

    def move_window(self, x, y):
        """Moves the main window's top left to the given point of the screen."""
        subprocess.run(["xdotool", "windowmove", "--sync", self.window, str(x), str(y)], env=self.env, check=True)

    def keys(self, *keys):
        """Presses each key as a person does, holding it down for a moment. A press and release
        at once can reach the program, which acts on the release, before the screen reader has
        taken in the press; the screen reader then stops speaking what the key brought about,
        as it does for any new key."""
        for key in keys:
            subprocess.run(["xdotool", "keydown", key], env=self.env, check=True)
            time.sleep(0.1)
            subprocess.run(["xdotool", "keyup", key], env=self.env, check=True)
            time.sleep(0.15)

    def settle(self):
        """Waits as long as a screen reader may keep what it learnt of an object: Orca 51 takes
        in changes of a description only on its next refresh, 2 s at most after them."""
        time.sleep(2.5)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", "--", text], env=self.env, check=True)

    def focus_window(self):
        """Gives the main window the input focus, as a window manager would once it is the
        program's only window."""
        wait_for(f"the program's other windows to close, leaving its window {self.window}", self.windows,
                 until=lambda shown: shown == [self.window])
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env, check=True)

    def utterances(self):
        """Everything the screen reader said so far, in order, as the speech server got it."""
        try:
            with open(self.speech_file, errors="replace") as f:
                return [line.rstrip("\n") for line in f]
        except FileNotFoundError:
            return []

    def screen_reader_release(self):
        """The screen reader's major version: 43 for Orca 43.1."""
        reported = subprocess.run(["orca", "--version"], env=self.env, capture_output=True, text=True).stdout
        return int(re.search(r"(\d+)\.\d+", reported).group(1))

    def stop_screen_reader(self):
        """Ends the screen reader and returns its log. Some Orca releases write the log out only
        as they end, and some take their time to end: one that has not ended after 15 s is
        killed, and its log is what it wrote by then."""
        orca = next(p for p in self.processes if p.args[0] == "orca")
        orca.terminate()
        try:
            orca.wait(15)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait()
        with open(self.speech_log, errors="replace") as f:
            return f.read()

    def expect(self, *forms, timeout=30.0):
        """Waits until the screen reader says one of these forms of one utterance, after what
        was heard before. The forms differ only in the screen reader's own words, which differ
        between its releases."""
        def said(heard):
            for k in range(self.heard, len(heard)):
                if heard[k] in forms:
                    return k + 1
            return None
        self._wait_to_hear(" or ".join(repr(form) for form in forms), said, timeout)

    def expect_text(self, text, timeout=30.0):
        """Waits until the screen reader has said this text of the program's whole, after what
        was heard before, in one utterance or in several: how a longer text is cut up, and the
        blanks at the cuts, are the screen reader's."""
        def said(heard):
            spoken = ""
            for k in range(self.heard, len(heard)):
                spoken = " ".join((spoken + " " + heard[k]).split())
                if text in spoken:
                    return k + 1
            return None
        self._wait_to_hear(repr(text), said, timeout)

    def hush(self, quiet=0.5, timeout=30.0):
        """Waits until the screen reader has been silent for a moment, and takes everything it
        said as heard."""
        def said_meanwhile():
            before = len(self.utterances())
            time.sleep(quiet)
            return self.utterances()[before:]
        wait_for(f"the screen reader to say nothing for {quiet:g} s", said_meanwhile, until=lambda said: not said,
                 timeout=timeout, step=0)
        self.heard = len(self.utterances())

    def hear(self, expected, echoes=(), quiet=0.7, timeout=30.0):
        """Waits until the screen reader has said exactly these utterances, in this order, after
        what was heard before, with nothing before, between or for a moment after them but its
        echo of the keys pressed: an utterance that, without its blanks, is one of the echoes."""
        def spoken():
            heard = self.utterances()
            return [(k, u) for k, u in enumerate(heard) if k >= self.heard and u.strip() not in echoes]
        try:
            wait_for(f"the screen reader to say {expected}", spoken, until=lambda said: len(said) >= len(expected),
                     timeout=timeout)
        except Failure:
            raise Failure(f"never heard {expected}; heard since: {self.utterances()[self.heard:]}") from None
        time.sleep(quiet)
        said = spoken()
        if [u for _, u in said] != list(expected):
            raise Failure(f"heard {[u for _, u in said]} where {list(expected)} was expected; "
                          f"with the echoes: {self.utterances()[self.heard:]}")
        self.heard = said[-1][0] + 1 if said else self.heard

    def _wait_to_hear(self, shown, said, timeout):
        """Waits until said(utterances) gives how many utterances the expectation went through."""
        try:
            self.heard = wait_for(f"the screen reader to say {shown}", lambda: said(self.utterances()),
                                  timeout=timeout)
        except Failure:
            recent = self.utterances()[self.heard:]
            raise Failure(f"never heard {shown}; heard since: {recent}") from None
