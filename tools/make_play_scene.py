#!/usr/bin/env python3
"""Writes the play scene (resources/Scenes/3.PlayScene.json) and its popup templates
(resources/Prefabs/PlayScene/Popups/*.json, Prefabs/PlayScene/UI/*.json).

Layout is in canvas units of the 720 x 1280 reference screen: y up, each object placed by its
anchors and position (see engine/render/RectTransform.h). The pictures are those listed in
resources/Sprites/UI/README.md. Run: python3 tools/make_play_scene.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
COLORS = ["Blue", "Green", "Orange", "Purple", "Red", "Yellow"]
WHITE = "#ffffff"
CREAM = "#fff4dc"
BROWN = "#5a2e12"
TOP = (0.5, 1)


def write(path, obj):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "sizeDelta": list(size)}, [pos[0], pos[1], 0]


def node(name, size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), components=(), children=(), active=True):
    r, p = rect(size, pos, anchor, pivot)
    o = {"name": name, "position": p, "components": [r] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def image(sprite="", color=WHITE, **extra):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size, color=WHITE, bold=True, outline="#3a1a08", align="center"):
    t = {"type": "Text", "text": value, "fontSize": size, "color": color, "bold": bold}
    if outline:  # none for dark text on a light panel
        t["outlineColor"] = outline
    t["alignment"] = align
    return t


def popup_animator(scale_from=0.6):
    return {"type": "Animator", "states": [
        {"name": "Open", "duration": 0.35, "next": "Opened", "scaleFrom": scale_from, "scaleTo": 1},
        {"name": "Opened"},
        {"name": "Close", "duration": 0.3, "scaleFrom": 1, "scaleTo": 0},
        {"name": "Closed", "duration": 0.5, "scaleFrom": 1, "scaleTo": 0}]}


def top_bar():
    # Placed from the bar's top edge, where the picture's panels are. The right-hand well holds the
    # moves on its upper row and the targets in one row under them, each number below its icon;
    # UITarget centres the slots a level uses in the row.
    slots = []
    for k in range(1, 5):
        x = 225 + 56 * (k - 2.5)
        slots.append(node(f"Slot{k}", (54, 76), (x, -124), anchor=TOP, children=[
            node("Back", (50, 50), (0, 11), components=[image("Sprites/UI/target_slot")]),
            node("Icon", (40, 40), (0, 11), components=[image()]),
            node("Amount", (56, 26), (0, -26), components=[text("0", 22)]),
            node("Tick", (26, 26), (16, -8), active=False, components=[image("Sprites/UI/tick")]),
            node("Effect", (50, 50), (0, 11), components=[{"type": "ParticleEffect", "playOnAwake": False, "count": 10,
                                                          "color": "#ffe9a0", "lifetime": 0.5, "speed": 1.5}]),
        ]))

    def star_slider(k, value):
        return node(f"Slide{k}", (250, 30), (-215, -156), anchor=TOP, components=[{"type": "Slider", "value": value}], children=[
            node("Handle", (38, 38), components=[image("Sprites/UI/star_grey")]),
            node("Burst", (60, 60), components=[{"type": "ParticleEffect", "playOnAwake": False, "count": 14,
                                                "color": "#ffd84a", "lifetime": 0.7, "speed": 2}])])

    bar = node("TopBar", (720, 240), (0, 0), anchor=(0.5, 1), pivot=(0.5, 1),
               components=[image("Sprites/UI/top_bar")], children=[
        node("LevelTitle", (110, 30), (-275, -40), anchor=TOP, components=[text("LEVEL", 22, CREAM)]),
        node("Level", (120, 36), (-170, -40), anchor=TOP, components=[text("0001", 30)]),
        node("Score", (230, 40), (-215, -88), anchor=TOP, components=[text("0", 34, "#ffe28a")]),
        node("Gauge", (250, 30), (-215, -156), anchor=TOP, components=[image("Sprites/UI/gauge_back")], children=[
            node("Fill", (250, 30), components=[image("Sprites/UI/gauge_fill", imageType="filled", fillMethod="horizontal",
                                                      fillAmount=0)])]),
        star_slider(1, 0.33), star_slider(2, 0.66), star_slider(3, 1.0),
        node("Cake", (130, 130), (0, -100), anchor=TOP, components=[image("Cakes/cake_1_1")]),
        node("MovesPlate", (70, 70), (172, -55), anchor=TOP, components=[image("Sprites/UI/moves_counter")], children=[
            node("Moves", (66, 40), (0, 0), components=[text("0", 32), {"type": "descreamove"}]),
            node("MovesTitle", (110, 26), (96, 0), components=[text("MOVES", 22, CREAM, align="left")])]),
    ] + slots)
    ui_top = {"type": "UITop", "levelText": "TopBar/Level", "scoreText": "TopBar/Score",
              "movesText": "TopBar/MovesPlate/Moves", "progess": "TopBar/Gauge/Fill", "cake": "TopBar/Cake",
              "progressStar1": "TopBar/Slide1/Handle", "progressStar2": "TopBar/Slide2/Handle",
              "progressStar3": "TopBar/Slide3/Handle", "pSlide1": "TopBar/Slide1", "pSlide2": "TopBar/Slide2",
              "pSlide3": "TopBar/Slide3", "GetStar1": "TopBar/Slide1/Burst", "GetStar2": "TopBar/Slide2/Burst",
              "GetStar3": "TopBar/Slide3/Burst"}
    ui_target = {"type": "UITarget"}
    for k in range(1, 5):
        ui_target[f"target{k}"] = f"TopBar/Slot{k}/Icon"
        ui_target[f"target{k}Amount"] = f"TopBar/Slot{k}/Amount"
        ui_target[f"target{k}Tick"] = f"TopBar/Slot{k}/Tick"
        ui_target[f"GetItem{k}"] = f"TopBar/Slot{k}/Effect"
    return bar, ui_top, ui_target


BOOSTER_NAMES = ("Single Booster", "Row Booster", "Column Booster", "Rainbow Booster", "Oven Booster")


def booster_bar():
    names = list(zip(BOOSTER_NAMES, ("single", "row", "column", "rainbow", "oven"),
                     ("booster_single", "booster_row", "booster_column", "booster_rainbow", "booster_oven")))
    buttons = []
    settings = {"type": "Booster"}
    for k, (name, key, icon) in enumerate(names):
        x = -240 + k * 120
        buttons.append(node(name, (104, 104), (x, 0), active=False,
                            components=[image("Sprites/UI/booster_backdrop"), {"type": "AnimatedButton"}], children=[
            node("Active", (120, 120), active=False, components=[image("Sprites/UI/booster_backdrop", "#fff29a")]),
            node("Icon", (80, 80), components=[image(f"Sprites/UI/{icon}", raycastTarget=False)]),
            node("Badge", (42, 42), (34, -34), components=[image("Sprites/UI/target_slot", BROWN, raycastTarget=False)]),
            node("Amount", (34, 30), (34, -34), components=[text("0", 22)]),
            node("Plus", (40, 40), (34, -34), active=False, components=[image("Sprites/UI/plus", raycastTarget=False)])]))
        settings[f"{key}Booster"] = name
        settings[f"{key}Active"] = f"{name}/Active"
        settings[f"{key}Amount"] = f"{name}/Amount"
        settings[f"{key}_PlusBtn"] = f"{name}/Plus"
        settings[f"{key}BoosterPopup"] = name.replace(" ", "") + "Popup"  # written by make_popups.py
    return node("Booster", (640, 120), (0, 80), anchor=(0.5, 0), components=[settings], children=buttons)


def landscape_places():
    places = [{"path": "CanvasUITop/Booster", "anchor": [0, 0.5], "position": [130, 0], "size": [120, 560]},
              {"path": "CanvasUITop/HintButton", "anchor": [1, 0.5], "position": [-130, -150]}]
    for k, name in enumerate(BOOSTER_NAMES):
        places.append({"path": f"CanvasUITop/Booster/{name}", "anchor": [0.5, 0.5], "position": [0, 220 - k * 110]})
    return places


def frame_popup(name, title, frame="Sprites/UI/popup_frame", size=(600, 720), children=(), ribbon=True):
    parts = [node("Frame", size, components=[image(frame)])]
    if ribbon:
        parts.append(node("Ribbon", (560, 130), (0, size[1] / 2 - 20), components=[image("Sprites/UI/popup_ribbon")],
                          children=[node("Title", (460, 60), (0, 8), components=[text(title, 40)])]))
    return {"name": name, "components": [rect(size)[0], {"type": "Popup"}, popup_animator()],
            "children": parts + list(children)}




def target_popup():
    # Four slots in a row, hidden until the popup shows and centres the ones the level uses.
    slots = []
    for k in range(1, 5):
        slots.append(node(f"Slot{k}", (110, 170), (-180 + 120 * (k - 1), 0), active=False, children=[
            node("Icon", (90, 90), (0, 22), components=[image()]),
            node("Amount", (110, 56), (0, -52), components=[text("0", 38, BROWN, outline="")]),
            node("Tick", (44, 44), (0, -52), active=False, components=[image("Sprites/UI/tick")]),
            node("Effect", (90, 90), (0, 22), components=[{"type": "ParticleEffect", "playOnAwake": False, "count": 10,
                                                         "color": "#ffe9a0", "lifetime": 0.5, "speed": 1.5}]),
        ]))
    settings = {"type": "UITargetPopup"}
    for k in range(1, 5):
        settings[f"target{k}"] = f"Panel/Slot{k}/Icon"
        settings[f"target{k}Amount"] = f"Panel/Slot{k}/Amount"
        settings[f"target{k}Tick"] = f"Panel/Slot{k}/Tick"
        settings[f"GetItem{k}"] = f"Panel/Slot{k}/Effect"
        settings[f"objTarget{k}"] = f"Panel/Slot{k}/Icon"
        settings[f"transTarGet{k}Top"] = f"CanvasUITop/TopBar/Slot{k}/Icon"
    popup = frame_popup("TargetPopup", "TARGETS", "Sprites/UI/popup_frame_small", (600, 440), [
        node("Panel", (500, 220), (0, -30), components=[image("Sprites/UI/popup_inner_panel")], children=slots)])
    popup["components"].append(settings)
    return popup


# The fade back to the world map last shown.
TO_MAP = {"type": "SceneTransition", "scene": "2.MapScene", "duration": 1.0, "color": [0, 0, 0, 1]}


def pause_popup():
    """The pause popup: the level, the music and sound switches, back to the map, replay, play on."""
    def switch(name, x, on, off, kind):
        return node(name, (110, 110), (x, 60), components=[
            image(on), {"type": "AnimatedButton"}, {"type": "SpriteSwapper", "enabledSprite": on, "disabledSprite": off},
            {"type": kind}])
    popup = frame_popup("SettingsPopup", "PAUSED", "Sprites/UI/popup_frame_small", (600, 520), [
        node("Level", (400, 44), (0, 150), components=[text("Level", 34, BROWN, outline="")]),
        switch("Music", -80, "Sprites/UI/music_on", "Sprites/UI/music_off", "MusicButton"),
        switch("Sound", 80, "Sprites/UI/sound_on", "Sprites/UI/sound_off", "SoundButton"),
        node("Map", (240, 90), (-130, -120), components=[image("Sprites/UI/button_blue"), {"type": "AnimatedButton"},
                                                         TO_MAP], children=[
            node("Label", (220, 60), (0, 4), components=[text("MAP", 36)])]),
        node("Replay", (240, 90), (130, -120), components=[image("Sprites/UI/button_orange"), {"type": "AnimatedButton"}],
             children=[node("Label", (220, 60), (0, 4), components=[text("REPLAY", 36)])]),
        node("Rate", (220, 70), (0, -208), components=[image("Sprites/UI/button_green"), {"type": "AnimatedButton"},
                                                        {"type": "RateButton", "place": "pause"}],
             children=[node("Label", (200, 44), (0, 3), components=[text("RATE US", 28)])]),
        node("Close", (90, 90), (255, 215), components=[image("Sprites/UI/button_close"), {"type": "AnimatedButton"}])])
    popup["components"].append({"type": "UISettingsPopup", "toMap": "Map", "mapButton": "Map", "replayButton": "Replay",
                                "closeButton": "Close", "levelText": "Level", "musicButton": "Music",
                                "soundButton": "Sound"})
    return popup


def popups():
    folder = "Prefabs/PlayScene/Popups/"
    write(folder + "TargetPopup", target_popup())
    write(folder + "CompletedPopup", {"name": "CompletedPopup", "components": [rect((600, 160))[0], {"type": "Popup"},
                                                                              popup_animator(0.3)],
                                      "children": [node("Ribbon", (600, 140), components=[image("Sprites/UI/popup_ribbon")],
                                                        children=[node("Title", (520, 70), (0, 8),
                                                                       components=[text("LEVEL COMPLETE!", 44)])])]})
    write(folder + "NoMatchesdPopup", {"name": "NoMatchesdPopup", "components": [rect((600, 160))[0], {"type": "Popup"},
                                                                                popup_animator(0.3)],
                                       "children": [node("Ribbon", (600, 140), components=[image("Sprites/UI/popup_ribbon")],
                                                         children=[node("Title", (520, 70), (0, 8),
                                                                        components=[text("NO MORE MOVES!", 40)])])]})
    for name, word, color in [("AmazingPopup", "AMAZING!", "#ff9ad5"), ("ExcellentPopup", "EXCELLENT!", "#8fe3ff"),
                              ("GreatPopup", "GREAT!", "#ffe066")]:
        write(folder + name, {"name": name, "components": [rect((600, 140))[0], {"type": "Popup", "backgroundColor": [0, 0, 0, 0]},
                                                           popup_animator(0.2)],
                              "children": [node("Word", (600, 120), components=[text(word, 72, color, outline=BROWN)])]})
    write(folder + "SettingsPopup", pause_popup())
    write("Prefabs/PlayScene/UI/StarGold", {"name": "StarGold", "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/UI/star_gold", "sortingLayer": "ItemFly", "size": [0.7, 0.7],
         "maskInteraction": "none"}]})
    write("Prefabs/PlayScene/UI/Plus5Moves", {"name": "Plus5Moves", "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/UI/booster_five_moves", "sortingLayer": "ItemFly", "size": [1.4, 1.4],
         "maskInteraction": "none"}], "children": [
        {"name": "Burst", "components": [{"type": "ParticleEffect", "playOnAwake": False, "color": "#ffe9a0"}]}]})
    write("Prefabs/PlayScene/UI/BonusEffect", {"name": "BonusEffect", "components": [
        {"type": "ParticleEffect", "count": 12, "color": "#ffd84a", "lifetime": 0.5, "speed": 1.5}]})
    write("Prefabs/PlayScene/UI/HintEffect", hint_effect())


def hint_effect():
    # A light under the hinted piece and a ring over its cell, pulsing together for as long as the
    # hint shows (the board removes it), so the eye goes to the move. Both keep to the piece's own
    # cell: the neighbours, which are not part of the move, look as they did.
    beat = 0.9
    glow = {"name": "Glow", "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Effects/hint_glow", "sortingLayer": "Waffle", "order": 50,
         "size": [1.15, 1.15], "maskInteraction": "none"},
        {"type": "CurveAnimation", "duration": beat, "loop": True,
         "alpha": [[0, 0.7], [0.5, 1, "easeOutQuad"], [1, 0.7, "easeInQuad"]],
         "scale": [[0, 0.8], [0.5, 1, "easeOutQuad"], [1, 0.8, "easeInQuad"]]}]}
    ring = {"name": "Ring", "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Effects/hint_ring", "sortingLayer": "Effect",
         "size": [1.0, 1.0], "maskInteraction": "none"},
        {"type": "CurveAnimation", "duration": beat, "loop": True,
         "alpha": [[0, 1], [0.5, 0.75], [1, 1]],
         "scale": [[0, 0.9], [0.5, 1, "easeOutQuad"], [1, 0.9, "easeInQuad"]]}]}
    return {"name": "HintEffect", "components": [], "children": [glow, ring]}


def coin_bar_play():
    # Shown with the win popup, over its dimmed background: the bonus coins fly into it, and its
    # plus opens the coin shop.
    return node("CoinBar", (220, 61), (0, -70), anchor=(0.5, 1), active=False,
                components=[image("Sprites/UI/coin_bar")], children=[
        node("Coin Amount", (150, 44), (20, 0), components=[text("0", 30, WHITE, outline=BROWN)]),
        node("BtnShopCoin", (58, 58), (118, 0), components=[
            image("Sprites/UI/button_add_coins"), {"type": "AnimatedButton"},
            {"type": "OpenPopupButton", "popupPrefab": "Prefabs/PlayScene/Popups/ShopPopupPlay"}])])
def tutorial_canvas():
    # The parent of the tutorial's panels (the board takes no touch while one is held down), and
    # the hand that points at interface buttons, which the tutorial moves onto the button.
    group = node("Help", (0, 0), active=False)
    group["components"][0].update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    hand = node("UIHand", (80, 96), (34, -46), active=False,
                components=[image("Sprites/Help/hand", raycastTarget=False)])
    return [group, hand]


def tutorial():
    """The tutorial's controller with its board-side pieces: the darkening over the view, the
    parents of the highlights and their outlines, and the hand that shows a swap."""
    shadow = {"name": "Shadow", "position": [0, 0, -1], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Help/shadow", "color": [0.03, 0.01, 0.06, 0.7],
         "sortingLayer": "UI", "order": 0, "size": [1, 1], "maskInteraction": "outside"},
        {"type": "BGHelpScale"}]}
    # The hand's fingertip is on its object's origin, the cell it points at.
    hand = {"name": "HandGuide", "position": [0, 0, -2], "children": [
        {"name": "Glove", "position": [0.28, -0.42, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Help/hand", "sortingLayer": "UI", "order": 30,
             "size": [0.9, 1.08], "maskInteraction": "none"}]}]}
    return {"name": "NewHelpController", "components": [
        {"type": "NewHelpController", "bIsOnMap": False, "prefHelpTile": "Prefabs/PlayScene/HelpGuide/HelpTile",
         "prefHelpTileLine": "Prefabs/PlayScene/HelpGuide/HelpTileLine",
         "prefObjHandScreen": "Prefabs/PlayScene/HelpGuide/HandScreen", "objShadow_BG": "Shadow",
         "objGroupHelpTile": "HelpTiles", "objGroupHelpTileLine": "HelpTileLines", "objHandGuide": "HandGuide",
         "objUIHandGuide": "CanvasUIPopup/UIHand", "UIHelpGroup": "CanvasUIPopup/Help"}],
        "children": [shadow, {"name": "HelpTiles"}, {"name": "HelpTileLines"}, hand]}


def opening():
    """The play screen's opening beat once the fade has gone: the bars' buttons spring in turn."""
    beats = [{"object": "CanvasUITop/PauseButton", "delay": 0.0}, {"object": "CanvasUITop/HintButton", "delay": 0.1}]
    for k, name in enumerate(["Single Booster", "Row Booster", "Column Booster", "Rainbow Booster", "Oven Booster"]):
        beats.append({"object": f"CanvasUITop/Booster/{name}", "delay": 0.15 + 0.06 * k})
    return {"name": "Opening", "components": [
        {"type": "ControllTimeLine", "objBackGround": "Background", "objTop": "CanvasUITop/TopBar",
         "objBottom": "CanvasUITop/Booster", "objSettingBtn": "CanvasUITop/PauseButton",
         "objSearchBtn": "CanvasUITop/HintButton", "playableDirector": beats}]}


def scene():
    bar, ui_top, ui_target = top_bar()
    board = {"type": "Board",
             "boomEffects": [f"Effects/Explosion ({c})" for c in COLORS],
             "collumEffects": [f"StripeAnim/StripeAnim{k}" for k in range(1, 7)],
             "rowEffects": [f"StripeAnim/StripeAnim{k}" for k in range(1, 7)],
             "xEffects": ["StripeAnim/XStripeAnim1", "StripeAnim/XStripeAnim2"] * 3,
             "rainbowEffect": "Effects/Rainbow",
             "breakerMadeEffect": "Effects/Breaker Made",
             "objEffHint": "Prefabs/PlayScene/UI/HintEffect",
             "objPlus5MovesPrefab": "Prefabs/PlayScene/UI/Plus5Moves",
             "objEffBonusPrefab": "Prefabs/PlayScene/UI/BonusEffect",
             "objTapToSkip": "CanvasUIPopup/TapToSkip", "objCoinBar": "CanvasUIPopup/CoinBar",
             "objMenuRate": "CanvasUIPopup/MenuRate"}
    objects = [
        {"name": "Main Camera", "position": [0, 0.4, -10],
         "components": [{"type": "Camera", "orthographicSize": 8.0, "isMain": True, "backgroundColor": "#3b2a4a"},
                        {"type": "SafeAreaCamera"},
                        {"type": "CameraResolution", "pCanvas_UITop_Scaler": "CanvasUITop",
                         "pCanvas_UIPopup_Scaler": "CanvasUIPopup"}]},
        {"name": "Background", "position": [0, 0.4, 5], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/UI/background_play", "sortingLayer": "Background",
             "size": [14.4, 16.0], "maskInteraction": "none"}, {"type": "ViewBackground"}]},
        {"name": "Board", "components": [board]},
        # A landscape screen has room at the sides: the boosters stand in a column on the left and
        # the hint button on the right, so the board can take the height under the top bar. This
        # comes before the board's fitter, which measures what is left.
        {"name": "LandscapeLayout", "components": [{"type": "LandscapeLayout", "places": landscape_places()}]},
        # The board as large as the room between the top bar (and the pause button) and the
        # buttons at the foot allows.
        {"name": "BoardFit", "components": [{"type": "BoardFit",
                                             "above": ["CanvasUITop/TopBar", "CanvasUITop/PauseButton"],
                                             "below": ["CanvasUITop/Booster", "CanvasUITop/HintButton"]}]},
        {"name": "BackgroundMusic", "components": [{"type": "AudioSource", "loop": True, "volume": 0.6},
                                                   {"type": "BackgroundMusic"}]},
        # The pause popup, for the pause button and the back key.
        {"name": "PauseOpener", "components": [{"type": "PausePopupOpener",
                                                "popupPrefab": "Prefabs/PlayScene/Popups/SettingsPopup"}]},
        {"name": "CanvasUITop", "components": [{"type": "CanvasScaler", "referenceResolution": [720, 1280],
                                                 "matchWidthOrHeight": 0.5},
                                                {"type": "Canvas", "sortingOrder": 10}, ui_top, ui_target],
         "children": [bar, booster_bar(),
                      node("HintButton", (96, 96), (300, 200), anchor=(0.5, 0),
                           components=[image("Sprites/UI/button_hint"), {"type": "AnimatedButton"},
                                       {"type": "BoardButton", "action": "hint"}]),
                      node("PauseButton", (80, 80), (-310, -280), anchor=(0.5, 1),
                           components=[image("Sprites/UI/button_pause"), {"type": "AnimatedButton"},
                                       {"type": "PauseButton", "opener": "PauseOpener"}])]},
        {"name": "CanvasUIPopup", "components": [{"type": "CanvasScaler", "referenceResolution": [720, 1280],
                                                   "matchWidthOrHeight": 0.5},
                                                  {"type": "Canvas", "sortingOrder": 20}],
         "children": [node("TapToSkip", (0, 0), anchor=(0, 0), active=False,
                           components=[image("", [0, 0, 0, 0]), {"type": "TapToSkip"}],
                           children=[node("Label", (600, 60), (0, -420), components=[text("TAP TO SKIP", 36)])]),
                      coin_bar_play(),
                      # Ten hints for a video when they run out; it links itself to the board.
                      {"prefab": "Prefabs/Economy/RequestHint"},
                      # The rate question after a win of a chosen level; the board shows it.
                      {"prefab": "Prefabs/Economy/MenuRate", "active": False}]},
    ]
    # The skip panel covers the whole canvas.
    objects[-1]["children"][0]["components"][0].update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    objects[-1]["children"] += tutorial_canvas()
    objects.append(tutorial())
    objects.append(opening())
    # Back opens the pause popup (closing the topmost popup first).
    objects.append({"name": "BackKey", "components": [{"type": "BackKeyRouter", "action": "popup",
                                                        "opener": "PauseOpener"}]})
    write("Scenes/3.PlayScene", {"objects": objects})
    # The same scene under the name played with the debug flag, which fades in the ordinary way.
    write("Scenes/3.PlayScene_Test", {"objects": objects})
    # The same board without its interface, for the balancing bot and the throughput benchmark:
    # nothing on screen changes the rules, and a frame without widgets is cheaper.
    plain_camera = dict(objects[0], components=objects[0]["components"][:1])  # no screen fitting either
    write("Scenes/PlaySceneBoardOnly", {"objects": [plain_camera, objects[2]]})  # camera and board


if __name__ == "__main__":
    popups()
    scene()
