#!/usr/bin/env python3
"""Writes the popup templates around a level's result and the shops:

    Prefabs/PlayScene/Popups/  WinPopup, LosePopup, the five in-play booster purchase popups
                               (SingleBoosterPopup ... OvenBoosterPopup), ShopPopupPlay
    Prefabs/PlayScene/UI/      CoinFly (a bonus coin flying to the coin bar)
    Prefabs/MapScene/Popups/   BeginBooster1Popup ... BeginBooster3Popup, ShopPopupMap, PackagePopup
    Prefabs/Services/          TestStorePopup (the test store's own confirmation), StoreMessagePopup

Layout is in canvas units of the 720 x 1280 reference screen, y up (see make_play_scene.py); the
pictures are those of resources/Sprites/UI/README.md. Run: python3 tools/make_popups.py
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_play_scene import BROWN, CREAM, TO_MAP, WHITE, frame_popup, image, node, text, write  # noqa: E402

PLAY = "Prefabs/PlayScene/Popups/"
MAP = "Prefabs/MapScene/Popups/"
SERVICES = "Prefabs/Services/"
SOFT = "#8a5a30"      # secondary text on a popup's cream face
RED_TEXT = "#c8283a"  # warnings on a cream face


def button(name, size, pos, sprite, label=None, label_size=36, extra=(), children=(), active=True):
    kids = list(children)
    if label is not None:
        kids.insert(0, node("Label", (size[0] - 30, size[1] - 40), (0, 4), components=[text(label, label_size)]))
    return node(name, size, pos, active=active, components=[image(sprite), {"type": "AnimatedButton"}] + list(extra),
                children=kids)


def close_button(pos, extra=()):
    return button("Close", (90, 90), pos, "Sprites/UI/button_close", extra=extra)


def coin_bar(name, pos, plus_opens=None, number_coin=True):
    """A coin balance pill; with `plus_opens`, a green plus at its end opens that popup."""
    amount = [text("0", 30, WHITE, outline=BROWN)]
    if number_coin:
        amount.append({"type": "NumberCoin"})
    kids = [node("Amount", (150, 44), (20, 0), components=amount)]
    if plus_opens:
        kids.append(button("BtnShop", (58, 58), (118, 0), "Sprites/UI/button_add_coins",
                           extra=[{"type": "OpenPopupButton", "popupPrefab": plus_opens}]))
    return node(name, (220, 61), pos, components=[image("Sprites/UI/coin_bar")], children=kids)


def free_coins_opener():
    """Where a price the player cannot pay leads: the free-coins popup."""
    return {"name": "FreeCoinsOpener",
            "components": [{"type": "PopupOpener", "popupPrefab": "Prefabs/Economy/FreeCoinByVideo"}]}


def price_tag(pos, size=34, color=WHITE, outline=BROWN, name="Price"):
    """A coin and a number beside it, centred together at `pos`."""
    return node(name, (200, 50), pos, children=[
        node("Coin", (42, 42), (-40, 0), components=[image("Sprites/UI/coin", raycastTarget=False)]),
        node("Cost", (120, 46), (48, 0), components=[text("0", size, color, outline=outline, align="left")])])


# ---------------------------------------------------------------- the win popup

def win_popup():
    stars = [node(f"Star{k}", (120, 120), (x, 140 + (20 if k == 2 else 0)), components=[image("Sprites/UI/star_grey")],
                  children=[node("Active", (120, 120), active=False, components=[
                      image("Sprites/UI/star_gold"),
                      {"type": "Animator", "states": [{"name": "Pop", "duration": 0.35, "scaleFrom": 1.8, "scaleTo": 1}]}])])
             for k, x in [(1, -150), (2, 0), (3, 150)]]
    record = node("NewRecord", (360, 50), (0, 62), active=False, components=[
        text("NEW RECORD!", 38, "#ff5fa2", outline=BROWN),
        {"type": "Animator", "states": [{"name": "Shown"},
                                        {"name": "Kylucmoi", "duration": 0.6, "scaleFrom": 1.6, "scaleTo": 1}]}])
    firework = node("Firework", (10, 10), (0, 150), active=False, components=[
        {"type": "ParticleEffect", "playOnAwake": False, "count": 48, "color": "#ffd84a", "lifetime": 1.0,
         "speed": 3.2, "size": 0.25}])
    # Current score: under the stars in the usual layout; in the new-record layout the best-score
    # line goes and the score stands alone, larger, under the new-record banner.
    score = node("ScoreGroup", (400, 110), (0, -4), children=[
        node("Label", (300, 34), (0, 26), components=[text("SCORE", 28, SOFT, outline="")]),
        node("Score", (400, 84), (0, -26), components=[text("0", 58, BROWN, outline="")])])
    best = node("BestGroup", (400, 40), (0, -84), children=[
        node("Label", (150, 36), (-70, 0), components=[text("BEST", 28, SOFT, outline="", align="right")]),
        node("Best", (200, 36), (60, 0), components=[text("0", 30, BROWN, outline="", align="left")])])
    bonus = node("Bonus", (420, 60), (0, -150), components=[image("Sprites/UI/popup_inner_panel")], children=[
        node("Label", (230, 40), (-70, 0), components=[text("3-STAR BONUS", 24, SOFT, outline="", align="right")]),
        node("Coin", (46, 46), (72, 0), components=[image("Sprites/UI/coin")]),
        node("Amount", (100, 40), (150, 0), components=[text("0", 32, BROWN, outline="", align="left")])])
    nxt = button("NextButton", (300, 110), (0, -262), "Sprites/UI/button_next", extra=[TO_MAP])
    rate = button("Rate", (110, 80), (-215, -262), "Sprites/UI/button_green", "RATE", 24,
                  extra=[{"type": "RateButton", "place": "win"}])
    popup = frame_popup("WinPopup", "LEVEL COMPLETE", children=[
        node("Level", (400, 44), (0, 252), components=[text("Level", 34, BROWN, outline="")])] + stars + [
        firework, record, score, best, bonus, nxt, rate,
        node("Flights", (0, 0))])
    popup["components"].append({
        "type": "UIWinPopup", "txCurLevel": "Level", "txCurScore1": "ScoreGroup/Score", "txBestScore": "BestGroup/Best",
        "objGroupCurScore": "ScoreGroup", "objGroupBestScore": "BestGroup", "objImgNewRecord": "NewRecord",
        "bonusText": "Bonus/Amount", "objFireWork": "Firework", "toMap": "NextButton", "nextButton": "NextButton",
        "objCoin": "Bonus/Coin", "objCoinTrans": "Flights",
        "coinPrefab": "Prefabs/PlayScene/UI/CoinFly",
        "star1": "Star1", "star2": "Star2", "star3": "Star3",
        "star1_active": "Star1/Active", "star2_active": "Star2/Active", "star3_active": "Star3/Active"})
    return popup


# ---------------------------------------------------------------- the lose popup

def lose_popup():
    keep = button("KeepButton", (400, 116), (0, 70), "Sprites/UI/button_green", children=[
        node("Label", (220, 60), (-78, 4), components=[text("+5 MOVES", 31)]),
        price_tag((90, 4), name="Price")])
    skip = button("SkipButton", (400, 100), (0, -56), "Sprites/UI/button_blue", children=[
        node("Label", (220, 56), (-75, 4), components=[text("SKIP LEVEL", 30)]),
        price_tag((90, 4), 30, name="Price")])
    replay1 = node("ReplayPos1", (300, 110), (0, -190), children=[
        button("ReplayButton", (300, 110), (0, 0), "Sprites/UI/button_retry")])
    replay2 = node("ReplayPos2", (260, 110), (-135, -190), active=False, children=[
        button("ReplayButton", (250, 106), (0, 0), "Sprites/UI/button_retry")])
    video = button("VideoButton", (250, 106), (135, -190), "Sprites/UI/button_orange", "WATCH", 32, active=False)
    video_text = node("VideoText", (250, 32), (135, -262), active=False,
                      components=[text("+5 moves free", 24, SOFT, outline="")])
    popup = frame_popup("LosePopup", "OUT OF MOVES", children=[
        coin_bar("CoinBar", (0, 250), plus_opens=PLAY + "ShopPopupPlay"),
        node("Message", (480, 50), (0, 170), components=[text("So close! Keep going?", 34, BROWN, outline="")]),
        keep, skip, replay1, replay2, video, video_text,
        node("ExitHint", (400, 30), (0, -290), components=[text("Give up and go back to the map", 22, SOFT,
                                                                   outline="")]),
        close_button((255, 315), extra=[TO_MAP]), free_coins_opener()])
    popup["components"].append({
        "type": "UILosePopup", "videoFreeCoinPopup": "FreeCoinsOpener", "toMap": "Close", "exitButton": "Close", "keepButton": "KeepButton",
        "skipButton": "SkipButton", "keepCost": "KeepButton/Price/Cost", "skipCost": "SkipButton/Price/Cost",
        "coinText": "CoinBar/Amount", "replayButton": "ReplayPos1/ReplayButton",
        "replayButton2": "ReplayPos2/ReplayButton", "btnReplayPos1": "ReplayPos1", "btnReplayPos2": "ReplayPos2",
        "objBtnVideoReward": "VideoButton", "objTextVideoReward": "VideoText"})
    return popup


# ---------------------------------------------------------------- booster purchase

IN_PLAY_OFFERS = [
    ("SingleBoosterPopup", "SINGLE_BREAKER", "HAMMER", "Smash any one piece\non the board.", "booster_single"),
    ("RowBoosterPopup", "ROW_BREAKER", "ROW BLASTER", "Clear a whole row\nof the board.", "booster_row"),
    ("ColumnBoosterPopup", "COLUMN_BREAKER", "COLUMN BLASTER", "Clear a whole column\nof the board.",
     "booster_column"),
    ("RainbowBoosterPopup", "RAINBOW_BREAKER", "RAINBOW SWIRL", "Clear every cookie\nof one colour.",
     "booster_rainbow"),
    ("OvenBoosterPopup", "OVEN_BREAKER", "OVEN", "Swap any two pieces,\nmatch or not.", "booster_oven"),
]
PRE_LEVEL_OFFERS = [
    ("BeginBooster1Popup", "BEGIN_FIVE_MOVES", "EXTRA MOVES", "Start the level with\nfive more moves.",
     "booster_five_moves"),
    ("BeginBooster2Popup", "BEGIN_RAINBOW_BREAKER", "RAINBOW START", "Start with a rainbow\ncookie on the board.",
     "booster_begin_rainbow"),
    ("BeginBooster3Popup", "BEGIN_BOMB_BREAKER", "BOMB START", "Start with a bomb\ncookie on the board.",
     "booster_begin_bomb"),
]


def booster_popup(name, booster, title, about, icon):
    def pack(k, x):
        # The whole card buys: its size, its price, and a green BUY under them.
        return button(f"Pack{k}", (230, 190), (x, -78), "Sprites/UI/popup_inner_panel", children=[
            node("Amount", (180, 50), (0, 58), components=[text("x0", 42, BROWN, outline="")]),
            price_tag((-10, 8), 34, BROWN, ""),
            node("Buy", (170, 56), (0, -56), components=[image("Sprites/UI/button_green", raycastTarget=False)],
                 children=[node("Label", (150, 40), (0, 3), components=[text("BUY", 30)])])])

    popup = frame_popup(name, title, "Sprites/UI/popup_frame_small", (600, 560), [
        node("Backdrop", (150, 150), (-165, 100), components=[image("Sprites/UI/booster_backdrop")], children=[
            node("Icon", (115, 115), components=[image(f"Sprites/UI/{icon}")])]),
        node("Description", (330, 110), (85, 100), components=[text(about, 28, BROWN, outline="")]),
        pack(1, -125), pack(2, 125),
        node("Balance", (300, 40), (0, -210), children=[
            node("Label", (160, 36), (-40, 0), components=[text("YOU HAVE", 24, SOFT, outline="", align="right")]),
            node("Coin", (38, 38), (62, 0), components=[image("Sprites/UI/coin")]),
            node("Amount", (120, 36), (142, 0), components=[text("0", 28, BROWN, outline="", align="left"),
                                                            {"type": "NumberCoin"}])]),
        close_button((255, 235)), free_coins_opener()])
    popup["components"].append({
        "type": "UIBoosterPopup", "videoFreeCoinPopup": "FreeCoinsOpener", "booster": booster, "cost1": "Pack1/Price/Cost", "cost2": "Pack2/Price/Cost",
        "amount1": "Pack1/Amount", "amount2": "Pack2/Amount", "buyButton1": "Pack1", "buyButton2": "Pack2",
        "scriptNumberCoin": "Balance/Amount", "closeButton": "Close"})
    return popup


# ---------------------------------------------------------------- coin shops

def shop_popup(name, component, with_balance):
    cards = []
    for k in range(1, 7):
        x = -130 if k % 2 else 130
        y = 130 - 175 * ((k - 1) // 2)
        best = [node("Ribbon", (150, 34), (0, 70), components=[image("Sprites/UI/button_red", raycastTarget=False)],
                     children=[node("Label", (140, 26), (0, 2), components=[text("BEST VALUE", 18)])])] if k == 6 else []
        cards.append(node(f"Pack{k}", (250, 165), (x, y), components=[image("Sprites/UI/popup_inner_panel")], children=[
            node("Heap", (120, 90), (-54, 22), components=[image(f"Sprites/UI/coin_pack_{k}", raycastTarget=False)]),
            node("Coins", (130, 44), (56, 26), components=[text("0", 30, BROWN, outline="")]),
            node("CoinsLabel", (120, 24), (60, -2), components=[text("coins", 20, SOFT, outline="")]),
            button("Buy", (200, 60), (0, -46), "Sprites/UI/button_green", children=[
                node("Price", (180, 44), (0, 3), components=[text("$0", 30)])])] + best))
    children = [node("Packs", (560, 540), (0, -40), children=cards),
                close_button((255, 315), extra=[{"type": "ClosePopupButton"}])]
    settings = {"type": component}
    if with_balance:
        children.insert(0, coin_bar("CoinBar", (0, 250)))
        settings["coinAmount"] = "CoinBar/Amount"
    else:
        # Hangs from the top edge of the screen; UIShopPopupMap puts it there.
        bar = node("TopBar", (720, 110), (0, 640), pivot=(0.5, 1), components=[image("Sprites/Map/top_panel")],
                   children=[coin_bar("CoinBar", (0, -52))])
        children.insert(0, bar)
        settings["topBar"] = "TopBar"
        children.insert(1, node("Subtitle", (480, 40), (0, 262), components=[
            text("More coins, more boosters!", 28, SOFT, outline="")]))
    shop = {"type": "ShopManager"}
    for k in range(1, 7):
        settings[f"coin{k}"] = f"Packs/Pack{k}/Coins"
        settings[f"cost{k}"] = f"Packs/Pack{k}/Buy/Price"
        shop[f"pack{k}"] = f"Packs/Pack{k}/Buy"
    popup = frame_popup(name, "COIN SHOP", children=children)
    popup["components"] += [settings, shop]
    return popup


def package_popup():
    boosters = [("singleBreaker", "booster_single", "Hammer"), ("rowBreaker", "booster_row", "Row"),
                ("colBreaker", "booster_column", "Column"), ("rainbowBreaker", "booster_rainbow", "Rainbow"),
                ("ovenBreaker", "booster_oven", "Oven"), ("beginFiveMoves", "booster_five_moves", "+5 Moves"),
                ("beginRainbow", "booster_begin_rainbow", "Rainbow start"),
                ("beginBombBreaker", "booster_begin_bomb", "Bomb start")]
    items = []
    settings = {"type": "Package"}
    for k, (key, icon, label) in enumerate(boosters):
        x = -135 if k % 2 == 0 else 135
        y = 190 - 120 * (k // 2)
        items.append(node(f"Item{k + 1}", (250, 104), (x, y), components=[image("Sprites/UI/popup_inner_panel")],
                          children=[
            node("Backdrop", (84, 84), (-70, 0), components=[image("Sprites/UI/booster_backdrop")], children=[
                node("Icon", (66, 66), components=[image(f"Sprites/UI/{icon}")])]),
            node("Name", (140, 30), (48, 18), components=[text(label, 22, SOFT, outline="")]),
            node("Count", (140, 44), (48, -16), components=[text("x0", 34, BROWN, outline="")])]))
        settings[key] = f"Items/Item{k + 1}/Count"
    popup = frame_popup("PackagePopup", "MY BOOSTERS", children=[
        node("Items", (560, 520), (0, -20), children=items),
        node("Hint", (500, 30), (0, -292), components=[text("Run out? Tap a booster to buy more.", 22, SOFT,
                                                             outline="")]),
        close_button((255, 315), extra=[{"type": "ClosePopupButton"}])])
    popup["components"].append(settings)
    return popup


# ---------------------------------------------------------------- the test store

def test_store_popup():
    popup = frame_popup("TestStorePopup", "TEST STORE", "Sprites/UI/popup_frame_small", (600, 520), [
        node("Badge", (460, 44), (0, 150), components=[image("Sprites/UI/button_red", raycastTarget=False)], children=[
            node("Label", (440, 34), (0, 2), components=[text("TEST STORE - NO MONEY IS TAKEN", 22)])]),
        node("Message", (500, 130), (0, 50), components=[
            dict(text("", 28, BROWN, outline=""), wrap=True, bestFit=True, minFontSize=18)]),
        button("BuyButton", (230, 90), (-130, -80), "Sprites/UI/button_green", "BUY", 36),
        button("Close", (230, 90), (130, -80), "Sprites/UI/button_orange", "CANCEL", 32),
        button("FailButton", (320, 56), (0, -178), "Sprites/UI/button_blue", "FAIL THE PAYMENT", 20)])
    popup["components"].append({"type": "TestStoreDialog", "message": "Message", "buyButton": "BuyButton",
                                "cancelButton": "Close", "failButton": "FailButton"})
    return popup


def store_message_popup():
    popup = frame_popup("StoreMessagePopup", "THANK YOU!", "Sprites/UI/popup_frame_small", (600, 440), [
        node("Coin", (100, 100), (0, 70), components=[image("Sprites/UI/coin_pack_3")]),
        node("Message", (500, 80), (0, -30), components=[
            dict(text("", 30, BROWN, outline=""), wrap=True, bestFit=True, minFontSize=18)]),
        button("Close", (240, 90), (0, -140), "Sprites/UI/button_green", "OK", 38,
               extra=[{"type": "ClosePopupButton"}])])
    return popup


def main():
    write(PLAY + "WinPopup", win_popup())
    write(PLAY + "LosePopup", lose_popup())
    for name, booster, title, about, icon in IN_PLAY_OFFERS:
        write(PLAY + name, booster_popup(name, booster, title, about, icon))
    for name, booster, title, about, icon in PRE_LEVEL_OFFERS:
        write(MAP + name, booster_popup(name, booster, title, about, icon))
    write(PLAY + "ShopPopupPlay", shop_popup("ShopPopupPlay", "UIShopPopupPlay", True))
    write(MAP + "ShopPopupMap", shop_popup("ShopPopupMap", "UIShopPopupMap", False))
    write(MAP + "PackagePopup", package_popup())
    write(SERVICES + "TestStorePopup", test_store_popup())
    write(SERVICES + "StoreMessagePopup", store_message_popup())
    write("Prefabs/PlayScene/UI/CoinFly", {"name": "CoinFly", "components": [
        {"type": "RectTransform", "sizeDelta": [56, 56]}, image("Sprites/UI/coin", raycastTarget=False)]})


if __name__ == "__main__":
    main()
