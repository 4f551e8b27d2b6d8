#!/usr/bin/env python3
"""Writes the scenes around the board and the objects they share:
resources/Scenes/0.SplashScene.json, 1.HomeScene.json, 4.Info.json, the loading picture of the
fade (Prefabs/MapScene/Loading Image), the guide picture's canvas (Prefabs/Services/CanvasGui) and
the quit question of the home screen (Prefabs/HomeScene/QuitPopup), the account service's login
screen (Prefabs/Online/LoginScreen) and the more-games panel's row (Prefabs/Online/MGItem).

Layout is in canvas units of the 720 x 1280 reference screen, y up, as in tools/make_play_scene.py,
whose helpers it uses. Run: python3 tools/make_scenes.py
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_play_scene import BROWN, CREAM, WHITE, image, node, popup_animator, text, write  # noqa: E402

STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def stretched(o):
    """The object covers its parent whole."""
    o["components"][0].update(STRETCH)
    return o


def canvas(name, order, children, extra=()):
    return {"name": name,
            "components": [{"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5},
                           {"type": "Canvas", "sortingOrder": order}] + list(extra),
            "children": list(children)}


def camera(color="#000000"):
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 6.4, "isMain": True, "backgroundColor": color}]}


def button(name, size, pos, sprite, label=None, label_size=48, anchor=(0.5, 0.5), extra=()):
    # The label keeps clear of the button's rounded rim.
    inner = (size[0] - 40, size[1] - 30)
    children = [node("Label", inner, (0, 6), components=[text(label, label_size)])] if label else []
    return node(name, size, pos, anchor=anchor,
                components=[image(sprite), {"type": "AnimatedButton"}] + list(extra), children=children)


def loading_image():
    """The loading picture over the fade: the cookie turning and the animated "Loading" label."""
    write("Prefabs/MapScene/Loading Image", node("Loading Image", (300, 320), (0, -40), components=[], children=[
        node("Cookie", (200, 200), (0, 40), components=[image("Sprites/UI/loading_cookie", raycastTarget=False),
                                                        {"type": "LoadingSpin", "degreesPerSecond": -240}]),
        node("Label", (300, 60), (0, -110), components=[text("Loading", 40, CREAM, outline=BROWN),
                                                       {"type": "LoadingTextAnimation"}])]))


def guide_canvas():
    """The guide picture's canvas, a service of the whole run: hidden until a level loads."""
    guides = [f"Sprites/Guide/guide_{k}" for k in range(1, 9)]
    write("Prefabs/Services/CanvasGui", {
        "name": "CanvasGui",
        "components": [{"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5},
                       {"type": "Canvas", "sortingOrder": 1003},
                       {"type": "CanvasGuiController", "pImgGuide": "Guide", "spriteArrGuide": guides}],
        "children": [node("Guide", (600, 600), (0, 120), components=[image(guides[0], raycastTarget=False)])]})


def quit_popup():
    """The home screen's question before the game ends. Its No is the close button, so the back key
    answers No."""
    write("Prefabs/HomeScene/QuitPopup", {
        "name": "QuitPopup",
        "components": [node("", (600, 440))["components"][0], {"type": "Popup"}, popup_animator(),
                       {"type": "QuitPopup", "yes": "Frame/Yes", "no": "Frame/CloseButton"}],
        "children": [node("Frame", (600, 440), components=[image("Sprites/UI/popup_frame_small")], children=[
            node("Title", (520, 90), (0, 80), components=[text("Quit TELLIMOOR?", 48, CREAM, outline=BROWN)]),
            button("Yes", (220, 100), (-130, -110), "Sprites/UI/button_red", "YES", 44),
            button("CloseButton", (220, 100), (130, -110), "Sprites/UI/button_green", "NO", 44)])]})


def login_screen():
    """The account service's login screen, over the map: a name and a password typed on its own
    keyboard, LOG IN and CANCEL."""
    keys = []
    chars = "abcdefghijklmnopqrstuvwxyz0123456789"
    for k, c in enumerate(chars):
        x, y = (k % 6 - 2.5) * 96, -(k // 6) * 78
        keys.append(button("Key" + c, (88, 70), (x, y), "Sprites/UI/button_orange", c.upper(), 34))
    field = lambda name, pos, label: node(name, (520, 84), pos, components=[image("", "#f4ecd8"), {"type": "AnimatedButton"}],
                                          children=[node("Caption", (520, 30), (0, 58), components=[text(label, 26, CREAM, outline=BROWN)]),
                                                    node("Text", (500, 76), components=[text("", 38, BROWN, outline=None)])])
    write("Prefabs/Online/LoginScreen", {
        "name": "LoginScreen",
        "components": [node("", (720, 1280))["components"][0], image("", [0, 0, 0, 0.6]),
                       {"type": "SocialLoginScreen", "nameField": "Frame/NameField", "passwordField": "Frame/PasswordField",
                        "keyboard": "Frame/Keyboard", "delete": "Frame/Delete", "submit": "Frame/Submit",
                        "cancel": "Frame/Cancel", "status": "Frame/Status"}],
        "children": [node("Frame", (660, 1120), components=[image("Sprites/UI/popup_frame")], children=[
            node("Title", (560, 80), (0, 470), components=[text("LOG IN", 52, CREAM, outline=BROWN)]),
            field("NameField", (0, 340), "NAME"),
            field("PasswordField", (0, 200), "PASSWORD"),
            # Plain dark letters on a light strip: what went wrong must read at a glance.
            node("StatusBack", (620, 76), (0, 122), components=[image("", "#fff4dc", raycastTarget=False)]),
            node("Status", (600, 76), (0, 122), components=[dict(text("", 30, BROWN, bold=False, outline=None), wrap=True)]),
            node("Keyboard", (580, 470), (0, 40), children=keys),
            button("Delete", (180, 70), (190, -400), "Sprites/UI/button_red", "DEL", 32),
            button("Submit", (240, 96), (-130, -480), "Sprites/UI/button_green", "LOG IN", 38),
            button("Cancel", (240, 96), (130, -480), "Sprites/UI/button_red", "CANCEL", 38)])]})


def mg_item():
    """One row of the more-games panel: icon, name and one line of description; the whole row is
    the button to the store page."""
    write("Prefabs/Online/MGItem", node("MGItem", (600, 160), anchor=(0.5, 1), components=[
        image("", "#fff4dc"), {"type": "AnimatedButton"},
        {"type": "MGItemManager", "icon": "Icon", "name": "Name", "description": "Description"}],
        children=[node("Icon", (130, 130), (-220, 0), components=[image("Sprites/UI/app_icon", raycastTarget=False)]),
                  node("Name", (420, 50), (70, 30), components=[text("", 34, BROWN, outline=None, align="left")]),
                  node("Description", (420, 64), (70, -34), components=[dict(text("", 22, BROWN, bold=False, outline=None,
                                                                               align="left"), wrap=True)])]))


def more_games_panel():
    """The more-games panel of the home screen, hidden until its button opens it."""
    scroll = node("ScrollView", (600, 860), (0, -30), components=[
        image("", [0, 0, 0, 0]), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True, "movementType": "elastic",
         "inertia": True, "decelerationRate": 0.135}],
        children=[node("Content", (600, 110), anchor=(0.5, 1), pivot=(0.5, 1))])
    return node("MoreGamePanel", (720, 1280), components=[image("", [0, 0, 0, 0.6])], children=[
        node("Frame", (680, 1140), components=[image("Sprites/UI/popup_frame")], children=[
            node("Title", (560, 80), (0, 490), components=[text("MORE GAMES", 50, CREAM, outline=BROWN)]),
            node("Version", (560, 50), (0, 425), components=[text("", 36, CREAM, outline=BROWN)]),
            scroll,
            button("CloseButton", (260, 96), (0, -500), "Sprites/UI/button_red", "CLOSE", 38)])])


def update_widgets():
    """The update button (shown when a newer version is published) and its prompt."""
    update = button("UpdateButton", (300, 100), (0, -480), "Sprites/UI/button_green", "UPDATE", 40)
    update["children"] += [
        node("Count", (60, 60), (130, 40), components=[image("", "#d23c28"), text("", 28, WHITE, outline=None)]),
        node("Current", (400, 36), (0, -80), components=[text("", 24, CREAM, outline=BROWN)]),
        node("Latest", (400, 36), (0, -116), components=[text("", 24, CREAM, outline=BROWN)])]
    prompt = node("UpdatePrompt", (720, 1280), components=[image("", [0, 0, 0, 0.6])], children=[
        node("Frame", (600, 520), components=[image("Sprites/UI/popup_frame_small")], children=[
            node("Title", (520, 80), (0, 170), components=[text("NEW VERSION", 46, CREAM, outline=BROWN)]),
            node("Current", (520, 44), (0, 80), components=[text("", 30, CREAM, outline=BROWN)]),
            node("Latest", (520, 44), (0, 20), components=[text("", 30, CREAM, outline=BROWN)]),
            button("UpdateNow", (240, 96), (-130, -150), "Sprites/UI/button_green", "UPDATE", 36),
            button("NoThanks", (240, 96), (130, -150), "Sprites/UI/button_red", "NO THANKS", 30)])])
    return update, prompt


def splash_scene():
    write("Scenes/0.SplashScene", {"objects": [
        camera(),
        canvas("SplashCanvas", 0, [
            stretched(node("Background", (720, 1280), components=[image("Sprites/Splash/background", raycastTarget=False)])),
            node("Logo", (400, 400), (0, 40), components=[image("Sprites/Splash/studio_logo", raycastTarget=False)]),
            stretched(node("Fade", (720, 1280), components=[image("", "#000000", raycastTarget=False)])),
        ], extra=[{"type": "SplashSceneScript", "imgFade": "Fade"},
                  {"type": "SceneTransition", "scene": "1.HomeScene", "duration": 1.0, "color": "#000000"}]),
    ]})


def home_scene():
    home = canvas("HomeCanvas", 0, [
        # Everything the player taps lies above it: a tap here is a tap beside the hidden area.
        stretched(node("Outside", (720, 1280), components=[image("", [0, 0, 0, 0]), {"type": "Button"}])),
        stretched(node("Background", (720, 1280),
                       components=[image("Sprites/Home/background", raycastTarget=False)])),
        node("Title", (640, 300), (0, -250), anchor=(0.5, 1),
             components=[image("Sprites/Home/title"), {"type": "Button"}]),
        button("StartButton", (360, 130), (0, -180), "Sprites/Home/button_start", "PLAY", 60),
        button("MoreGames", (300, 110), (0, -360), "Sprites/UI/button_blue", "MORE GAMES", 34),
        button("PowerGame", (260, 90), (0, -490), "Sprites/UI/button_orange", "HOT GAME", 30),
        button("Rate", (140, 80), (262, -490), "Sprites/UI/button_green", "RATE", 28,
               extra=[{"type": "RateButton", "place": "home"}]),
    ] + list(update_widgets()) + [more_games_panel()], extra=[
              {"type": "HomeSceneScript", "objMoreBtn": "MoreGames", "startButton": "StartButton",
               "hiddenArea": "Title", "outsideArea": "Outside"},
              {"type": "TheButtonManager", "moreGameButton": "MoreGames", "powerGameButton": "PowerGame"},
              {"type": "MoreGameController", "closeButton": "MoreGamePanel/Frame/CloseButton",
               "content": "MoreGamePanel/Frame/ScrollView/Content", "versionText": "MoreGamePanel/Frame/Version",
               "prefMGItem": "Prefabs/Online/MGItem", "arrObjComponent": ["MoreGamePanel"]},
              {"type": "UpdateGameController", "updateButton": "UpdateButton", "updateCount": "UpdateButton/Count",
               "currentVersion": "UpdateButton/Current", "latestVersion": "UpdateButton/Latest",
               "prompt": "UpdatePrompt", "promptCurrentVersion": "UpdatePrompt/Frame/Current",
               "promptLatestVersion": "UpdatePrompt/Frame/Latest", "updateNowButton": "UpdatePrompt/Frame/UpdateNow",
               "noThanksButton": "UpdatePrompt/Frame/NoThanks"},
              {"type": "SceneTransition", "scene": "2.MapScene", "duration": 1.0, "color": "#000000"},
              {"type": "ResourceManager", "ReplacementTextures": [
                  {"TextAssetPath": "Textures/home_background", "TextureRef": "Sprites/Home/background"}]}])
    home["children"][4]["active"] = False  # shown by the home script
    write("Scenes/1.HomeScene", {"objects": [
        camera("#2a1408"),
        home,
        canvas("CanvasUIPopup", 20, []),
        {"name": "QuitOpener", "components": [{"type": "PopupOpener", "popupPrefab": "Prefabs/HomeScene/QuitPopup"}]},
        {"name": "BackKey", "components": [{"type": "BackKeyRouter", "action": "popup", "opener": "QuitOpener"}]},
        {"name": "ScreenReport", "components": [{"type": "AnalyticsScreen", "home": True, "banner": False}]},
    ]})


def info_scene():
    keys = []
    for k, label in enumerate(["1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "DEL"]):
        if not label:
            continue
        name = "Delete" if label == "DEL" else "Key" + label
        x, y = (k % 3 - 1) * 170, -(k // 3) * 120
        keys.append(button(name, (150, 100), (x, y), "Sprites/UI/button_orange", label, 44 if len(label) == 1 else 32))
    panel = canvas("DeveloperCanvas", 0, [
        stretched(node("Background", (720, 1280), components=[image("", "#24303c")])),
        node("Heading", (640, 80), (0, -90), anchor=(0.5, 1), components=[text("DEVELOPER", 52, CREAM, outline=BROWN)]),
        node("Field", (440, 100), (0, 380), components=[image("", "#f4ecd8", raycastTarget=False)], children=[
            node("Number", (420, 90), components=[text("", 56, BROWN, outline=None)])]),
        node("Status", (640, 60), (0, 300), components=[text("", 30, CREAM, outline=None)]),
        node("Keypad", (520, 480), (0, 160), children=keys),
        button("SetLevel", (300, 110), (-160, -360), "Sprites/UI/button_green", "SET LEVEL", 34),
        button("AddCoins", (300, 110), (160, -360), "Sprites/UI/button_blue", "ADD COINS", 34),
        button("Home", (300, 110), (0, -500), "Sprites/UI/button_red", "HOME", 40),
    ], extra=[{"type": "DeveloperPanel", "field": "Field/Number", "status": "Status", "keypad": "Keypad",
               "delete": "Keypad/Delete", "setLevel": "SetLevel", "addCoins": "AddCoins", "home": "Home"}])
    write("Scenes/4.Info", {"objects": [
        camera("#24303c"), panel,
        {"name": "BackKey", "components": [{"type": "BackKeyRouter", "action": "scene", "scene": "1.HomeScene"}]},
    ]})


if __name__ == "__main__":
    loading_image()
    guide_canvas()
    quit_popup()
    login_screen()
    mg_item()
    splash_scene()
    home_scene()
    info_scene()
