"""The file managers' right-click entries, as installed into a temporary
prefix: each entry's command line, expanded for a selection as its file
manager expands it, starts a stand-in vorbin (first on PATH, recording its
arguments) with the option and then the selected names exactly, whatever
bytes they hold; each entry is offered for the selections it is meant for;
Dolphin's service menus are executable after a user's install; and the
extension for nautilus-python, loaded with stand-ins for its bindings,
offers its entries for the right selections and hands the names to
subprocess as a list.
    file_managers.py BUILD_FOLDER
"""
import importlib.util
import os
import shlex
import stat
import subprocess
import sys
import tempfile
import types
from pathlib import Path

# Names a shell, a desktop entry or an option parser could take apart.
NAMES = [b"a b.txt", b"it's \"q\".txt", b"-rf", b"--check", b"caf\xe9.txt"]

# Each entry: where it is installed under share/, how its manager reads it,
# the options before "--", and how many items it takes (None: one or more).
ENTRIES = [
    ("kio/servicemenus/vorbin-files.desktop", "dolphin", [], None),
    ("kio/servicemenus/vorbin-lists.desktop", "dolphin", ["--check"], None),
    ("kio/servicemenus/vorbin-folder.desktop", "dolphin", ["--make-list"], 1),
    ("kio/servicemenus/vorbin-two-folders.desktop", "dolphin", ["--compare"], 2),
    ("nemo/actions/vorbin-hash.nemo_action", "nemo", [], None),
    ("nemo/actions/vorbin-check.nemo_action", "nemo", ["--check"], None),
    ("nemo/actions/vorbin-make-list.nemo_action", "nemo", ["--make-list"], 1),
    ("nemo/actions/vorbin-compare.nemo_action", "nemo", ["--compare"], 2),
    ("Thunar/sendto/vorbin-hash.desktop", "thunar", [], None),
    ("Thunar/sendto/vorbin-check.desktop", "thunar", ["--check"], None),
    ("Thunar/sendto/vorbin-make-list.desktop", "thunar", ["--make-list"], 1),
]

failures = []


def fail(message):
    failures.append(message)
    print(f"file_managers: {message}", file=sys.stderr)


def key_file(path):
    """The groups of a desktop entry or Nemo action: {group: {key: value}},
    values unescaped as the desktop entry format's strings are."""
    groups, group = {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("["):
            group = groups.setdefault(line.strip()[1:-1], {})
            continue
        key, value = line.split("=", 1)
        unescaped, index = "", 0
        while index < len(value):
            if value[index] == "\\" and index + 1 < len(value):
                unescaped += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}[value[index + 1]]
                index += 2
            else:
                unescaped += value[index]
                index += 1
        group[key.strip()] = unescaped
    return groups


def desktop_exec(action, paths):
    """The argument vector of a desktop entry's Exec for local files, by the
    Desktop Entry Specification: arguments split at blanks, double quotes
    with \\" \\` \\$ \\\\ inside, and the field codes %f (one file), %F (each
    file an argument of its own) and %% standing alone."""
    command = action["Exec"]
    arguments, word, quoted, index, has_word = [], "", False, 0, False
    while index < len(command):
        char = command[index]
        if quoted and char == "\\" and command[index + 1] in '"`$\\':
            word += command[index + 1]
            index += 2
            continue
        if char == '"':
            quoted, has_word = not quoted, True
        elif char == " " and not quoted:
            if has_word:
                arguments.append(word)
            word, has_word = "", False
        else:
            word, has_word = word + char, True
        index += 1
    if has_word:
        arguments.append(word)
    argv = []
    for argument in arguments:
        if argument == "%F":
            argv += paths
        elif argument == "%f":
            if len(paths) != 1:
                raise ValueError("%f with more than one file")
            argv += paths
        elif "%" in argument.replace("%%", ""):
            raise ValueError(f"a field code inside an argument: {argument}")
        else:
            argv.append(os.fsencode(argument.replace("%%", "%")))
    return argv


