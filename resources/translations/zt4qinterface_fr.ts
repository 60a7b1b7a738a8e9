<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>MainWindow</name>
    <message>
        <source>Yorvelan - ZT4Q Raviv Ivez Iduvazure - v3.54</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start ZT4Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause ZT4Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause Detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save all in ZT4Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save in ZT4Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save all parameters in the Flash memory of the ZT4Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Legacy Updater</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Firmware Updater</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Firmware file</source>
        <translation>Charger un fichier firmware</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart ZT4Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to mapping settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore default mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert X Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibrate Angles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibrate Angles by interacting with the first and last beam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Learn One Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detection Assistant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Français</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Version Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Learn All - One by One</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI ports Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S/N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZT4Q Ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI Out (ZT4Q)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Device</source>
        <translation>Aucun appareil</translation>
    </message>
    <message>
        <source>MIDI In (ZT4Q_2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;ZT4Q Interactive&quot; reserved for the control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;MIDIIN2 (ZT4Q Interactive)&quot; reserved for the feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZT4Q Ports Enabled (for additional effects)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 In / 2 Out (Default)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 In / 3 Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 In / 4 Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Main Config As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage Main Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Select Config]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable beams</source>
        <translation>Activer les faisceaux</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>Enable Notes On / Off</source>
        <translation>Activer Notes On / Off</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Vélocité</translation>
    </message>
    <message>
        <source>Enable Effect 1</source>
        <translation>Activer l&apos;effet 1</translation>
    </message>
    <message>
        <source>Poly Aftertouch</source>
        <translation>Aftertouch polyphonique</translation>
    </message>
    <message>
        <source>Control Change</source>
        <translation>Changement de contrôle</translation>
    </message>
    <message>
        <source>Program Change</source>
        <translation>Changement de programme</translation>
    </message>
    <message>
        <source>Channel Aftertouch</source>
        <translation>Aftertouch de canal</translation>
    </message>
    <message>
        <source>Pitch bend</source>
        <translation>Pitch bend</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Contrôle</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Enable Effect 2</source>
        <translation>Activer l&apos;effet 2</translation>
    </message>
    <message>
        <source>Notes parameters (Combo X)</source>
        <translation>Paramètres des notes (Combo X)</translation>
    </message>
    <message>
        <source>+1/2 tone</source>
        <translation>+1/2 ton</translation>
    </message>
    <message>
        <source>-1/2 tone</source>
        <translation>-1/2 ton</translation>
    </message>
    <message>
        <source>+1 tone</source>
        <translation>+1 ton</translation>
    </message>
    <message>
        <source>-1 tone</source>
        <translation>-1 ton</translation>
    </message>
    <message>
        <source>User 1</source>
        <translation>Utilisateur 1</translation>
    </message>
    <message>
        <source>User 2</source>
        <translation>Utilisateur 2</translation>
    </message>
    <message>
        <source>User 3</source>
        <translation>Utilisateur 3</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Enregistrer le preset...</translation>
    </message>
    <message>
        <source>Manage presets...</source>
        <translation>Gérer les presets...</translation>
    </message>
    <message>
        <source>Select beam to assign</source>
        <translation>Faisceau à assigner</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Send Note on a click</source>
        <translation>Envoyer la note au clic</translation>
    </message>
    <message>
        <source>First Key &gt; </source>
        <translation>Première touche &gt; </translation>
    </message>
    <message>
        <source>Number of keys &gt; </source>
        <translation>Nombre de touches &gt; </translation>
    </message>
    <message>
        <source>MIDI Effects configuration [ ZT4Q ]</source>
        <translation>Configuration des effets MIDI [ ZT4Q ]</translation>
    </message>
    <message>
        <source>MIDI Effects configuration [ ZT4Q_3 ]</source>
        <translation>Configuration des effets MIDI [ ZT4Q_3 ]</translation>
    </message>
    <message>
        <source>MIDI Effects configuration [ ZT4Q_4 ]</source>
        <translation>Configuration des effets MIDI [ ZT4Q_4 ]</translation>
    </message>
    <message>
        <source>Beam Angles configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 16</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 14</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to learn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle position of beam 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of beams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Angle filter when you want to always have the closest note played.
This is useful with GlideX variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Angle filter (mrad) =</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A beam interaction is considered as valid if the difference between the angle measured by the ZT4Q and one of the beam angle set (in angles parameters) is less than &apos;Angle filter&apos;.
We recommand a value around 25 - 30 for polyphonic detection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detection settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system will be more sensitive to interactions with high values.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min interaction time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Amplification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x 16</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Release value defines the frame counter before a note turns off after an interaction. If this value is too low, it may cause false off notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max interaction duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frames per second should be the same as the value on your laser projector</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frames Per Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threshold on the power detected by the ZT4Q to consider a detection as valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detection threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note Off Release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This defines the amount of pitch modulation in function of height variation.
The value you put here is highly dependant on the power of the laser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smooth coeff: This parameter avoids sudden variations on Z.
If this parameter is high enough, it will prevent the pitch to vary quickly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoothing filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This allows to ignore Z variations at the beginning of the interaction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attack Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relative modulation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolute modulation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This defines the delta of amplitude around the height of interaction before starting to modulate the note.
This way, the pitch does not change for small height variation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stabilization delta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z mode : - Relative modulation. The pitch / Z var is neutral (0x40 = 64) when you interact with the beam.
Then when you move your hand up or down the pitch / Z var goes up or down.

