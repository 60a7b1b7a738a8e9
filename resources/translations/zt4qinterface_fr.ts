<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Keyboard</name>
    <message>
        <source>C</source>
        <translation>Do</translation>
    </message>
</context>
<context>
    <name>KeyboardKey</name>
    <message>
        <source>Click to Send or Assign a Note</source>
        <translation>Cliquer pour envoyer ou assigner une note</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>

Error code: </source>
        <translation>

Code d'erreur : </translation>
    </message>
    <message>
        <source>Var - Keyboard</source>
        <translation>Var - Clavier</translation>
    </message>
    <message>
        <source>Var - Combos</source>
        <translation>Var - Listes</translation>
    </message>
    <message>
        <source>Var - Position</source>
        <translation>Var - Position</translation>
    </message>
    <message>
        <source>Var - Height</source>
        <translation>Var - Hauteur</translation>
    </message>
    <message>
        <source>Var - Width</source>
        <translation>Var - Largeur</translation>
    </message>
    <message>
        <source>Var - Glide</source>
        <translation>Var - Glissé</translation>
    </message>
    <message>
        <source>No device Out found</source>
        <translation>Aucune sortie vers l'appareil trouvée</translation>
    </message>
    <message>
        <source>Message not sent&lt;br/&gt;</source>
        <translation>Message non envoyé&lt;br/&gt;</translation>
    </message>
    <message>
        <source>Error: Incorrect Communication with Device
</source>
        <translation>Erreur : communication incorrecte avec l'appareil
</translation>
    </message>
    <message>
        <source>Incorrect Communication with Device</source>
        <translation>Communication incorrecte avec l'appareil</translation>
    </message>
    <message>
        <source>Timeout - Device is Busy</source>
        <translation>Délai dépassé - L'appareil est occupé</translation>
    </message>
    <message>
        <source>Timeout - No communication with Device</source>
        <translation>Délai dépassé - Aucune communication avec l'appareil</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>C</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>C#</source>
        <translation>Do#</translation>
    </message>
    <message>
        <source>D</source>
        <translation>Ré</translation>
    </message>
    <message>
        <source>D#</source>
        <translation>Ré#</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>F</source>
        <translation>Fa</translation>
    </message>
    <message>
        <source>F#</source>
        <translation>Fa#</translation>
    </message>
    <message>
        <source>G</source>
        <translation>Sol</translation>
    </message>
    <message>
        <source>G#</source>
        <translation>Sol#</translation>
    </message>
    <message>
        <source>A</source>
        <translation>La</translation>
    </message>
    <message>
        <source>A#</source>
        <translation>La#</translation>
    </message>
    <message>
        <source>B</source>
        <translation>Si</translation>
    </message>
</context>
</TS>