<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Error code: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var - Keyboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var - Combos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var - Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var - Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var - Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var - Glide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No device Out found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message not sent&lt;br/&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Incorrect Communication with Device
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect Communication with Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout - Device is Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout - No communication with Device</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
