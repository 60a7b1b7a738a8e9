"""The three port pages of midiTabWidget, built from one description.

The description below names every object as on the first port page (port 0).
Ports 1 and 2 (the pages of Port 3 and Port 4) add the suffix _2 or _3 to
each name, except the objects in NUMBERED, which carry a number of their own
on each page, and the few settings in PORTS that differ between the pages.
"""
from uixml import (margins, policy, Enum, Font, Palette, Set, Sheet, Size, SizePolicy,
                   combo_item, item, layout, spacer, widget)

MAX = 16777215  # the framework's "no limit" widget size
STYLE = -1      # a margin left to the style

# Settings that differ between the pages; the index is the DevicePort.
PORTS = [
    dict(suffix="", section_max_width=400, selector_adjust="AdjustToContents",
         preset_combo_width=190, in_focus_chain=True),
    dict(suffix="_2", section_max_width=350,
         selector_adjust="AdjustToContentsOnFirstShow",
         preset_combo_width=150, in_focus_chain=False),
    dict(suffix="_3", section_max_width=350,
         selector_adjust="AdjustToContentsOnFirstShow",
         preset_combo_width=150, in_focus_chain=False),
]

# Objects named with a page number of their own instead of the suffix.
NUMBERED = {
    "midiPort1Tab": ("midiPort1Tab", "midiPort3Tab", "midiPort4Tab"),
    "gridLayout_21": ("gridLayout_21", "gridLayout_53", "gridLayout_67"),
    "scrollArea_2": ("scrollArea_2", "scrollArea_4", "scrollArea_5"),
    "scrollAreaWidgetContents_8": ("scrollAreaWidgetContents_8",
                                   "scrollAreaWidgetContents_9",
                                   "scrollAreaWidgetContents_13"),
    "gridLayout_24": ("gridLayout_24", "gridLayout_43", "gridLayout_54"),
    "gridLayout_6": ("gridLayout_6", "gridLayout_12", "gridLayout_55"),
    "gridLayout_4": ("gridLayout_4", "gridLayout_14", "gridLayout_56"),
    "label_2": ("label_2", "label_4", "label_8"),
    "gridLayout_37": ("gridLayout_37", "gridLayout_46", "gridLayout_60"),
    "effect01GroupBox": ("effect01GroupBox", "effect02GroupBox", "effect03GroupBox"),
    "effect11GroupBox": ("effect11GroupBox", "effect12GroupBox", "effect13GroupBox"),
    "effect21GroupBox": ("effect21GroupBox", "effect22GroupBox", "effect23GroupBox"),
    "gridLayout_17": ("gridLayout_17", "gridLayout_51", "gridLayout_65"),
    "horizontalLayout_4": ("horizontalLayout_4", "horizontalLayout_5", "horizontalLayout_6"),
    "gridLayout_34": ("gridLayout_34", "gridLayout_52", "gridLayout_66"),
    "gridLayout_40": ("gridLayout_40", "gridLayout_47", "gridLayout_61"),
    "horizontalLayout_8": ("horizontalLayout_8", "horizontalLayout_9", "horizontalLayout_11"),
    "gridLayout_41": ("gridLayout_41", "gridLayout_48", "gridLayout_62"),
    "label_13": ("label_13", "label_16", "label_22"),
    "label_14": ("label_14", "label_18", "label_24"),
    "label_15": ("label_15", "label_17", "label_23"),
    "gridLayout_38": ("gridLayout_38", "gridLayout_49", "gridLayout_63"),
    "horizontalLayout_7": ("horizontalLayout_7", "horizontalLayout_10", "horizontalLayout_12"),
    "gridLayout_39": ("gridLayout_39", "gridLayout_50", "gridLayout_64"),
    "label_10": ("label_10", "label_19", "label_25"),
    "label_11": ("label_11", "label_20", "label_26"),
    "label_12": ("label_12", "label_21", "label_27"),
    "label_6": ("label_6", "label_9", "label_28"),
    "scrollAreaWidgetContents_11": ("scrollAreaWidgetContents_11",
                                    "scrollAreaWidgetContents_12",
                                    "scrollAreaWidgetContents_14"),
}

BEAMS = 16

# Kinds of the two effects; the index plus 2 is the kind code the unit uses.
KIND_ITEMS = ["Poly Aftertouch", "Control Change", "Program Change",
              "Channel Aftertouch", "Pitch bend"]

