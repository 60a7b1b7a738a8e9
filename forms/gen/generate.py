#!/usr/bin/env python3
"""Writes forms/mainwindow.ui, the main window form.

Run from anywhere: python3 forms/gen/generate.py. The port tabs, the mapping
page and the firmware page come from porttabs.py and pages.py when they are
present; without them their pages stay empty containers.

The order of the children below is the creation order of uic's setupUi(),
and the order of the items of a layout is the order uic creates them in.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import xml.etree.ElementTree as ET  # noqa: E402

import sheets  # noqa: E402
from uixml import (margins, policy, Enum, Font, IconSet, Palette, Rect, Set, Sheet, Size,  # noqa: E402
                   SizePolicy, action, addaction, combo_item, item, layout,
                   spacer, value_element, widget, write_ui)

try:
    import porttabs
except ImportError:
    porttabs = None
try:
    import pages
except ImportError:
    pages = None

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mainwindow.ui")
QRC = "../resources/zt4qinterface.qrc"
NOLIMIT = 16777215
STYLE = -1  # a margin replaced by the style's default


# ---- property shorthands -------------------------------------------------


def min_size(w, h):
    return ("minimumSize", Size(w, h))


def max_size(w, h):
    return ("maximumSize", Size(w, h))


def font(points):
    return ("font", Font(pointsize=points))


def sheet(text):
    return ("styleSheet", Sheet(text))


def align(flags):
    return ("alignment", Set(flags))



def heights(minimum, maximum=None):
    """Minimum and maximum height; the widths keep their defaults."""
    props = [min_size(0, minimum)]
    if maximum is not None:
        props.append(max_size(NOLIMIT, maximum))
    return props


def tip(text):
    return [("toolTip", text)] if text else []


def grid(name, items, props=()):
    return layout("QGridLayout", name, items, list(props))


def hbox(name, items, props=()):
    return layout("QHBoxLayout", name, items, list(props))


def at(child, row, column, rows=None, columns=None):
    return item(child, row=row, column=column, rowspan=rows, colspan=columns)


def hspacer(width, height, sizetype="Expanding"):
    return item(spacer("Horizontal", width, height, sizetype))


def vspacer(width, height, sizetype):
    return item(spacer("Vertical", width, height, sizetype))


def centred(name, check):
    """A box-layout row that centres one check box between two spacers."""
    return hbox(name, [hspacer(40, 20), item(check), hspacer(40, 20)])


def page(element, title):
    """A tab page with its title attribute (uic sets it in retranslateUi)."""
    ET.SubElement(element, "attribute", name="title").append(value_element(title))
    return element


# ---- widget kinds --------------------------------------------------------

def label(name, text, props=(), tooltip=None):
    return widget("QLabel", name, list(props) + tip(tooltip) + [("text", text)])


def spin_box(name, lo, hi, value, pol, tooltip=None, minimum_height=20):
    """A spin box of the settings panel."""
    return widget("QSpinBox", name, [
        pol, *heights(minimum_height, 20), ("focusPolicy", Enum("Qt::StrongFocus")),
        *tip(tooltip), sheet(sheets.SPINBOX_SHEET), align("Qt::AlignCenter"),
        ("buttonSymbols", Enum("QAbstractSpinBox::NoButtons")),
        ("minimum", lo), ("maximum", hi), ("value", value)])


def slider(name, lo, hi, value, pol, tooltip=None, page_step=None):
    props = [pol, *heights(20, 20), *tip(tooltip), sheet(sheets.SLIDER_SHEET),
             ("minimum", lo), ("maximum", hi)]
    if page_step is not None:
        props.append(("pageStep", page_step))
    props += [("value", value), ("orientation", Enum("Qt::Horizontal")),
              ("invertedAppearance", False), ("tickPosition", Enum("QSlider::NoTicks"))]
    return widget("QSlider", name, props)


def check_box(name, text, direction=None, tooltip=None):
    props = [policy("Minimum", "Minimum", 0, 1), *heights(20, 20)]
    if direction:
        props.append(("layoutDirection", Enum("Qt::" + direction)))
    props += tip(tooltip) + [("text", text), ("checked", True)]
    return widget("QCheckBox", name, props)


def combo_box(name, props, items):
    return widget("QComboBox", name, props, [combo_item(t) for t in items])


def push_button(name, text, props=()):
    return widget("QPushButton", name, list(props) + [("text", text)])


# ---- actions -------------------------------------------------------------

# name, text, icon text, tool tip, shortcut, icon
ACTIONS = [
    ("actionStart", "Start ZT4Q", "Start", "Start Detection", "Space", ":/Icons/StartIcon_Circleb.png"),
    ("actionQuit", "Quit", None, "Exit program", "Ctrl+Q", None),
    ("actionAbout", "About", None, "About", "Ctrl+A", ":/YV_Logo_Color_6_small.png"),
    ("actionPause", "Pause ZT4Q", "Pause", "Pause Detection", "Space", ":/Icons/PauseIcon_Circle.png"),
    ("actionRestore_Defaults", "Restore Defaults", None, None, "Ctrl+D", ":/Icons/Defaults_Circle.png"),
    ("actionSave_in_Memory", "Save all in ZT4Q", "Save in ZT4Q",
     "Save all parameters in the Flash memory of the ZT4Q", "Ctrl+S", ":/Icons/Save_Circle_2.png"),
    ("actionLoad_Firmware", "Start Legacy Updater", None, None, None, None),
    ("actionLoad_Firmware_2_0", "Start Firmware Updater", None, None, None, None),
    ("actionLoad_now", "Load Firmware file", None, None, None, None),
    ("actionUpdate_All", "Update All", None, None, "F5", None),
    ("actionRestart", "Restart ZT4Q", "Restart", None, "Ctrl+R", ":/Icons/Restart_Circle.png"),
    ("actionGo_to_mapping_settings", "Go to mapping settings", None, None, None, None),
    ("actionSave_mapping", "Save mapping", None, None, None, None),
    ("actionLoad_mapping", "Load mapping", None, None, None, None),
    ("actionRestore_default_mapping", "Restore default mapping", None, None, None, None),
    ("actionInvert_X_Notes", "Invert X Notes", None, None, "F9", ":/Icons/InvertX.png"),
    ("actionStopCal", "Stop Calibration", None, "Stop Calibration", "Esc", ":/Icons/StopIcon_Circle.png"),
    ("actionAuto_Calibration", "Calibrate Angles", None,
     "Calibrate Angles by interacting with the first and last beam", None, ":/Icons/AngleCalibrationLogo.png"),
    ("actionLearn_One_Angle", "Learn One Angle", None, None, None, ":/Icons/LearnOneLogo.png"),
    ("actionDetection_Assistant", "Detection Assistant", None, None, None, ":/Icons/DetAssistantLogo.png"),
    ("actionEnglish", "English", None, None, None, None),
    ("actionFrench", "Français", None, None, None, None),
    ("actionShow_Version_Notes", "Show Version Notes", None, None, None, None),
    ("actionLearn_All_One_by_One", "Learn All - One by One", None, None, None, ":/Icons/AngleLearnAllLogo.png"),
    ("actionMidi_configuration", "MIDI ports Settings", None, "MIDI Configuration", None, ":/Icons/Circle_Din.png"),
]
DISABLED_ACTIONS = {"actionLoad_now"}
SHOWN_ACTIONS = {"actionPause", "actionLoad_Firmware", "actionLoad_now"}


def actions():
    out = []
    for name, text, icon_text, tool_tip, shortcut, icon in ACTIONS:
        props = []
        if name in DISABLED_ACTIONS:
            props.append(("enabled", False))
        if icon:
            props.append(("icon", IconSet(icon, QRC)))
        props.append(("text", text))
        for prop, value in (("iconText", icon_text), ("toolTip", tool_tip), ("shortcut", shortcut)):
            if value:
                props.append((prop, value))
        if name in SHOWN_ACTIONS:
            props.append(("visible", True))
        out.append(action(name, props))
    return out


# menus in creation order; the menu bar shows them in MENU_BAR order
MENUS = [
    ("menuMenu", "Menu", ["actionUpdate_All", "actionQuit"]),
    ("menuOutils", "Tools", ["separator", "actionAbout", "actionShow_Version_Notes", "separator",
                             "actionLoad_Firmware", "actionLoad_Firmware_2_0", "actionLoad_now"]),
    ("menuCommands", "Global settings", [
        "separator", "actionStart", "actionPause", "actionStopCal", "separator",
        "actionRestart", "actionSave_in_Memory", "actionRestore_Defaults", "separator",
        "actionDetection_Assistant", "actionAuto_Calibration", "actionLearn_One_Angle",
        "actionLearn_All_One_by_One", "actionInvert_X_Notes", "separator", "actionMidi_configuration"]),
    ("menuExternal_mapping", "External mapping", [
        "actionGo_to_mapping_settings", "separator", "actionSave_mapping", "actionLoad_mapping",
        "actionRestore_default_mapping"]),
    ("menuLanguage", "Language", ["actionEnglish", "actionFrench"]),
]
MENU_BAR = ["menuMenu", "menuCommands", "menuExternal_mapping", "menuOutils", "menuLanguage"]

TOOL_BAR = ["actionStart", "actionPause", "actionStopCal", "separator",
            "actionRestart", "actionRestore_Defaults", "actionSave_in_Memory", "separator",
            "actionDetection_Assistant", "actionAuto_Calibration", "actionLearn_One_Angle",
            "actionLearn_All_One_by_One", "actionInvert_X_Notes", "separator",
            "actionMidi_configuration", "separator", "actionAbout"]


def menu_bar():
    menus = [widget("QMenu", name, [("title", title)], [addaction(a) for a in entries])
             for name, title, entries in MENUS]
    return widget("QMenuBar", "menuBar", [("geometry", Rect(0, 0, 1342, 21))],
                  menus + [addaction(m) for m in MENU_BAR])


def tool_bar():
    return widget("QToolBar", "toolBar", [
        ("windowTitle", "toolBar"),
        ("contextMenuPolicy", Enum("Qt::PreventContextMenu")),
        sheet(sheets.TOOL_BAR_SHEET),
        ("movable", False),
        ("iconSize", Size(80, 35)),
        ("toolButtonStyle", Enum("Qt::ToolButtonTextUnderIcon")),
        ("floatable", False),
    ], [addaction(a) for a in TOOL_BAR],
        attributes=[("toolBarArea", Enum("TopToolBarArea")), ("toolBarBreak", False)])


# ---- main tab: top strip -------------------------------------------------

SN_SHEET = "\n".join([
    "",
    "QPushButton:hover {background:#1060B0;}",
    "QPushButton {background-color: qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:1, "
    "fx:0.5, fy:0.500, stop:0 rgba(0, 53, 255, 255), stop:1 rgba(0, 0, 0, 255));}",
])


def top_strip():
    reserved = [policy("Minimum", "Expanding"), font(10), sheet("color:#cc0;"), ("wordWrap", False)]
    port_label = [policy("Minimum", "Expanding", 1, 0), *heights(20)]
    ports = widget("QGroupBox", "zt4qPortsGroup", [
        policy("Preferred", "Minimum", 6, 0), max_size(900, NOLIMIT), ("title", "ZT4Q Ports"),
    ], [grid("gridLayout_25", [
        at(label("midiOutLabel", "MIDI Out (ZT4Q)", port_label), 1, 0),
        at(combo_box("midiOutComboBox", [
            policy("Minimum", "Expanding"), *heights(20), ("editable", False),
            ("currentText", "No Device"),
            ("sizeAdjustPolicy", Enum("QComboBox::AdjustToContentsOnFirstShow"))], ["No Device"]), 1, 1),
        at(combo_box("midiInComboBox", [
            policy("Expanding", "Expanding", 3, 0), *heights(20),
            ("sizeAdjustPolicy", Enum("QComboBox::AdjustToContentsOnFirstShow"))], ["No Device"]), 0, 1),
        at(label("midiInLabel", "MIDI In (ZT4Q_2)", port_label), 0, 0),
        at(label("label_5", "\"ZT4Q Interactive\" reserved for the control", reserved), 1, 3),
        at(label("label_3", "\"MIDIIN2 (ZT4Q Interactive)\" reserved for the feedback", reserved), 0, 3),
        at(hbox("portsSelectionLayout", [
            item(label("nbPortsLabel", "ZT4Q Ports Enabled (for additional effects)", [
                policy("MinimumExpanding", "Expanding"), align("Qt::AlignLeft|Qt::AlignVCenter")])),
            item(combo_box("nbPortsCombo", [
                policy("MinimumExpanding", "Expanding"), min_size(140, 20), max_size(300, NOLIMIT)],
                ["2 In / 2 Out (Default)", "3 In / 3 Out", "4 In / 4 Out"])),
        ]), 2, 0, 1, 2),
    ], margins(STYLE, 15, STYLE, STYLE))])

    config = [policy("Minimum", "Expanding", 1, 1), max_size(400, NOLIMIT)]
    presets = widget("QGroupBox", "presetsGroup", [
        policy("Minimum", "Minimum", 3, 0), max_size(440, NOLIMIT), ("title", ""),
    ], [grid("gridLayout_23", [
        at(push_button("mainSaveAsButton", "Save Main Config As...", config), 1, 0),
        at(push_button("mainManageButton", "Manage Main Config", config), 2, 0),
        at(combo_box("mainConfigComboBox", config + [("maxVisibleItems", 20)], ["[Select Config]"]), 0, 0),
    ])])

    return widget("QWidget", "widget_4", [
        policy("Preferred", "Expanding", 0, 1), max_size(NOLIMIT, 110), font(10),
        sheet(sheets.after("#widget_4 {background:0;}", sheets.DISABLED_BUTTON_RULE)),
    ], [grid("gridLayout_11", [
        at(push_button("SNButton", "S/N", [policy("Minimum", "Minimum", 2, 0), font(12), sheet(SN_SHEET)]), 0, 1),
        at(ports, 0, 0),
        at(presets, 0, 3),
        item(spacer("Horizontal", 5, 20, "Expanding"), row=0, column=2),
        item(spacer("Horizontal", 5, 20, "Expanding"), row=0, column=4),
    ], margins(STYLE, 0, STYLE, STYLE))])


# ---- main tab: port tabs and beam angles ---------------------------------

MIDI_TABS_SHEET = "\n".join([
    "QTabWidget::pane {border:1px solid #999;}",
    "QTabBar{background-color:#00000000;border:0px solid #555;}",
    "QTabBar::tab:selected {background-color:#633;}",
    "QTabBar::tab:selected:hover {background-color:#422;}",
    "QTabBar::tab:first:selected {background-color:#336;}",
    "QTabBar::tab:first:selected:hover {background-color:#224;}",
    "QTabBar::tab:last:selected {background-color:#363;}",
    "QTabBar::tab:last:selected:hover {background-color:#242;}",
    "#midiPort1Tab {background-color:#181028;}",
    "#midiPort3Tab {background-color:#201020;}",
    "#midiPort4Tab {background-color:#181820;}",
    "",
    "QTabBar::tab-bar { background-color:#111;border:0px solid white;padding:7px 15px;}",
]) + "\n"

ANGLES_SHEET = "\n".join([
    "QWidget{border:0px;}",
    "QGroupBox{border:1px solid #407090; color:#407090;}",
    "QPushButton{border:1px solid #88F; border-radius:3px;}",
    "QPushButton {background:#106070;}",
    "QPushButton:hover {background:#104080;}",
    "QPushButton:pressed {background:#505020;border:1px inset #222;}",
    "QCheckBox {border:0px;}",
    "QComboBox {background-color:#4A4A4A;}",
    "QComboBox:hover{background-color:#405080;}",
    "QComboBox:!enabled{background-color:#202020;color:#808080;}",
    "QCheckBox:!enabled{color:#808080;}",
    "QCheckBox::indicator:!enabled{background-color:#808080;color:#808080;}",
    "QGroupBox{border:1px solid #407090; color:#407090;}",
    "QSpinBox:!enabled {color:#777;}",
    "QDoubleSpinBox:!enabled {color:#777;}",
    "QLabel {background-color: rgba(0, 0, 0, 0);}",
    "QSlider {background-color:transparent;}",
])
ANGLES_SHEET = sheets.after(ANGLES_SHEET, sheets.DISABLED_BUTTON_RULE)

PORT_TABS = [("midiPort1Tab", "MIDI Effects configuration [ ZT4Q ]"),
             ("midiPort3Tab", "MIDI Effects configuration [ ZT4Q_3 ]"),
             ("midiPort4Tab", "MIDI Effects configuration [ ZT4Q_4 ]")]

# Creation order of the angle table: ("a", N) the angle box of beam N,
# ("l", N) its learn button, and the two row headers.
ANGLE_TABLE = [
    ("l", 6), ("a", 1), ("a", 7), ("a", 15), ("l", 1), ("l", 13), ("a", 4), ("l", 12), ("l", 7),
    ("a", 2), ("a", 13), ("a", 12), ("l", 11), ("l", 10), ("l", 16), ("l", 15), ("l", 8), ("l", 2),
    ("l", 9), ("a", 9), ("a", 3), ("angleLabel", 0), ("a", 16), ("a", 14), ("clickLearnLabel", 0),
    ("l", 5), ("a", 6), ("l", 14), ("a", 10), ("l", 3), ("a", 8), ("l", 4), ("a", 11), ("a", 5),
]


def angle_box(beam):
    pol = policy("Minimum", "Expanding", 1, 1) if beam == 1 else policy("Minimum", "Minimum", 1, 0)
    props = [pol, min_size(45, 15), max_size(60, 20), ("focusPolicy", Enum("Qt::StrongFocus")),
             ("toolTip", "Angle position of beam %d" % beam), sheet(sheets.DOUBLE_SPINBOX_SHEET),
             align("Qt::AlignCenter"), ("buttonSymbols", Enum("QAbstractSpinBox::NoButtons")),
             ("decimals", 1),
             ("minimum", -800.0), ("maximum", 800.0)]
    if beam == 2:
        props.append(("value", 0.0))
    return widget("QDoubleSpinBox", "angleDoubleSpinBox_%d" % beam, props)


def learn_button(beam):
    pol = policy("Minimum", "Expanding", 1, 1) if beam == 1 else policy("Minimum", "Minimum")
    return push_button("learn_%d" % beam, str(beam),
                       [pol, min_size(45, 15), max_size(60, 20), ("checkable", False)])


def angle_table():
    items = []
    for kind, beam in ANGLE_TABLE:
        if kind == "a":
            items.append(at(angle_box(beam), 1, beam))
        elif kind == "l":
            items.append(at(learn_button(beam), 2, beam))
        elif kind == "angleLabel":
            items.append(at(label(kind, "Angle", [policy("Expanding", "Fixed", 1, 0),
                                                 min_size(0, 15), max_size(60, 20)]), 1, 0))
        else:
            items.append(at(label(kind, "Click to learn", [policy("Minimum", "Expanding"),
                                                          min_size(0, 15), max_size(150, 20)]), 2, 0))
    return widget("QWidget", "anglesWidget", [
        policy("Preferred", "Preferred"), min_size(0, 0), sheet(ANGLES_SHEET),
    ], [grid("gridLayout_33", items, [("verticalSpacing", 4)] + margins(STYLE, 0, STYLE, 5))])


def beam_settings_row():
    filter_tip = ("Disable Angle filter when you want to always have the closest note played.\n"
                  "This is useful with GlideX variable.")
    accuracy_tip = ("A beam interaction is considered as valid if the difference between the angle "
                    "measured by the ZT4Q and one of the beam angle set (in angles parameters) is less "
                    "than 'Angle filter'.\nWe recommand a value around 25 - 30 for polyphonic detection.")
    white = (255, 255, 255)
    return widget("QWidget", "widget_10", [
        policy("Preferred", "Fixed"), sheet("#widget_10 {background:0;}"),
    ], [grid("gridLayout_32", [
        at(label("nBeamsXLabelName", "Number of beams",
                 [policy("Minimum", "Minimum"), *heights(15, 35)]), 0, 1),
        at(widget("QCheckBox", "enableAngFilterCheckBox", [
            policy("Fixed", "Preferred"), min_size(0, 20), max_size(200, 25),
            ("palette", Palette([(role, white) for role in
                                 ("WindowText", "Text", "ButtonText", "PlaceholderText")])),
            ("layoutDirection", Enum("Qt::LeftToRight")), ("toolTip", filter_tip),
            sheet(sheets.CLEAR_BACKGROUND_SHEET), ("text", "Enable Angle filter (mrad) ="),
            ("checked", True)]), 0, 4),
        at(combo_box("nBeamsXComboBox", [
            policy("Minimum", "Minimum", 0, 1), min_size(45, 20), max_size(NOLIMIT, 30),
            ("layoutDirection", Enum("Qt::LeftToRight")), ("autoFillBackground", False),
            ("currentText", "1"), ("maxVisibleItems", 17), ("maxCount", 17),
            ("sizeAdjustPolicy", Enum("QComboBox::AdjustToContents")), ("currentIndex", 0),
        ], [str(n) for n in range(1, 17)]), 0, 2),
        item(spacer("Horizontal", 5, 1, "Expanding"), row=0, column=0),
        item(spacer("Horizontal", 10, 1, "Fixed"), row=0, column=3),
        item(spacer("Horizontal", 5, 1, "Expanding"), row=0, column=8),
        at(widget("QSpinBox", "accuracySpinBox", [
            policy("Minimum", "Minimum", 0, 1), min_size(39, 15), max_size(NOLIMIT, 35),
            ("focusPolicy", Enum("Qt::StrongFocus")), ("toolTip", accuracy_tip),
            sheet(sheets.SPINBOX_SHEET), align("Qt::AlignCenter"),
            ("buttonSymbols", Enum("QAbstractSpinBox::NoButtons")),
            ("minimum", 10), ("maximum", 127), ("singleStep", 1), ("value", 25)]), 0, 5),
    ], margins(STYLE, 2, STYLE, 2))])


def angles_group():
    contents = widget("QWidget", "scrollAreaWidgetContents_10", [policy("Preferred", "Preferred")], [
        grid("gridLayout_29", [
            at(angle_table(), 1, 2),
            item(spacer("Horizontal", 5, 5, "Expanding"), row=1, column=0),
            item(spacer("Horizontal", 5, 5, "Expanding"), row=1, column=3),
            at(beam_settings_row(), 0, 0, 1, 4),
        ], [("verticalSpacing", 6)] + margins(STYLE, 2, STYLE, 0))])
    area = widget("QScrollArea", "scrollArea_3", [
        policy("Expanding", "Expanding"),
        ("verticalScrollBarPolicy", Enum("Qt::ScrollBarAlwaysOff")),
        ("sizeAdjustPolicy", Enum("QAbstractScrollArea::AdjustToContents")),
        ("widgetResizable", True),
    ], [contents])
    return widget("QGroupBox", "anglesParamGroup", [
        policy("Preferred", "Minimum"), min_size(0, 100), ("title", "Beam Angles configuration"),
    ], [grid("gridLayout_26", [at(area, 1, 0)], [("verticalSpacing", 4)] + margins(2, 14, 2, 0))])


def port_tabs():
    tabs = []
    for port, (name, title) in enumerate(PORT_TABS):
        element = porttabs.port_page(port, sheets) if porttabs else widget("QWidget", name)
        tabs.append(page(element, title))
    return widget("QTabWidget", "midiTabWidget", [
        policy("Expanding", "Expanding", 0, 1), ("tabShape", Enum("QTabWidget::Triangular")),
        sheet(MIDI_TABS_SHEET), ("currentIndex", 0),
    ], tabs)


def left_pane():
    return widget("QWidget", "globalMidiAngleWidget", [
        policy("Preferred", "Expanding", 2, 0),
        sheet("#globalMidiAngleWidget{background-color:#003C3C3C;}\n"
              "#globalMidiAngleWidget{border:1px solid #AAA;}"),
    ], [grid("gridLayout_13", [
        at(port_tabs(), 3, 0),
        at(angles_group(), 1, 0),
        item(spacer("Vertical", 20, 8, "Fixed"), row=2, column=0),
    # Explicit: uic clears the margins of a splitter pane's layout. Narrow at
    # the sides, so that the port pages' three output sections fit beside
    # the settings panel on a 1366 px wide screen.
    ], margins(4, 11, 4, 11))])


# ---- main tab: settings panel --------------------------------------------

FPS_TIP = "Frames per second should be the same as the value on your laser projector"
THRE_TIP = "Threshold on the power detected by the ZT4Q to consider a detection as valid"
MINTIME_TIP = "The system will be more sensitive to interactions with high values."
RELEASE_TIP = ("The Release value defines the frame counter before a note turns off after an "
               "interaction. If this value is too low, it may cause false off notes.")
MODULATION_TIP = (
    "Z mode : - Relative modulation. The pitch / Z var is neutral (0x40 = 64) when you interact "
    "with the beam.\nThen when you move your hand up or down the pitch / Z var goes up or down.\n\n"
    "- Absolute modulation: Z var / pitch is applied in function of the absolute height where you "
    "place your hand or object.\nThis method is not accurate, since the height detected will depend "
    "on the reflectivity of the surface.")
AMP_TIP = ("This defines the amount of pitch modulation in function of height variation.\n"
           "The value you put here is highly dependant on the power of the laser")
SMOOTH_TIP = ("Smooth coeff: This parameter avoids sudden variations on Z.\n"
              "If this parameter is high enough, it will prevent the pitch to vary quickly.")
FILTER_TIP = "This allows to ignore Z variations at the beginning of the interaction."
STAB_TIP = ("This defines the delta of amplitude around the height of interaction before starting "
            "to modulate the note.\nThis way, the pitch does not change for small height variation.")
GLIDE_STAB_TIP = "This defines the delta of variation around each beam before staring to modulate GlideX."


def panel_label(name, text, pol, tooltip=None, minimum_height=20, alignment=None, extra=()):
    props = [pol, *heights(minimum_height, 20), *extra]
    if alignment:
        props.append(align(alignment))
    return label(name, text, props, tooltip)


def detection_group():
    lab = policy("Minimum", "Minimum")
    box = policy("Minimum", "Minimum", 0, 1)
    sld = policy("Expanding", "Minimum")
    return widget("QGroupBox", "detectionGroup", [
        policy("Minimum", "Fixed", 5, 0), ("title", "Detection settings"),
    ], [grid("gridLayout_18", [
        at(slider("detLevelSlider", 5, 3000, 10, sld), 4, 2),
        at(panel_label("DetSpeedLabel", "Min interaction time", lab, MINTIME_TIP), 5, 0),
        at(combo_box("hardAmpComboBox", [
            box, *heights(20, 20), ("currentText", "No Amplification"), ("maxVisibleItems", 17),
            ("maxCount", 17), ("sizeAdjustPolicy", Enum("QComboBox::AdjustToContentsOnFirstShow")),
            ("currentIndex", 0)], ["No Amplification", "x 2", "x 4", "x 8", "x 16"]), 0, 1, 1, 2),
        at(slider("maxTimeSlider", 1, 25, 25, sld), 6, 2),
        at(panel_label("hardAmpLabelName", "Hardware Gain", lab), 0, 0),
        at(spin_box("releaseSpinBox", 1, 10, 4, box, RELEASE_TIP), 10, 1),
        at(panel_label("DetSelectivityLabel", "Max interaction duration", lab), 6, 0),
        at(panel_label("FPSLabel", "Frames Per Second", policy("Minimum", "Minimum", 3, 0), FPS_TIP), 3, 0),
        at(slider("minTimeSlider", 1, 15, 15, sld), 5, 2),
        at(spin_box("detLevelspinBox", 5, 3000, 10, box, THRE_TIP), 4, 1),
        at(slider("FPSSlider", 50, 130, 90, policy("Minimum", "Minimum", 3, 0)), 3, 2),
        at(spin_box("FPSspinBox", 50, 130, 90, policy("Minimum", "Minimum", 1, 1), FPS_TIP), 3, 1),
        at(panel_label("ThreLabel", "Detection threshold", lab, THRE_TIP), 4, 0),
        at(panel_label("releaseLabel", "Note Off Release", lab, RELEASE_TIP), 10, 0),
        at(spin_box("maxTimeSpinBox", 1, 25, 25, box), 6, 1),
        at(spin_box("minTimeSpinBox", 1, 15, 15, box, MINTIME_TIP), 5, 1),
        at(slider("releaseSlider", 1, 10, 4, sld, RELEASE_TIP, page_step=1), 10, 2),
    ], [("verticalSpacing", 5)] + margins(STYLE, 20, STYLE, STYLE))])


# One range grid per variable: (grid, [minimum label, text, tip], [minimum box, start, tip],
# centre box or None, [maximum box, start, tip], [maximum label, text, tip],
# [substitute label, text], substitute box, creation order of the cells)
RANGE_GRIDS = {
    "height": ("gridLayout_87",
               ("modulationZLabel_5", "Min Height", "Min value for Height variable."),
               ("minHeightSpinBox", 0, "Min value for Height variable."),
               ("centerHeightSpinBox", 64, None),
               ("maxHeightSpinBox", 127, "Max value for Height variable."),
               ("modulationZLabel_4", "Max Height", "Max value for Height variable."),
               ("modulationZLabel_9", "Substitute height value"), "subHeightSpinBox",
               ["centre", "minlabel", "maxlabel", "max", "min", "sublabel", "sub"]),
    "position": ("gridLayout_84",
                 ("modulationZLabel_2", "Min Position", "Min value for PosX variable."),
                 ("minPosXSpinBox", 0, "Min value for PosX variable."), None,
                 ("maxPosXSpinBox", 127, "Max value for PosX variable."),
                 ("modulationZLabel_3", "Max Position", "Max value for PosX variable."),
                 ("modulationZLabel_6", "Substitute position value"), "subPosXSpinBox",
                 ["maxlabel", "max", "minlabel", "min", "sub", "sublabel"]),
    "width": ("gridLayout_85",
              ("minWidthXLabel", "Min Width", "Min value for WidthX variable."),
              ("minWidthXSpinBox", 0, "Min value for WidthX variable."), None,
              ("maxWidthXSpinBox", 127, "Max value for WidthX variable."),
              ("maxWidthXLabel", "Max Width", "Max value for WidthX variable."),
              ("modulationZLabel_7", "Substitute width value"), "subWidthXSpinBox",
              ["max", "minlabel", "min", "maxlabel", "sublabel", "sub"]),
    "glide": ("gridLayout_86",
              ("minGlideXLabel", "Min Glide", "Min value for GlideX variable."),
              ("minGlideXSpinBox", 0, "Min value for GlideX variable."), None,
              ("maxGlideXSpinBox", 127, "Max value for GlideX variable."),
              ("maxGlideXLabel", "Max Glide", "Max value for GlideX variable."),
              ("modulationZLabel_8", "Substitute glide value"), "subGlideXSpinBox",
              ["min", "maxlabel", "minlabel", "max", "sublabel", "sub"]),
}
# labels whose minimum height is 15 instead of 20
SHORT = {"stabZLabel", "modulationZLabel", "modulationZLabel_5", "modulationZLabel_4",
         "stabZSpinBox", "minHeightSpinBox", "centerHeightSpinBox"}


def range_grid(variable):
    name, minlabel, minbox, centre, maxbox, maxlabel, sublabel, subbox, order = RANGE_GRIDS[variable]
    side = 1 if centre is None else 0
    bound = policy("Minimum", "Minimum", 2, 1)
    short = lambda n: 15 if n in SHORT else 20  # noqa: E731
    cells = {
        "minlabel": at(panel_label(minlabel[0], minlabel[1], policy("Preferred", "Minimum", 5, 1),
                                   minlabel[2], short(minlabel[0]), "Qt::AlignRight|Qt::AlignVCenter"), 0, 0),
        "min": at(spin_box(minbox[0], 0, 127, minbox[1], bound, minbox[2], short(minbox[0])), 0, 1),
        "max": at(spin_box(maxbox[0], 0, 127, maxbox[1], bound, maxbox[2], short(maxbox[0])), 0, 3 - side),
        "maxlabel": at(panel_label(maxlabel[0], maxlabel[1], policy("Preferred", "Minimum", 5, 1),
                                   maxlabel[2], short(maxlabel[0])), 0, 4 - side),
        "sublabel": at(panel_label(sublabel[0], sublabel[1], policy("Expanding", "Minimum", 0, 1),
                                   alignment="Qt::AlignRight|Qt::AlignVCenter"), 1, 0, 1, 4 - side),
        "sub": at(spin_box(subbox, 0, 127, 0, policy("Expanding", "Minimum", 0, 1)), 1, 4 - side),
    }
    if centre:
        cells["centre"] = at(spin_box(centre[0], 0, 127, centre[1], bound, centre[2], short(centre[0])), 0, 2)
    return grid(name, [cells[c] for c in order])


def height_group():
    vs = lambda h: policy(h, "Minimum", 0, 1)  # noqa: E731
    return widget("QGroupBox", "heightGroup", [
        policy("Preferred", "Fixed", 5, 0), ("title", "Height Settings"),
    ], [grid("gridLayout_2", [
        at(slider("smoothZSlider", 0, 15, 4, policy("Minimum", "Minimum", 3, 1)), 7, 4),
        at(spin_box("ampZSpinBox", 1, 30, 1, vs("Minimum"), AMP_TIP), 6, 3),
        at(slider("filterZSlider", 0, 15, 0, vs("Expanding")), 8, 4),
        at(panel_label("smoothZLabel", "Smoothing filter", policy("Minimum", "Minimum", 3, 1), SMOOTH_TIP), 7, 0),
        at(slider("ampZSlider", 1, 30, 1, vs("Expanding")), 6, 4),
        at(panel_label("filterZLabel", "Attack Filter", vs("Preferred"), FILTER_TIP), 8, 0, 1, 2),
        at(combo_box("modulationZComboBox", [
            vs("Preferred"), *heights(20, 20), ("maxCount", 10),
            ("sizeAdjustPolicy", Enum("QComboBox::AdjustToContentsOnFirstShow"))],
            ["Relative modulation", "Absolute modulation"]), 3, 3, 1, 2),
        at(spin_box("filterZSpinBox", 0, 15, 0, vs("Minimum"), FILTER_TIP), 8, 3),
        at(panel_label("stabZLabel", "Stabilization delta", vs("Preferred"), STAB_TIP, 15), 10, 0),
        at(panel_label("modulationZLabel", "Height modulation", vs("Preferred"), MODULATION_TIP, 15), 3, 0, 1, 2),
        at(spin_box("stabZSpinBox", 0, 15, 0, vs("Minimum"), STAB_TIP, 15), 10, 3),
        at(slider("stabZSlider", 0, 15, 0, vs("Expanding")), 10, 4),
        at(panel_label("ampZLabel", "Amplitude (sensitivity)", vs("Preferred"), AMP_TIP), 6, 0),
        at(spin_box("smoothZSpinBox", 0, 15, 4, policy("Expanding", "Minimum", 1, 1), SMOOTH_TIP), 7, 3),
        at(panel_label("nbAbsoluteLabel", "NB: There is still work in progress on absolute modulation",
                       vs("Minimum"), alignment="Qt::AlignRight|Qt::AlignTop",
                       extra=[sheet("font-style:oblique;")]), 4, 0, 1, 5),
        at(range_grid("height"), 0, 0, 1, 5),
        at(centred("horizontalLayout", check_box(
            "invertZCheckBox", "Invert Height modulation", "RightToLeft",
            "Invert the pitch modulation in function of height variation.")), 1, 0, 1, 5),
    ], [("verticalSpacing", 5)] + margins(STYLE, 20, STYLE, STYLE))])


# substitute switches: name, text, row, column, in creation order
SUBSTITUTE_SWITCHES = [
    ("activSubEffect41CheckBox", "[ ZT4Q_4 ] Effect 1", 4, 0),
    ("activSubEffect11CheckBox", "[ ZT4Q ] Effect 1", 1, 0),
    ("activSubEffect31CheckBox", "[ ZT4Q_3 ] Effect 1", 2, 0),
    ("activSubEffect12CheckBox", "[ ZT4Q ] Effect 2", 1, 1),
    ("modulationZLabel_10", "Activate substitute values:", 0, 0),
    ("activSubEffect32CheckBox", "[ ZT4Q_3 ] Effect 2", 2, 1),
    ("activSubEffect42CheckBox", "[ ZT4Q_4 ] Effect 2", 4, 1),
]


def substitute_switches():
    items = []
    for name, text, row, column in SUBSTITUTE_SWITCHES:
        if name.endswith("CheckBox"):
            direction = "RightToLeft" if column == 0 else "LeftToRight"
            items.append(at(check_box(name, text, direction), row, column))
        else:
            items.append(at(panel_label(name, text, policy("Expanding", "Minimum", 0, 1),
                                        alignment="Qt::AlignCenter"), row, column, 1, 2))
    return grid("gridLayout_88", items)


def position_group():
    return widget("QGroupBox", "posXGroup", [
        policy("Preferred", "Fixed"), ("title", "Position / Width / Glide X Settings"),
    ], [grid("gridLayout_68", [
        at(substitute_switches(), 12, 0),
        at(range_grid("width"), 6, 0),
        at(centred("horizontalLayout_2", check_box(
            "invertPosXCheckBox", "Invert Position", "RightToLeft", "Invert the PosX variation.")), 4, 0),
        at(centred("horizontalLayout_14", check_box(
            "invertGlideXCheckBox", "Invert Glide", "RightToLeft", "Invert the GlideX variation.")), 10, 0),
        at(centred("horizontalLayout_3", check_box(
            "invertWidthXCheckBox", "Invert Width", "RightToLeft", "Invert the WidthX variation.")), 7, 0),
        at(range_grid("position"), 1, 0),
        at(hbox("horizontalLayout_15", [
            item(panel_label("stabGlideLabel", "Glide Stabilization delta",
                             policy("Preferred", "Minimum", 3, 1), GLIDE_STAB_TIP)),
            item(spin_box("stabGlideSpinBox", 0, 127, 0, policy("Minimum", "Minimum", 1, 1), GLIDE_STAB_TIP)),
            item(slider("stabGlideSlider", 0, 127, 0, policy("Expanding", "Minimum", 3, 1), GLIDE_STAB_TIP)),
        ]), 9, 0),
        at(range_grid("glide"), 8, 0),
        item(spacer("Vertical", 20, 10, "Fixed"), row=11, column=0),
    ], [("verticalSpacing", 5)] + margins(STYLE, 20, STYLE, STYLE))])


QUICK_MODES = [("harpHeightEnabPushButton", "Harp + Height", 0, 1),
               ("trackingEnabPushButton", "Tracking Effects", 1, 0),
               ("thereminEnabPushButton", "Theremin", 1, 1),
               ("harpEnabPushButton", "Basic Harp", 0, 0)]


def quick_modes():
    buttons = widget("QWidget", "widget_7", [min_size(0, 15), sheet("#widget_7 {background:0;}")], [
        grid("gridLayout_22", [at(push_button(name, text, [min_size(0, 20), ("checkable", False)]), row, column)
                               for name, text, row, column in QUICK_MODES], margins(5, 0, 5, 0))])
    return widget("QWidget", "widget", [
        policy("Preferred", "Minimum"), sheet("#widget {background-color:#333;}"),
    ], [grid("gridLayout_35", [
        at(label("label", "Preset modes", [policy("Preferred", "Minimum"), min_size(0, 20),
                                           align("Qt::AlignCenter")]), 0, 0),
        at(buttons, 2, 0),
    ], [("verticalSpacing", 3)] + margins(0, 0, 0, 5))])


def settings_panel():
    contents = widget("QWidget", "scrollAreaWidgetContents_7", [], [grid("gridLayout_16", [
        at(detection_group(), 0, 0),
        item(spacer("Vertical", 20, 5, "Expanding"), row=4, column=0),
        at(height_group(), 2, 0),
        at(position_group(), 3, 0),
    ], [("verticalSpacing", 15)])])
    return widget("QWidget", "mainSettingsWidget", [
        policy("Preferred", "Preferred", 1, 0), min_size(350, 0), max_size(600, NOLIMIT),
        sheet("#mainSettingsWidget{background-color:#243C3C3C;}\n#mainSettingsWidget{border:1px solid #AAA;}"),
    ], [grid("gridLayout_20", [
        at(widget("QScrollArea", "scrollArea", [("widgetResizable", True)], [contents]), 1, 0),
        at(quick_modes(), 0, 0),
    ], margins(5, 5, 5, 5))])


def main_tab():
    splitter = widget("QSplitter", "splitter", [
        policy("Expanding", "Expanding", 0, 5),
        sheet(sheets.after("#splitter{background:0;}", sheets.DISABLED_BUTTON_RULE)),
        ("orientation", Enum("Qt::Horizontal")),
    ], [left_pane(), settings_panel()])
    return page(widget("QWidget", "mainTab", [sheet(sheets.PAGE_SHEET)], [
        grid("gridLayout_9", [at(top_strip(), 0, 0), at(splitter, 1, 0)])]), "ZT4Q Settings")


# ---- the window ----------------------------------------------------------

MAIN_CHAIN = [
    "tabWidget", "midiInComboBox", "midiOutComboBox", "mainSaveAsButton", "mainManageButton",
    "mainConfigComboBox", "SNButton", "scrollArea", "hardAmpComboBox", "releaseSpinBox",
    "FPSSlider", "detLevelSlider", "minTimeSlider", "minTimeSpinBox", "FPSspinBox",
    "maxTimeSlider", "releaseSlider", "maxTimeSpinBox", "detLevelspinBox", "filterZSlider",
    "stabZSpinBox", "modulationZComboBox", "filterZSpinBox", "smoothZSlider", "stabZSlider",
    "smoothZSpinBox", "scrollArea_3",
] + ["angleDoubleSpinBox_%d" % n for n in range(1, 17)] + ["learn_%d" % n for n in range(1, 17)] + [
    "midiTabWidget"]


def tab_stops():
    chain = list(MAIN_CHAIN)
    if porttabs:
        for port in range(3):
            chain += porttabs.port_tabstops(port)
    if pages:
        chain += pages.mapping_tabstops() + pages.firmware_tabstops()
    return chain


def window():
    if pages:
        mapping, firmware = pages.mapping_page(sheets), pages.firmware_page(sheets)
    else:
        mapping, firmware = widget("QWidget", "mappingTab"), widget("QWidget", "firmwareTab")
    tabs = widget("QTabWidget", "tabWidget", [
        policy("Expanding", "Expanding"), ("tabShape", Enum("QTabWidget::Triangular")),
        sheet(sheets.TAB_WIDGET_SHEET), ("currentIndex", 0),
    ], [main_tab(), page(mapping, "External MIDI Mapping"), page(firmware, "Firmware Updater")])
    central = widget("QWidget", "centralWidget", [
        ("enabled", True), policy("Fixed", "Fixed"), font(8),
        sheet("#centralWidget {background-color:#303030;}"),
    ], [grid("gridLayout", [
        at(label("statusLabel", "Not Connected", [
            policy("Preferred", "Fixed", 0, 1), sheet("QLabel {border:0px;padding:3px 15px 3px 0px;}"),
            ("scaledContents", False), ("indent", 5)]), 3, 1),
        at(tabs, 2, 1),
    ], margins(STYLE, STYLE, 5, 0))])
    status_bar = widget("QStatusBar", "statusBar", [sheet("QStatusBar {border:0px;}\nQLabel {border:0px;}")])
    return widget("QMainWindow", "MainWindow", [
        ("enabled", True),
        ("geometry", Rect(0, 0, 1342, 840)),
        policy("Fixed", "Fixed"),
        min_size(550, 550),
        max_size(NOLIMIT, NOLIMIT),
        font(8),
        ("mouseTracking", False),
        ("contextMenuPolicy", Enum("Qt::DefaultContextMenu")),
        ("autoFillBackground", False),
        ("windowTitle", "Yorvelan - ZT4Q Raviv Ivez Iduvazure - v3.54"),
        sheet(sheets.WINDOW_SHEET),
        ("toolButtonStyle", Enum("Qt::ToolButtonIconOnly")),
        ("animated", True),
        ("documentMode", False),
    ], actions() + [central, menu_bar(), status_bar, tool_bar()])


if __name__ == "__main__":
    write_ui(os.path.normpath(OUT), window(), resources=[QRC], tabstops=tab_stops(),
             layoutdefault=(6, 11))
