"""Style sheets shared by many widgets of the main window form.

Names: WINDOW_SHEET, TAB_WIDGET_SHEET, TOOL_BAR_SHEET, PAGE_SHEET,
SPINBOX_SHEET, DOUBLE_SPINBOX_SHEET, SLIDER_SHEET, SIDE_PADDING_SHEET,
CLEAR_BACKGROUND_SHEET.

Every carrier gets its own copy through its own styleSheet property; the
texts are verbatim, odd entries included, and go into the .ui as notr.

Some sheets end with rules of this platform after their own (LINUX_RULES):
disabled controls look dimmed, and Qt's own dialogs of the window read light
on dark. A rule of a sheet closer to a widget wins over one of its ancestors'
sheets whatever their selectors, so each dimming rule goes into the sheet
that colours the control. Nothing follows PAGE_SHEET's own rules: its stray
';' after the last rule ends the parse there.
"""


def _lines(*lines):
    return "\n".join(lines)


def after(sheet, *rules):
    """The sheet with rules of this platform after its own, on lines of their own."""
    return sheet + ("" if sheet.endswith("\n") else "\n") + _lines(*rules)


# Push buttons, check boxes and labels while disabled.
DISABLED_BUTTON_RULE = 'QPushButton:disabled {color:#808080;background:#26343A;border:1px solid #4A5560;}'
DISABLED_TEXT_RULES = ('QCheckBox:disabled {color:#808080;}', 'QRadioButton:disabled {color:#808080;}',
                       'QLabel:disabled {color:#808080;}')

# The indicators of check boxes and radio buttons, drawn by the sheet in
# three looks told apart at once: unchecked (a dark box with a light frame),
# checked (a blue box with a white tick or dot) and disabled (a dim frame; a
# grey mark on a dim box when checked). The style's own indicator draws the
# tick in the text colour on the base colour, which this dark theme turns
# into a faint tick on grey.
INDICATOR_RULES = (
    'QCheckBox::indicator, QRadioButton::indicator {width:12px;height:12px;'
    'border:1px solid #B0B0B0;background-color:#1C1C1C;}',
    'QRadioButton::indicator {border-radius:7px;}',
    'QCheckBox::indicator:checked, QRadioButton::indicator:checked '
    '{background-color:#2F6FD0;border:1px solid #9CC0FF;}',
    'QCheckBox::indicator:checked {image:url(:/Indicators/tick.png);}',
    'QRadioButton::indicator:checked {image:url(:/Indicators/dot.png);}',
    'QCheckBox::indicator:disabled, QRadioButton::indicator:disabled '
    '{background-color:#2C2C2C;border:1px solid #5A5A5A;}',
    'QCheckBox::indicator:checked:disabled, QRadioButton::indicator:checked:disabled '
    '{background-color:#34404F;}',
    'QCheckBox::indicator:checked:disabled {image:url(:/Indicators/tick_disabled.png);}',
    'QRadioButton::indicator:checked:disabled {image:url(:/Indicators/dot_disabled.png);}',
)


# Dark theme on the window; styles its dialogs and message boxes too.
WINDOW_SHEET = _lines(
    'QWidget {color:white;}',
    'QDialog {background-color:#303030;}',
    'QMessageBox QPushButton {width:80px;height:20px;}',
    'QDialog QPushButton {width:80px;height:20px;}',
    'QGroupBox{border:0px solid #407090; color:#BBB;background-color:#333;}',
    '',
    'QMenuBar {background-color:#303030;}',
    'QMenuBar::item {background:#333333; color:#e0e0e0;}',
    'QMenuBar::item:selected {background:#505050;}',
    'QMenuBar::item:!enabled{background:#333333;color:#808080;}',
    'QMenu {background-color:#303030;}',
    'QMenu::item:selected {background:#505050;}',
    'QMenu::item:!enabled {background:#333333;color:#808080;}',
    '',
    'QPushButton{border:1px solid #88F; border-radius:3px;}',
    'QPushButton {background:#106070;}',
    'QPushButton:hover {background:#104080;}',
    'QPushButton:pressed {background:#505020;border:1px inset #222;}',
    '',
    'QComboBox {background-color:#4A4A4A;}',
    'QComboBox QAbstractItemView {background-color:#444;}',
    'QComboBox:hover{background-color:#405080;}',
    'QComboBox:!enabled{background-color:#202020;color:#808080;}',
    '',
    'QSpinBox{background-color:#4A4A4A;}',
    'QSpinBox:hover{background-color:#405080;}',
    'QSpinBox:!enabled {color:#777;}',
    '',
    'QDoubleSpinBox{background-color:#4A4A4A;}',
    'QDoubleSpinBox:hover{background-color:#405080;}',
    'QDoubleSpinBox:!enabled {color:#777;}',
    '',
    'QStatusBar {background-color:#333;}',
    '',
    'QLabel {background-color: rgba(0, 0, 0, 0);}',
    '',
    'QScrollArea {background-color:#00000000; }',
    '',
    'QScrollBar:vertical {background:black;width:15px;margin:16px 0px 16px 0px;}',
    'QScrollBar::handle:vertical {background:#446;border:0px solid #AAA;}',
    'QScrollBar::handle:vertical:hover{background:#557;border:0px solid #AAA;}',
    'QScrollBar::add-line:vertical {height: 15px; subcontrol-position: bottom; subcontrol-origin: margin;}',
    'QScrollBar::sub-line:vertical {height: 15px; subcontrol-position: top; subcontrol-origin: margin;}',
    '',
    'QScrollBar:horizontal {background:black;height:15px;margin:0px 16px 0px 16px;}',
    'QScrollBar::handle:horizontal {background:#446;border:0px solid #AAA;}',
    'QScrollBar::handle:horizontal:hover{background:#557;border:0px solid #AAA;}',
    'QScrollBar::add-line:horizontal {width: 15px; subcontrol-position: right; subcontrol-origin: margin;}',
    'QScrollBar::sub-line:horizontal {width: 15px; subcontrol-position: left; subcontrol-origin: margin;}',
) + '\n\n'
WINDOW_SHEET = after(
    WINDOW_SHEET,
    'QComboBox {padding-left:3px;}',
    DISABLED_BUTTON_RULE,
    *DISABLED_TEXT_RULES,
    *INDICATOR_RULES,
    # Qt's file dialog: its views, header and name field take the dark look,
    # where they would draw white text on their light base.
    'QFileDialog QAbstractItemView {background-color:#202020;alternate-background-color:#282828;'
    'selection-background-color:#405080;selection-color:white;}',
    'QFileDialog QHeaderView::section {background-color:#404040;color:white;border:0px;'
    'border-right:1px solid #303030;padding:2px 4px;}',
    'QFileDialog QLineEdit {background-color:#202020;border:1px solid #888;selection-background-color:#405080;}',
    'QFileDialog QToolButton {background-color:#606060;border:1px solid #808080;border-radius:3px;}',
)


