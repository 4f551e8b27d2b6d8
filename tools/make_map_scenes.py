#!/usr/bin/env python3
"""Writes the six world map scenes (resources/Scenes/2.MapScene_World1..6.json) and the map's
templates (resources/Prefabs/MapScene/...): the level button, path dot, props, avatar, the
current-level effect, the level popup and the map's settings popup.

Each world is one long scroll content holding a winding path of dots and the world's 500 level
buttons, spread evenly along the path, and props beside it; behind it the world's background
picture is stacked along the path camera's travel. The content is as tall as the world's canvas
limit plus one screen, and the background spans the camera limit plus one screen, which is what
keeps the camera's travel (scenes/LineMapCameraController) in step with the buttons'.

Layout is in canvas units of the 720 x 1280 reference screen, y up (see make_play_scene.py).
Run: python3 tools/make_map_scenes.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_play_scene import BROWN, ROOT, WHITE, frame_popup, image, node, text, write  # noqa: E402
from make_scenes import button  # noqa: E402
from make_social_screens import leaderboard_strip  # noqa: E402
import json  # noqa: E402

LEVELS = 500
# Camera limit (world units) and canvas limit (canvas units) of each world; the game has the same
# table (scenes/MapWorlds.cpp).
LIMITS = [(660, 52700), (453, 36350), (528.3, 42354), (670, 53703), (670, 53703), (670, 53703)]
WORLD_NAMES = ["Cookie Meadow", "Caramel Desert", "Frosted Peaks", "Chocolate Forest", "Candy Sea", "Starry Night"]
SCREEN_H = 1280
WORLD_UNITS_PER_SCREEN = 16.0  # the camera's orthographic size is 8
# A background segment overlaps the next by a hair (no seam) and keeps its picture's own aspect
# (720 x 1280), so the window copies its raster as it is instead of squeezing it every frame.
SEGMENT_H = WORLD_UNITS_PER_SCREEN + 0.02
SEGMENT_W = round(SEGMENT_H * 720 / 1280, 4)
BOTTOM = (0.5, 0)
FIRST_Y = 300      # level 1, above the world's name plate
TOP_MARGIN = 320   # above the last level, below the content's top
AMPLITUDE = 215    # how far the path swings either side of the middle
# Between two buttons' centres; a button right above another clears its stars.
MIN_GAP = 125
CLEAR_X, CLEAR_Y = 110, 130
MAP = "Prefabs/MapScene/"


def path_curve(world, period):
    """The path as a function y -> x: a winding line whose swing grows and shrinks a little along
    the world, so that no two stretches of it look the same."""
    def x(y):
        swing = AMPLITUDE * (0.88 + 0.12 * math.sin(y / 1900.0 + world))
        return swing * math.sin(2 * math.pi * (y - FIRST_Y) / period + 0.5 * math.sin(y / 1300.0 + world * 0.7))
    return x


def clear_of(p, placed):
    """A button at p keeps clear of the buttons placed before it, the stars below them included."""
    for q in placed[-8:]:
        dx, dy = abs(p[0] - q[0]), abs(p[1] - q[1])
        if math.hypot(dx, dy) < MIN_GAP or (dx < CLEAR_X and dy < CLEAR_Y):
            return False
    return True


def place_buttons(x, top, count, step=3.0):
    """Buttons along the path from FIRST_Y upwards, each at the first point of the path that keeps
    clear of the ones before it; at most `count`, none above `top`."""
    placed = [(x(FIRST_Y), FIRST_Y)]
    y = FIRST_Y
    while y < top and len(placed) < count:
        y += step
        p = (x(y), y)
        if clear_of(p, placed):
            placed.append(p)
    return placed


def world_buttons(world, height):
    """The world's 500 buttons on the widest winding (longest period) that still holds them all
    below the content's top."""
    top = height - TOP_MARGIN

    def fits(period):
        return len(place_buttons(path_curve(world, period), top, LEVELS)) >= LEVELS

    # The more room a world has, the wider its path may wind. (How many buttons a path holds does
    # not grow steadily with its winding, so the periods are tried from the widest down.)
    lo = 3000
    while lo > 300 and not fits(lo):
        lo -= 200
    while not fits(lo):
        lo -= 10
    for finer in range(lo + 190, lo, -10):
        if fits(finer):
            lo = finer
            break
    x = path_curve(world, lo)
    buttons = place_buttons(x, top, LEVELS)
    assert len(buttons) == LEVELS, "world %d: the path holds only %d buttons" % (world, len(buttons))
    return x, top, buttons


