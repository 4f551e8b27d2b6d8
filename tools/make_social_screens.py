#!/usr/bin/env python3
"""Writes the social screens the world map opens and their row templates: the ranking screen
(Prefabs/MapScene/Popups/RankList), the friends screen (FriendsList), the profile card (MyInfor),
the code scanner (QRScanner), the rows of their lists (Prefabs/Social/...) and the entry of the
level leaderboard (Prefabs/Social/LeaderboardEntry), which the level popup holds.

Layout is in canvas units of the 720 x 1280 reference screen, y up, as in tools/make_play_scene.py,
whose helpers it uses. Run: python3 tools/make_social_screens.py
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_play_scene import BROWN, CREAM, WHITE, image, node, popup_animator, text, write  # noqa: E402

POPUPS = "Prefabs/MapScene/Popups/"
SOCIAL = "Prefabs/Social/"
FRAME = (680, 1160)
ROW_H = 118
TOP = (0.5, 1)
MEDALS = [f"Sprites/Social/medal_{k}" for k in (1, 2, 3)]


def dark(value, size, align="left", bold=True, **extra):
    t = text(value, size, BROWN, bold=bold, outline=None, align=align)
    t.update(extra)
    return t


def button(name, size, pos, sprite, label, label_size=34, plain=False):
    # Buttons on a scroll content are plain ones: a swipe that starts on them scrolls.
    kind = {"type": "Button"} if plain else {"type": "AnimatedButton"}
    return node(name, size, pos, components=[image(sprite), kind], children=[
        node("Label", (size[0] - 24, size[1] - 20), (0, 4), components=[text(label, label_size, WHITE, outline=BROWN)])])


def player_row(name, kind, extra_settings=None, action=None, sprite=None):
    """One player in a list: rank (medal or number), picture, name, level, stars and coins, and on
    the recommended and request rows a button at the right."""
    settings = {"type": kind, "txName": "Name", "txLevel": "Level", "txStar": "Stars/Amount",
                "txCoin": "Coins/Amount", "ImgAvatar": "Avatar"}
    settings.update(extra_settings or {})
    ranked = "txRank" in settings
    sprite = sprite or ("Sprites/Social/row_rank" if ranked else "Sprites/Social/row")
    # Ranked rows: rank, picture, name, stats; the others: picture, name, stats and their button.
    stats_x = 110 if action else 190
    avatar_x, name_x = (-150, 50) if ranked else (-238, -40)
    children = [
        node("Avatar", (84, 84), (avatar_x, 0), components=[image("Sprites/Avatars/avatar_0", raycastTarget=False)]),
        node("Name", (220, 44), (name_x, 20), components=[dark("", 30, bestFit=True, minFontSize=18)]),
        node("Level", (220, 36), (name_x, -22), components=[dark("Level 1", 24, bold=False)]),
        node("Stars", (130, 40), (stats_x, 20), children=[
            node("Icon", (36, 36), (-45, 0), components=[image("Sprites/UI/star_gold", raycastTarget=False)]),
            node("Amount", (90, 36), (20, 0), components=[dark("0", 24)])]),
        node("Coins", (130, 40), (stats_x, -22), children=[
            node("Icon", (36, 36), (-45, 0), components=[image("Sprites/UI/coin", raycastTarget=False)]),
            node("Amount", (90, 36), (20, 0), components=[dark("0", 24)])]),
    ]
    if ranked:
        children += [node("RankMedal", (76, 76), (-248, 0), components=[image(MEDALS[0], raycastTarget=False)]),
                     node("Rank", (76, 50), (-248, 0), components=[dark("", 32, align="center")])]
    if action:
        children.append(button(action[0], (120, 70), (236, 0), action[1], action[2], 30, plain=True))
    return node(name, (600, ROW_H - 6), anchor=TOP, pivot=TOP,
                components=[image(sprite), settings], children=children)


def rank_row(name="RankRow", sprite=None):
    return player_row(name, "UnitRankList", {"txRank": "Rank", "ImgRank": "RankMedal", "pArrSpriteRank": MEDALS},
                      sprite=sprite)


def rows():
    write(SOCIAL + "RankRow", rank_row())
    write(SOCIAL + "FriendRow", player_row("FriendRow", "UnitFriendsList", {"txRank": "Rank"}))
    write(SOCIAL + "RecommendRow", player_row("RecommendRow", "UnitRecommendList", {"btnAdd": "Add"},
                                              ("Add", "Sprites/UI/button_green", "ADD")))
    write(SOCIAL + "RequestRow", player_row("RequestRow", "UnitAcceptList", {"btnOk": "Ok"},
                                            ("Ok", "Sprites/UI/button_blue", "OK")))
    write(SOCIAL + "PictureRow", node("PictureRow", (600, 80), anchor=TOP, pivot=TOP,
                                      components=[image("Sprites/Social/field"), {"type": "Button"}],
                                      children=[node("Name", (560, 50), components=[dark("", 28, align="center",
                                                                                          bestFit=True,
                                                                                          minFontSize=16)])]))
    entry = node("LeaderboardEntry", (140, 190), anchor=(0, 0.5), pivot=(0, 0.5), components=[
        image("Sprites/Social/entry"),
        {"type": "LeaderboardObjCtr", "txName": "Name", "txScore": "Score", "txRank": "Rank", "IconAvata": "Avatar",
         "objRank": ["Medal1", "Medal2", "Medal3"]}], children=[
        node("Avatar", (80, 80), (0, 20), components=[image("Sprites/Avatars/avatar_0", raycastTarget=False)]),
        node("Name", (126, 30), (0, -42), components=[dark("", 22, align="center", bestFit=True, minFontSize=12)]),
        node("Score", (126, 28), (0, -70), components=[dark("0", 22, align="center", bold=False)]),
        node("Rank", (50, 40), (-42, 68), components=[dark("", 28, align="center")])] + [
        node(f"Medal{k}", (54, 54), (-42, 68), active=False, components=[image(MEDALS[k - 1], raycastTarget=False)])
        for k in (1, 2, 3)])
    write(SOCIAL + "LeaderboardEntry", entry)


def popup_root(name, controller, children):
    return {"name": name, "components": [node("", FRAME)["components"][0], {"type": "Popup"}, popup_animator(),
                                          controller],
            "children": [node("Frame", FRAME, components=[image("Sprites/UI/popup_frame")])] + children}


def title(label):
    return node("Ribbon", (560, 130), (0, 560), components=[image("Sprites/UI/popup_ribbon")],
                children=[node("Title", (460, 60), (0, 8), components=[text(label, 40)])])


def close():
    return node("Close", (90, 90), (290, 545), components=[image("Sprites/UI/button_close"), {"type": "AnimatedButton"}])


def tabbed(labels, names, height):
    """The tab bar over a scroll view holding one row container per tab."""
    tabs = node("TabFrame", (640, 96), (0, 440), components=[image("Sprites/Social/tabs_0")], children=[
        node(f"Tab{k}", (200, 80), (-212 + 212 * k, -4), components=[image("", [0, 0, 0, 0]), {"type": "AnimatedButton"}],
             children=[node("Label", (196, 50), (0, 4), components=[dark(labels[k], 26, align="center", bestFit=True,
                                                                            minFontSize=14)])])
        for k in range(3)])
    contents = [node(n, (600, 0), (0, 0), anchor=TOP, pivot=TOP, active=k == 0) for k, n in enumerate(names)]
    scroll = node("ScrollView", (620, height), (0, 390 - height / 2), components=[
        image("", [0, 0, 0, 0]), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": names[0], "horizontal": False, "vertical": True, "movementType": "elastic",
         "inertia": True, "decelerationRate": 0.135}], children=contents)
    settings = {"arrObjListTab": [f"TabFrame/Tab{k}" for k in range(3)],
                "arrSpriteTab": [f"Sprites/Social/tabs_{k}" for k in range(3)], "ImgTabFrame": "TabFrame",
                "arrListContent": [f"ScrollView/{n}" for n in names], "pScroll": "ScrollView", "rowHeight": ROW_H}
    return tabs, scroll, settings


def rank_list():
    tabs, scroll, settings = tabbed(["LEVEL", "STARS", "COINS"], ["Level", "Star", "Coin"], 760)
    own = []
    for k, n in enumerate(["MeLevel", "MeStar", "MeCoin"]):
        row = rank_row(n, "Sprites/Social/row_me")
        row["components"][0].update({"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5]})
        row["position"] = [0, -470, 0]
        if k:
            row["active"] = False
        own.append(row)
    settings.update({"type": "RankListController", "m_iDefaultShow": 0, "UserUnit_TopLevel": "MeLevel",
                     "UserUnit_TopStar": "MeStar", "UserUnit_TopCoin": "MeCoin", "closeButton": "Close",
                     "arrprefUnit": [SOCIAL + "RankRow"] * 3})
    write(POPUPS + "RankList", popup_root("RankList", settings, [
        title("RANKINGS"), tabs, scroll,
        node("YouCaption", (600, 34), (0, -390), components=[text("YOUR RANK", 26, CREAM, outline=BROWN)])] + own +
        [close()]))


def friends_list():
    tabs, scroll, settings = tabbed(["Friends (0)", "Recommend (0)", "Request (0)"], ["Friends", "Recommend", "Request"],
                                    800)
    settings.update({"type": "FriendsListController", "sendButton": "Send", "closeButton": "Close",
                     "emptyText": "Empty",
                     "arrprefUnit": [SOCIAL + "FriendRow", SOCIAL + "RecommendRow", SOCIAL + "RequestRow"]})
    write(POPUPS + "FriendsList", popup_root("FriendsList", settings, [
        title("FRIENDS"), tabs, scroll,
        node("Empty", (560, 140), (0, 100), components=[dark("", 30, align="center", wrap=True)]),
        button("Send", (340, 100), (0, -480), "Sprites/UI/button_green", "SEND REQUESTS", 32),
        close()]))


def keyboard():
    keys = []
    chars = "abcdefghijklmnopqrstuvwxyz0123456789"
    for k, c in enumerate(chars):
        x, y = (k % 9 - 4) * 68, 120 - (k // 9) * 74
        keys.append(button("Key" + c, (62, 66), (x, y), "Sprites/UI/button_orange", c.upper(), 30))
    keys += [button("KeySpace", (260, 66), (-170, -176), "Sprites/UI/button_orange", "SPACE", 28),
             button("KeyDel", (130, 66), (40, -176), "Sprites/UI/button_red", "DEL", 28),
             button("KeyOk", (150, 66), (200, -176), "Sprites/UI/button_green", "OK", 30)]
    return node("Keyboard", (660, 420), (0, -360), active=False,
                components=[image("Sprites/UI/popup_inner_panel")], children=keys)


def text_field(name, size, pos, hint):
    return node(name, size, pos, components=[image("Sprites/Social/field"), {"type": "AnimatedButton"}], children=[
        node("Text", (size[0] - 30, size[1] - 16), components=[dark(hint, 32, align="center", bestFit=True,
                                                                      minFontSize=16)])])


def my_infor():
    settings = {"type": "MyInforController", "txPlaceholder": "Placeholder", "inputFName": "NameField", "txID": "Id",
                "ImgAvata": "Avatar", "inputFID": "FriendIdField", "btnAddFriend": "AddFriend",
                "txResultAddFriends": "Result", "imgQRCode": "CodePanel/Code", "btnScanQRCode": "Scan",
                "popScanQR": "ScanOpener", "keyboard": "Keyboard", "closeButton": "Close"}
    write(POPUPS + "MyInfor", popup_root("MyInfor", settings, [
        title("MY PROFILE"),
        node("Avatar", (130, 130), (-220, 400), components=[image("Sprites/Avatars/avatar_0", raycastTarget=False)]),
        node("Placeholder", (380, 40), (70, 455), components=[dark("", 24, align="center", bold=False)]),
        text_field("NameField", (380, 80), (70, 400), ""),
        node("Id", (380, 44), (70, 335), components=[dark("ID : 0", 32, align="center")]),
        node("CodePanel", (290, 290), (0, 150), components=[image("", "#ffffff")], children=[
            node("Code", (256, 256), components=[image("", WHITE, raycastTarget=False)])]),
        node("CodeCaption", (600, 36), (0, -14), components=[dark("Friends scan this code to add you", 26,
                                                                   align="center", bold=False)]),
        text_field("FriendIdField", (330, 80), (-90, -80), "Friend's ID"),
        button("AddFriend", (170, 84), (190, -80), "Sprites/UI/button_green", "ADD", 34),
        node("Result", (600, 70), (0, -160), components=[dark("", 26, align="center", wrap=True, bestFit=True,
                                                              minFontSize=16)]),
        button("Scan", (340, 100), (0, -260), "Sprites/UI/button_blue", "SCAN A CODE", 34),
        {"name": "ScanOpener", "components": [{"type": "PopupOpener", "popupPrefab": POPUPS + "QRScanner"}]},
        keyboard(), close()]))


def qr_scanner():
    settings = {"type": "QRController", "imgCamera": "Viewfinder", "txResultAddFriend": "Result",
                "txStatus": "Viewfinder/Status",
                "pictureList": "Pictures/Content", "pictureRow": SOCIAL + "PictureRow", "rowHeight": 88,
                "closeButton": "Close"}
    pictures = node("Pictures", (620, 480), (0, -180), components=[
        image("Sprites/UI/popup_inner_panel"), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True, "movementType": "elastic",
         "inertia": True, "decelerationRate": 0.135}],
        children=[node("Content", (600, 0), (0, -10), anchor=TOP, pivot=TOP)])
    write(POPUPS + "QRScanner", popup_root("QRScanner", settings, [
        title("SCAN A CODE"),
        # The viewfinder, with what to do written inside it.
        node("Viewfinder", (340, 340), (0, 300), components=[image("Sprites/Social/viewfinder", raycastTarget=False)],
             children=[node("Status", (260, 200), (0, 0), components=[
                 dict(text("", 28, CREAM, outline=BROWN), wrap=True, bestFit=True, minFontSize=16)])]),
        node("PicturesCaption", (600, 36), (0, 80), components=[text("YOUR PICTURES", 28, CREAM, outline=BROWN)]),
        pictures,
        node("Result", (600, 90), (0, -470), components=[dark("", 28, align="center", wrap=True, bestFit=True,
                                                              minFontSize=16)]),
        close()]))


def leaderboard_strip():
    """The level leaderboard under the level popup's frame; make_map_scenes.py places it there."""
    return node("LeaderBoard", (640, 210), (0, -480), components=[
        image("Sprites/UI/popup_inner_panel"),
        {"type": "LeaderBoardLevelController", "prefUnitLeaderBoard": SOCIAL + "LeaderboardEntry",
         "pObjParrentLB": "Strip/Content", "m_pScroll": "Strip", "entryWidth": 150}], children=[
        node("Strip", (610, 196), components=[
            image("", [0, 0, 0, 0]), {"type": "RectMask2D"},
            {"type": "ScrollRect", "content": "Content", "horizontal": True, "vertical": False,
             "movementType": "elastic", "inertia": True, "decelerationRate": 0.135}],
            children=[node("Content", (0, 196), anchor=(0, 0.5), pivot=(0, 0.5))])])


if __name__ == "__main__":
    rows()
    rank_list()
    friends_list()
    my_infor()
    qr_scanner()
