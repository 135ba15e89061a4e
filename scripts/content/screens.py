"""The out-game screens: title strip, settings, result, clear screen with the roulette, HUD coin
counter, skip button, offline and loading modals, game-over screen, debug panel, launch splash,
their sprites, and the Screens gallery scene that shows each of them in turn."""

import math

from kit import comp, r

INK = "#3A3340"
NAVY = "#24405E"
WHITE = "#FFFFFF"
DIM = "#10233A00"  # the show animations fade it in
DIM_ALPHA = 0.62
ORANGE, ORANGE_TOP, ORANGE_SHADOW = "#FF7A2E", "#FFB067", "#B4481880"
GREEN, GREEN_TOP, GREEN_SHADOW = "#2FAF4E", "#5FD46F", "#17572880"
BLUE, BLUE_TOP = "#2F8FE8", "#6FB8FF"
GOLD, GOLD_TOP = "#FFB020", "#FFD166"
CARD_SHADOW = "#1B3A5A55"

FILL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


# ---- small builders ----

def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, stretch=None):
    c = {"type": "RectTransform"}
    if stretch is not None:
        c.update(stretch)
        return c
    c["anchorMin"] = list(anchor)
    c["anchorMax"] = list(anchor)
    if pivot is not None:
        c["pivot"] = list(pivot)
    c["anchoredPosition"] = r(list(pos))
    c["sizeDelta"] = r(list(size))
    return c


def ui(name, rect, comps=(), children=(), active=None):
    o = {"name": name, "components": [rect, *[c for c in comps if c]]}
    if active is False:
        o["active"] = False
    kids = [c for c in children if c]
    if kids:
        o["children"] = kids
    return o


def image(color=WHITE, **kw):
    return comp("Image", color=color, **kw)


def text(t, size, color=WHITE, align="MiddleCenter", bold=True, **kw):
    return comp("Text", text=t, fontSize=size, color=color, alignment=align, bold=bold, **kw)


def label(name, t, size, pos=(0, 0), box=(600, 100), color=WHITE, outline=None, shadow=None, **kw):
    extra = {}
    if outline:
        extra.update(outlineColor=outline[0], outlineWidth=outline[1])
    if shadow:
        extra.update(shadowColor=shadow, shadowOffset=[0, -4])
    return ui(name, rt(pos, box), [text(t, size, color, autoShrink=True, wrap=False, **extra, **kw)])


def pill_button(name, caption, pos, size, color, top, shadow, font=52, anchor=(0.5, 0.5), extra=(),
                children=(), active=None, caption_pos=(0, 0)):
    return ui(name, rt(pos, size, anchor),
              [image(color, shape="Pill", topColor=top, outlineColor="#FFFFFFAA", outlineWidth=4,
                     shadowColor=shadow, shadowOffset=[0, -8], shadowSoftness=10),
               comp("Button"), *extra],
              [ui("Label", rt(caption_pos, (size[0] - 40, size[1])),
                  [text(caption, font, WHITE, autoShrink=True, wrap=False, shadowColor="#00000040",
                        shadowOffset=[0, -3])]),
               *children], active)


def dim(name="Dim", color=DIM):
    return ui(name, rt(stretch=FILL), [image(color)])


def card(name, pos, size, children=(), color=WHITE, radius=44):
    return ui(name, rt(pos, size),
              [image(color, shape="RoundedRectangle", cornerRadius=radius, shadowColor=CARD_SHADOW,
                     shadowOffset=[0, -10], shadowSoftness=22)], children)


def key(t, v):
    return {"time": r(t), "value": r(list(v)) if isinstance(v, (list, tuple)) else v}


def trk(prop, keys, path=None, interp="Smooth"):
    t = {"property": prop, "interpolation": interp, "keys": keys}
    if path:
        t["path"] = path
    return t


def pop(path, t0=0.0):
    return trk("Scale", [key(t0, [0, 0, 1]), key(t0 + 0.18, [1.15, 1.15, 1]), key(t0 + 0.3, [1, 1, 1])], path)


def fade(path, to=1.0, t0=0.0, dur=0.2):
    return trk("Alpha", [key(t0, [0, 0, 0]), key(t0 + dur, [to, 0, 0])], path, "Linear")


def active(path, on):
    return trk("Active", [key(0, [1 if on else 0, 0, 0])], path, "Step")


def state(name, tracks=(), events=(), length=None, loop=False):
    clip = {"tracks": list(tracks)}
    if events:
        clip["events"] = [{"time": r(t), "function": f} for t, f in events]
    if length:
        clip["length"] = length
    return {"name": name, "loop": loop, "clip": clip}


def animator(states, triggers, default):
    return comp("Animator", defaultState=default, states=states,
                anyStateTransitions=[{"to": s, "trigger": t} for t, s in triggers])


# ---- sprites ----