def write_scene(path, scene):
    """A world scene holds a few thousand small objects: one line each keeps the file small and
    its diffs readable."""
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)

    def dump(o):
        return json.dumps(o, separators=(",", ":"))

    def lines(o, depth):
        # Containers with many children are opened up, everything else is written on one line.
        kids = o.get("children", [])
        if len(kids) < 8:
            return ["  " * depth + dump(o)]
        head = dict(o)
        del head["children"]
        out = ["  " * depth + dump(head)[:-1] + ',"children":[']
        for k, child in enumerate(kids):
            sub = lines(child, depth + 1)
            if k + 1 < len(kids):
                sub[-1] += ","
            out += sub
        out.append("  " * depth + "]}")
        return out

    text_lines = ['{"objects":[']
    for k, o in enumerate(scene["objects"]):
        sub = lines(o, 1)
        if k + 1 < len(scene["objects"]):
            sub[-1] += ","
        text_lines += sub
    text_lines.append("]}")
    with open(full, "w") as f:
        f.write("\n".join(text_lines) + "\n")


def r1(v):
    return round(v, 1)


def rect_bottom(size):
    return {"type": "RectTransform", "anchorMin": list(BOTTOM), "anchorMax": list(BOTTOM), "sizeDelta": list(size)}


def templates():
    stars = [node(f"Star{k}", (40, 40), (x, y), components=[image("Sprites/Map/star_empty", raycastTarget=False)])
             for k, x, y in [(1, -34, -44), (2, 0, -52), (3, 34, -44)]]
    write(MAP + "LevelButton", {"name": "Level", "components": [
        rect_bottom((110, 110)), image("Sprites/Map/level_locked"),
        {"type": "UILevel", "Particle": MAP + "CurrentLevelEffect"}], "children": [
        node("Number", (104, 50), (0, 6), components=[text("0", 36, WHITE, outline=BROWN)])] + stars})
    write(MAP + "PathDot", {"name": "Dot", "components": [
        rect_bottom((28, 28)), image("Sprites/Map/path_dot", raycastTarget=False)]})
    for world in range(1, 7):
        for k in range(1, 4):
            write(MAP + f"Decor/World{world}_{k}", {"name": "Decor", "components": [
                rect_bottom((190, 190)), image(f"Sprites/Map/world{world}_decor_{k}", raycastTarget=False)]})
    # The current level glows: a soft copy of its picture swells and settles behind its number,
    # and sparkles rise from it.
    write(MAP + "CurrentLevelEffect", {"name": "CurrentLevelEffect", "components": [
        {"type": "RectTransform", "sizeDelta": [110, 110]}], "children": [
        node("Halo", (120, 120), components=[
            image("Sprites/Map/level_current", [1, 1, 1, 0.45], raycastTarget=False),
            {"type": "Animator", "states": [
                {"name": "Swell", "duration": 0.7, "next": "Settle", "scaleFrom": 1.0, "scaleTo": 1.22},
                {"name": "Settle", "duration": 0.7, "next": "Swell", "scaleFrom": 1.22, "scaleTo": 1.0}]}]),
        node("Sparkles", (110, 110), components=[
            {"type": "ParticleEffect", "loop": True, "duration": 1.2, "count": 8, "color": "#fff2a8",
             "lifetime": 1.0, "speed": 0.8, "size": 0.12}])]})
    # The player's pin: the picture inside the golden frame, standing over a level button.
    write(MAP + "AvatarCharacter", {"name": "AvatarCharacter", "components": [
        {"type": "RectTransform", "anchorMin": list(BOTTOM), "anchorMax": list(BOTTOM), "sizeDelta": [120, 150]}],
        "children": [node("Body", (120, 150), (0, 60), children=[
            node("Picture", (92, 92), (0, 15), components=[image("Sprites/Map/avatar_default", raycastTarget=False)]),
            node("Frame", (120, 150), components=[image("Sprites/Map/avatar_pin", raycastTarget=False)])])]})
    level_popup()
    setting_map_popup()