def nemo_exec(action, paths):
    """The argument vector Nemo starts for an action: each path with its
    quotes escaped by a backslash, and its blanks too under EscapeSpaces=true,
    joined by blanks in place of %F; the line is then split as GLib's
    g_shell_parse_argv splits it (a shell's words, quotes and backslashes,
    without expansions). Newer releases escape backslashes, tabs and line
    breaks as well, which none of NAMES holds."""
    if action.get("EscapeSpaces") != "true" or "Quote" in action:
        raise ValueError("Nemo would split names at blanks or quote them unescaped")
    inserted = []
    for path in paths:
        text = os.fsdecode(path)
        for special in ("'", '"', " "):
            text = text.replace(special, "\\" + special)
        inserted.append(text)
    line = action["Exec"].replace("%F", " ".join(inserted))
    return [os.fsencode(word) for word in shlex.split(line)]


def declared_count(manager, groups, action):
    """How many items the entry's file says its manager offers it for
    (None: one or more), or a string that is no such count."""
    if manager == "dolphin":
        wanted = groups["Desktop Entry"].get("X-KDE-RequiredNumberOfUrls")
        return int(wanted) if wanted else None
    if manager == "nemo":
        return {"notnone": None, "s": 1, "2": 2}.get(action["Selection"], action["Selection"])
    # Thunar offers an entry whose Exec takes one file (%f) for one item only.
    return 1 if "%f" in action["Exec"].split() else None


def check_entries(share, work, env):
    files = work / "files"
    folders = work / "folders"
    for folder in (files, folders):
        folder.mkdir()
    for name in NAMES:
        open(os.fsencode(files) + b"/" + name, "wb").close()
        os.mkdir(os.fsencode(folders) + b"/" + name)
    file_paths = [os.fsencode(files) + b"/" + name for name in NAMES]
    folder_paths = [os.fsencode(folders) + b"/" + name for name in NAMES]
    record = work / "arguments"
    for where, manager, options, count in ENTRIES:
        path = share / where
        if not path.is_file():
            fail(f"{where} is not installed")
            continue
        groups = key_file(path)
        if manager == "dolphin":
            entry = groups["Desktop Entry"]
            action = groups["Desktop Action " + entry["Actions"].rstrip(";")]
            if entry.get("Type") != "Service" or not path.stat().st_mode & stat.S_IXUSR:
                fail(f"{where} is no executable service menu")
        elif manager == "nemo":
            action = groups["Nemo Action"]
        else:
            action = groups["Desktop Entry"]
            if subprocess.run(["desktop-file-validate", str(path)]).returncode != 0:
                fail(f"{where} is not a valid desktop entry")
        if declared_count(manager, groups, action) != count:
            fail(f"{where} is offered for {declared_count(manager, groups, action)} items, not {count}")
        if count is None:
            selections = [file_paths]
        else:
            selections = [folder_paths[index:index + count] for index in range(len(NAMES) - count + 1)]
        expand = nemo_exec if manager == "nemo" else desktop_exec
        for selection in selections:
            try:
                argv = expand(action, selection)
            except ValueError as error:
                fail(f"{where}: {error}")
                break
            record.unlink(missing_ok=True)
            subprocess.run(argv, env=env, check=True)
            got = record.read_bytes().split(b"\0")[:-1] if record.exists() else None
            expected = [os.fsencode(option) for option in options] + [b"--"] + selection
            if argv[0] != b"vorbin" or got != expected:
                fail(f"{where} started {argv[0]!r} with {got!r}, not vorbin with {expected!r}")


class FakeFile:
    """What nautilus-python gives for a file: its location's path (str or
    bytes, or None for a file that is not local), whether it is a folder,
    its type."""

    def __init__(self, path, folder=False, kind="text/plain"):
        self.path, self.folder, self.kind = path, folder, kind

    def get_location(self):
        return types.SimpleNamespace(get_path=lambda: self.path)

    def is_directory(self):
        return self.folder

    def is_mime_type(self, kind):
        return kind == self.kind


