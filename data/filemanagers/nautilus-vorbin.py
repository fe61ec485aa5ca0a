# Vorbin's entries in the right-click menu of Files (Nautilus), loaded by
# nautilus-python: "Hash with Vorbin" for files, "Check with Vorbin" for
# checksum lists, "Make a checksum list…" for one folder and "Compare with
# Vorbin" for two. The names go to vorbin as arguments of their own, never
# through a shell, and after "--", so that no name is read as an option.
import subprocess

from gi.repository import GObject, Nautilus

# The types Vorbin installs for checksum lists (share/mime/packages).
CHECKSUM_LIST_TYPES = ("text/x-checksum-list", "text/x-sfv")


def local_path(file):
    """The file's path (str or bytes, as the bindings give it); None when
    the file is not on a local file system."""
    location = file.get_location()
    return location.get_path() if location is not None else None


def start_vorbin(options, paths):
    subprocess.Popen(["vorbin", *options, "--", *paths], stdin=subprocess.DEVNULL, start_new_session=True)


# Each entry: its name, label, tip and the options before "--".
HASH = ("Hash", "Hash with Vorbin", "Hash the selected files in Vorbin", [])
CHECK = ("Check", "Check with Vorbin", "Check the files the selected lists name", ["--check"])
MAKE_LIST = ("MakeList", "Make a checksum list…", "Make a checksum list of the files below this folder",
             ["--make-list"])
COMPARE = ("Compare", "Compare with Vorbin", "Compare the two folders by content", ["--compare"])


def entries_for(files):
    """The entries offered for a selection of local files."""
    folders = [file.is_directory() for file in files]
    if not any(folders):
        lists = all(any(file.is_mime_type(kind) for kind in CHECKSUM_LIST_TYPES) for file in files)
        return [HASH, CHECK] if lists else [HASH]
    if all(folders):
        return {1: [MAKE_LIST], 2: [COMPARE]}.get(len(files), [])
    return []


class VorbinMenu(GObject.GObject, Nautilus.MenuProvider):
    # Nautilus 43 (API 4.0) passes the files alone; earlier versions pass the
    # window first.
    def get_file_items(self, *arguments):
        files = arguments[-1]
        paths = [local_path(file) for file in files]
        if not files or None in paths:
            return []
        items = []
        for name, label, tip, options in entries_for(files):
            item = Nautilus.MenuItem(name="Vorbin::" + name, label=label, tip=tip)
            item.connect("activate", lambda _item, options=options: start_vorbin(options, paths))
            items.append(item)
        return items
