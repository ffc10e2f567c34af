#!/usr/bin/python3
"""Draws the picture-list download box's three pictures in the small boxes' style.

MESSAGEBOXES/F21_IL.PNG is the question (Yes and No sit 99 px above the
lower edge; the game's check boxes are centred at (83, 185) and (83, 208)
with their labels to the right), MESSAGEBOXES/F23_IL.PNG the failure box
(OK 79 px above the lower edge, the never-download check box at (84, 165)):
in both the check boxes close the body's well, the buttons right under it
and WORKING/F02.PNG the working box: the spinner turns centred 9 px below
its middle, Cancel sits 30 px above its lower edge and the game writes the
count of received pictures into the well at (269, 204)-(289, 224), painted
RGB(63, 124, 189) as the game fills it. Frames come from
make_small_box_images.small_box, so text, labels and plaques match the
other boxes.

Run with Debian's python3 (it needs PIL):  /usr/bin/python3 tools/make_download_box_images.py
The outputs are committed under data/MAIN/GAME/IMAGES/; the build does not
run this script.
"""
import os
import sys

from PIL import ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_box_images import save  # noqa: E402
from make_small_box_images import LABEL, TEXT, font, shadowed, small_box  # noqa: E402

CHECK_LABEL_ALWAYS = (83, 185, "Always download new pictures")
CHECK_LABEL_NEVER = (83, 208, "Never download new pictures")
FAILURE_CHECK_LABEL_NEVER = (84, 165, "Never download new pictures")
COUNT_WELL = (269, 204, 289, 224)
COUNT_FILL = (63, 124, 189)
# The wells end 20 px under their last check box; the raised button rows
# sit below them.
QUESTION_WELLS = [(10, 72, 465, 228)]
FAILURE_WELLS = [(10, 72, 465, 185)]


def footnote(image, y, text):
    draw = ImageDraw.Draw(image)
    shadowed(draw, ((image.width - 5) // 2, y), text, font(12), TEXT, "ma")


def question():
    box = small_box(360, "NEW PICTURES",
                    ["New puzzle pictures may be waiting on",
                     "the picture server. Fetch them now?",
                     "",
                     "Your own pictures and packs stay as they are."],
                    [], CHECK_LABEL_ALWAYS, QUESTION_WELLS)
    x, y, text = CHECK_LABEL_NEVER
    shadowed(ImageDraw.Draw(box), (x + 18, y), text, font(13), LABEL, "lm")
    footnote(box, 300, "You can change this later in the options.")
    return box


def failure():
    box = small_box(300, "NO PICTURES",
                    ["The picture server could not be reached.",
                     "Your pictures are as they were;",
                     "try again another time."],
                    [], FAILURE_CHECK_LABEL_NEVER, FAILURE_WELLS)
    footnote(box, 250, "You can change this later in the options.")
    return box


def working():
    box = small_box(320, "NEW PICTURES", ["Fetching new pictures...", "Press Cancel to stop."], [], None)
    draw = ImageDraw.Draw(box)
    left, top, right, bottom = COUNT_WELL
    shadowed(draw, (left - 8, (top + bottom) // 2), "Pictures received:", font(13), LABEL, "rm")
    draw.rectangle((left - 3, top - 3, right + 2, bottom + 2), fill=(6, 10, 22))
    draw.rectangle((left - 2, top - 2, right + 1, bottom + 1), outline=(150, 190, 240))
    draw.rectangle((left, top, right - 1, bottom - 1), fill=COUNT_FILL)
    return box


def main():
    save(question(), "MESSAGEBOXES", "F21_IL.PNG")
    save(failure(), "MESSAGEBOXES", "F23_IL.PNG")
    save(working(), "WORKING", "F02.PNG")


if __name__ == "__main__":
    main()