# On tabWidget only.
TAB_WIDGET_SHEET = _lines(
    '#tabWidget::pane {border:1px solid #999;}',
    '#tabWidget QTabBar {border:0px solid #555;}',
    '',
    '#tabWidget QTabBar::tab {border:1px white solid;padding:7px 15px;}',
    'QWidget QTabWidget {background-color:#444;}',
    'QWidget QTabWidget:!enabled {background-color:#111;color:#555;}',
    '#tabWidget QTabBar::tab:selected {background-color:#336;}',
    '#tabWidget QTabBar::tab:selected:hover {background-color:#224;}',
    '#tabWidget QTabBar::tab:hover {background-color:#224;}',
    '#tabWidget QTabBar::tab:!enabled {color:#555;}',
    '',
    '#mainTab {background-color:#102;}',
    '#mappingTab {background-color:#102;}',
    '#firmwareTab {background-color:#102;}',
) + '\n\n'


# On toolBar only.
TOOL_BAR_SHEET = _lines(
    'QToolBar {background:#222;}',
    'QToolButton{background-color:222;height:50px;margin:2px; padding-left:3px; padding-right:3px;border-radius:4px;border: 1px #aaa solid;}',
    'QToolButton:hover {background-color:#456;}',
    'QToolButton:pressed {background-color:#000;}',
    'QToolBar::separator {background:qlineargradient(spread:reflect, x1:0.5, y1:1, x2:1, y2:1, stop:0 #BBB, stop:1 #000);width:3px;margin:3px 10px;}',
)
TOOL_BAR_SHEET = after(
    TOOL_BAR_SHEET,
    # Only dimmer: the bar's own border (its colour before its style) draws no
    # frame, and a frame here would widen every disabled button and move the bar.
    'QToolButton:disabled {color:#707070;}',
    # The extension button, which shows the actions a narrow bar has no room
    # for: light, so that its dark arrows show, and without the margins that
    # leave its arrows no room.
    'QToolBarExtension {background-color:#AAA;margin:2px 1px;padding:0px;border:1px solid #aaa;}',
    'QToolBarExtension:hover {background-color:#CCC;}',
)


# On the pages mainTab and firmwareTab.
PAGE_SHEET = _lines(
    'QWidget{border:0px;}',
    'QGroupBox{border:1px solid #407090; color:#407090;}',
    'QPushButton{border:1px solid #88F; border-radius:3px;}',
    'QPushButton {background:#106070;}',
    'QPushButton:hover {background:#104080;}',
    'QPushButton:pressed {background:#505020;border:1px inset #222;}',
    'QCheckBox {border:0px};',
)


# On every QSpinBox.
SPINBOX_SHEET = _lines(
    'QSpinBox{background-color:#4A4A4A;}',
    'QSpinBox:hover{background-color:#405080;}',
)


# On every QDoubleSpinBox (the beam angles).
DOUBLE_SPINBOX_SHEET = _lines(
    'QDoubleSpinBox{background-color:#4A4A4A;}',
    'QDoubleSpinBox:hover{background-color:#405080;}',
)


# On every QSlider.
SLIDER_SHEET = _lines(
    'QSlider::groove:horizontal {border:1px solid #909090;background-color:#4A4A4A;height:4px;margin:6px 0;}',
    'QSlider::handle:horizontal {background-color:#707090;margin:-6px 0;width:5px;border:1px solid #A0A0A0;}',
    'QSlider::handle:horizontal:hover {background-color:#606080;margin:-6px 0;width:5px;}',
)
SLIDER_SHEET = after(
    SLIDER_SHEET,
    'QSlider::groove:horizontal:disabled {border:1px solid #606060;background-color:#303030;}',
    'QSlider::handle:horizontal:disabled {background-color:#484848;border:1px solid #606060;}',
)


# On the tone-shift, user-notes and notes-preset buttons of the port tabs.
SIDE_PADDING_SHEET = "padding-left:5px;padding-right:5px;"


# On the send-on-click check boxes and the angle-filter check box.
CLEAR_BACKGROUND_SHEET = "background-color:0;"
