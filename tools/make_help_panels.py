#!/usr/bin/env python3
"""Writes the tutorial's panels (resources/Prefabs/PlayScene/Help/*.json) and the pieces of its
guides on the board (resources/Prefabs/PlayScene/HelpGuide/*.json).

Every panel is Sunny's speech bubble with a title and a few wrapped words, in one of four forms:
  intro    the screen dimmed, the bubble in the middle and NEXT: read before playing on
  guide    the bubble over the top bar or the bottom bar, on the side away from the highlighted
           cells (the level files say where those are), with SKIP while the hand shows a move, or
           GOT IT
  booster  the screen dimmed but for the booster's button, which the bubble's arrow points at
  map      the bubble over the level popup on the world map, with GOT IT
Layout is in canvas units of the 720 x 1280 reference screen (see make_play_scene.py).
Run: python3 tools/make_help_panels.py
"""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_play_scene import BROWN, CREAM, image, node, text, write  # noqa: E402

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Levels")
HELP = "Prefabs/PlayScene/Help/"
GUIDE = "Prefabs/PlayScene/HelpGuide/"
PINK = "#e0457f"
STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

# The highlighted cells of each guided step (as the tutorial controller's step records have them),
# to put the bubble on the other side of the board.
CELLS = {
    (1, 2): [14, 5, 6, 7], (2, 1): [30, 22, 31, 32, 33], (2, 2): [31, 32, 33, 42],
    (3, 1): [14, 22, 20, 21, 30, 38], (3, 2): [46, 38, 45, 47], (3, 3): [26, 18, 17, 19, 10, 2],
    (3, 4): [34, 26, 33, 35], (4, 1): [36, 37, 21, 29, 45, 53], (4, 2): [52, 53], (5, 1): [42, 43],
    (7, 2): [30], (9, 1): list(range(15, 48)), (12, 2): list(range(54, 62)),
    (13, 2): [1, 2, 6, 7] + list(range(63, 72)), (15, 2): [1, 8, 15, 22, 29, 36, 43, 50],
    (16, 1): list(range(24, 56)), (18, 2): [40], (25, 2): [3, 66],
    (31, 1): list(range(21, 35)) + list(range(42, 63)), (61, 1): [14, 17, 20] + list(range(42, 49)),
    (76, 1): list(range(26, 30)) + list(range(57, 63)),
}

# The booster bar's buttons, left to right (x in the bar, make_play_scene.booster_bar).
BOOSTER_X = {7: -240, 12: -120, 15: 0, 18: 120, 25: 240}

# (level, step): (form, title, words, button). Button: "next" (NEXT / GOT IT) or "skip".
PANELS = {
    (1, 1): ("intro", "WELCOME!", "Hi, I'm Sunny! Swap two cookies that sit side by side to line up "
             "three of the same colour.", "NEXT"),
    (1, 2): ("guide", "LINE UP THREE", "Slide the red cookie up into the top row to make a line of three.", "SKIP"),
    (1, 3): ("guide", "WELL DONE!", "Every line you clear counts. Collect 15 red cookies to win!", "GOT IT"),
    (2, 1): ("guide", "FOUR IN A ROW", "Line up four cookies and they bake a striped cookie!", "SKIP"),
    (2, 2): ("guide", "FIRE IT!", "Match the striped cookie with two more to blast its whole column.", "SKIP"),
    (2, 3): ("guide", "SUPER!", "Make more striped cookies and fire them to win.", "GOT IT"),
    (3, 1): ("guide", "MAKE AN L", "Match five cookies in an L shape to bake a bomb!", "SKIP"),
    (3, 2): ("guide", "BOOM!", "Match the bomb in a line to set it off.", "SKIP"),
    (3, 3): ("guide", "MAKE A T", "A T shape bakes an X cookie. Give it a try!", "SKIP"),
    (3, 4): ("guide", "ONE MORE", "Swap here to line up three more cookies.", "SKIP"),
    (3, 5): ("guide", "GREAT JOB!", "Now fire 2 bombs and collect the green cookies to win.", "GOT IT"),
    (4, 1): ("guide", "FIVE IN A ROW", "Line up five cookies to bake a rainbow cookie!", "SKIP"),
    (4, 2): ("guide", "RAINBOW!", "Swap the rainbow with a cookie to clear every cookie of that colour.", "SKIP"),
    (4, 3): ("guide", "AMAZING!", "Rainbows are mighty. Use 2 of them to win this level!", "GOT IT"),
    (5, 1): ("guide", "DOUBLE BLAST", "Swap two special cookies together for a giant blast!", "SKIP"),
    (5, 2): ("guide", "WOW!", "Mix special cookies whenever you can.", "GOT IT"),
    (6, 1): ("hint", "STUCK?", "Tap the light bulb and I'll show you a good move.", "GOT IT"),
    (7, 1): ("booster", "HAMMER TIME!", "Here's a free hammer! Tap it to smash any one piece.", "SKIP"),
    (7, 2): ("guide", "SMASH!", "Now tap the caged cookie to break it free.", "SKIP"),
    (9, 1): ("guide", "WAFFLES!", "Make matches on the waffles to clear them away.", "GOT IT"),
    (12, 1): ("booster", "ROW BLASTER", "A free row blaster! Tap it, then tap a row to clear it.", "SKIP"),
    (12, 2): ("guide", "CLEAR THE ROW", "Tap the chocolate row to blast it all away.", "SKIP"),
    (13, 1): ("intro", "TASTY TREATS", "Bring the treats down to the bottom of the board to collect them.",
              "NEXT"),
    (13, 2): ("guide", "DOWN THEY GO", "Treats leave the board through the exits under the bottom row.",
              "GOT IT"),
    (15, 1): ("booster", "COLUMN BLASTER", "A free column blaster! Tap it, then tap a column.", "SKIP"),
    (15, 2): ("guide", "CRACK THE CANDY", "Tap the rock candy column to clear it in one go.", "SKIP"),
    (16, 1): ("guide", "MARSHMALLOWS", "Make matches next to marshmallows to pop them.", "GOT IT"),
    (18, 1): ("booster", "RAINBOW SWIRL", "A free rainbow swirl! Tap it, then tap a cookie.", "SKIP"),
    (18, 2): ("guide", "PICK A COLOUR", "Tap the glowing cookie to clear every cookie of its colour!", "SKIP"),
    (25, 1): ("booster", "THE OVEN", "A free oven! Tap it to swap any two pieces, match or not.", "SKIP"),
    (25, 2): ("guide", "SWAP ANYTHING", "Tap the treat, then the glowing cell at the bottom.", "SKIP"),
    (31, 1): ("guide", "FALL THROUGH", "Pieces fall through the empty row. Clear the waffles on both sides!",
              "GOT IT"),
    (61, 1): ("guide", "LEDGE EXITS", "Treats can leave on the ledges too, not only at the bottom.", "GOT IT"),
    (76, 1): ("guide", "THICK WAFFLES", "These waffles have three layers: match on them three times.",
              "GOT IT"),
}