def level_popup():
    stars = []
    for k, x, y in [(1, -130, 222), (2, 0, 240), (3, 130, 222)]:
        stars.append(node(f"Star{k}", (96, 96), (x, y), components=[image("Sprites/UI/star_grey")], children=[
            node("Earned", (96, 96), active=False, components=[image("Sprites/UI/star_gold")])]))
    slots = []
    for k in range(1, 5):
        slots.append(node(f"Slot{k}", (110, 100), (-180 + 120 * (k - 1), 0), active=False, children=[
            node("Icon", (64, 64), (0, 12), components=[image()]),
            node("Amount", (110, 34), (0, -36), components=[text("0", 26, BROWN, outline="")])]))
    # The three pre-level boosters: the picture on its holder, the stock in a badge (or a plus
    # when it is empty), a tick when chosen, and a lock with its level until it is unlocked.
    boosters = []
    for k, (icon, x) in enumerate([("booster_five_moves", -150), ("booster_begin_rainbow", 0),
                                   ("booster_begin_bomb", 150)], 1):
        boosters.append(node(f"Booster{k}", (104, 104), (x, -170), components=[
            image("Sprites/UI/booster_backdrop"), {"type": "AnimatedButton"},
            {"type": "PopupOpener", "popupPrefab": MAP + f"Popups/BeginBooster{k}Popup"}], children=[
            node("Icon", (82, 82), components=[image(f"Sprites/UI/{icon}", raycastTarget=False)]),
            node("Badge", (44, 44), (36, -34), components=[image("Sprites/UI/target_slot", BROWN, raycastTarget=False)],
                 children=[node("Number", (40, 32), (0, 0), components=[text("0", 24)])]),
            node("Plus", (44, 44), (36, -34), active=False, components=[image("Sprites/UI/plus", raycastTarget=False)]),
            node("Tick", (52, 52), (36, -34), active=False, components=[image("Sprites/UI/tick", raycastTarget=False)]),
            node("Locked", (104, 104), active=False, components=[image("Sprites/UI/booster_backdrop", "#8a8094",
                                                                         raycastTarget=False)], children=[
                node("Lock", (54, 54), (0, 14), components=[image("Sprites/UI/lock", raycastTarget=False)]),
                node("Text", (110, 44), (0, -28), components=[dict(text("", 18, WHITE, outline=BROWN), wrap=True)])])]))
    play = node("PlayButton", (300, 110), (0, -300), components=[image("Sprites/UI/button_play"), {"type": "AnimatedButton"},
                                                          {"type": "SceneTransition", "scene": "3.PlayScene",
                                                           "duration": 1.0, "color": [0, 0, 0, 1]}])
    popup = frame_popup("LevelPopup", "LEVEL", children=stars + [
        node("Cake", (120, 120), (0, 118), components=[image("Cakes/cake_1_4")]),
        node("TargetText", (500, 56), (0, 28), components=[dict(text("", 28, BROWN, outline=""), wrap=True, bestFit=True,
                                                                 minFontSize=18)]),
        node("Targets", (500, 106), (0, -62), components=[image("Sprites/UI/popup_inner_panel")], children=slots),
        node("Boosters", (500, 130), (0, -170), children=boosters),
        play,
        node("Close", (90, 90), (255, 315), components=[image("Sprites/UI/button_close"), {"type": "AnimatedButton"}])])
    # The boosters' holder is only a group: the buttons are its children.
    popup["children"][-3]["children"] = boosters
    for b in boosters:
        b["position"][1] = 0
    # The number beside the ribbon's word.
    popup["children"][1]["children"][0]["components"][1]["text"] = "LEVEL"
    popup["children"][1]["children"][0]["position"] = [-70, 8, 0]
    popup["children"][1]["children"][0]["components"][0]["sizeDelta"] = [200, 60]
    popup["children"][1]["children"].append(node("Number", (180, 60), (90, 8), components=[text("0001", 40)]))
    settings = {"type": "UILevelPopup", "levelText": "Ribbon/Number", "star1": "Star1/Earned", "star2": "Star2/Earned",
                "star3": "Star3/Earned", "cake": "Cake", "targetText": "TargetText", "playButton": "PlayButton",
                "closeButton": "Close"}
    for k in range(1, 5):
        settings[f"targetSlot{k}"] = f"Targets/Slot{k}"
        settings[f"target{k}"] = f"Targets/Slot{k}/Icon"
        settings[f"target{k}Amount"] = f"Targets/Slot{k}/Amount"
    for k in range(1, 4):
        b = f"Boosters/Booster{k}"
        settings.update({f"boosterButton{k}": b, f"booster{k}": f"{b}/Icon", f"tick{k}": f"{b}/Tick",
                         f"add{k}": f"{b}/Plus", f"number{k}": f"{b}/Badge/Number", f"numberHolder{k}": f"{b}/Badge",
                         f"locked{k}": f"{b}/Locked", f"lockedText{k}": f"{b}/Locked/Text",
                         f"beginBooster{k}Popup": b})
    popup["components"].append(settings)
    # The level's scores among friends, under the frame.
    popup["children"].append(leaderboard_strip())
    write(MAP + "Popups/LevelPopup", popup)