def _star_points(cx, cy, ro, ri, n=5, rot=90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        rad = ro if i % 2 == 0 else ri
        pts.append([r(cx + math.cos(a) * rad, 1), r(cy + math.sin(a) * rad, 1)])
    return pts


def title_sprite(word, ribbon, ribbon_dark, stars):
    w, h = 600, 230
    layers = [
        # The ribbon's folded tails, then its band.
        {"shape": "Polygon", "color": ribbon_dark,
         "points": [[20, 40], [110, 40], [110, 120], [20, 120], [55, 80]]},
        {"shape": "Polygon", "color": ribbon_dark,
         "points": [[580, 40], [490, 40], [490, 120], [580, 120], [545, 80]]},
        {"shape": "RoundedRectangle", "center": [300, 92], "size": [440, 100], "cornerRadius": 22,
         "color": ribbon, "outlineColor": WHITE, "outlineWidth": 5},
    ]
    if stars:
        for cx, cy, ro in ((190, 175, 34), (300, 196, 44), (410, 175, 34)):
            layers.append({"shape": "Polygon", "color": "#E8A10E", "points": _star_points(cx, cy - 3, ro, ro * 0.45)})
            layers.append({"shape": "Polygon", "color": "#FFD23F", "points": _star_points(cx, cy, ro, ro * 0.45)})
    else:
        for cx in (210, 300, 390):
            layers.append({"shape": "Polygon", "color": "#B9C3CF", "points": _star_points(cx, 180, 30, 13)})
    layers += [
        {"shape": "Text", "center": [300, 86], "text": word, "fontSize": 78, "bold": True, "color": "#00000040"},
        {"shape": "Text", "center": [300, 92], "text": word, "fontSize": 78, "bold": True, "color": WHITE},
    ]
    return {"size": [w, h], "layers": layers}


def circle_icon(bg, outline, glyph_layers):
    return {"size": [100, 100], "layers": [
        {"shape": "Circle", "center": [50, 47], "size": [96, 96], "color": "#00000030"},
        {"shape": "Circle", "center": [50, 51], "size": [96, 96], "color": bg, "outlineColor": outline,
         "outlineWidth": 5},
        *glyph_layers]}


def gear_sprite():
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        cx, cy = 50 + math.cos(a) * 27, 51 + math.sin(a) * 27
        pts = []
        for dx, dy in ((-7, -7), (7, -7), (7, 7), (-7, 7)):
            x = dx * math.cos(a) - dy * math.sin(a)
            y = dx * math.sin(a) + dy * math.cos(a)
            pts.append([r(cx + x, 1), r(cy + y, 1)])
        teeth.append({"shape": "Polygon", "color": NAVY, "points": pts})
    return circle_icon(WHITE, "#D6E4F0", teeth + [
        {"shape": "Circle", "center": [50, 51], "size": [56, 56], "color": NAVY},
        {"shape": "Circle", "center": [50, 51], "size": [22, 22], "color": WHITE}])


def speaker(color):
    return [{"shape": "Polygon", "color": color,
             "points": [[26, 41], [38, 41], [54, 28], [54, 74], [38, 61], [26, 61]]}]


def sound_sprite(on):
    glyph = speaker(WHITE)
    if on:
        glyph += [{"shape": "RoundedRectangle", "center": [64, 51], "size": [6, 20], "cornerRadius": 3, "color": WHITE},
                  {"shape": "RoundedRectangle", "center": [75, 51], "size": [6, 34], "cornerRadius": 3, "color": WHITE}]
    else:
        glyph += [{"shape": "Polygon", "color": "#FF5A5A", "points": [[60, 38], [64, 34], [82, 60], [78, 64]]},
                  {"shape": "Polygon", "color": "#FF5A5A", "points": [[78, 34], [82, 38], [64, 64], [60, 60]]}]
    return circle_icon(BLUE if on else "#9AA7B5", "#FFFFFF", glyph)


def vibe_sprite(on):
    glyph = [{"shape": "RoundedRectangle", "center": [50, 51], "size": [30, 50], "cornerRadius": 7, "color": WHITE},
             {"shape": "RoundedRectangle", "center": [50, 53], "size": [20, 34], "cornerRadius": 3,
              "color": GREEN if on else "#9AA7B5"}]
    if on:
        for x in (24, 76):
            glyph.append({"shape": "RoundedRectangle", "center": [x, 51], "size": [6, 26], "cornerRadius": 3,
                          "color": WHITE})
    else:
        glyph.append({"shape": "Polygon", "color": "#FF5A5A", "points": [[22, 30], [27, 25], [78, 72], [73, 77]]})
    return circle_icon(GREEN if on else "#9AA7B5", "#FFFFFF", glyph)


def tracking_sprite(on):
    glyph = [{"shape": "Circle", "center": [50, 51], "size": [56, 56], "color": WHITE},
             {"shape": "Circle", "center": [50, 51], "size": [38, 38], "color": BLUE if on else "#9AA7B5"},
             {"shape": "Circle", "center": [50, 51], "size": [18, 18], "color": WHITE}]
    if not on:
        glyph.append({"shape": "Polygon", "color": "#FF5A5A", "points": [[22, 30], [27, 25], [78, 72], [73, 77]]})
    return circle_icon(BLUE if on else "#9AA7B5", "#FFFFFF", glyph)


def policy_sprite():
    glyph = [{"shape": "RoundedRectangle", "center": [50, 51], "size": [40, 52], "cornerRadius": 6, "color": WHITE}]
    for y, w in ((63, 24), (52, 24), (41, 16)):
        glyph.append({"shape": "RoundedRectangle", "center": [50 - (24 - w) / 4, y], "size": [w, 5],
                      "cornerRadius": 2, "color": BLUE})
    return circle_icon(BLUE, "#FFFFFF", glyph)


def needle_sprite():
    return {"size": [60, 90], "layers": [
        {"shape": "Polygon", "color": "#00000033", "points": [[6, 84], [54, 84], [30, 0]]},
        {"shape": "Circle", "center": [30, 70], "size": [44, 40], "color": "#E23B3B"},
        {"shape": "Polygon", "color": "#E23B3B", "points": [[8, 72], [52, 72], [30, 4]]},
        {"shape": "Polygon", "color": "#FF8A8A", "points": [[18, 70], [30, 70], [30, 24]]},
        {"shape": "Circle", "center": [30, 72], "size": [14, 14], "color": WHITE}]}


def ad_badge_sprite():
    return {"size": [64, 44], "layers": [
        {"shape": "RoundedRectangle", "center": [32, 22], "size": [64, 44], "cornerRadius": 10, "color": WHITE},
        {"shape": "Polygon", "color": ORANGE, "points": [[24, 10], [24, 34], [46, 22]]}]}


def offline_sprite():
    layers = [{"shape": "Circle", "center": [80, 80], "size": [160, 160], "color": "#EAF2FA"}]
    for rad, wdt in ((58, 12), (38, 12)):
        pts = []
        for i in range(13):
            a = math.radians(45 + i * 7.5)
            pts.append([r(80 + math.cos(a) * rad, 1), r(52 + math.sin(a) * rad, 1)])
        for i in range(12, -1, -1):
            a = math.radians(45 + i * 7.5)
            pts.append([r(80 + math.cos(a) * (rad - wdt), 1), r(52 + math.sin(a) * (rad - wdt), 1)])
        layers.append({"shape": "Polygon", "color": "#8FA3B8", "points": pts})
    layers += [{"shape": "Circle", "center": [80, 56], "size": [20, 20], "color": "#8FA3B8"},
               {"shape": "Polygon", "color": "#FF5A5A", "points": [[38, 118], [46, 126], [122, 42], [114, 34]]}]
    return {"size": [160, 160], "layers": layers}


def sprites():
    return {
        "Sprites/TitleClear.json": title_sprite("CLEAR!", "#FF8A3D", "#D0621F", True),
        "Sprites/TitleFailed.json": title_sprite("FAILED", "#7C8AA0", "#5B677A", False),
        "Sprites/Gear.json": gear_sprite(),
        "Sprites/SoundOn.json": sound_sprite(True),
        "Sprites/SoundOff.json": sound_sprite(False),
        "Sprites/VibeOn.json": vibe_sprite(True),
        "Sprites/VibeOff.json": vibe_sprite(False),
        "Sprites/TrackingOn.json": tracking_sprite(True),
        "Sprites/TrackingOff.json": tracking_sprite(False),
        "Sprites/PrivacyPolicy.json": policy_sprite(),
        "Sprites/Needle.json": needle_sprite(),
        "Sprites/AdBadge.json": ad_badge_sprite(),
        "Sprites/Offline.json": offline_sprite(),
    }


# ---- screens ----

ZONES = [(-280, -168, 2, BLUE, BLUE_TOP), (-168, -56, 3, GREEN, GREEN_TOP), (-56, 56, 5, "#FF5A3C", "#FF9466"),
         (56, 168, 3, GREEN, GREEN_TOP), (168, 280, 2, BLUE, BLUE_TOP)]
FLY_COINS = 10


def title_strip():
    # Sound, vibration, the privacy policy and, once the privacy choice is settled, its toggle.
    settings_panel = ui("Settings", rt((28, -160), (290, 474), anchor=(0, 1), pivot=(0, 1)),
                        [image(WHITE, shape="RoundedRectangle", cornerRadius=30, shadowColor=CARD_SHADOW,
                               shadowOffset=[0, -8], shadowSoftness=16)],
                        [ui("Sound", rt((-81, 152), (100, 100)),
                            [image(WHITE, sprite="Sprites/SoundOn"), comp("Button"),
                             comp("BtnSoundView", _SpriteOn="Sprites/SoundOn", _SpriteOff="Sprites/SoundOff")]),
                         label("SoundLabel", "サウンド", 26, (64, 152), (150, 40), NAVY, align="MiddleLeft"),
                         ui("Vibe", rt((-81, 40), (100, 100)),
                            [image(WHITE, sprite="Sprites/VibeOn"), comp("Button"),
                             comp("BtnVibeView", _SpriteOn="Sprites/VibeOn", _SpriteOff="Sprites/VibeOff")]),
                         label("VibeLabel", "バイブ", 26, (64, 40), (150, 40), NAVY, align="MiddleLeft"),
                         ui("Privacy", rt((-81, -72), (100, 100)),
                            [image(WHITE, sprite="Sprites/PrivacyPolicy"), comp("Button"),
                             comp("BtnPrivacyPolicy", _developerInfo="Consent/DeveloperInfo")]),
                         label("PrivacyLabel", "プライバシー", 26, (64, -72), (150, 40), NAVY, align="MiddleLeft"),
                         ui("Tracking", rt(stretch=FILL),
                            [comp("ApproveTrackingButton", _toggleObject="Title/Settings/Tracking/Toggle",
                                  _btnOnObject="Title/Settings/Tracking/Toggle/Switch/On",
                                  _btnOffObject="Title/Settings/Tracking/Toggle/Switch/Off")],
                            [ui("Toggle", rt(stretch=FILL), [],
                                [ui("Switch", rt((-81, -184), (100, 100)), [image("#FFFFFF00"), comp("Button")],
                                    [ui("On", rt(stretch=FILL),
                                        [image(WHITE, sprite="Sprites/TrackingOn", raycastTarget=False)]),
                                     ui("Off", rt(stretch=FILL),
                                        [image(WHITE, sprite="Sprites/TrackingOff", raycastTarget=False)])]),
                                 label("TrackingLabel", "トラッキング", 26, (64, -184), (150, 40), NAVY,
                                       align="MiddleLeft")])])])
    progress = ui("Progress", rt((0, -300), (380, 34), anchor=(0.5, 1)),
                  [image("#FFFFFF99", shape="Pill", outlineColor="#FFFFFF", outlineWidth=3),
                   comp("UIProgress", _mBarImage={"ref": "Title/Progress/Bar", "component": "Image"},
                        _SeparateLineTemplateRect="UI/SeparateLine")],
                  [ui("Bar", rt(stretch={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]}),
                      [image(GOLD, shape="Pill", topColor=GOLD_TOP, fillAmount=0, raycastTarget=False)])])
    return ui("Title", rt(stretch=FILL),
              [comp("UITitleController", _mSettingsContainerObject="Title/Settings",
                    _stageNoText={"ref": "Title/Level", "component": "Text"},
                    _btnSettings={"ref": "Title/SettingsButton", "component": "Button"},
                    _mNeedHideObjectsInDev=[])],
              [ui("Level", rt((0, -228), (640, 120), anchor=(0.5, 1)),
                  [text("LEVEL 1", 92, WHITE, autoShrink=True, wrap=False, outlineColor=NAVY, outlineWidth=6,
                        shadowColor="#1E4E8070", shadowOffset=[0, -7])]),
               progress,
               ui("SettingsButton", rt((84, -96), (104, 104), anchor=(0, 1)),
                  [image(WHITE, sprite="Sprites/Gear"), comp("Button")]),
               settings_panel])


