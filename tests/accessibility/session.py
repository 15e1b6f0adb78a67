"""A desktop of the tests' own for the program and a screen reader: an X server, the
accessibility bus on the session bus this runs in (start it under dbus-run-session), and
optionally Orca, whose speech server writes each utterance to a file. Everything started here
is stopped here, by its process id."""

import glob
import os
import signal
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout=15.0, step=0.05):
    """Returns predicate()'s first true value, or raises Failure after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(step)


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
                        GSETTINGS_BACKEND="memory", LANG="C.UTF-8", LANGUAGE="en", LC_ALL="C.UTF-8")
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

    def start(self, name, command, **kwargs):
        log = open(os.path.join(self.home.name, name + ".out"), "w")
        process = subprocess.Popen(command, env=self.env, stdout=log, stderr=subprocess.STDOUT, **kwargs)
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
        read_fd, write_fd = os.pipe()
        self.start("xvfb", ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = f.readline().strip()
        if not display:
            raise Failure("the X server did not start")
        self.env["DISPLAY"] = ":" + display
        self.start("bus", [self.bus_launcher, "--launch-immediately"])
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0)
        if self.screen_reader:
            self.start("orca", ["orca", "--replace", "-u", os.path.join(self.home.name, "orca"),
                                "--debug-file", self.speech_log])
            self.expect("Screen reader on.", timeout=60)
        else:
            # Without a screen reader, Qt answers accessibility queries only when asked to.
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.app = self.start("program", [self.program])
        self.window = wait_for("the window", self.find_window, timeout=30)

    def windows(self):
        """The program's windows that show."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)],
                               env=self.env, capture_output=True, text=True)
        return found.stdout.split() if found.returncode == 0 else []

    def find_window(self):
        return next(iter(self.windows()), None)

    def __exit__(self, *exc):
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
        for key in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=self.env, check=True)
            time.sleep(0.15)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", "--", text], env=self.env, check=True)

    def focus_window(self):
        """Gives the main window the input focus, as a window manager would once it is the
        program's only window."""
        wait_for("the program's other windows to close", lambda: self.windows() == [self.window])
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env, check=True)

    def utterances(self):
        """Everything the screen reader said so far, in order, as the speech server got it."""
        try:
            with open(self.speech_file, errors="replace") as f:
                return [line.rstrip("\n") for line in f]
        except FileNotFoundError:
            return []

    def stop_screen_reader(self):
        """Ends the screen reader and returns its log, which it writes out only as it ends."""
        orca = next(p for p in self.processes if p.args[0] == "orca")
        orca.terminate()
        orca.wait(15)
        with open(self.speech_log, errors="replace") as f:
            return f.read()

    def expect(self, utterance, timeout=30.0):
        """Waits until the screen reader says exactly this, after what was heard before."""
        def said():
            heard = self.utterances()
            for k in range(self.heard, len(heard)):
                if heard[k] == utterance:
                    return k + 1
            return None
        try:
            self.heard = wait_for(f"the screen reader to say {utterance!r}", said, timeout)
        except Failure:
            recent = self.utterances()[self.heard:]
            raise Failure(f"never heard {utterance!r}; heard since: {recent}") from None
