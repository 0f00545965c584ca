#!/usr/bin/env python3
"""Writes the seed corpora of the save-file fuzz targets, valid and damaged
files of both kinds, into corpus/high_scores/ and corpus/options/ beside this
script. The output is committed; run again after changing a seed here.

    python3 tests/fuzz/make_corpus.py
"""

import math
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def record(name: bytes, score: int) -> bytes:
    return bytes([len(name)]) + name + struct.pack("<i", score)


def table(entries) -> bytes:
    return b"".join(record(name, score) for name, score in entries)


DEFAULTS = table((b"Morvu", 1000 * (i + 1)) for i in range(10))

ODD_NAMES = table([
    (b"", 0),
    (b"A", -1),
    (b"  :  ", -2147483648),
    (b"new\nline", 2147483647),
    (b"\x00\x00\x00", 7),
    (bytes(range(128, 256))[:40], 123456),
    (b"\xff" * 255, 99999),
    (b"ABCDEFGHIJKLMNOPQR", 10000),
    (b"0123456789", -5000),
    (b"%s%n%d", 42),
])

LONGEST = table((bytes([65 + i]) * 255, i) for i in range(10))


def high_score_seeds():
    yield "defaults", DEFAULTS
    yield "odd_names", ODD_NAMES
    yield "all_empty_names", table((b"", i - 5) for i in range(10))
    yield "longest_names", LONGEST
    yield "trailing_bytes", DEFAULTS + b"\x05extra bytes after the tenth record"
    yield "empty", b""
    yield "one_byte", b"\x05"
    yield "cut_in_first_name", DEFAULTS[:3]
    yield "cut_in_first_score", DEFAULTS[:8]
    yield "cut_before_last_record", DEFAULTS[:90]
    yield "cut_in_last_score", DEFAULTS[:99]
    yield "length_past_the_end", b"\xff" + b"short"
    yield "longest_cut_short", LONGEST[:-1]


def options(effects: float, music: float, flag: int) -> bytes:
    return struct.pack("<ffI", effects, music, flag)


def raw_options(effects_bits: int, music_bits: int, flag: int) -> bytes:
    return struct.pack("<III", effects_bits, music_bits, flag)


def float32(value: float) -> float:
    return struct.unpack("<f", struct.pack("<f", value))[0]


def stepped_down(steps: int) -> float:
    """The effects volume after Left steps from 1.0, in single precision."""
    volume = 1.0
    for _ in range(steps):
        volume = float32(volume - float32(0.1))
    return volume


def option_seeds():
    yield "defaults", options(1.0, 1.0, 0)
    yield "flag_toggled", options(1.0, 1.0, 1)
    yield "flag_257", options(0.5, 0.25, 257)
    yield "flag_256", options(0.5, 0.25, 256)
    yield "flag_all_ones", options(0.0, 0.0, 0xFFFFFFFF)
    yield "stepped_volumes", options(stepped_down(3), stepped_down(9), 0)
    yield "above_one", options(5.0, 1.5, 0)
    yield "negative", options(-1.0, -0.0, 0)
    yield "huge", options(1e30, -1e30, 0)
    yield "largest_finite", raw_options(0x7F7FFFFF, 0xFF7FFFFF, 0)
    yield "subnormal", raw_options(0x00000001, 0x80000001, 0)
    yield "infinite", options(math.inf, -math.inf, 0)
    yield "quiet_nan", raw_options(0x7FC00000, 0xFFC00000, 0)
    yield "signalling_nan", raw_options(0x7F800001, 0xFFBFFFFF, 1)
    yield "nan_and_inf", raw_options(0x7FC00000, 0x7F800000, 0)
    yield "thirteen_bytes", options(0.3, 0.6, 1) + b"\x01"
    yield "eleven_bytes", options(1.0, 1.0, 0)[:11]
    yield "eight_bytes", options(1.0, 1.0, 0)[:8]
    yield "four_bytes", options(1.0, 1.0, 0)[:4]
    yield "empty", b""


def write(folder: str, seeds) -> None:
    target = HERE / "corpus" / folder
    target.mkdir(parents=True, exist_ok=True)
    for old in target.iterdir():
        old.unlink()
    for name, data in seeds:
        (target / name).write_bytes(data)


def main() -> None:
    assert len(DEFAULTS) == 100
    write("high_scores", high_score_seeds())
    write("options", option_seeds())


if __name__ == "__main__":
    main()
