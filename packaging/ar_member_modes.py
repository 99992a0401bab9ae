#!/usr/bin/env python3
"""Sets the mode of every member of an ar archive (a .deb) to 0644, in place, as dpkg-deb
writes them, whatever the umask of the tool that made it."""
import sys

MAGIC = b"!<arch>\n"
HEADER = 60  # name 16, time 12, owner 6, group 6, mode 8, size 10, end 2
MODE = slice(40, 48)
SIZE = slice(48, 58)
END = b"`\n"

with open(sys.argv[1], "r+b") as archive:
    if archive.read(len(MAGIC)) != MAGIC:
        sys.exit(f"{sys.argv[1]}: not an ar archive")
    offset = len(MAGIC)
    while True:
        archive.seek(offset)
        header = archive.read(HEADER)
        if not header:
            break
        if len(header) != HEADER or header[SIZE.stop :] != END:
            sys.exit(f"{sys.argv[1]}: a broken member header at byte {offset}")
        archive.seek(offset + MODE.start)
        archive.write(b"100644".ljust(MODE.stop - MODE.start))
        size = int(header[SIZE])
        offset += HEADER + size + size % 2  # members start on even bytes