def hud():
    return ui("Hud", rt(stretch=FILL), [],
              [ui("CoinCounter", rt((0, -96), (250, 82), anchor=(0.5, 1)),
                  [image(WHITE, shape="Pill", outlineColor="#F6D88A", outlineWidth=4, shadowColor="#1B3A5A40",
                         shadowOffset=[0, -5], shadowSoftness=10, raycastTarget=False)],
                  [ui("Icon", rt((40, 2), (70, 70), anchor=(0, 0.5)), [image(WHITE, sprite="Sprites/Coin",
                                                                               raycastTarget=False)]),
                   ui("Amount", rt(stretch={"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [34, 0],
                                            "sizeDelta": [-96, 0]}),
                      [comp("RichText", text="0", fontSize=46, bold=True, alignment="MiddleCenter", color="#7A4B0E",
                            autoShrink=True, wrap=False),
                       comp("UICoinText")])])])


def result_screen():
    shows = [fade("Dim", DIM_ALPHA, 0, 0.2), pop("Panel", 0.05)]
    return ui("Result", rt(stretch=FILL),
              [comp("UIResultController", _animator={"ref": "Result", "component": "Animator"},
                    _titleImage={"ref": "Result/Panel/TitleImage", "component": "Image"},
                    _TitleClearSprite="Sprites/TitleClear", _TitleFailedSprite="Sprites/TitleFailed"),
               animator([state("Hidden", [trk("Scale", [key(0, [0, 0, 1])], "Panel", "Step")]),
                         state("ShowClear", shows + [active("Panel/ClearLine", True), active("Panel/FailLine", False)],
                               [(0.45, "DidShow_FrameEvent")]),
                         state("ShowFailed", shows + [active("Panel/ClearLine", False), active("Panel/FailLine", True)],
                               [(0.45, "DidShow_FrameEvent")]),
                         state("Hide", [trk("Scale", [key(0, [0, 0, 1])], "Panel", "Step")])],
                        [("Hide", "Hide"), ("ShowClear", "ShowClear"), ("ShowFailed", "ShowFailed")], "Hidden")],
              [dim(),
               ui("Panel", rt((0, 120), (640, 420)), [],
                  [ui("TitleImage", rt((0, 70), (600, 230)), [image(WHITE, sprite="Sprites/TitleClear",
                                                                    raycastTarget=False)]),
                   label("ClearLine", "すごい！ +10 コイン", 46, (0, -110), (600, 80), WHITE, (NAVY, 4)),
                   label("FailLine", "もう一度チャレンジ！", 46, (0, -110), (600, 80), WHITE, (NAVY, 4))])],
              active=False)