class FakeMenuItem:
    def __init__(self, name, label, tip):
        self.label, self.handlers = label, []

    def connect(self, signal, handler, *data):
        self.handlers.append((signal, handler, data))

    def activate(self):
        for signal, handler, data in self.handlers:
            if signal == "activate":
                handler(self, *data)


def check_nautilus(share):
    path = share / "nautilus-python/extensions/vorbin.py"
    repository = types.ModuleType("gi.repository")
    repository.GObject = types.SimpleNamespace(GObject=type("GObject", (), {}))
    repository.Nautilus = types.SimpleNamespace(MenuProvider=type("MenuProvider", (), {}), MenuItem=FakeMenuItem)
    gi = types.ModuleType("gi")
    gi.repository = repository
    sys.modules.update({"gi": gi, "gi.repository": repository})
    loading = importlib.util.spec_from_file_location("vorbin_extension", path)
    extension = importlib.util.module_from_spec(loading)
    loading.loader.exec_module(extension)
    started = []
    subprocess.Popen = lambda argv, **options: started.append((argv, options))

    # The bindings give a path as str, its bytes not UTF-8 escaped as
    # surrogates, or as bytes.
    paths = ["/d/" + os.fsdecode(name) if index % 2 else b"/d/" + name for index, name in enumerate(NAMES)]
    lists = [FakeFile(path, kind="text/x-checksum-list") for path in paths[:3]] + [
        FakeFile(paths[3], kind="text/x-sfv")
    ]
    cases = [
        ("files", [FakeFile(path) for path in paths], {"Hash with Vorbin": []}),
        ("checksum lists", lists, {"Hash with Vorbin": [], "Check with Vorbin": ["--check"]}),
        ("a list and a file", lists[:1] + [FakeFile(paths[4])], {"Hash with Vorbin": []}),
        ("one folder", [FakeFile(paths[2], True)], {"Make a checksum list…": ["--make-list"]}),
        ("two folders", [FakeFile(path, True) for path in paths[:2]], {"Compare with Vorbin": ["--compare"]}),
        ("three folders", [FakeFile(path, True) for path in paths[:3]], {}),
        ("a file and a folder", [FakeFile(paths[0]), FakeFile(paths[1], True)], {}),
        ("a file not on this machine", [FakeFile(None)], {}),
    ]
    provider = extension.VorbinMenu()
    for case, selection, offered in cases:
        # Nautilus 43 passes the files alone, earlier versions a window first.
        for arguments in ([selection], [object(), selection]):
            items = provider.get_file_items(*arguments)
            if [item.label for item in items] != list(offered):
                fail(f"Files offers {[item.label for item in items]} for {case}, not {list(offered)}")
                continue
            for item in items:
                started.clear()
                item.activate()
                argv = [os.fsencode(argument) for argument in started[0][0]] if len(started) == 1 else None
                expected = [b"vorbin", *(os.fsencode(o) for o in offered[item.label]), b"--"] + [
                    os.fsencode(file.path) for file in selection
                ]
                if argv != expected or started[0][1].get("shell"):
                    fail(f"Files' {item.label} for {case} started {started}, not {expected} (no shell)")


def main():
    build = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        prefix = work / "prefix"
        env = {key: value for key, value in os.environ.items() if key != "DESTDIR"}
        subprocess.run(["cmake", "--install", build, "--prefix", str(prefix)], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        stand_in = work / "bin" / "vorbin"
        stand_in.parent.mkdir()
        stand_in.write_text("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$VORBIN_ARGUMENTS\"\n")
        stand_in.chmod(0o755)
        env.update(PATH=f"{stand_in.parent}:{os.environ['PATH']}", VORBIN_ARGUMENTS=str(work / "arguments"))
        check_entries(prefix / "share", work, env)
        check_nautilus(prefix / "share")
    if failures:
        sys.exit(f"file_managers: {len(failures)} failures")
    print(f"file_managers: {len(ENTRIES)} entries and the Files extension passed")


main()
