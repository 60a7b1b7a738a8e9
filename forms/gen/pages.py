"""The external mapping page and the firmware updater page of tabWidget."""
from porttabs import MAX, STYLE, centred, hspacer, margins, policy
from uixml import (Enum, Font, Rect, Sheet, Size, combo_item, item, layout,
                   spacer, widget)

MAPPING_PAGE_SHEET = "\n".join([
    "QWidget{border:0px;}",
    "QGroupBox{border:1px solid #407090; color:#407090;}",
    "QScrollArea{border:1px solid #407090; color:#407090;}",
    "QPushButton{border:1px solid #88F; border-radius:3px;}",
    "QPushButton {background:#106070;}",
    "QPushButton:hover {background:#104080;}",
    "QPushButton:pressed {background:#505020;border:1px inset #222;}",
    "QSpinBox{background-color:#4A4A4A;text-transform:uppercase;}",
    "QSpinBox:hover{background-color:#405080;}",
])

# Translucent grey behind each mapping area (#AARRGGBB).
AREA_SHEET = "background-color:#243C3C3C"

# Styles the push buttons of the mapping rows; begins with an empty line.
AREA_CONTENT_SHEET = "\n".join([
    "",
    "QPushButton{border:1px solid #88F; border-radius:3px;}",
    "QPushButton {background:#106070;}",
    "QPushButton:hover {background:#104080;}",
    "QPushButton:pressed {background:#505020;border:1px inset #222;}",
])

STATUS_BOX_SHEET = "#widget_5 {background-color:#333;}\nQLabel {color:#5AB;}"

PROGRESS_SHEET = "\n".join([
    "QProgressBar {background-color:#000;border: 1px groove #555;}",
    "QProgressBar::chunk {background-color:qradialgradient(spread:pad, cx:0.5, cy:0.5, "
    "radius:1, fx:0.5, fy:0.500, stop:0 rgba(0, 150, 200, 255), stop:1 rgba(0, 0, 0, 255)); "
    "border: 1px solid #777;margin:1px;}",
])


def _updater_button_sheet(hover, centre):
    return "\n".join([
        "QPushButton:!enabled {color:#999;}",
        "QPushButton:hover {background:%s;}" % hover,
        "QPushButton {background-color: qradialgradient(spread:pad, cx:0.5, cy:0.5, "
        "radius:1, fx:0.5, fy:0.500, stop:0 %s, stop:1 rgba(0, 0, 0, 255));}" % centre,
    ])


IN_TOOL_TIP = ("MIDI In (mapping)\nConnect an external device here (like a "
               "footswitch) to map any button or preset on this interface.")
OUT_TOOL_TIP = ("MIDI Out Through\nAll MIDI messages received on MIDI In "
                "(mapping) are transferred to this MIDI Through.")

# The six mapping areas in creation order: area, cell in gridLayout_3,
# content widget, grid that the mapping code fills.
MAPPING_AREAS = [
    ("mainScrollArea", 2, 1, "scrollAreaWidgetContents", "main_GridLayout"),
    ("notesCtrlScrollArea", 3, 1, "scrollAreaWidgetContents_6", "notesCtrl_GridLayout"),
    ("detXScrollArea", 2, 2, "scrollAreaWidgetContents_2", "detX_GridLayout"),
    ("mainPresetsScrollArea", 2, 3, "scrollAreaWidgetContents_3", "mainPresets_GridLayout"),
    ("notesPresetsArea", 3, 2, "scrollAreaWidgetContents_15", "notesPresets_GridLayout"),
    ("midiScrollArea", 3, 3, "scrollAreaWidgetContents_16", "midi_GridLayout"),
]

# The file buttons in creation order, with their rows in gridLayout_31.
FILE_BUTTONS = [("saveMappingPushButton", 1, "Save in File"),
                ("loadMappingPushButton", 0, "Load from File"),
                ("defaultMappingPushButton", 2, "Default settings")]