def roulette():
    zones = []
    for i, (lo, hi, rate, c, top) in enumerate(ZONES):
        zones.append(ui(f"Zone{i}", rt(((lo + hi) / 2, 0), (hi - lo - 6, 78)),
                        [image(c, shape="RoundedRectangle", cornerRadius=14, topColor=top, raycastTarget=False)],
                        [label("Rate", f"×{rate}", 40, (0, 0), (hi - lo - 10, 70), WHITE, shadow="#00000040")]))
    return ui("Roulette", rt((0, 125), (640, 236)),
              [image(WHITE, shape="RoundedRectangle", cornerRadius=40, shadowColor=CARD_SHADOW,
                     shadowOffset=[0, -10], shadowSoftness=22),
               comp("UIRoulette", _arrowRect={"ref": "Clear/Roulette/Arrow", "component": "RectTransform"},
                    _coinText={"ref": "Clear/Roulette/Preview/Amount", "component": "Text"},
                    _Ranges=[{"Min": lo, "Max": hi, "Rate": rate} for lo, hi, rate, _, _ in ZONES])],
              [ui("Track", rt((0, 22), (584, 96)), [image("#E6EDF5", shape="RoundedRectangle", cornerRadius=22)],
                  [ui("Zones", rt(stretch=FILL), [], zones)]),
               ui("Arrow", rt((280, 98), (56, 84), pivot=(0.5, 0.5)), [image(WHITE, sprite="Sprites/Needle",
                                                                              raycastTarget=False)]),
               ui("Preview", rt((0, -72), (300, 64)),
                  [image("#FFF4D6", shape="Pill", outlineColor="#F6D88A", outlineWidth=3)],
                  [ui("Icon", rt((42, 1), (58, 58), anchor=(0, 0.5)), [image(WHITE, sprite="Sprites/Coin")]),
                   ui("Amount", rt(stretch={"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [30, 0],
                                            "sizeDelta": [-90, 0]}),
                      [text("50", 46, "#C47A00", autoShrink=True, wrap=False)])])])


