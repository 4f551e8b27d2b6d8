#!/usr/bin/env python3
"""Writes the screens of coins, adverts and retention: the free-coins popup, the lucky-spin wheel,
the daily rewards, the promotion popups, the map's rate panel (resources/Prefabs/Economy/*.json),
the house advert network's views (Prefabs/Ads/*.json) and their pictures (Sprites/Economy/,
Sprites/Promo/, drawn by tools/art/promo.py).

Layout is in canvas units of the 720 x 1280 reference screen, y up, with the helpers of
tools/make_play_scene.py. Run: python3 tools/make_economy.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_play_scene import BROWN, CREAM, ROOT, WHITE, frame_popup, image, node, popup_animator, text, write  # noqa: E402
from make_scenes import button, stretched  # noqa: E402
from art import promo  # noqa: E402

E = "Prefabs/Economy/"
ADS = "Prefabs/Ads/"
DARK = "#8a5a30"

# Prize pictures in the wheel's order of LUCKY_SPIN_REWARDS, then awardImage's order.
PRIZE_ICONS = ["Sprites/UI/coin", "Sprites/UI/booster_single", "Sprites/UI/booster_row", "Sprites/UI/booster_column",
               "Sprites/UI/booster_rainbow", "Sprites/UI/booster_oven", "Sprites/UI/booster_five_moves",
               "Sprites/UI/booster_begin_rainbow", "Sprites/UI/booster_begin_bomb"]
# Sector1 … Sector12 as the wheel component's defaults hold them.
SECTORS = [3, 4, 5, 1, 6, 7, 2, 8, 9, 0, 10, 11]
COINS = {0: 5, 1: 10, 2: 20, 3: 30}


def write_pictures():
    for path, svg in promo.catalogue().items():
        full = os.path.join(ROOT, path + ".svg")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", newline="\n") as f:
            f.write(svg.text())


def close_button(pos):
    return node("Close", (90, 90), pos, components=[image("Sprites/UI/button_close"), {"type": "AnimatedButton"}])


def house_canvas():
    write(ADS + "HouseAdsCanvas", {"name": "HouseAdsCanvas", "components": [
        {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5},
        {"type": "Canvas", "sortingOrder": 3000}]})


def house_view(name, video):
    """A full-screen advert: the advertised game's picture, name and install button over a dark
    backdrop; the video adds a countdown, a progress bar and a skip button. Plain buttons: the
    advert network sits below the game's interface code."""
    panel = node("Panel", (640, 720), (0, 40), components=[image("Sprites/UI/popup_frame", raycastTarget=False)],
                 children=[
                     node("Picture", (560, 315), (0, 150), components=[
                         image("Sprites/Promo/berry_bounce_shot"), {"type": "Button"},
                         {"type": "Animator", "states": [
                             {"name": "ZoomIn", "duration": 1.6, "next": "ZoomOut", "scaleFrom": 1.0, "scaleTo": 1.06},
                             {"name": "ZoomOut", "duration": 1.6, "next": "ZoomIn", "scaleFrom": 1.06,
                              "scaleTo": 1.0}]}]),
                     node("Title", (560, 70), (0, -60), components=[text("", 50, CREAM, outline=BROWN)]),
                     node("Tagline", (560, 50), (0, -125), components=[text("", 32, BROWN, outline=None)]),
                     node("Install", (320, 110), (0, -250), components=[
                         image("Sprites/UI/button_green"), {"type": "Button"}], children=[
                         node("Label", (280, 80), (0, 6), components=[text("INSTALL", 44)])])])
    children = [stretched(node("Backdrop", (720, 1280), components=[image("Sprites/Economy/video_backdrop")])),
                node("AdMark", (120, 44), (80, -50), anchor=(0, 1), components=[
                    image("", [0, 0, 0, 0.45], raycastTarget=False)], children=[
                    node("Label", (110, 40), components=[text("AD", 28, "#ffe25a", outline=None)])]),
                panel]
    if video:
        children += [
            node("Countdown", (520, 60), (0, -440), components=[text("Reward in 5", 40, WHITE, outline=BROWN)]),
            node("Progress", (520, 24), (0, -490), components=[image("", [0, 0, 0, 0.5], raycastTarget=False)],
                 children=[dict(node("Fill", (0, 0), pivot=(0, 0.5), components=[
                     image("", "#ffd23a", raycastTarget=False)]))]),
            node("Skip", (200, 80), (-120, -60), anchor=(1, 1), components=[
                image("Sprites/UI/button_blue"), {"type": "Button"}], children=[
                node("Label", (170, 60), (0, 4), components=[text("SKIP", 34)])]),
        ]
        fill = children[-2]["children"][0]
        fill["components"][0].update({"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]})
    children.append(node("Close", (100, 100), (-70, -70), anchor=(1, 1), components=[
        image("Sprites/UI/button_close"), {"type": "Button"}]))
    view = stretched(node(name, (720, 1280), children=children))
    write(ADS + name, view)


def house_banner():
    write(ADS + "HouseBanner", node("HouseBanner", (640, 100), (0, 0), anchor=(0.5, 0), pivot=(0.5, 0), children=[
        node("Picture", (640, 100), components=[image("Sprites/Promo/berry_bounce_banner"), {"type": "Button"}]),
        node("Title", (420, 50), (-90, 6), components=[text("", 34, WHITE, outline=BROWN)]),
        node("Install", (150, 52), (235, 0), components=[text("GET", 30, WHITE, outline="#135a0a")])]))


def offer(name, icon, label, y):
    return node(name, (520, 130), (0, y), components=[image("Sprites/UI/popup_inner_panel", raycastTarget=False)],
                children=[
                    node("Icon", (96, 96), (-190, 0), components=[image(icon, raycastTarget=False)]),
                    node("Label", (200, 44), (-30, 22), components=[text(label, 28, BROWN, outline=None)]),
                    node("Coin", (44, 44), (-120, -24), components=[image("Sprites/UI/coin", raycastTarget=False)]),
                    node("Amount", (120, 44), (-50, -24), components=[text("+0", 32, "#d08a00", outline=BROWN)]),
                    button("Button", (170, 80), (160, 0), "Sprites/UI/button_green", "WATCH", 30)])


def free_coins_popup():
    popup = frame_popup("FreeCoinByVideo", "FREE COINS", children=[
        node("Heading", (520, 60), (0, 220), components=[text("Watch and earn coins!", 34, BROWN, outline=None)]),
        offer("MainVideo", "Sprites/Economy/tv", "Video", 110),
        offer("MainFull", "Sprites/Economy/clapper", "Advert", -40),
        offer("AltVideo", "Sprites/Economy/tv", "Bonus video", -190),
        node("Empty", (500, 120), (0, -40), active=False, components=[
            dict(text("No videos right now.\nPlease try again later!", 32, BROWN, outline=None), wrap=True)]),
        node("Notif", (560, 90), (0, -300), active=False, components=[
            dict(text("", 30, "#2a9a1a", outline=None), wrap=True)]),
        close_button((255, 315))])
    popup["components"].append({"type": "VideoFreeCoinController", "txNotif": "Notif", "pObjPack_MainAds": "MainVideo",
                                "pObjPack_MainAds_Full": "MainFull", "pObjPack_AltAds": "AltVideo",
                                "closeButton": "Close", "txEmpty": "Empty"})
    write(E + "FreeCoinByVideo", popup)


def sector_icons():
    icons = []
    for k, prize in enumerate(SECTORS):
        phi = math.radians(30 * k)  # clockwise from the top
        r = 175
        x, y = r * math.sin(phi), r * math.cos(phi)
        picture = PRIZE_ICONS[0] if prize <= 3 else PRIZE_ICONS[prize - 3]
        amount = f"+{COINS[prize]}" if prize <= 3 else "x2"
        icons.append(dict(node(f"Sector{k + 1}", (90, 110), (round(x, 1), round(y, 1)), children=[
            node("Icon", (72, 72), (0, 14), components=[image(picture, raycastTarget=False)]),
            node("Amount", (90, 36), (0, -34), components=[text(amount, 28, WHITE, outline=BROWN)])]),
            rotation=-30 * k))
    return icons


def lucky_spin_popup():
    wheel = node("Circle", (560, 560), (0, 90), components=[image("Sprites/Economy/wheel", raycastTarget=False)],
                 children=sector_icons())
    reward = node("Rewarded", (460, 300), (0, 90), active=False, components=[
        image("Sprites/UI/popup_frame_small"), {"type": "AnimatedButton"},
        {"type": "Animator", "states": [{"name": "Pop", "duration": 0.35, "next": "Shown", "scaleFrom": 0.3,
                                         "scaleTo": 1}, {"name": "Shown"}]}], children=[
        node("Title", (400, 60), (0, 90), components=[text("YOU WON!", 44, CREAM, outline=BROWN)]),
        node("Image", (120, 120), (-60, -10), components=[image("Sprites/UI/coin", raycastTarget=False)]),
        node("Number", (160, 80), (80, -10), components=[text("+0", 56, "#ffd23a", outline=BROWN)]),
        node("Hint", (400, 40), (0, -100), components=[text("Tap to continue", 26, "#8a5a30", outline=None)])])
    children = [
        stretched(node("Dim", (720, 1280), components=[image("", [0.05, 0.02, 0.1, 0.55])])),
        node("Ribbon", (560, 130), (0, 470), components=[image("Sprites/UI/popup_ribbon")], children=[
            node("Title", (460, 60), (0, 8), components=[text("LUCKY SPIN", 44)])]),
        node("Coins", (230, 64), (-215, 380), components=[image("Sprites/UI/coin_bar")], children=[
            node("Amount", (150, 46), (22, 0), components=[text("0", 32, WHITE, outline=BROWN)])]),
        node("Delta", (140, 50), (-195, 320), active=False, components=[text("-25", 36, "#ff6a6a", outline=BROWN)],
             children=[node("Coin", (40, 40), (-80, 0), components=[image("Sprites/UI/coin", raycastTarget=False)])]),
        wheel,
        node("Pointer", (80, 104), (0, 378), components=[image("Sprites/Economy/wheel_pointer", raycastTarget=False)]),
        node("Hub", (150, 150), (0, 90), components=[image("Sprites/Economy/wheel_hub", raycastTarget=False)], children=[
            node("Star", (70, 70), (0, 4), components=[image("Sprites/UI/star_gold", raycastTarget=False)])]),
        button("FreeSpin", (340, 120), (0, -290), "Sprites/UI/button_green", "FREE SPIN", 44),
        node("PaidSpin", (340, 120), (0, -290), components=[image("Sprites/UI/button_orange"),
                                                            {"type": "AnimatedButton"}], children=[
            node("Label", (180, 70), (-40, 6), components=[text("SPIN", 44)]),
            node("Coin", (50, 50), (70, 6), components=[image("Sprites/UI/coin", raycastTarget=False)]),
            node("Cost", (80, 56), (120, 6), components=[text("25", 36)])]),
        node("Timer", (460, 90), (0, -400), components=[image("", [0, 0, 0, 0.35], raycastTarget=False)], children=[
            node("Caption", (440, 36), (0, 20), components=[text("Next free spin", 26, CREAM, outline=None)]),
            node("Time", (440, 44), (0, -16), components=[text("", 36, "#ffe25a", outline=BROWN)])]),
        reward,
        node("Close", (100, 100), (300, 470), components=[image("Sprites/UI/button_close"), {"type": "AnimatedButton"}]),
    ]
    popup = {"name": "LuckySpinPopup", "components": [node("", (720, 1280))["components"][0], {"type": "Popup"},
                                                      popup_animator(0.8)], "children": children}
    popup["components"][0].update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    popup["components"].append({
        "type": "FortuneWheelManager", "PaidTurnButton": "PaidSpin", "FreeTurnButton": "FreeSpin", "Circle": "Circle",
        "objGroupRewarded": "Rewarded", "txNumber": "Rewarded/Number", "ImgReward": "Rewarded/Image",
        "DeltaCoinsText": "Delta", "CurrentCoinsText": "Coins/Amount", "NextTurnTimerWrapper": "Timer",
        "NextFreeTurnTimerText": "Timer/Time", "CoinsDeltaImage": "Delta/Coin", "closeButton": "Close",
        "txPaidCost": "PaidSpin/Cost", "SpinCost": 25, "boosterRewardCount": 2, "awardImage": PRIZE_ICONS,
        "sectors": SECTORS})
    write(E + "LuckySpinPopup", popup)


def daily_rewards_popup():
    write(E + "DailyRewardCell", {"name": "Day", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 150]}, image("Sprites/Economy/day_cell", raycastTarget=False),
        {"type": "DailyRewardUI", "txtDay": "Day", "txtReward": "Reward", "objClaimed": "Claimed",
         "objAvailable": "Today"}], "children": [
        node("Today", (140, 170), (0, -3), active=False, components=[
            image("Sprites/Economy/day_glow", raycastTarget=False),
            {"type": "Animator", "states": [
                {"name": "Swell", "duration": 0.6, "next": "Settle", "scaleFrom": 0.97, "scaleTo": 1.05},
                {"name": "Settle", "duration": 0.6, "next": "Swell", "scaleFrom": 1.05, "scaleTo": 0.97}]}]),
        node("Day", (110, 36), (0, 50), components=[text("Day 1", 26, WHITE, outline=BROWN)]),
        node("Coin", (60, 60), (0, 2), components=[image("Sprites/UI/coin", raycastTarget=False)]),
        node("Reward", (110, 40), (0, -44), components=[text("0", 32, WHITE, outline=BROWN)]),
        node("Claimed", (70, 70), (30, -20), active=False, components=[image("Sprites/UI/tick", raycastTarget=False)])]})
    panel = node("PanelReward", (520, 340), (0, -20), active=False, components=[image("Sprites/UI/popup_frame_small")],
                 children=[
                     node("Coin", (110, 110), (0, 70), components=[image("Sprites/UI/coin", raycastTarget=False)]),
                     node("Text", (460, 60), (0, -20), components=[text("", 38, CREAM, outline=BROWN)]),
                     button("Ok", (220, 90), (0, -110), "Sprites/UI/button_green", "GREAT!", 36)])
    popup = frame_popup("DailyRewardsPopup", "DAILY REWARDS", children=[
        node("Heading", (520, 60), (0, 230), components=[
            dict(text("Come back every day for a bigger prize!", 28, BROWN, outline=None), wrap=True)]),
        node("Days", (540, 340), (0, 110), children=[]),
        button("Claim", (300, 110), (0, -250), "Sprites/UI/button_green", "CLAIM", 48),
        node("TimeDue", (540, 80), (0, -250), active=False, components=[
            dict(text("", 28, BROWN, outline=None), wrap=True)]),
        close_button((255, 315)),
        panel])
    popup["components"].append({"type": "DailyRewardsInterface", "dailyRewardPrefab": E + "DailyRewardCell",
                                "panelReward": "PanelReward", "txtReward": "PanelReward/Text", "btnClaim": "Claim",
                                "txtTimeDue": "TimeDue", "dailyRewardsGroup": "Days", "closeButton": "Close",
                                "panelClose": "PanelReward/Ok", "columns": 4})
    write(E + "DailyRewardsPopup", popup)


