"""Small builder for Qt Designer .ui files.

The main window form is written by generate.py from descriptions built with
these helpers; the committed .ui file is what the build compiles. uic creates
objects in document order, so the order of children here is the creation
order of the generated setupUi().
"""
import xml.etree.ElementTree as ET


class String:
    """A <string> property; notr marks it untranslatable (style sheets)."""

    def __init__(self, text, notr=False):
        self.text, self.notr = text, notr


def Sheet(text):
    return String(text, notr=True)


class Enum:
    def __init__(self, value):
        self.value = value


class Set:
    def __init__(self, value):
        self.value = value


class Size:
    def __init__(self, width, height):
        self.width, self.height = width, height


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height


class SizePolicy:
    def __init__(self, hsizetype, vsizetype, hstretch=0, vstretch=0):
        self.h, self.v, self.hs, self.vs = hsizetype, vsizetype, hstretch, vstretch


class Font:
    def __init__(self, **attrs):
        # pointsize=8, bold=True, italic=False, family="Arial", weight=75, underline=...
        self.attrs = attrs


class Double:
    def __init__(self, value):
        self.value = value


class IconSet:
    def __init__(self, normaloff, resource=None):
        self.normaloff, self.resource = normaloff, resource


class Cursor:
    def __init__(self, shape):
        self.shape = shape


class Palette:
    """Solid opaque colours per role, the same in the active, inactive and
    disabled groups: roles is a list of (role, (red, green, blue))."""

    def __init__(self, roles):
        self.roles = roles


def _bool(v):
    return "true" if v else "false"


def value_element(value):
    """The typed child element of a <property>."""
    if isinstance(value, String):
        e = ET.Element("string")
        e.text = value.text
        if value.notr:
            e.set("notr", "true")
    elif isinstance(value, str):
        e = ET.Element("string")
        e.text = value
    elif isinstance(value, bool):
        e = ET.Element("bool")
        e.text = _bool(value)
    elif isinstance(value, int):
        e = ET.Element("number")
        e.text = str(value)
    elif isinstance(value, (float, Double)):
        e = ET.Element("double")
        e.text = repr(float(value.value if isinstance(value, Double) else value))
    elif isinstance(value, Enum):
        e = ET.Element("enum")
        e.text = value.value
    elif isinstance(value, Set):
        e = ET.Element("set")
        e.text = value.value
    elif isinstance(value, Size):
        e = ET.Element("size")
        ET.SubElement(e, "width").text = str(value.width)
        ET.SubElement(e, "height").text = str(value.height)
    elif isinstance(value, Rect):
        e = ET.Element("rect")
        for k in ("x", "y", "width", "height"):
            ET.SubElement(e, k).text = str(getattr(value, k))
    elif isinstance(value, SizePolicy):
        e = ET.Element("sizepolicy", hsizetype=value.h, vsizetype=value.v)
        ET.SubElement(e, "horstretch").text = str(value.hs)
        ET.SubElement(e, "verstretch").text = str(value.vs)
    elif isinstance(value, Font):
        e = ET.Element("font")
        for k, v in value.attrs.items():
            ET.SubElement(e, k).text = _bool(v) if isinstance(v, bool) else str(v)
    elif isinstance(value, IconSet):
        e = ET.Element("iconset")
        if value.resource:
            e.set("resource", value.resource)
        ET.SubElement(e, "normaloff").text = value.normaloff
    elif isinstance(value, Cursor):
        e = ET.Element("cursorShape")
        e.text = value.shape
    elif isinstance(value, Palette):
        e = ET.Element("palette")
        for group in ("active", "inactive", "disabled"):
            g = ET.SubElement(e, group)
            for role, rgb in value.roles:
                r = ET.SubElement(g, "colorrole", role=role)
                b = ET.SubElement(r, "brush", brushstyle="SolidPattern")
                c = ET.SubElement(b, "color", alpha="255")
                for k, v in zip(("red", "green", "blue"), rgb):
                    ET.SubElement(c, k).text = str(v)
    else:
        raise TypeError("unsupported property value %r" % (value,))
    return e


def _add_props(element, props, tag="property"):
    # props: list of (name, value) pairs, kept in order
    for name, value in props or []:
        p = ET.SubElement(element, tag, name=name)
        p.append(value_element(value))


def widget(cls, name, props=None, children=(), attributes=None):
    """A <widget>. children: layouts, widgets, actions, addaction entries, in order."""
    e = ET.Element("widget", {"class": cls, "name": name})
    _add_props(e, props)
    _add_props(e, attributes, tag="attribute")
    for c in children:
        e.append(c)
    return e


def layout(cls, name, items=(), props=None):
    e = ET.Element("layout", {"class": cls, "name": name})
    _add_props(e, props)
    for i in items:
        e.append(i)
    return e


def item(child, row=None, column=None, rowspan=None, colspan=None, alignment=None):
    """A layout <item>; row/column for grids, nothing for box layouts."""
    e = ET.Element("item")
    for k, v in (("row", row), ("column", column), ("rowspan", rowspan),
                 ("colspan", colspan), ("alignment", alignment)):
        if v is not None:
            e.set(k, str(v))
    e.append(child)
    return e


_spacer_count = [0]


def spacer(orientation, width, height, sizetype=None, name=None):
    """An unnamed spacer item (uic needs a name; it is not a member anyone uses)."""
    if name is None:
        _spacer_count[0] += 1
        name = "spacer_%d" % _spacer_count[0]
    props = [("orientation", Enum("Qt::" + orientation))]
    if sizetype:
        props.append(("sizeType", Enum("QSizePolicy::" + sizetype)))
    props.append(("sizeHint", Size(width, height)))
    e = ET.Element("spacer", name=name)
    _add_props(e, props)
    return e


def combo_item(text):
    """One <item> of a combo box; uic adds it empty and sets its text in
    retranslateUi."""
    e = ET.Element("item")
    _add_props(e, [("text", text)])
    return e


def action(name, props=None):
    e = ET.Element("action", name=name)
    _add_props(e, props)
    return e


def addaction(name):
    return ET.Element("addaction", name=name)


def write_ui(path, root_widget, resources=(), tabstops=(), extra=(), layoutdefault=None):
    """Writes the .ui document: class, the widget tree, resources, tab stops.
    layoutdefault=(spacing, margin) makes uic set these on every layout first
    (sub-layouts get the spacing and no margins)."""
    ui = ET.Element("ui", version="4.0")
    ET.SubElement(ui, "class").text = root_widget.get("name")
    if layoutdefault:
        ET.SubElement(ui, "layoutdefault", spacing=str(layoutdefault[0]),
                      margin=str(layoutdefault[1]))
    ui.append(root_widget)
    if tabstops:
        ts = ET.SubElement(ui, "tabstops")
        for t in tabstops:
            ET.SubElement(ts, "tabstop").text = t
    res = ET.SubElement(ui, "resources")
    for r in resources:
        ET.SubElement(res, "include", location=r)
    ET.SubElement(ui, "connections")
    for x in extra:
        ui.append(x)
    ET.indent(ui, space=" ")
    ET.ElementTree(ui).write(path, encoding="UTF-8", xml_declaration=True)
