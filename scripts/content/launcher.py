"""The launcher scene and its consent dialog: the backdrop shown while the privacy choice is
settled, and the card that asks for it when the developer's endpoint has a message."""

# The scene the launcher loads once the choice is applied.
NEXT_SCENE = "Root"

def rt(amin, amax, pos, size, pivot=None):
    d={"type":"RectTransform","anchorMin":amin,"anchorMax":amax,"anchoredPosition":pos,"sizeDelta":size}
    if pivot: d["pivot"]=pivot
    return d
def text(t, size, color, align="MiddleCenter", bold=False, **kw):
    d={"type":"Text","text":t,"fontSize":size,"color":color,"alignment":align,"bold":bold}
    d.update(kw); return d
def dialog():
  return {
 "name":"ConsentDialog",
 "components":[
   {"type":"Canvas","sortingOrder":200},
   {"type":"CanvasScaler","screenMatchMode":"Expand"},
   {"type":"DefaultDialog",
    "_messageText":{"ref":"Card/Message","component":"RichText"},
    "_developerText":{"ref":"Card/Developer","component":"RichText"},
    "_disagreeText":{"ref":"Card/Disagree/Label","component":"Text"},
    "_agreeText":{"ref":"Card/Agree/Label","component":"Text"},
    "_titleText":{"ref":"Card/Title","component":"Text"},
    "_disagreeButton":{"ref":"Card/Disagree","component":"Button"},
    "_agreeButton":{"ref":"Card/Agree","component":"Button"}}
 ],
 "children":[
   {"name":"Dim","components":[
     {"type":"RectTransform","anchorMin":[-1,-1],"anchorMax":[2,2],"sizeDelta":[0,0]},
     {"type":"Image","color":"#0B1F3399","raycastTarget":True}]},
   {"name":"Card","components":[
     rt([0.5,0.5],[0.5,0.5],[0,10],[650,820]),
     {"type":"Image","color":"#FFFFFF","shape":"RoundedRectangle","cornerRadius":44,
      "shadowColor":"#0B1F3366","shadowOffset":[0,-12],"shadowSoftness":24}],
    "children":[
     {"name":"HeaderBase","components":[
       rt([0,1],[1,1],[0,-120],[0,40]),
       {"type":"Image","color":"#4FB3EA"}]},
     {"name":"Header","components":[
       rt([0,1],[1,1],[0,-70],[0,140]),
       {"type":"Image","color":"#4FB3EA","topColor":"#8AD3F7","shape":"RoundedRectangle","cornerRadius":44}]},
     {"name":"Badge","components":[
       rt([0.5,1],[0.5,1],[0,-140],[124,124]),
       {"type":"Image","color":"#FFFFFF","shape":"Circle","shadowColor":"#1B3A5A40","shadowOffset":[0,-6],"shadowSoftness":10}],
      "children":[
       {"name":"Ring","components":[
         rt([0.5,0.5],[0.5,0.5],[0,0],[96,96]),
         {"type":"Image","color":"#FF9A2E","topColor":"#FFC067","shape":"Circle"}]},
       {"name":"Glyph","components":[
         rt([0.5,0.5],[0.5,0.5],[0,2],[96,96]),
         text("✓",58,"#FFFFFF",bold=True,wrap=False)]}]},
     {"name":"Title","components":[
       rt([0.5,1],[0.5,1],[0,-50],[560,60]),
       text("Your privacy",40,"#FFFFFF",bold=True,wrap=False,autoShrink=True,
            shadowColor="#1B5A8A60",shadowOffset=[0,-3])]},
     {"name":"Message","components":[
       rt([0.5,1],[0.5,1],[0,-380],[560,330]),
       {"type":"RichText","text":"","fontSize":28,"color":"#24405E","alignment":"UpperCenter",
        "lineSpacing":1.15,"wrap":True,"autoShrink":True,"minFontSize":16}]},
     {"name":"Separator","components":[
       rt([0.5,1],[0.5,1],[0,-560],[520,4]),
       {"type":"Image","color":"#E3EDF5","shape":"Pill"}]},
     {"name":"Developer","components":[
       rt([0.5,1],[0.5,1],[0,-640],[540,130]),
       {"type":"RichText","text":"","fontSize":28,"color":"#24405E","alignment":"MiddleCenter",
        "wrap":True,"raycastTarget":True},
       {"type":"Button","pressedScale":1.0,"pressedTint":"#FFFFFF"},
       {"type":"DialogLink","_developerInfo":"Consent/DeveloperInfo"}]},
     {"name":"Disagree","components":[
       rt([0.5,0],[0.5,0],[-148,72],[264,92]),
       {"type":"Image","color":"#EEF3F8","shape":"Pill","outlineColor":"#C9D6E3","outlineWidth":3,
        "shadowColor":"#1B3A5A30","shadowOffset":[0,-6],"shadowSoftness":8},
       {"type":"Button"}],
      "children":[
       {"name":"Label","components":[
         rt([0.5,0.5],[0.5,0.5],[0,0],[240,80]),
         text("Disagree",32,"#5A7391",bold=True,wrap=False,autoShrink=True)]}]},
     {"name":"Agree","components":[
       rt([0.5,0],[0.5,0],[148,72],[264,92]),
       {"type":"Image","color":"#FF7A2E","shape":"Pill","topColor":"#FFB067","outlineColor":"#FFFFFFAA","outlineWidth":4,
        "shadowColor":"#B4481880","shadowOffset":[0,-8],"shadowSoftness":10},
       {"type":"Button"}],
      "children":[
       {"name":"Label","components":[
         rt([0.5,0.5],[0.5,0.5],[0,0],[240,80]),
         text("Agree",34,"#FFFFFF",bold=True,wrap=False,autoShrink=True,
              shadowColor="#00000040",shadowOffset=[0,-3])]}]}
    ]}
 ]}
def scene():
  return {
 "objects":[
  {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","orthographic":True,"orthographicSize":6.67,"backgroundColor":"#74C7F2"}]},
  {"name":"Backdrop","components":[{"type":"Canvas","sortingOrder":0},{"type":"CanvasScaler","screenMatchMode":"Expand"}],
   "children":[
    {"name":"Sky","components":[rt([-1,-1],[2,2],[0,0],[0,0]),{"type":"Image","color":"#D9F3FF","topColor":"#74C7F2"}]},
    {"name":"Logo","components":[rt([0.5,0.5],[0.5,0.5],[0,420],[680,160])],
     "children":[
      {"name":"Shadow","components":[rt([0.5,0.5],[0.5,0.5],[0,-6],[680,150]),
        text("INKGUARD",104,"#1E4E8060",bold=True,wrap=False,autoShrink=True)]},
      {"name":"Word","components":[rt([0.5,0.5],[0.5,0.5],[0,0],[680,150]),
        text("INKGUARD",104,"#FFFFFF",bold=True,wrap=False,autoShrink=True,outlineColor="#2E7CC0",outlineWidth=6)]}]},
    {"name":"Ground","components":[rt([0,0],[1,0],[0,110],[0,220]),{"type":"Image","color":"#7BCB5A","topColor":"#A6E07F"}]}
   ]},
  {"name":"Launcher","components":[
    {"type":"AppLauncher","_developerInfo":"Consent/DeveloperInfo",
     "_consentDialogTemplate":"Consent/ConsentDialog","_NextSceneName":NEXT_SCENE}]}
 ]}


def files():
    return {"Consent/ConsentDialog.json": dialog(), "Scenes/Launcher.json": scene()}