MAPPING_FOCUS_CHAIN = ["mainPresetsScrollArea", "mainScrollArea",
                       "extMidiInComboBox", "extMidiOutComboBox",
                       "saveMappingPushButton", "loadMappingPushButton",
                       "defaultMappingPushButton"]


def _grid(name, items, props=()):
    return layout("QGridLayout", name, items, list(props))


def _sheet(text):
    return ("styleSheet", Sheet(text))


def _mapping_area(name, content, grid):
    body = widget("QWidget", content, [
        ("geometry", Rect(0, 0, 430, 251)), policy("Preferred", "Preferred"),
        _sheet(AREA_CONTENT_SHEET)], [_grid(grid, [])])
    return widget("QScrollArea", name, [
        policy("Expanding", "Expanding", 2, 8), _sheet(AREA_SHEET),
        ("widgetResizable", True)], [body])


def _ports_group():
    def port_label(name, text, tip):
        return widget("QLabel", name, [
            policy("Minimum", "Minimum", 3, 0), ("minimumSize", Size(0, 25)),
            ("toolTip", tip), ("text", text)])

    def port_combo(name, stretch, tip, extra):
        return widget("QComboBox", name, [
            policy("Expanding", "Fixed", stretch, 0), ("minimumSize", Size(0, 25)),
            ("toolTip", tip)] + extra + [
            ("sizeAdjustPolicy", Enum("QComboBox::AdjustToContentsOnFirstShow"))],
            [combo_item("No Device")])

    cells = [
        item(port_combo("extMidiInComboBox", 6, IN_TOOL_TIP, []), 0, 1),
        item(port_label("extMidiOutLabel", "MIDI Out (Thru)", OUT_TOOL_TIP), 1, 0),
        item(port_label("extMidiInLabel", "MIDI In (Mapping)", IN_TOOL_TIP), 0, 0),
        item(port_combo("extMidiOutComboBox", 0, OUT_TOOL_TIP,
                        [("editable", False), ("currentText", "No Device")]), 1, 1),
    ]
    return widget("QGroupBox", "externalPortsGroup", [
        policy("Preferred", "Preferred", 1, 0),
        ("title", "External controllers and mapping Ports")], [
        _grid("gridLayout_27", cells, margins(STYLE, 20, STYLE, STYLE))])


def _file_buttons():
    cells = [item(widget("QPushButton", name, [
        policy("Expanding", "Expanding", 1, 1), ("minimumSize", Size(0, 20)),
        ("maximumSize", Size(250, MAX)), ("text", text)]), row, 0)
        for name, row, text in FILE_BUTTONS]
    return widget("QWidget", "widget_9", [
        policy("Preferred", "Preferred", 1, 0), _sheet("#widget_9 {background:0;}")], [
        _grid("gridLayout_31", cells, margins(STYLE, 5, STYLE, 5))])


def mapping_page(sheets):
    """The complete mappingTab page, without its tab title."""
    info = widget("QLabel", "infoSettingsLabel", [
        policy("Preferred", "Fixed"), ("font", Font(pointsize=9, italic=True)),
        _sheet("QLabel {font-style:oblique;}"),
        ("text", 'Put "-1" in the 2nd or 3rd column to accept any value in these columns.'),
        centred()])
    strip = widget("QWidget", "widget_8", [
        policy("Preferred", "Preferred", 0, 1), _sheet("#widget_8 {background:0;}")], [
        _grid("gridLayout_30", [item(_ports_group(), 0, 0),
                                item(_file_buttons(), 0, 1)])])
    cells = [item(info, 1, 1, 1, 3), item(strip, 0, 1, 1, 3)]
    cells += [item(_mapping_area(name, content, grid), row, column)
              for name, row, column, content, grid in MAPPING_AREAS]
    return widget("QWidget", "mappingTab", [_sheet(MAPPING_PAGE_SHEET)],
                  [_grid("gridLayout_3", cells)])