def promotion_popup(name, native):
    popup = frame_popup(name, "TRY THIS GAME" if not native else "MORE GAMES", children=[
        node("Picture", (500, 281), (0, 110), components=[image("Sprites/Promo/berry_bounce_shot")]),
        node("Title", (520, 60), (0, -70), components=[text("", 44, BROWN, outline=None)]),
        node("Tagline", (520, 44), (0, -125), components=[text("", 28, DARK, outline=None)]),
        button("Yes", (240, 100), (-130, -250), "Sprites/UI/button_green", "PLAY NOW", 34),
        button("No", (240, 100), (130, -250), "Sprites/UI/button_red", "QUIT", 34),
        close_button((255, 315))])
    popup["components"].append({"type": "AdsGameController", "native": native, "picture": "Picture", "title": "Title",
                                "tagline": "Tagline", "yesButton": "Yes", "noButton": "No", "closeButton": "Close"})
    write(E + name, popup)


def rate_panel():
    write(E + "RatePanel", {"name": "RatePopup", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "RatePopup", "PanelRate": "Panel", "rateButton": "Panel/Rate", "laterButton": "Panel/Later"}],
        "children": [stretched(node("Panel", (720, 1280), active=False, components=[image("", [0, 0, 0, 0.55])],
                                    children=[node("Frame", (600, 440), components=[image("Sprites/UI/popup_frame_small")],
                                                   children=[
                                                       node("Title", (520, 70), (0, 110), components=[
                                                           text("Enjoying TELLIMOOR?", 42, CREAM, outline=BROWN)]),
                                                       node("Stars", (360, 70), (0, 30), children=[
                                                           node(f"Star{k}", (64, 64), (-140 + 70 * k, 0),
                                                                components=[image("Sprites/UI/star_gold")])
                                                           for k in range(5)]),
                                                       node("Text", (520, 50), (0, -40), components=[
                                                           text("Rate us five stars!", 30, BROWN, outline=None)])]),
                                              button("Rate", (220, 100), (-120, -120), "Sprites/UI/button_green",
                                                     "RATE", 40),
                                              button("Later", (220, 100), (120, -120), "Sprites/UI/button_blue",
                                                     "LATER", 40)]))]})