- Absolute modulation: Z var / pitch is applied in function of the absolute height where you place your hand or object.
This method is not accurate, since the height detected will depend on the reflectivity of the surface.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height modulation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amplitude (sensitivity)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NB: There is still work in progress on absolute modulation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min value for Height variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max value for Height variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substitute height value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert the pitch modulation in function of height variation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert Height modulation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position / Width / Glide X Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ ZT4Q_4 ] Effect 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ ZT4Q ] Effect 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ ZT4Q_3 ] Effect 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ ZT4Q ] Effect 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate substitute values:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ ZT4Q_3 ] Effect 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ ZT4Q_4 ] Effect 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max value for WidthX variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min value for WidthX variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substitute width value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert the PosX variation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert the GlideX variation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert Glide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert the WidthX variation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max value for PosX variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min value for PosX variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substitute position value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This defines the delta of variation around each beam before staring to modulate GlideX.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glide Stabilization delta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min value for GlideX variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max value for GlideX variable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Glide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min Glide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substitute glide value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Harp + Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracking Effects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theremin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basic Harp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZT4Q Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put &quot;-1&quot; in the 2nd or 3rd column to accept any value in these columns.</source>
        <translation>Mettez &quot;-1&quot; dans la 2e ou la 3e colonne pour accepter n&apos;importe quelle valeur dans ces colonnes.</translation>
    </message>
    <message>
        <source>External controllers and mapping Ports</source>
        <translation>Contrôleurs externes et ports de mapping</translation>
    </message>
    <message>
        <source>MIDI In (mapping)
Connect an external device here (like a footswitch) to map any button or preset on this interface.</source>
        <translation>Entrée MIDI (mapping)
Connectez ici un appareil externe (un pédalier par exemple) pour lui associer n&apos;importe quel bouton ou preset de cette interface.</translation>
    </message>
    <message>
        <source>MIDI Out Through
All MIDI messages received on MIDI In (mapping) are transferred to this MIDI Through.</source>
        <translation>Sortie MIDI Thru
Tous les messages MIDI reçus sur l&apos;entrée MIDI (mapping) sont transmis à cette sortie MIDI Thru.</translation>
    </message>
    <message>
        <source>MIDI Out (Thru)</source>
        <translation>Sortie MIDI (Thru)</translation>
    </message>
    <message>
        <source>MIDI In (Mapping)</source>
        <translation>Entrée MIDI (Mapping)</translation>
    </message>
    <message>
        <source>Save in File</source>
        <translation>Enregistrer dans un fichier</translation>
    </message>
    <message>
        <source>Load from File</source>
        <translation>Charger depuis un fichier</translation>
    </message>
    <message>
        <source>Default settings</source>
        <translation>Réglages par défaut</translation>
    </message>
    <message>
        <source>External MIDI Mapping</source>
        <translation>Mapping MIDI externe</translation>
    </message>
    <message>
        <source>Exit Firmware Updater</source>
        <translation>Quitter le Firmware Updater</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>YV Firmware Updater Status:</source>
        <translation>État du YV Firmware Updater :</translation>
    </message>
    <message>
        <source>Unique ID:</source>
        <translation>Identifiant unique :</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>YV Firmware Updater Version:</source>
        <translation>Version du YV Firmware Updater :</translation>
    </message>
    <message>
        <source>0.0</source>
        <translation>0.0</translation>
    </message>
    <message>
        <source>%p %</source>
        <translation>%p %</translation>
    </message>
    <message>
        <source>Firmware Updater</source>
        <translation>Mise à jour du firmware</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Global settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>External mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation type="unfinished"></translation>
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

Code d&apos;erreur : </translation>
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
        <translation>Aucune sortie vers l&apos;appareil trouvée</translation>
    </message>
    <message>
        <source>Message not sent&lt;br/&gt;</source>
        <translation>Message non envoyé&lt;br/&gt;</translation>
    </message>
    <message>
        <source>Error: Incorrect Communication with Device
</source>
        <translation>Erreur : communication incorrecte avec l&apos;appareil
</translation>
    </message>
    <message>
        <source>Incorrect Communication with Device</source>
        <translation>Communication incorrecte avec l&apos;appareil</translation>
    </message>
    <message>
        <source>Timeout - Device is Busy</source>
        <translation>Délai dépassé - L&apos;appareil est occupé</translation>
    </message>
    <message>
        <source>Timeout - No communication with Device</source>
        <translation>Délai dépassé - Aucune communication avec l&apos;appareil</translation>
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
</TS>