# The three output sections of midiAllWidget, left to right: section box,
# its grid, button row, switch button, its text and size policy, kind
# selector, MIDI widget, its grid, and (caption, text, selector) per column.
SECTION_FIELDS = ("box", "grid", "row", "button", "text", "button_policy",
                  "kind", "midi", "midi_grid", "columns")
SECTIONS = [dict(zip(SECTION_FIELDS, s)) for s in [
    ("effect01GroupBox", "gridLayout_17", "horizontalLayout_4", "enableNotesOnOffButton",
     "Enable Notes On / Off", None, None, "notesMidiWidget", "gridLayout_34",
     [("ChanNoteLabelName", "Channel", "ChanNoteComboBox"),
      ("NoteNoteLabelName", "Note", "NoteNoteComboBox"),
      ("VelNoteLabelName", "Velocity", "VelNoteComboBox")]),
    ("effect11GroupBox", "gridLayout_40", "horizontalLayout_8", "enableEffect1Button",
     "Enable Effect 1", ("Minimum", "Fixed", 1, 0), "DescCC1ComboBox",
     "CC1MidiWidget", "gridLayout_41",
     [("label_13", "Channel", "ChanCC1ComboBox"), ("label_14", "Control", "ControlCC1ComboBox"),
      ("label_15", "Value", "ValCC1ComboBox")]),
    ("effect21GroupBox", "gridLayout_38", "horizontalLayout_7", "enableEffect2Button",
     "Enable Effect 2", ("Expanding", "Fixed", 1, 0), "DescCC2ComboBox",
     "CC2MidiWidget", "gridLayout_39",
     [("label_10", "Channel", "ChanCC2ComboBox"), ("label_11", "Control", "ControlCC2ComboBox"),
      ("label_12", "Value", "ValCC2ComboBox")]),
]]

# Value selectors that differ from the others: the notes channel keeps the
# framework's item limit, the note selector gets no explicit empty index.
KEEPS_MAX_COUNT = {"ChanNoteComboBox"}
KEEPS_CURRENT_INDEX = {"NoteNoteComboBox"}

TONE_BUTTONS = [("plusHtButton", "+1/2 tone"), ("minusHtButton", "-1/2 tone"),
                ("plusToneButton", "+1 tone"), ("minusToneButton", "-1 tone")]
USER_BUTTONS = [("user%dButton" % k, "User %d" % k) for k in (1, 2, 3)]

BEAM_ENABLE_SHEET = "\n".join([
    "QPushButton {background-color:#aaaa00;border:1px solid #aa5500;border-radius:0px;}",
    "QPushButton:hover {background:#104080;}",
    "QPushButton:pressed {border:2px inset #aa5500;}",
    "QPushButton:disabled {background-color:#555530;color:#808080;border:1px solid #554430;}",
])

START_KEY_SHEET = "\n".join([
    "QWidget{border:0px;}",
    "QComboBox {background-color:#4A4A4A;}",
    "QComboBox:hover{background-color:#405080;}",
    "QComboBox:!enabled{background-color:#202020;color:#808080;}",
])

# Port 1's part of the window's focus chain, in chain order.
FOCUS_CHAIN = ["scrollArea_2", "sendOnClickCheckBox", "startKeyComboBox",
               "nKeysSpinBox", "notesScrollArea", "enableNotesOnOffButton",
               "ChanNoteComboBox", "VelNoteComboBox", "NoteNoteComboBox",
               "ValCC2ComboBox", "ControlCC2ComboBox", "ChanCC2ComboBox",
               "enableEffect2Button", "ValCC1ComboBox", "ControlCC1ComboBox",
               "ChanCC1ComboBox", "enableEffect1Button"]


# --- small builders shared with pages.py -----------------------------------



def centred():
    return ("alignment", Set("Qt::AlignCenter"))


def hspacer(width, height, sizetype="Expanding"):
    return spacer("Horizontal", width, height, sizetype)


# Opaque white for the text roles, in every colour group.
WHITE_TEXT = Palette([(role, (255, 255, 255)) for role in
                      ("WindowText", "Text", "ButtonText", "PlaceholderText")])


# --- the page --------------------------------------------------------------