def switch(name, sprite, x, off_sprite):
    return node(name, (110, 110), (x, 20), components=[
        image(sprite), {"type": "AnimatedButton"}, {"type": "SpriteSwapper", "enabledSprite": sprite,
                                                    "disabledSprite": off_sprite},
        {"type": "MusicButton" if name == "Music" else "SoundButton"}])


def setting_map_popup():
    music, sound = switch("Music", "Sprites/UI/music_on", -80, "Sprites/UI/music_off"), \
        switch("Sound", "Sprites/UI/sound_on", 80, "Sprites/UI/sound_off")
    for s in (music, sound):
        s["position"][1] = 90
    # Rate us opens the store page; feedback writes to the support mailbox, and a bubble points at
    # it the first time the map opens.
    feedback = button("Feedback", (240, 96), (130, -60), "Sprites/UI/button_blue", "FEEDBACK", 32)
    feedback["children"].append(node("NewBubble", (90, 50), (95, 45), active=False, components=[
        image("Sprites/UI/button_red", raycastTarget=False),
        {"type": "Animator", "states": [
            {"name": "Hide_NotifReport", "duration": 0.6, "next": "Settle", "scaleFrom": 0.6, "scaleTo": 1.15},
            {"name": "Settle", "duration": 0.6, "next": "Hide_NotifReport", "scaleFrom": 1.15, "scaleTo": 0.9}]}],
        children=[node("Label", (80, 40), (0, 3), components=[text("NEW", 22)])]))
    popup = frame_popup("SettingMapPopup", "SETTINGS", "Sprites/UI/popup_frame_small", (600, 540), [
        music, sound,
        button("Rate", (240, 96), (-130, -60), "Sprites/UI/button_green", "RATE US", 32,
               extra=[{"type": "RateButton", "place": "map"}]),
        feedback,
        node("Version", (500, 36), (0, -180), components=[text("", 26, "#8a5a30", outline="")]),
        node("Close", (90, 90), (255, 225), components=[image("Sprites/UI/button_close"), {"type": "AnimatedButton"}])])
    popup["components"].append({"type": "UISettingMap", "txVersion": "Version", "closeButton": "Close",
                                "musicButton": "Music", "soundButton": "Sound"})
    popup["components"].append({"type": "TheEmailController", "sendButton": "Feedback",
                                "animReport": "Feedback/NewBubble", "supportAddress": "support@tellimoor.test"})
    write(MAP + "Popups/SettingMapPopup", popup)


def hud_button(name, sprite, pos, anchor, size=92, components=()):
    return node(name, (size, size), pos, anchor=anchor, components=[image(sprite), {"type": "AnimatedButton"}] +
                list(components))


