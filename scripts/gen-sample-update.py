#!/usr/bin/env python3
"""Writes the sample service's update package for this program's edition,
tests/support/service-data/sample/files/ArdenixDudOD-V1.1.08.zip: what a newer version looks
like to the program (its version file and its notes). No publisher's signature goes with it
(the publisher's private key is not in the repository), so the shipped updater refuses it; a
package signed by a test key is the tests' business (tests/program/UpdateRoadsTest.cpp)."""
import pathlib
import zipfile

VERSION = "V1.1.08"
ENTRIES = [
    ("ArdenixDudOD.version", VERSION + "\r\n"),
    ("UpdateNotes.txt", VERSION + "：切割记录带图纸编号，分享码即时可用。\r\n"),
]


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    package = root / "tests/support/service-data/sample/files" / f"ArdenixDudOD-{VERSION}.zip"
    with zipfile.ZipFile(package, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in ENTRIES:
            entry = zipfile.ZipInfo(name, date_time=(2024, 7, 1, 10, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o100644 << 16
            archive.writestr(entry, text.encode("utf-8"))
    print(package)


if __name__ == "__main__":
    main()
