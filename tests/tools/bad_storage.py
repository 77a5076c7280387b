#!/usr/bin/env python3
"""The real program on bad storage: a full filesystem, a save folder that turns read-only, and one
removed while the game runs. Each case plays through the script driver on standard input, so the
storage is changed between two script lines while the game waits for the next one.

The storage is real: a small tmpfs (a full disk), a read-only tmpfs mounted over the save folder
(root may write anywhere a permission would stop a player, but not on a read-only mount), and
rm -rf of the folder. Everything is mounted in a private mount namespace made for this run, so no
mount outlives it. Where mounts cannot be made, the cases that need them are skipped, saying so (exit 77 when none ran).

    bad_storage.py PLANKFALL [CASE...]
"""

import json
import os
import queue
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading

SKIP = 77
NOTICE = "Your progress could not be saved to"


def in_private_namespace():
    """Re-runs this script in a mount namespace of its own, or returns when it already is (or
    when none can be made: then only the cases without mounts run)."""
    if os.environ.get("PLANKFALL_BAD_STORAGE_NS"):
        return
    probe = None
    if shutil.which("unshare"):
        probe = subprocess.run(["unshare", "--mount", "true"], capture_output=True)
    if probe is None or probe.returncode != 0:
        os.environ["PLANKFALL_BAD_STORAGE_NS"] = "none"
        return
    env = dict(os.environ, PLANKFALL_BAD_STORAGE_NS="1")
    args = ["unshare", "--mount", "--propagation", "private", sys.executable, *sys.argv]
    sys.exit(subprocess.run(args, env=env).returncode)


def can_mount():
    if os.environ.get("PLANKFALL_BAD_STORAGE_NS") != "1":
        return "no private mount namespace can be made here"
    probe = tempfile.mkdtemp(prefix="plankfall-storage-")
    try:
        mount("-t", "tmpfs", "-o", "size=64k", "tmpfs", probe)
        umount(probe)
        return None
    except subprocess.CalledProcessError as e:
        return "cannot mount a tmpfs here: " + e.stderr.decode().strip()
    finally:
        os.rmdir(probe)


def mount(*args):
    subprocess.run(["mount", *args], check=True, capture_output=True)


def umount(path):
    subprocess.run(["umount", path], check=True, capture_output=True)