def clear_screen():
    fly = [ui(f"Coin{i}", rt((0, 0), (60, 60)), [image(WHITE, sprite="Sprites/Coin", raycastTarget=False)],
              active=False) for i in range(FLY_COINS)]
    return ui("Clear", rt(stretch=FILL),
              [comp("UIClearController", _animator={"ref": "Clear", "component": "Animator"},
                    _mTitleRect={"ref": "Clear/Title", "component": "RectTransform"},
                    _mBtnNextRect={"ref": "Clear/NextButton", "component": "RectTransform"},
                    _claimCoinText={"ref": "Clear/Reward/Amount", "component": "Text"},
                    _mRoulette="Clear/Roulette",
                    _mBtnNext={"ref": "Clear/NextButton", "component": "Button"},
                    _mBtnStop={"ref": "Clear/StopButton", "component": "Button"},
                    _mCoinIconRect={"ref": "Clear/Reward/Icon", "component": "RectTransform"},
                    _mRouletteCoinIconRect={"ref": "Clear/Roulette/Preview/Icon", "component": "RectTransform"},
                    _mFlyCoinIconRects=[{"ref": f"Clear/FlyCoins/Coin{i}", "component": "RectTransform"}
                                        for i in range(FLY_COINS)],
                    _mHasCoinIconRect={"ref": "Hud/CoinCounter/Icon", "component": "RectTransform"}),
               animator([state("Idle"),
                         state("Normal", [fade("Dim", DIM_ALPHA, 0, 0.25), active("Roulette", True),
                                          active("StopButton", True), active("Hint", True)]),
                         state("Simple", [fade("Dim", DIM_ALPHA, 0, 0.25), active("Roulette", False),
                                          active("StopButton", False), active("Hint", False)])],
                        [("Normal", "Normal"), ("Simple", "Simple")], "Idle")],
              [dim(),
               # Everything sits above the bottom 500 units, where the rectangle ad appears.
               ui("Title", rt((0, 445), (450, 172)), [image(WHITE, sprite="Sprites/TitleClear", raycastTarget=False)]),
               ui("Reward", rt((0, 308), (280, 88)),
                  [image("#FFF4D6", shape="Pill", outlineColor="#F6D88A", outlineWidth=4, shadowColor="#00000030",
                         shadowOffset=[0, -6], shadowSoftness=8)],
                  [ui("Icon", rt((48, 2), (68, 68), anchor=(0, 0.5)), [image(WHITE, sprite="Sprites/Coin")]),
                   ui("Amount", rt(stretch={"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [40, 0],
                                            "sizeDelta": [-110, 0]}),
                      [text("10", 56, "#C47A00", autoShrink=True, wrap=False)])]),
               roulette(),
               label("Hint", "ストップで コイン倍増！", 32, (0, -22), (600, 40), WHITE, (NAVY, 3)),
               pill_button("StopButton", "STOP!", (-110, -92), (350, 112), ORANGE, ORANGE_TOP, ORANGE_SHADOW, 54,
                           caption_pos=(24, 0),
                           children=[ui("Ad", rt((54, 2), (60, 42), anchor=(0, 0.5)),
                                        [image(WHITE, sprite="Sprites/AdBadge", raycastTarget=False)])]),
               pill_button("NextButton", "NEXT", (196, -92), (220, 96), GREEN, GREEN_TOP, GREEN_SHADOW, 42),
               ui("FlyCoins", rt(stretch=FILL), [], fly)],
              active=False)