MAP = {
    10: ("+5 MOVES", "Before a level you can take boosters. Five extra moves help on a tight level!"),
    20: ("RAINBOW START", "Take a rainbow cookie before the level and start with a bang!"),
    23: ("BOMB START", "Take a bomb before the level: it waits on the board for you."),
}


def level_size(level):
    with open(os.path.join(LEVELS, f"{level}.json")) as f:
        d = json.load(f)
    return d["width"], d["height"]


def side_of(level, step):
    """'top' or 'bottom': the half of the board with fewer of the step's highlighted cells."""
    cells = CELLS.get((level, step))
    if not cells:
        return "bottom"
    columns, rows = level_size(level)
    mean = sum(c // columns for c in cells) / len(cells)
    return "bottom" if mean < (rows - 1) / 2 else "top"


def button(label, action, pos, size=(190, 74), sprite="Sprites/UI/button_green"):
    return node("Next" if action == "next" else "Skip", size, pos, components=[
        image(sprite), {"type": "HelpButton", "action": action}], children=[
        node("Label", (size[0] - 20, size[1] - 16), (0, 3), components=[text(label, 30 if len(label) < 7 else 26)])])


def bubble(title, words, label, width=660, height=250, mascot="Sprites/Help/mascot"):
    """Sunny and the speech bubble; the button sits at the bubble's lower right corner."""
    action = "skip" if label == "SKIP" else "next"
    sprite = "Sprites/UI/button_blue" if action == "skip" else "Sprites/UI/button_green"
    words_box = (width - 220, height - 110)
    return [
        node("Bubble", (width, height), components=[image("Sprites/Help/bubble")]),
        node("Sunny", (160, 160), (-width / 2 + 70, 12), components=[image(mascot, raycastTarget=False)]),
        node("Title", (width - 210, 50), (70, height / 2 - 52),
             components=[text(title, 36, PINK, outline="#ffffff", align="left")]),
        node("Text", words_box, (70, -14), components=[
            dict(text(words, 28, BROWN, bold=False, outline="", align="left"), wrap=True, lineSpacing=1.05)]),
        button(label, action, (width / 2 - 110, -height / 2 + 10), sprite=sprite),
    ]


def mask(size=None):
    """The dimming that keeps the board out of reach while the panel is read."""
    m = node("Mask", size or (0, 0), components=[image("", [0.04, 0.02, 0.08, 0.6])])
    if size is None:
        m["components"][0].update(STRETCH)
    return m


def panel_root(name, anchor, pos, size, children, arrow=False):
    settings = {"type": "HelpPopup"}
    if arrow:
        settings["arrow"] = "Arrow"
    return {"name": name, "position": [pos[0], pos[1], 0],
            "components": [{"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
                            "pivot": [0.5, 0.5], "sizeDelta": list(size)}, settings],
            "children": children}


def intro(name, title, words, label):
    root = panel_root(name, (0.5, 0.5), (0, 0), (0, 0), [mask(), node("Panel", (660, 300), (0, 40), children=bubble(
        title, words, label, height=300))])
    root["components"][0].update(STRETCH)
    return root


def guide(name, level, step, title, words, label):
    # Over the top bar, or over the booster bar and the hint button: while a step is shown they
    # matter less than the board, which the bubble leaves almost whole.
    if side_of(level, step) == "top":
        anchor, y = (0.5, 1), -150
    else:
        anchor, y = (0.5, 0), 150
    wink = label == "GOT IT"
    return panel_root(name, anchor, (0, y), (660, 250),
                      bubble(title, words, label, mascot="Sprites/Help/mascot_wink" if wink else "Sprites/Help/mascot"))


def booster(name, level, title, words, label):
    # Placed in the booster bar (640 x 120, its centre 80 units over the screen's foot), just before
    # the button: the dimming covers the screen, the button is drawn over it.
    x = BOOSTER_X[level]
    arrow = node("Arrow", (64, 80), (x, 110), components=[image("Sprites/Help/arrow_down", raycastTarget=False)])
    return panel_root(name, (0.5, 0.5), (0, 0), (640, 120), [
        mask((2400, 4000)), node("Panel", (660, 250), (0, 330), children=bubble(title, words, label)), arrow],
        arrow=True)


def hint(name, title, words, label):
    # Over the hint button at the screen's lower right (make_play_scene: 300, 200 from the foot's
    # middle); no dimming, so the button below it stays in reach.
    arrow = node("Arrow", (64, 80), (300, 300), anchor=(0.5, 0),
                 components=[image("Sprites/Help/arrow_down", raycastTarget=False)])
    root = panel_root(name, (0.5, 0.5), (0, 0), (0, 0), [
        node("Panel", (660, 250), (0, 480), anchor=(0.5, 0), children=bubble(title, words, label)), arrow],
        arrow=True)
    root["components"][0].update(STRETCH)
    return root


def map_panel(name, title, words):
    # Over the level popup, which fills the middle of the screen.
    return panel_root(name, (0.5, 1), (0, -150), (660, 250),
                      bubble(title, words, "GOT IT", mascot="Sprites/Help/mascot_wink"))


def guide_pieces():
    # A highlight cuts a hole in the darkening (it masks only the darkening's own sorting place);
    # the outline rims the hole; the tap indicator rings a cell and taps it.
    write(GUIDE + "HelpTile", {"name": "HelpTile", "components": [
        {"type": "SpriteMask", "sprite": "Sprites/Tiles/mask", "size": [0.96, 0.96], "isCustomRange": True,
         "backSortingLayer": "UI", "backSortingOrder": -1, "frontSortingLayer": "UI", "frontSortingOrder": 0}]})
    write(GUIDE + "HelpTileLine", {"name": "HelpTileLine", "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Help/tile_outline", "sortingLayer": "UI", "order": 10,
         "size": [1.04, 1.04], "maskInteraction": "none"},
        {"type": "CurveAnimation", "duration": 1.2, "loop": True, "alpha": [[0, 0.75], [0.5, 1], [1, 0.75]]}]})
    write(GUIDE + "HandScreen", {"name": "HandScreen", "components": [], "children": [
        {"name": "Ring", "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Help/tap_ring", "sortingLayer": "UI", "order": 20,
             "size": [1.1, 1.1], "maskInteraction": "none"},
            {"type": "CurveAnimation", "duration": 1.0, "loop": True,
             "scale": [[0, 0.7], [0.6, 1.15, "easeOutQuad"], [1, 1.15]], "alpha": [[0, 1], [0.6, 0.6], [1, 0]]}]},
        {"name": "Hand", "position": [0.28, -0.42, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Help/hand", "sortingLayer": "UI", "order": 21,
             "size": [0.9, 1.08], "maskInteraction": "none"},
            {"type": "CurveAnimation", "duration": 1.0, "loop": True,
             "scale": [[0, 1], [0.25, 0.85, "easeOutQuad"], [0.5, 1, "easeOutQuad"], [1, 1]]}]}]})


def main():
    for (level, step), (form, title, words, label) in PANELS.items():
        name = f"Level{level}Step{step}"
        if form == "intro":
            p = intro(name, title, words, label)
        elif form == "booster":
            p = booster(name, level, title, words, label)
        elif form == "hint":
            p = hint(name, title, words, label)
        else:
            p = guide(name, level, step, title, words, label)
        write(HELP + name, p)
    for level, (title, words) in MAP.items():
        name = f"Level{level}BeginStep1"
        write(HELP + name, map_panel(name, title, words))
    guide_pieces()


if __name__ == "__main__":
    main()