class Game:
    """The program headless, reading its script line by line from a pipe."""

    def __init__(self, exe, data_dir):
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen(
            [exe, "--headless", "--scene", "MainMenu", "--seed", "3", "--data-dir", data_dir,
             "--now", "2026-05-04 10:00:00", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            bufsize=1, env=env)
        self.out = queue.Queue()
        self.err = []
        threading.Thread(target=self._pump, args=(self.proc.stdout, self.out.put),
                         daemon=True).start()
        self.err_thread = threading.Thread(target=self._pump,
                                           args=(self.proc.stderr, self.err.append), daemon=True)
        self.err_thread.start()

    @staticmethod
    def _pump(stream, put):
        for line in stream:
            put(line.rstrip("\n"))
        put(None)

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def ask(self, what):
        """The value `print WHAT` gives, once every line sent before it has run."""
        self.send("print " + what)
        prefix = what + " = "
        while True:
            line = self.out.get(timeout=600)
            if line is None:
                raise AssertionError("the game ended before answering 'print %s'; stderr:\n%s"
                                     % (what, "\n".join(l for l in self.err if l)))
            if line.startswith(prefix):
                return json.loads(line[len(prefix):])

    def finish(self):
        """Ends the script; the exit code and the whole of standard error."""
        self.proc.stdin.close()
        code = self.proc.wait(timeout=600)
        self.err_thread.join(timeout=60)
        return code, [line for line in self.err if line is not None]

    def play_level(self):
        """Both parts of the next level from the menu, back on the menu; how many levels the
        save says are behind the player now."""
        self.send("load Gameplay", "wait 1", "solve", "wait 4", "click-if UIManager/continueBtnHlw",
                  "wait 1.5", "click-if UIManager/continueBtnHlw", "wait 0.5", "solve", "wait 3",
                  "load MainMenu", "wait 1")
        return self.ask("pref:NormalLevelNumber")

    def start_at_level(self, level):
        """A profile past the first levels' tutorial, flushed."""
        self.send("pref int NormalLevelNumber %d" % level, "pref flush")


def stored(db_path):
    """The entries of a save file as another reader sees them, after its integrity check."""
    con = sqlite3.connect("file:%s?mode=ro" % db_path, uri=True)
    try:
        check = con.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            raise AssertionError("%s is damaged: %s" % (db_path, check))
        return {k: v for k, v in con.execute("SELECT key, value FROM prefs")}
    finally:
        con.close()


def fill(folder):
    """Fills the filesystem under `folder` to the last byte; the filler's path."""
    filler = os.path.join(folder, "filler")
    fd = os.open(filler, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    try:
        for size in (1 << 16, 4096, 1):
            block = b"\0" * size
            try:
                while True:
                    os.write(fd, block)
            except OSError:
                pass
    finally:
        os.close(fd)
    return filler


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def notices(err):
    return [line for line in err if NOTICE in line]


def case_full_disk(exe, root):
    """A full filesystem: the flush fails, the game plays on and says so once, the file keeps the
    last flush, and once space is back the pending progress is written."""
    mount("-t", "tmpfs", "-o", "size=2m", "tmpfs", root)
    save = os.path.join(root, "save")
    game = Game(exe, save)
    game.start_at_level(5)
    game.send("pref int Before 1", "pref flush")
    check(game.ask("prefs-state")["pending"] is False, "the first flush should get through")
    filler = fill(root)
    # More than the journal holds already, so the write must grow a file.
    game.send("pref string Big " + "x" * 300000, "pref int During 2", "pref flush")
    state = game.ask("prefs-state")
    check(state["pending"] and state["failedFlushes"] >= 1, "a flush on a full disk failed: %s" % state)
    level = game.play_level()
    check(level == 6, "the game plays on while the disk is full (level %s)" % level)
    game.send("wait 11")  # two more tries, both failing
    check(game.ask("prefs-state")["failedFlushes"] >= 2, "the store keeps trying")
    check(stored(os.path.join(save, "prefs.db")).get("Before") == 1 and
          "During" not in stored(os.path.join(save, "prefs.db")),
          "the file holds exactly the last good flush while the disk is full")
    os.remove(filler)
    game.send("wait 6")
    check(game.ask("prefs-state")["pending"] is False, "written once space is back")
    code, err = game.finish()
    check(code == 0, "exit code %d after the disk had room again" % code)
    check(len(notices(err)) == 1, "one notice, not %d:\n%s" % (len(notices(err)), "\n".join(err)))
    check(save in notices(err)[0] and "full" in notices(err)[0],
          "the notice says what failed and where: " + notices(err)[0])
    entries = stored(os.path.join(save, "prefs.db"))
    check(entries.get("Before") == 1 and entries.get("During") == 2 and
          entries.get("NormalLevelNumber") == 6, "every entry reached the file: %s" %
          {k: entries.get(k) for k in ("Before", "During", "NormalLevelNumber")})


def case_full_at_exit(exe, root):
    """Still full when the game quits: exit code 3, the loss said, the old save undamaged."""
    mount("-t", "tmpfs", "-o", "size=2m", "tmpfs", root)
    save = os.path.join(root, "save")
    game = Game(exe, save)
    game.start_at_level(5)
    game.send("pref int Before 1", "pref flush")
    game.ask("prefs-state")
    fill(root)
    game.send("pref string Big " + "x" * 300000, "pref int During 2")
    code, err = game.finish()
    check(code == 3, "exit code %d, not 3, when the last changes could not be written" % code)
    check(any("are lost" in line for line in err), "the loss is said:\n" + "\n".join(err))
    entries = stored(os.path.join(save, "prefs.db"))
    check(entries.get("Before") == 1 and "During" not in entries,
          "the file keeps the last good flush: %s" % sorted(entries))


def case_read_only(exe, root):
    """The save folder turns read-only under the running game (a read-only filesystem is put over
    it): writes fail, the game plays on and says once where; when the folder can be written again
    the pending progress goes into the same file, and nothing stored before is damaged."""
    mount("-t", "tmpfs", "-o", "size=16m", "tmpfs", root)
    save = os.path.join(root, "save")
    game = Game(exe, save)
    game.start_at_level(5)
    game.send("pref int Before 1", "pref flush")
    game.ask("prefs-state")
    mount("-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", save)
    game.send("pref int During 2", "pref flush")
    state = game.ask("prefs-state")
    check(state["pending"] and state["failedFlushes"] >= 1,
          "a flush into a read-only folder failed: %s" % state)
    level = game.play_level()
    check(level == 6, "the game plays on (level %s)" % level)
    umount(save)
    check(stored(os.path.join(save, "prefs.db")).get("Before") == 1,
          "the file under the read-only mount kept its entries")
    game.send("wait 6")
    check(game.ask("prefs-state") == {"pending": False, "failedFlushes": 0, "inPlace": True},
          "written again once the folder is writable")
    code, err = game.finish()
    check(code == 0, "exit code %d" % code)
    check(len(notices(err)) == 1, "one notice, not %d:\n%s" % (len(notices(err)), "\n".join(err)))
    check(save in notices(err)[0] and "Read-only" in notices(err)[0],
          "the notice says what failed and where: " + notices(err)[0])
    entries = stored(os.path.join(save, "prefs.db"))
    check(entries.get("Before") == 1 and entries.get("During") == 2 and
          entries.get("NormalLevelNumber") == 6, "every entry reached the file")


def case_read_only_at_start(exe, root):
    """A save folder that is read-only before the start: the game refuses to start (exit 2) with
    one message naming the folder, and leaves the save in it as it was."""
    mount("-t", "tmpfs", "-o", "size=16m", "tmpfs", root)
    save = os.path.join(root, "save")
    game = Game(exe, save)
    game.send("pref int Before 1")
    code, _ = game.finish()
    check(code == 0, "first run exit code %d" % code)
    mount("--bind", save, save)
    mount("-o", "remount,bind,ro", save)
    game = Game(exe, save)
    code, err = game.finish()
    check(code == 2, "exit code %d, not 2, on a read-only save folder" % code)
    said = [line for line in err if save in line]
    check(len(said) == 1 and "Read-only" in said[0], "one message naming the folder:\n" +
          "\n".join(err))
    umount(save)
    check(stored(os.path.join(save, "prefs.db")).get("Before") == 1, "the save is untouched")


def case_removed(exe, root):
    """The save folder removed while the game runs: the game notices within a few seconds even
    with nothing new to write, makes the folder and the file again with every entry, and keeps
    writing there; a second removal is mended the same way."""
    save = os.path.join(root, "save")
    game = Game(exe, save)
    game.start_at_level(5)
    game.send("pref int Before 1", "pref flush")
    level = game.play_level()
    check(level == 6, "level %s" % level)
    shutil.rmtree(save)
    game.send("wait 6")
    check(game.ask("prefs-state")["inPlace"] is True, "the file is made again")
    check(os.path.exists(os.path.join(save, "prefs.db")), "the file is back")
    entries = stored(os.path.join(save, "prefs.db"))
    check(entries.get("Before") == 1 and entries.get("NormalLevelNumber") == 6,
          "the new file holds what the old one did, with no new change: %s" % sorted(entries))
    shutil.rmtree(save)
    game.send("pref int After 3", "pref flush")
    check(game.ask("prefs-state") == {"pending": False, "failedFlushes": 0, "inPlace": True},
          "the next flush makes it again")
    code, err = game.finish()
    check(code == 0, "exit code %d" % code)
    check(not notices(err), "nothing failed, so no failure notice:\n" + "\n".join(err))
    check(sum("went away while the game ran" in line for line in err) == 2,
          "one warning per removal:\n" + "\n".join(err))
    entries = stored(os.path.join(save, "prefs.db"))
    check(entries.get("Before") == 1 and entries.get("After") == 3 and
          entries.get("NormalLevelNumber") == 6, "every entry is in the file")
    # The lock of the folder made again still keeps a second copy out.
    game = Game(exe, save)
    code, _ = game.finish()
    check(code == 0, "a later start opens the mended folder")


def case_removed_with_parent_read_only(exe, root):
    """The folder removed and its parent read-only, so it cannot be made again at once: the game
    plays on and says so once; when the parent is writable again the folder comes back."""
    mount("-t", "tmpfs", "-o", "size=16m", "tmpfs", root)
    parent = os.path.join(root, "parent")
    save = os.path.join(parent, "save")
    os.makedirs(parent)
    game = Game(exe, save)
    game.start_at_level(5)
    game.send("pref int Before 1", "pref flush")
    game.ask("prefs-state")
    shutil.rmtree(save)
    mount("-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", parent)
    game.send("wait 6", "pref int During 2", "pref flush")
    state = game.ask("prefs-state")
    check(state["pending"] and not state["inPlace"], "cannot be made again yet: %s" % state)
    level = game.play_level()
    check(level == 6, "the game plays on (level %s)" % level)
    umount(parent)
    game.send("wait 6")
    check(game.ask("prefs-state")["pending"] is False, "made again once it can be")
    code, err = game.finish()
    check(code == 0, "exit code %d" % code)
    check(len(notices(err)) == 1 and save in notices(err)[0],
          "one notice naming the folder:\n" + "\n".join(err))
    entries = stored(os.path.join(save, "prefs.db"))
    check(entries.get("Before") == 1 and entries.get("During") == 2 and
          entries.get("NormalLevelNumber") == 6, "every entry is in the file")


# name: (case, whether it mounts)
CASES = {
    "full_disk": (case_full_disk, True),
    "full_at_exit": (case_full_at_exit, True),
    "read_only": (case_read_only, True),
    "read_only_at_start": (case_read_only_at_start, True),
    "removed": (case_removed, False),
    "removed_parent_read_only": (case_removed_with_parent_read_only, True),
}


def main():
    in_private_namespace()
    exe = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or list(CASES)
    no_mount = can_mount()
    failed = skipped = 0
    for name in names:
        case, mounts = CASES[name]
        if mounts and no_mount:
            skipped += 1
            print("skipped %s: %s" % (name, no_mount))
            continue
        root = tempfile.mkdtemp(prefix="plankfall-storage-")
        try:
            case(exe, root)
            print("ok      " + name)
        except (Failure, AssertionError, subprocess.CalledProcessError, queue.Empty,
                sqlite3.Error) as e:
            failed += 1
            print("FAILED  %s: %s" % (name, e))
        finally:
            subprocess.run(["umount", "-R", root], capture_output=True)
            shutil.rmtree(root, ignore_errors=True)
    print("%d passed, %d failed, %d skipped" % (len(names) - failed - skipped, failed, skipped))
    if failed:
        return 1
    return SKIP if skipped == len(names) else 0


if __name__ == "__main__":
    sys.exit(main())