def offline_modal():
    return ui("Offline", rt(stretch=FILL),
              [comp("UIOfflineModalController", _btnOk={"ref": "Offline/Card/OkButton", "component": "Button"})],
              [dim(color="#10233AB0"),
               card("Card", (0, 20), (600, 560),
                    [ui("Icon", rt((0, 150), (160, 160)), [image(WHITE, sprite="Sprites/Offline", raycastTarget=False)]),
                     label("Heading", "オフライン", 54, (0, 30), (520, 70), NAVY),
                     ui("Body", rt((0, -58), (520, 100)),
                        [text("ネットに接続できません。\nNo internet connection.", 30, "#5B6780",
                              lineSpacing=1.15)]),
                     pill_button("OkButton", "OK", (0, -192), (300, 100), GREEN, GREEN_TOP, GREEN_SHADOW, 50)])],
              active=False)


def loading_modal():
    spin = {"type": "Animation", "wrapMode": "Loop", "playAutomatically": False,
            "clip": {"tracks": [trk("Rotation", [key(0, [0, 0, 0]), key(1, [0, 0, -360])], None, "Linear")]}}
    return ui("Loading", rt(stretch=FILL), [comp("UILoadingModalController",
                                                 _canvas={"ref": "Loading/Canvas", "component": "Canvas"},
                                                 _image={"ref": "Loading/Canvas/Card/Spinner", "component": "Image"},
                                                 _animation={"ref": "Loading/Canvas/Card/Spinner",
                                                             "component": "Animation"})],
              [ui("Canvas", rt(stretch=FILL), [comp("Canvas")],
                  [dim(color="#10233AB0"),
                   card("Card", (0, 0), (360, 360),
                        [ui("Track", rt((0, 40), (150, 150)), [image("#E6EDF5", shape="Circle")]),
                         ui("Spinner", rt((0, 40), (150, 150)),
                            [image(BLUE, shape="Circle", topColor=BLUE_TOP, fillAmount=0.3, fillMethod="Radial360",
                                   fillOrigin="Top"), spin]),
                         ui("Hole", rt((0, 40), (108, 108)), [image(WHITE, shape="Circle")]),
                         label("Caption", "読み込み中…", 36, (0, -108), (320, 60), NAVY)])],
                  active=False)])


def skip_button():
    return pill_button("SkipButton", "SKIP", (-150, 176), (250, 100), ORANGE, ORANGE_TOP, ORANGE_SHADOW, 46,
                       anchor=(1, 0), caption_pos=(24, 0), active=False,
                       children=[ui("Ad", rt((48, 2), (56, 40), anchor=(0, 0.5)),
                                    [image(WHITE, sprite="Sprites/AdBadge", raycastTarget=False)])])


def out_game():
    return {"name": "OutGameUI",
            "components": [comp("Canvas", sortingOrder=20), comp("CanvasScaler", screenMatchMode="Expand"),
                           comp("OutGameController", _titleController="Title", _clearController="Clear",
                                _resultController="Result",
                                _btnSkip={"ref": "SkipButton", "component": "Button"},
                                _offlineModal="Offline", _loadingModal="Loading")],
            "children": [title_strip(), skip_button(), result_screen(), clear_screen(), hud(), offline_modal(),
                         loading_modal()]}


def separate_line():
    return {"name": "SeparateLine", "components": [rt((0, 0), (5, 24)), image("#FFFFFFE0", raycastTarget=False)]}


def game_over():
    return {"name": "GameOverUI",
            "components": [comp("Canvas", sortingOrder=25), comp("CanvasScaler", screenMatchMode="Expand")],
            "children": [ui("GameOver", rt(stretch=FILL),
                            [comp("UIGameOverController", _mBgImage={"ref": "GameOver/Bg", "component": "Image"},
                                  _mTitleRect={"ref": "GameOver/Title", "component": "RectTransform"},
                                  _btnRetry={"ref": "GameOver/RetryButton", "component": "Button"})],
                            [ui("Bg", rt(stretch=FILL), [image("#2A1530C0", topColor="#3A1A40C0")]),
                             ui("Title", rt((0, 150), (640, 260)), [],
                                [label("Shadow", "GAME OVER", 104, (0, -8), (640, 140), "#00000050"),
                                 label("Word", "GAME OVER", 104, (0, 0), (640, 140), WHITE, ("#C2344D", 6)),
                                 label("Sub", "ざんねん… もう一度！", 40, (0, -110), (600, 60), "#FFD9E0")]),
                             pill_button("RetryButton", "RETRY", (0, -170), (340, 110), ORANGE, ORANGE_TOP,
                                         ORANGE_SHADOW, 52)],
                            active=False)]}