def _vspacer(width, height, sizetype):
    return spacer("Vertical", width, height, sizetype)


def _status_box():
    def status_label(name, text, pol, wide, centre):
        props = [policy(*pol)]
        if wide:
            props.append(("maximumSize", Size(9999, MAX)))
        props += [("font", Font(pointsize=10)), ("text", text)]
        if centre:
            props.append(centred())
        return widget("QLabel", name, props)

    value = (("Expanding", "Fixed", 1, 0), True, True)
    caption = (("Preferred", "Fixed", 0, 0), False, False)
    cells = [
        item(status_label("firmwareStatusValue", "Not connected", *value), 0, 1),
        item(status_label("firmwareStatusLabel", "YV Firmware Updater Status:",
                          ("Expanding", "Fixed", 2, 0), True, False), 0, 0),
        item(status_label("uniqueIDLabel", "Unique ID:", *caption), 2, 0),
        item(status_label("uniqueIDValue", "0", *value), 2, 1),
        item(status_label("firmwareVersionLabel", "YV Firmware Updater Version:", *caption), 1, 0),
        item(status_label("firmwareVersionValue", "0.0", *value), 1, 1),
    ]
    return widget("QWidget", "widget_5", [
        policy("Preferred", "Minimum"), _sheet(STATUS_BOX_SHEET)], [
        _grid("gridLayout_5", cells, margins(10, 5, 5, 5))])


def _updater_button(name, horizontal, text, hover, centre):
    return widget("QPushButton", name, [
        policy(horizontal, "Expanding"), ("minimumSize", Size(260, 35)),
        ("maximumSize", Size(260, 40)), ("font", Font(pointsize=12)),
        _sheet(_updater_button_sheet(hover, centre)), ("text", text)])


def firmware_page(sheets):
    """The complete firmwareTab page, without its tab title."""
    progress = widget("QProgressBar", "flashProgressBar", [
        policy("Expanding", "Fixed"), ("minimumSize", Size(0, 30)),
        ("maximumSize", Size(9999, MAX)), _sheet(PROGRESS_SHEET),
        ("maximum", 50), ("value", 0), centred(), ("format", "%p %")])
    panel = widget("QWidget", "widget_11", [
        policy("Fixed", "Preferred"), ("minimumSize", Size(350, 300)),
        _sheet("#widget_11 {background:#112;border:1px solid #222;}")], [
        _grid("gridLayout_42", [
            item(_updater_button("exitUpdaterButton", "Minimum", "Exit Firmware Updater",
                                 "#006099", "rgba(0, 100, 160, 255)"), 5, 1),
            item(_updater_button("flashProgButton", "Expanding", "Load Firmware file",
                                 "#996000", "rgba(160, 100, 0, 255)"), 3, 1),
            item(_vspacer(20, 70, "Fixed"), 4, 1),
            item(_status_box(), 0, 0, 1, 3),
            item(progress, 1, 0, 1, 3),
            item(_vspacer(20, 8, "Fixed"), 2, 1),
            item(hspacer(40, 20), 5, 0),
            item(hspacer(40, 20), 5, 2),
            item(_vspacer(20, 8, "Fixed"), 6, 1),
        ], margins(3, 3, 3, 3))])
    return widget("QWidget", "firmwareTab", [
        ("styleSheet", Sheet(getattr(sheets, "PAGE_SHEET")))], [
        _grid("gridLayout_28", [
            item(_vspacer(20, 40, "Expanding"), 0, 1),
            item(hspacer(40, 20), 8, 0),
            item(hspacer(40, 20), 8, 2),
            item(_vspacer(20, 40, "Expanding"), 12, 1),
            item(panel, 8, 1),
        ])])


def mapping_tabstops():
    """The mapping page's part of the window's focus chain, in order."""
    return list(MAPPING_FOCUS_CHAIN)


def firmware_tabstops():
    """No widget of the firmware page is in the focus chain."""
    return []
