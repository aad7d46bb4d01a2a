#!/usr/bin/python3
"""Draws the program's icons from assets/images/quibelar-icon.png (512 x 512).

    /usr/bin/python3 scripts/make_icons.py

Writes assets/icons/hicolor/<N>x<N>/apps/io.quibelar.Quibelar.png for the
hicolor sizes a desktop looks for, and host/windows/quibelar.ico with the
256, 48, 32 and 16 pixel images the Windows resource file names. Run it again
when the icon changes; the outputs are kept in the repository so that a build
needs no imaging library.
"""
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parent.parent
SOURCE = ROOT / "assets/images/quibelar-icon.png"
HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
ICO_SIZES = (256, 48, 32, 16)


def main():
    icon = Image.open(SOURCE).convert("RGBA")
    for size in HICOLOR_SIZES:
        folder = ROOT / f"assets/icons/hicolor/{size}x{size}/apps"
        folder.mkdir(parents=True, exist_ok=True)
        icon.resize((size, size), Image.LANCZOS).save(folder / "io.quibelar.Quibelar.png", optimize=True)
    icon.save(ROOT / "host/windows/quibelar.ico", sizes=[(size, size) for size in ICO_SIZES])


if __name__ == "__main__":
    main()