def hud(world):
    """The fixed panels over the map: totals and settings along the top, the other screens' buttons
    down both sides, the way to the neighbouring worlds and back to the current level at the
    bottom corners."""
    top_left, top_right = (0, 1), (1, 1)
    children = [
        node("TopPanel", (720, 150), (0, -75), anchor=(0.5, 1), components=[image("Sprites/Map/top_panel",
                                                                                raycastTarget=False)]),
        hud_button("BtnLives", "Sprites/Map/btn_lives", (60, -60), top_left, 84),
        node("StarBar", (220, 61), (-110, -60), anchor=(0.5, 1), components=[image("Sprites/Map/star_bar")],
             children=[node("Amount", (150, 44), (20, 0), components=[text("0", 30, WHITE, outline=BROWN)])]),
        node("CoinBar", (220, 61), (130, -60), anchor=(0.5, 1), components=[image("Sprites/UI/coin_bar")],
             children=[node("Amount", (150, 44), (20, 0), components=[text("0", 30, WHITE, outline=BROWN),
                                                                      {"type": "NumberCoin"}]),
                       node("BtnShop", (54, 54), (112, 0), components=[
                           image("Sprites/UI/button_add_coins"), {"type": "AnimatedButton"},
                           {"type": "OpenPopupButton", "popupPrefab": MAP + "Popups/ShopPopupMap"}])]),
        hud_button("BtnSettings", "Sprites/Map/btn_settings", (-56, -60), top_right, 84),
    ]
    for k, (name, sprite) in enumerate([("BtnDailyRewards", "btn_daily_rewards"), ("BtnLuckySpin", "btn_lucky_spin"),
                                        ("BtnFreeCoins", "btn_free_coins"), ("BtnPacks", "btn_packs")]):
        b = hud_button(name, "Sprites/Map/" + sprite, (60, -220 - k * 104), top_left)
        # The notice badges: a free spin ready, a day's reward to claim.
        if name in ("BtnDailyRewards", "BtnLuckySpin"):
            b["children"] = [node("Badge", (40, 40), (32, 32), active=False,
                                  components=[image("Sprites/Economy/badge", raycastTarget=False)])]
        if name == "BtnLuckySpin":
            b["components"].append({"type": "LuckySprinButton", "pObjNotif": "Badge"})
        children.append(b)
    for k, (name, sprite) in enumerate([("BtnProfile", "btn_profile"), ("BtnFriends", "btn_friends"),
                                        ("BtnRankings", "btn_rankings")]):
        children.append(hud_button(name, "Sprites/Map/" + sprite, (-60, -220 - k * 104), top_right))
    # The number of friend requests waiting, on the friends button.
    friends = next(c for c in children if c["name"] == "BtnFriends")
    friends["components"].append({"type": "FriendButtonNotif", "pObjNotif": "Badge", "txWaitAcceptNotif": "Badge/Number"})
    friends["children"] = friends.get("children", []) + [
        node("Badge", (46, 46), (32, 32), active=False, components=[image("Sprites/Social/badge", raycastTarget=False)],
             children=[node("Number", (40, 34), (0, 2), components=[text("0", 24, WHITE, outline=BROWN)])])]
    transition = {"type": "SceneTransition", "scene": "2.MapScene", "duration": 1.0, "color": [0, 0, 0, 1]}
    if world < 6:
        children.append(hud_button(f"BtnToWorld{world + 1}", "Sprites/Map/btn_world_up", (-60, -560), top_right, 110,
                                   [{"type": "SwitchWorldController", "pEFromWorld": world, "pEToWorld": world + 1},
                                    transition]))
    if world > 1:
        children.append(hud_button(f"BtnToWorld{world - 1}", "Sprites/Map/btn_world_down", (-60, 90), (1, 0), 110,
                                   [{"type": "SwitchWorldController", "pEFromWorld": world, "pEToWorld": world - 1},
                                    transition]))
    children.append(hud_button("FoundTarget", "Sprites/Map/btn_found_target", (60, 90), (0, 0)))
    login = node("BtnLogin", (150, 70), (-90, 210), anchor=(1, 0), components=[image("Sprites/UI/button_blue"),
                                                                             {"type": "AnimatedButton"}],
                 children=[node("Label", (130, 50), (0, 4), components=[text("LOG IN", 28, WHITE, outline=BROWN)])])
    children.append(login)
    panel = node("HUD", (0, 0), children=children)
    panel["components"][0].update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    return panel