class _Page:
    def __init__(self, port, sheets):
        self.port = port
        self.cfg = PORTS[port]
        self.sheets = sheets

    def n(self, name):
        if name in NUMBERED:
            return NUMBERED[name][self.port]
        return name + self.cfg["suffix"]

    def w(self, cls, name, props=(), children=()):
        return widget(cls, self.n(name), list(props), children)

    def grid(self, name, items, props=()):
        return layout("QGridLayout", self.n(name), items, list(props))

    def hbox(self, name, items, props=()):
        return layout("QHBoxLayout", self.n(name), items, list(props))

    def sheet(self, name):
        return ("styleSheet", Sheet(getattr(self.sheets, name)))

    # -- page frame

    def page(self):
        contents = self.w("QWidget", "scrollAreaWidgetContents_8",
                          [policy("Preferred", "Expanding")], [
            self.grid("gridLayout_24", [
                item(self.enable_group(), 0, 0),
                item(spacer("Vertical", 20, 2, "Expanding"), 1, 0),
                item(self.midi_all_widget(), 2, 0),
                item(self.notes_param_group(), 3, 0),
                item(self.notes_set_widget(), 4, 0),
                item(self.notes_scroll_area(), 5, 0),
                item(self.assign_group(), 6, 0),
                item(self.keyboard_set_widget(), 7, 0),
                item(spacer("Vertical", 20, 2, "Expanding"), 8, 0),
            ], margins(4, 2, 4, STYLE))])
        area = self.w("QScrollArea", "scrollArea_2",
                      [policy("Expanding", "Minimum"),
                       ("widgetResizable", True)], [contents])
        return self.w("QWidget", "midiPort1Tab", [], [
            self.grid("gridLayout_21", [item(area, 0, 0)], margins(3, 3, 3, 3))])

    # -- beam-enable row

    def enable_group(self):
        buttons = [item(self.w("QPushButton", "enable%dButton" % k, [
            ("minimumSize", Size(30, 18)), ("maximumSize", Size(30, 20)),
            ("text", str(k))]), 0, k) for k in range(1, BEAMS + 1)]
        caption = self.w("QLabel", "label_2", [
            policy("Fixed", "Preferred"), ("minimumSize", Size(100, 0)),
            ("text", "Enable beams"), centred()])
        sub = self.w("QGroupBox", "enableSubGroup", [
            ("styleSheet", Sheet(BEAM_ENABLE_SHEET)), ("title", "")], [
            self.grid("gridLayout_4", [item(caption, 0, 0)] + buttons,
                      margins(2, 2, 2, 2))])
        return self.w("QWidget", "enableGroup", [("maximumSize", Size(MAX, 35))], [
            self.grid("gridLayout_6", [
                item(hspacer(1, 20), 0, 0), item(sub, 0, 1),
                item(hspacer(1, 20), 0, 2)], margins(5, 5, 5, 0))])

    # -- output-mode row

    def selector(self, name, column):
        props = [policy("Preferred", "Minimum")]
        if column == 2:
            props.append(("minimumSize", Size(0, 20)))
        props += [("editable", False), ("maxVisibleItems", 18),
                  ("sizeAdjustPolicy",
                   Enum("QComboBox::" + self.cfg["selector_adjust"]))]
        if name not in KEEPS_MAX_COUNT:
            props.append(("maxCount", 9999))
        if name not in KEEPS_CURRENT_INDEX:
            props.append(("currentIndex", -1))
        return self.w("QComboBox", name, props)

    def section(self, s):
        button_props = []
        if s["button_policy"]:
            button_props.append(policy(*s["button_policy"]))
        button_props += [("minimumSize", Size(0, 20)), ("text", s["text"])]
        row = [item(self.w("QPushButton", s["button"], button_props))]
        if s["kind"]:
            row.append(item(self.w("QComboBox", s["kind"], [
                policy("Minimum", "Fixed", 1, 0), ("minimumSize", Size(0, 20)),
                ("sizeAdjustPolicy",
                 Enum("QComboBox::AdjustToContentsOnFirstShow"))],
                [combo_item(text) for text in KIND_ITEMS])))
        cells = []
        for column, (label, text, combo) in enumerate(s["columns"]):
            cells.append(item(self.w("QLabel", label, [("text", text), centred()]),
                              0, column))
            cells.append(item(self.selector(combo, column), 1, column))
        # No side margins: the section box around it has its own.
        midi = self.w("QWidget", s["midi"], [], [
            self.grid(s["midi_grid"], cells,
                      [("spacing", 4)] + margins(0, 5, 0, 5))])
        return self.w("QGroupBox", s["box"], [
            policy("Expanding", "Preferred", 1, 0),
            ("maximumSize", Size(self.cfg["section_max_width"], MAX)),
            ("title", "")], [
            self.grid(s["grid"], [item(self.hbox(s["row"], row), 0, 0),
                                  item(midi, 1, 0)], margins(5, 5, 5, 5))])

    def midi_all_widget(self):
        cells = [item(hspacer(5, 20), 0, 0)]
        cells += [item(self.section(s), 0, c + 1) for c, s in enumerate(SECTIONS)]
        cells.append(item(hspacer(5, 20), 0, 4))
        return self.w("QWidget", "midiAllWidget", [("maximumSize", Size(MAX, 120))], [
            self.grid("gridLayout_37", cells,
                      [("horizontalSpacing", 3), ("verticalSpacing", 6)]
                      + margins(5, 5, 5, 12))])

    # -- notes of the beams

    def notes_param_group(self):
        cells = []
        for k in range(1, BEAMS + 1):
            cells.append(item(self.w("QLabel", "X%d_Label" % k, [
                policy("Minimum", "Expanding"), ("text", str(k)), centred()]),
                0, k - 1))
            cells.append(item(self.w("QComboBox", "X%dZ0_ComboBox" % (k - 1), [
                policy("Minimum", "Expanding"), ("minimumSize", Size(45, 0)),
                ("maximumSize", Size(45, MAX)), ("maxVisibleItems", 15),
                ("maxCount", 9999),
                ("sizeAdjustPolicy", Enum("QComboBox::AdjustToContentsOnFirstShow")),
                ("currentIndex", -1)]), 1, k - 1))
        group = self.w("QGroupBox", "subNotesParamGroup", [
            policy("Minimum", "Expanding"), ("maximumSize", Size(MAX, 80)),
            ("title", "Notes parameters (Combo X)")], [
            self.grid("subNotesParamLayout", cells,
                      [("spacing", 6), ("horizontalSpacing", 6)]
                      + margins(STYLE, 20, STYLE, STYLE))])
        return self.w("QWidget", "notesParamGroup", [], [
            self.grid("notesParamLayout", [
                item(hspacer(1, 20), 0, 0), item(group, 0, 1),
                item(hspacer(1, 20), 0, 2)], margins(STYLE, 0, STYLE, 10))])

    # -- tone shift and note presets

    def padded_button(self, name, text):
        return self.w("QPushButton", name, [
            ("minimumSize", Size(0, 20)), self.sheet("SIDE_PADDING_SHEET"),
            ("text", text)])

    def notes_set_widget(self):
        tones = self.w("QGroupBox", "tonesGroupBox", [("title", "")], [
            self.grid("tonesLayout", [
                item(self.padded_button(name, text), 0, c)
                for c, (name, text) in enumerate(TONE_BUTTONS)],
                margins(2, 2, 2, 2))])
        combo = self.w("QComboBox", "notesPresetCombo", [
            ("minimumSize", Size(self.cfg["preset_combo_width"], 20)),
            ("maxVisibleItems", 15)])
        preset_cells = [item(self.padded_button(name, text), 0, c)
                        for c, (name, text) in enumerate(USER_BUTTONS)]
        preset_cells += [
            item(combo, 0, 3),
            item(self.padded_button("saveNotesPresetButton", "Save preset..."), 0, 4),
            item(self.padded_button("mngNotesPresetButton", "Manage presets..."), 0, 5)]
        presets = self.w("QGroupBox", "notePresetsGroupBox", [("title", "")], [
            self.grid("notePresetsLayout", preset_cells, margins(2, 2, 2, 2))])
        return self.w("QWidget", "notesSetWidget", [], [
            self.grid("notesSetLayout", [
                item(hspacer(40, 20), 0, 0), item(tones, 0, 1),
                item(hspacer(20, 5, "Fixed"), 0, 2), item(presets, 0, 3),
                item(hspacer(40, 20), 0, 4)], margins(2, 5, 2, 2))])

    # -- keyboard strip and beam assignment

    def notes_scroll_area(self):
        contents = self.w("QWidget", "scrollAreaWidgetContents_11", [
            policy("Preferred", "Fixed"), ("minimumSize", Size(0, 230))], [
            self.grid("keyboardLayout", [],
                      [("spacing", 0)] + margins(STYLE, 0, STYLE, 5))])
        return self.w("QScrollArea", "notesScrollArea", [
            policy("Expanding", "Expanding"), ("minimumSize", Size(0, 250)),
            ("maximumSize", Size(MAX, 250)), ("widgetResizable", True)],
            [contents])

    def assign_group(self):
        def button(name, text):
            return self.w("QPushButton", name, [
                ("minimumSize", Size(30, 18)), ("maximumSize", Size(30, 20)),
                ("text", text), ("checkable", False)])
        caption = self.w("QLabel", "label_6", [
            policy("Fixed", "Preferred"), ("minimumSize", Size(100, 0)),
            ("font", Font(italic=True)),
            ("styleSheet", Sheet("margin-right:10px;margin-left:10px;")),
            ("text", "Select beam to assign"), centred()])
        cells = [item(caption, 0, 0), item(button("assignAllButton", "All"), 0, 1)]
        cells += [item(button("assign%dButton" % k, str(k)), 0, k + 1)
                  for k in range(1, BEAMS + 1)]
        sub = self.w("QGroupBox", "assignSubGroup", [("title", "")], [
            self.grid("assignSubLayout", cells,
                      [("spacing", 6), ("horizontalSpacing", 6)]
                      + margins(2, 2, 2, 2))])
        return self.w("QWidget", "assignGroup", [("maximumSize", Size(MAX, 35))], [
            self.grid("assignLayout", [
                item(hspacer(1, 20), 0, 0), item(sub, 0, 1),
                item(hspacer(1, 20), 0, 2)], margins(5, 5, 5, 0))])

    # -- keyboard settings

    def keyboard_set_widget(self):
        check = self.w("QCheckBox", "sendOnClickCheckBox", [
            ("enabled", True), policy("Fixed", "Preferred"),
            ("minimumSize", Size(130, 20)), ("maximumSize", Size(200, 25)),
            ("palette", WHITE_TEXT), self.sheet("CLEAR_BACKGROUND_SHEET"),
            ("text", "Send Note on a click"), ("checked", True)])
        right = ("alignment", Set("Qt::AlignRight|Qt::AlignVCenter"))
        start_key = self.hbox("startKeyLayout", [
            item(self.w("QLabel", "startKeyLabel", [
                policy("Fixed", "Preferred", 2, 0), ("minimumSize", Size(70, 20)),
                ("maximumSize", Size(200, 25)), ("text", "First Key > "), right])),
            item(self.w("QComboBox", "startKeyComboBox", [
                policy("Fixed", "Fixed"), ("minimumSize", Size(60, 20)),
                ("maximumSize", Size(60, MAX)),
                ("styleSheet", Sheet(START_KEY_SHEET)), ("maxVisibleItems", 16)]))],
            [("spacing", 6)])
        n_keys = self.hbox("nKeysLayout", [
            item(self.w("QLabel", "nKeysLabel", [
                policy("Fixed", "Preferred", 2, 0), ("minimumSize", Size(100, 20)),
                ("maximumSize", Size(200, 25)), ("text", "Number of keys > "), right])),
            item(self.w("QSpinBox", "nKeysSpinBox", [
                policy("Fixed", "Preferred"), ("minimumSize", Size(60, 20)),
                ("maximumSize", Size(MAX, 25)), self.sheet("SPINBOX_SHEET"),
                centred(), ("buttonSymbols", Enum("QAbstractSpinBox::NoButtons")),
                ("minimum", 24), ("maximum", 128), ("value", 60)]))],
            [("spacing", 6)])
        return self.w("QWidget", "keyboardSetWidget", [], [
            self.grid("keyboardSetLayout", [
                item(hspacer(114, 20), 0, 0), item(check, 0, 1),
                item(hspacer(10, 20, "Fixed"), 0, 2), item(start_key, 0, 3),
                item(hspacer(10, 20, "Fixed"), 0, 4), item(n_keys, 0, 5),
                item(hspacer(190, 20), 0, 6)],
                [("spacing", 6), ("horizontalSpacing", 3)] + margins(0, 0, 0, 2))])


def port_page(port, sheets):
    """The complete page of DevicePort `port` (0, 1, 2), without its tab title."""
    return _Page(port, sheets).page()


def port_tabstops(port):
    """The page's part of the window's focus chain (only port 0 has one)."""
    if not PORTS[port]["in_focus_chain"]:
        return []
    return list(FOCUS_CHAIN)