def debug_button(name, caption, pos, ctl=None, color="#33415C"):
    comps = [image(color, shape="RoundedRectangle", cornerRadius=16, outlineColor="#FFFFFF55", outlineWidth=2),
             comp("Button")]
    if ctl:
        comps.append(comp("UIDebugButton", _image={"ref": f"{ctl}", "component": "Image"},
                          _text={"ref": f"{ctl}/Label", "component": "Text"}))
    return ui(name, rt(pos, (164, 92), anchor=(0, 1), pivot=(0, 1)), comps,
              [ui("Label", rt(stretch={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-12, -8]}),
                  [text(caption, 24, WHITE, autoShrink=True, minFontSize=14, lineSpacing=1.05)])])


def slider(name, caption, pos):
    return ui(name, rt(pos, (340, 80), anchor=(0, 1), pivot=(0, 1)), [],
              [label("Caption", caption, 24, (-100, 22), (140, 34), WHITE, align="MiddleLeft"),
               ui("Slider", rt((0, -14), (320, 26)),
                  [image("#FFFFFF55", shape="Pill"),
                   comp("Slider", minValue=0.5, maxValue=2, value=1,
                        _fillImage={"ref": f"Debug/Body/{name}/Slider/Fill", "component": "Image"},
                        _handleRect={"ref": f"Debug/Body/{name}/Slider/Handle", "component": "RectTransform"})],
                  [ui("Fill", rt(stretch=FILL), [image(GOLD, shape="Pill", raycastTarget=False)]),
                   ui("Handle", rt((0, 0), (40, 40)), [image(WHITE, shape="Circle", outlineColor=GOLD,
                                                             outlineWidth=4, raycastTarget=False)])])])


def debug_panel():
    col = [16, 188, 360, 532]
    row = lambda i: -14 - i * 102  # noqa: E731
    b = "Debug/Body/"
    body = ui("Body", rt((0, -330), (714, 440), anchor=(0.5, 1), pivot=(0.5, 1)),
              [image("#10233AD0", shape="RoundedRectangle", cornerRadius=24)],
              [debug_button("Prev", "◀ PREV", (col[0], row(0))),
               debug_button("Next", "NEXT ▶", (col[1], row(0))),
               debug_button("Retry", "RETRY", (col[2], row(0))),
               debug_button("ClearData", "データ\n消去", (col[3], row(0)), color="#B23A48"),
               debug_button("Finger", "指の表示\nなし", (col[0], row(1)), b + "Finger"),
               debug_button("ClearMode", "クリア\nあり", (col[1], row(1)), b + "ClearMode"),
               debug_button("CupWeight", "コップの重さ\nLight", (col[2], row(1)), b + "CupWeight"),
               debug_button("Friction", "摩擦\nLow", (col[3], row(1)), b + "Friction"),
               debug_button("Location", "場所", (col[0], row(2))),
               debug_button("PlayerType", "キャラ", (col[1], row(2))),
               ui("StageDropDown", rt((col[2], row(2)), (336, 92), anchor=(0, 1), pivot=(0, 1)),
                  [image(WHITE, shape="RoundedRectangle", cornerRadius=16), comp("Button"),
                   comp("Dropdown", _captionText={"ref": b + "StageDropDown/Caption", "component": "Text"},
                        listWidth=336, itemHeight=64, fontSize=28)],
                  [ui("Caption", rt(stretch={"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [-20, 0],
                                             "sizeDelta": [-60, 0]}),
                      [text("Field No: 1", 28, NAVY, autoShrink=True, wrap=False)]),
                   ui("Arrow", rt((-30, 0), (28, 28), anchor=(1, 0.5)),
                      [image(NAVY, sprite="Sprites/Needle", raycastTarget=False)])]),
               slider("PlayerSize", "Player", (col[0], row(3) - 4)),
               slider("CameraSize", "Camera", (col[2], row(3) - 4))])
    return {"name": "DebugUI",
            "components": [comp("Canvas", sortingOrder=30), comp("CanvasScaler", screenMatchMode="Expand")],
            "children": [ui("Debug", rt(stretch=FILL),
                            [comp("UIDebugController", _mNeedHideInPlayingObject="Debug/Body",
                                  _showFingerButton=b + "Finger", _clearModeButton=b + "ClearMode",
                                  _cupWeightButton=b + "CupWeight", _frictionButton=b + "Friction",
                                  _stageDropDown={"ref": b + "StageDropDown", "component": "Dropdown"},
                                  _playerSizeSliderContainer=b + "PlayerSize",
                                  _cameraSizeSliderContainer=b + "CameraSize",
                                  _prevButton={"ref": b + "Prev", "component": "Button"},
                                  _nextButton={"ref": b + "Next", "component": "Button"},
                                  _retryButton={"ref": b + "Retry", "component": "Button"},
                                  _locationButton={"ref": b + "Location", "component": "Button"},
                                  _playerTypeButton={"ref": b + "PlayerType", "component": "Button"},
                                  _clearDataButton={"ref": b + "ClearData", "component": "Button"},
                                  _visibleButton={"ref": "Debug/Visible", "component": "Button"})],
                            [body,
                             ui("Visible", rt((-60, 60), (88, 88), anchor=(1, 0)),
                                [image("#10233AB0", shape="Circle"), comp("Button")],
                                [label("Label", "DBG", 26, (0, 0), (80, 40), WHITE)])])]}