def content(world, height):
    x_of, top, buttons = world_buttons(world, height)
    dots = []
    for (x1, y1), (x2, y2) in zip(buttons, buttons[1:]):
        for t in (0.4, 0.6):
            dots.append({"prefab": MAP + "PathDot", "position": [r1(x1 + (x2 - x1) * t), r1(y1 + (y2 - y1) * t), 0]})
    # Props stand on the side the path has swung away from, every few hundred units, alternating
    # their kind, and never on a button.
    decor = []
    y = FIRST_Y + 180
    k = 0
    while y < top:
        px = x_of(y)
        side = -1 if px > 0 else 1
        x = side * 250
        if all(math.hypot(bx - x, by - y) > 160 for bx, by in buttons[max(0, int((y - FIRST_Y) / (top - FIRST_Y) * LEVELS) - 12):
                                                                      int((y - FIRST_Y) / (top - FIRST_Y) * LEVELS) + 12]):
            scale = 0.8 + 0.25 * ((k * 7) % 5) / 4
            decor.append({"prefab": MAP + f"Decor/World{world}_{k % 3 + 1}", "position": [x, r1(y), 0],
                          "scale": [r1(scale * 10) / 10, r1(scale * 10) / 10, 1]})
            k += 1
        y += 430 + 90 * ((k * 3) % 4)
    plate = node("WorldPlate", (460, 108), (0, 150), anchor=BOTTOM, components=[
        image("Sprites/UI/popup_ribbon", raycastTarget=False)], children=[
        node("Title", (400, 50), (0, 8), components=[text(f"WORLD {world}: {WORLD_NAMES[world - 1].upper()}", 30)])])
    level_objects = [plate] + [{"prefab": MAP + "LevelButton", "name": f"Level{k + 1}", "position": [r1(x), r1(y), 0]}
                               for k, (x, y) in enumerate(buttons)]
    full = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

    def layer(name, children):
        # Pivot at the bottom like the content's, so a child's local height is its height on the map.
        o = node(name, (0, 0), pivot=BOTTOM, children=children)
        o["components"][0].update(full)
        return o

    content = node("Content", (720, height), anchor=BOTTOM, pivot=BOTTOM, children=[
        layer("Path", dots), layer("Decor", decor), layer("levels", level_objects), layer("Avatars", [])])
    return content