def request_hint_popup():
    """The play scene's offer of ten hints for a video, shown by the board when the hints run out."""
    popup = frame_popup("RequestHint", "MORE HINTS", "Sprites/UI/popup_frame_small", (600, 440), [
        node("Bulb", (110, 110), (-200, 40), components=[image("Sprites/UI/hint", raycastTarget=False)]),
        node("Notif", (380, 150), (60, 40), components=[
            dict(text("", 30, BROWN, outline=None), wrap=True, bestFit=True, minFontSize=20)]),
        button("Yes", (220, 96), (-120, -120), "Sprites/UI/button_green", "WATCH", 36),
        button("No", (220, 96), (120, -120), "Sprites/UI/button_red", "NO", 36),
        button("Ok", (220, 96), (0, -120), "Sprites/UI/button_blue", "OK", 36)])
    popup["components"] = [popup["components"][0]]  # shown and hidden by the board, no popup animation
    popup["components"].append({"type": "RequestHintController", "objBtnYes": "Yes", "objBtnNo": "No",
                                "objBtnClose": "Ok", "txNotif": "Notif"})
    write(E + "RequestHint", popup)


def menu_rate():
    """The play scene's rate question after a win of a chosen level."""
    popup = frame_popup("MenuRate", "RATE US", "Sprites/UI/popup_frame_small", (600, 440), [
        node("Stars", (360, 70), (0, 70), children=[
            node(f"Star{k}", (64, 64), (-140 + 70 * k, 0), components=[image("Sprites/UI/star_gold")])
            for k in range(5)]),
        node("Text", (520, 50), (0, 0), components=[text("Enjoying the game? Rate it!", 30, BROWN, outline=None)]),
        button("Yes", (160, 90), (-175, -110), "Sprites/UI/button_green", "YES", 32),
        button("No", (160, 90), (0, -110), "Sprites/UI/button_blue", "LATER", 32),
        button("Never", (160, 90), (175, -110), "Sprites/UI/button_red", "NEVER", 32),
        close_button((255, 175))])
    popup["components"] = [popup["components"][0]]
    popup["components"].append({"type": "MenuRate", "yesButton": "Yes", "noButton": "No", "closeButton": "Close",
                                "neverButton": "Never"})
    write(E + "MenuRate", popup)


def main():
    write_pictures()
    house_canvas()
    house_view("HouseVideo", True)
    house_view("HouseInterstitial", False)
    house_banner()
    free_coins_popup()
    lucky_spin_popup()
    daily_rewards_popup()
    promotion_popup("AdsGame", False)
    promotion_popup("AdsNativeGame", True)
    rate_panel()
    request_hint_popup()
    menu_rate()
    print("wrote the economy screens under", os.path.normpath(ROOT))


if __name__ == "__main__":
    main()