def launch_splash():
    return {"name": "LaunchSplash",
            "components": [comp("Canvas", sortingOrder=100), comp("CanvasScaler", screenMatchMode="Expand"),
                           comp("LaunchSplashView", _overlayImg={"ref": "Overlay", "component": "Image"},
                                _barImg={"ref": "Bar/Fill", "component": "Image"})],
            "children": [ui("Sky", rt(stretch={"anchorMin": [-1, -1], "anchorMax": [2, 2], "sizeDelta": [0, 0]}),
                            [image("#D9F3FF", topColor="#74C7F2")]),
                         ui("Logo", rt((0, 140), (680, 320)), [],
                            [ui("Stroke", rt((0, -70), (520, 40)), [image("#FF49D2", shape="Pill", topColor="#FF8BE3",
                                                                          shadowColor="#B3218F80")]),
                             label("Shadow", "INKGUARD", 112, (0, 32), (680, 150), "#1E4E8060"),
                             label("Word", "INKGUARD", 112, (0, 40), (680, 150), WHITE, (NAVY, 7)),
                             label("Sub", "線をかいて 守れ！", 40, (0, -140), (600, 60), NAVY)]),
                         ui("Bar", rt((0, 220), (440, 34), anchor=(0.5, 0)),
                            [image("#FFFFFF99", shape="Pill", outlineColor=WHITE, outlineWidth=3)],
                            [ui("Fill", rt(stretch={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]}),
                                [image(GOLD, shape="Pill", topColor=GOLD_TOP, raycastTarget=False)])]),
                         ui("Overlay", rt(stretch={"anchorMin": [-1, -1], "anchorMax": [2, 2], "sizeDelta": [0, 0]}),
                            [image("#1B1F2A00", raycastTarget=False)])]}


def transition_cover():
    """The cover between stages: above every game screen, below the launch splash (which is dismissed
    while the screen is still covered)."""
    looks = ["Materials/TransitionBlack", "Materials/TransitionSoft"]
    return {"name": "TransitionCover",
            "components": [comp("Canvas", sortingOrder=90), comp("CanvasScaler", screenMatchMode="Expand"),
                           comp("SceneTransitionsController", _mCoverImage={"ref": "Cover", "component": "Image"},
                                _Materials=looks)],
            "children": [ui("Cover", rt(stretch={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}),
                            [comp("Image", material=looks[0])], active=False)]}


def transition_materials():
    return {"Materials/TransitionBlack.json": {"color": "#000000", "shader": "UI/TransitionBlack",
                                               "floats": {"_Threshold": 0}},
            "Materials/TransitionSoft.json": {"color": "#231C3A", "shader": "UI/TransitionSoft",
                                              "floats": {"_Threshold": 0, "_Softness": 0.3}}}


def screens_scene():
    return {"objects": [
        # The stage scene no longer carries the sound manager: the game scene does.
        {"template": "Managers/SoundManager"},
        {"template": "UI/OutGame", "name": "OutGameUI"},
        {"template": "UI/GameOver", "name": "GameOverUI"},
        # The panel shows its buttons while the title strip is up, not during play.
        {"template": "UI/DebugPanel", "name": "DebugUI",
         "fields": {"Debug:UIDebugController": {"_ObserveActiveObject": "/OutGameUI/Title"}}},
        {"template": "UI/LaunchSplash", "name": "LaunchSplash"},
        {"name": "AdManager", "components": [comp("AdManager")]},
        {"name": "Gallery", "components": [
            comp("ScreensDemo", _outGameController={"ref": "/OutGameUI", "component": "OutGameController"},
                 _gameOverController={"ref": "/GameOverUI/GameOver", "component": "UIGameOverController"},
                 _debugPanel="/DebugUI/Debug",
                 _splash={"ref": "/LaunchSplash", "component": "LaunchSplashView"},
                 _progress={"ref": "/OutGameUI/Title/Progress", "component": "UIProgress"})]}]}


def files():
    out = dict(sprites())
    out.update({
        "UI/OutGame.json": out_game(),
        "UI/SeparateLine.json": separate_line(),
        "UI/GameOver.json": game_over(),
        "UI/DebugPanel.json": debug_panel(),
        "UI/LaunchSplash.json": launch_splash(),
        "Scenes/Screens.json": screens_scene(),
        "UI/TransitionCover.json": transition_cover(),
    })
    out.update(transition_materials())
    return out