def scene(world):
    camera_limit, canvas_limit = LIMITS[world - 1]
    height = int(canvas_limit + SCREEN_H)
    # Background segments stacked from the bottom of the first screen to the top of the last.
    segments = int(math.ceil((camera_limit + WORLD_UNITS_PER_SCREEN) / WORLD_UNITS_PER_SCREEN)) + 1
    background = {"name": "WorldBackground", "children": [
        {"name": f"Segment{k}", "position": [0, k * WORLD_UNITS_PER_SCREEN, 5], "components": [
            {"type": "SpriteRenderer", "sprite": f"Sprites/Map/world{world}_bg", "sortingLayer": "Background",
             "size": [SEGMENT_W, SEGMENT_H], "maskInteraction": "none"}]} for k in range(segments)]}
    # The clear picture takes the presses between the buttons, so a drag anywhere scrolls.
    scroll_view = node("ScrollView", (0, 0), components=[
        image("", [0, 0, 0, 0]), {"type": "RectMask2D"}, {"type": "UIScrollViewport"},
        {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True, "movementType": "elastic",
         "inertia": True, "decelerationRate": 0.135}], children=[content(world, height)])
    # The viewport is the reference screen (UIScrollViewport keeps it so), centred on the canvas.
    scroll_view["components"][0]["sizeDelta"] = [720, 1280]
    openers = node("Openers", (0, 0), children=[
        {"name": name, "components": [{"type": "PopupOpener", "popupPrefab": prefab}] if prefab else
         [{"type": "PopupOpener"}]}
        for name, prefab in [("LevelPopup", MAP + "Popups/LevelPopup"), ("SettingMapPopup", MAP + "Popups/SettingMapPopup"),
                             ("MyInfor", MAP + "Popups/MyInfor"), ("FriendsList", MAP + "Popups/FriendsList"),
                             ("RankList", MAP + "Popups/RankList"), ("Shop", MAP + "Popups/ShopPopupMap"),
                             ("FreeCoinByVideo", "Prefabs/Economy/FreeCoinByVideo"), ("LifePopup", ""),
                             ("DailyRewardsPopup", "Prefabs/Economy/DailyRewardsPopup"),
                             ("LuckySpinPopup", "Prefabs/Economy/LuckySpinPopup"),
                             ("PackagePopup", MAP + "Popups/PackagePopup")]])
    map_scene = {"type": "MapScene", "prefAvataCharacter": MAP + "AvatarCharacter", "objMainCamera": "Main Camera",
                 "levelPopup": "Openers/LevelPopup", "settingMapPopup": "Openers/SettingMapPopup",
                 "myInforPopup": "Openers/MyInfor", "friendsListPopup": "Openers/FriendsList",
                 "rankListPopup": "Openers/RankList", "shopPopup": "Openers/Shop",
                 "videoFreeCoinPopup": "Openers/FreeCoinByVideo", "lifePopup": "Openers/LifePopup",
                 "dailyRewardsPopup": "Openers/DailyRewardsPopup", "luckySpinPopup": "Openers/LuckySpinPopup",
                 "packagePopup": "Openers/PackagePopup",
                 "coinText": "HUD/CoinBar/Amount", "starText": "HUD/StarBar/Amount", "foundTarget": "HUD/FoundTarget",
                 "levels": "ScrollView/Content/levels", "scrollContent": "ScrollView/Content",
                 "pObjAvataParrent": "ScrollView/Content/Avatars",
                 "coinButton": "HUD/BtnFreeCoins", "lifeButton": "HUD/BtnLives",
                 "dailyRewardsButton": "HUD/BtnDailyRewards", "settingMapButton": "HUD/BtnSettings",
                 "luckySpinButton": "HUD/BtnLuckySpin", "packageButton": "HUD/BtnPacks",
                 "myInforButton": "HUD/BtnProfile", "friendsListButton": "HUD/BtnFriends",
                 "rankListButton": "HUD/BtnRankings"}
    objects = [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "orthographicSize": WORLD_UNITS_PER_SCREEN / 2, "isMain": True,
             "backgroundColor": "#2a1d33"},
            {"type": "LineMapCameraController", "container": "MapScene/ScrollView/Content"}]},
        background,
        {"name": "MapScene", "components": [
            {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5},
            {"type": "Canvas", "sortingOrder": 0}, map_scene,
            {"type": "LoginFB", "loginfbbt": "HUD/BtnLogin", "loginScreen": "Prefabs/Online/LoginScreen",
             "popupCanvas": "CanvasUIPopup"}],
         "children": [scroll_view, hud(world), openers, {"prefab": "Prefabs/Economy/RatePanel"}]},
        {"name": "ScreenReport", "components": [{"type": "AnalyticsScreen", "home": False, "banner": False}]},
        {"name": "CanvasUIPopup", "components": [
            {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5},
            {"type": "Canvas", "sortingOrder": 20}], "children": [
            # The tutorial's explanation of the pre-level boosters, shown beside the level popup.
            {"name": "Help", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                 "sizeDelta": [0, 0]}, {"type": "NewHelpController", "bIsOnMap": True}]}]},
        {"name": "BackgroundMusic", "components": [{"type": "AudioSource", "loop": True, "volume": 0.6},
                                                   {"type": "BackgroundMusic"}]},
        # Back closes the topmost popup through its close button, else leaves for the home screen.
        {"name": "BackKey", "components": [{"type": "BackKeyRouter", "action": "scene", "scene": "1.HomeScene"}]},
    ]
    write_scene(f"Scenes/2.MapScene_World{world}", {"objects": objects})


if __name__ == "__main__":
    templates()
    for w in range(1, 7):
        scene(w)
