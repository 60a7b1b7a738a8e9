<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About ZT4Q Raviv Ivez Iduvazure</source>
        <translation>À propos de ZT4Q Raviv Ivez Iduvazure</translation>
    </message>
    <message>
        <source>ZT4Q Raviv Ivez Iduvazure
Version: 3.54

Date: 5th February 2023

YV
Contact: support@zt4q.invalid</source>
        <translation>ZT4Q Raviv Ivez Iduvazure
Version&#xa0;: 3.54

Date&#xa0;: 5 février 2023

YV
Contact&#xa0;: support@zt4q.invalid</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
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
    <name>MainWindow</name>
    <message>
        <source>Yorvelan - ZT4Q Raviv Ivez Iduvazure - v3.54</source>
        <translation>Yorvelan - ZT4Q Raviv Ivez Iduvazure - v3.54</translation>
    </message>
    <message>
        <source>Start ZT4Q</source>
        <translation>Démarrer la ZT4Q</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Start Detection</source>
        <translation>Démarrer la détection</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation>Ctrl+A</translation>
    </message>
    <message>
        <source>Pause ZT4Q</source>
        <translation>Mettre la ZT4Q en pause</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause Detection</source>
        <translation>Mettre la détection en pause</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Save all in ZT4Q</source>
        <translation>Tout enregistrer dans la ZT4Q</translation>
    </message>
    <message>
        <source>Save in ZT4Q</source>
        <translation>Enregistrer dans la ZT4Q</translation>
    </message>
    <message>
        <source>Save all parameters in the Flash memory of the ZT4Q</source>
        <translation>Enregistrer tous les paramètres dans la mémoire Flash de la ZT4Q</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Start Legacy Updater</source>
        <translation>Lancer l&apos;ancien outil de mise à jour</translation>
    </message>
    <message>
        <source>Start Firmware Updater</source>
        <translation>Lancer la mise à jour du firmware</translation>
    </message>
    <message>
        <source>Load Firmware file</source>
        <translation>Charger un fichier firmware</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>Tout actualiser</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>Restart ZT4Q</source>
        <translation>Redémarrer la ZT4Q</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Go to mapping settings</source>
        <translation>Aller aux réglages du mapping</translation>
    </message>
    <message>
        <source>Save mapping</source>
        <translation>Enregistrer le mapping</translation>
    </message>
    <message>
        <source>Load mapping</source>
        <translation>Charger un mapping</translation>
    </message>
    <message>
        <source>Restore default mapping</source>
        <translation>Rétablir le mapping par défaut</translation>
    </message>
    <message>
        <source>Invert X Notes</source>
        <translation>Inverser les notes X</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>Stop Calibration</source>
        <translation>Arrêter la calibration</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Calibrate Angles</source>
        <translation>Calibrer les angles</translation>
    </message>
    <message>
        <source>Calibrate Angles by interacting with the first and last beam</source>
        <translation>Calibrer les angles en interagissant avec le premier et le dernier faisceau</translation>
    </message>
    <message>
        <source>Learn One Angle</source>
        <translation>Apprendre un angle</translation>
    </message>
    <message>
        <source>Detection Assistant</source>
        <translation>Assistant de détection</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Français</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Show Version Notes</source>
        <translation>Afficher les notes de version</translation>
    </message>
    <message>
        <source>Learn All - One by One</source>
        <translation>Tout apprendre - un par un</translation>
    </message>
    <message>
        <source>MIDI ports Settings</source>
        <translation>Réglages des ports MIDI</translation>
    </message>
    <message>
        <source>MIDI Configuration</source>
        <translation>Configuration MIDI</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>N/S</translation>
    </message>
    <message>
        <source>ZT4Q Ports</source>
        <translation>Ports de la ZT4Q</translation>
    </message>
    <message>
        <source>MIDI Out (ZT4Q)</source>
        <translation>Sortie MIDI (ZT4Q)</translation>
    </message>
    <message>
        <source>No Device</source>
        <translation>Aucun appareil</translation>
    </message>
    <message>
        <source>MIDI In (ZT4Q_2)</source>
        <translation>Entrée MIDI (ZT4Q_2)</translation>
    </message>
    <message>
        <source>&quot;ZT4Q Interactive&quot; reserved for the control</source>
        <translation>&quot;ZT4Q Interactive&quot; réservé au contrôle</translation>
    </message>
    <message>
        <source>&quot;MIDIIN2 (ZT4Q Interactive)&quot; reserved for the feedback</source>
        <translation>&quot;MIDIIN2 (ZT4Q Interactive)&quot; réservé au retour</translation>
    </message>
    <message>
        <source>ZT4Q Ports Enabled (for additional effects)</source>
        <translation>Ports de la ZT4Q activés (pour des effets supplémentaires)</translation>
    </message>
    <message>
        <source>2 In / 2 Out (Default)</source>
        <translation>2 entrées / 2 sorties (par défaut)</translation>
    </message>
    <message>
        <source>3 In / 3 Out</source>
        <translation>3 entrées / 3 sorties</translation>
    </message>
    <message>
        <source>4 In / 4 Out</source>
        <translation>4 entrées / 4 sorties</translation>
    </message>
    <message>
        <source>Save Main Config As...</source>
        <translation>Enregistrer la config principale sous...</translation>
    </message>
    <message>
        <source>Manage Main Config</source>
        <translation>Gérer les configs principales</translation>
    </message>
    <message>
        <source>[Select Config]</source>
        <translation>[Choisir une config]</translation>
    </message>
    <message>
        <source>Enable beams</source>
        <translation>Faisceaux actifs</translation>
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
        <translation>Aftertouch poly</translation>
    </message>
    <message>
        <source>Control Change</source>
        <translation>Control Change</translation>
    </message>
    <message>
        <source>Program Change</source>
        <translation>Program Change</translation>
    </message>
    <message>
        <source>Channel Aftertouch</source>
        <translation>Aftertouch canal</translation>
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
        <translation>Perso 1</translation>
    </message>
    <message>
        <source>User 2</source>
        <translation>Perso 2</translation>
    </message>
    <message>
        <source>User 3</source>
        <translation>Perso 3</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Sauver le preset...</translation>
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
        <translation>Configuration des angles des faisceaux</translation>
    </message>
    <message>
        <source>Angle position of beam 1</source>
        <translation>Position angulaire du faisceau 1</translation>
    </message>
    <message>
        <source>Angle position of beam 7</source>
        <translation>Position angulaire du faisceau 7</translation>
    </message>
    <message>
        <source>Angle position of beam 15</source>
        <translation>Position angulaire du faisceau 15</translation>
    </message>
    <message>
        <source>Angle position of beam 4</source>
        <translation>Position angulaire du faisceau 4</translation>
    </message>
    <message>
        <source>Angle position of beam 2</source>
        <translation>Position angulaire du faisceau 2</translation>
    </message>
    <message>
        <source>Angle position of beam 13</source>
        <translation>Position angulaire du faisceau 13</translation>
    </message>
    <message>
        <source>Angle position of beam 12</source>
        <translation>Position angulaire du faisceau 12</translation>
    </message>
    <message>
        <source>Angle position of beam 9</source>
        <translation>Position angulaire du faisceau 9</translation>
    </message>
    <message>
        <source>Angle position of beam 3</source>
        <translation>Position angulaire du faisceau 3</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Angle position of beam 16</source>
        <translation>Position angulaire du faisceau 16</translation>
    </message>
    <message>
        <source>Angle position of beam 14</source>
        <translation>Position angulaire du faisceau 14</translation>
    </message>
    <message>
        <source>Click to learn</source>
        <translation>Cliquer pour apprendre</translation>
    </message>
    <message>
        <source>Angle position of beam 6</source>
        <translation>Position angulaire du faisceau 6</translation>
    </message>
    <message>
        <source>Angle position of beam 10</source>
        <translation>Position angulaire du faisceau 10</translation>
    </message>
    <message>
        <source>Angle position of beam 8</source>
        <translation>Position angulaire du faisceau 8</translation>
    </message>
    <message>
        <source>Angle position of beam 11</source>
        <translation>Position angulaire du faisceau 11</translation>
    </message>
    <message>
        <source>Angle position of beam 5</source>
        <translation>Position angulaire du faisceau 5</translation>
    </message>
    <message>
        <source>Number of beams</source>
        <translation>Nombre de faisceaux</translation>
    </message>
    <message>
        <source>Disable Angle filter when you want to always have the closest note played.
This is useful with GlideX variable.</source>
        <translation>Désactivez le filtre d&apos;angle pour que la note la plus proche soit toujours jouée.
C&apos;est utile avec la variable GlideX.</translation>
    </message>
    <message>
        <source>Enable Angle filter (mrad) =</source>
        <translation>Activer le filtre d&apos;angle (mrad) =</translation>
    </message>
    <message>
        <source>A beam interaction is considered as valid if the difference between the angle measured by the ZT4Q and one of the beam angle set (in angles parameters) is less than &apos;Angle filter&apos;.
We recommand a value around 25 - 30 for polyphonic detection.</source>
        <translation>Une interaction avec un faisceau est valide si l&apos;écart entre l&apos;angle mesuré par la ZT4Q et l&apos;un des angles des faisceaux (dans les paramètres d&apos;angles) est inférieur au &apos;Filtre d&apos;angle&apos;.
Nous recommandons une valeur d&apos;environ 25 - 30 pour la détection polyphonique.</translation>
    </message>
    <message>
        <source>Detection settings</source>
        <translation>Réglages de la détection</translation>
    </message>
    <message>
        <source>The system will be more sensitive to interactions with high values.</source>
        <translation>Le système sera plus sensible aux interactions avec des valeurs élevées.</translation>
    </message>
    <message>
        <source>Min interaction time</source>
        <translation>Durée min. d&apos;interaction</translation>
    </message>
    <message>
        <source>No Amplification</source>
        <translation>Sans amplification</translation>
    </message>
    <message>
        <source>x 2</source>
        <translation>x 2</translation>
    </message>
    <message>
        <source>x 4</source>
        <translation>x 4</translation>
    </message>
    <message>
        <source>x 8</source>
        <translation>x 8</translation>
    </message>
    <message>
        <source>x 16</source>
        <translation>x 16</translation>
    </message>
    <message>
        <source>Hardware Gain</source>
        <translation>Gain matériel</translation>
    </message>
    <message>
        <source>The Release value defines the frame counter before a note turns off after an interaction. If this value is too low, it may cause false off notes.</source>
        <translation>La valeur de relâchement définit le nombre d&apos;images avant qu&apos;une note ne s&apos;arrête après une interaction. Une valeur trop basse peut provoquer de faux arrêts de notes.</translation>
    </message>
    <message>
        <source>Max interaction duration</source>
        <translation>Durée max. d&apos;interaction</translation>
    </message>
    <message>
        <source>Frames per second should be the same as the value on your laser projector</source>
        <translation>Le nombre d&apos;images par seconde doit être celui de votre projecteur laser</translation>
    </message>
    <message>
        <source>Frames Per Second</source>
        <translation>Images par seconde</translation>
    </message>
    <message>
        <source>Threshold on the power detected by the ZT4Q to consider a detection as valid</source>
        <translation>Seuil de puissance détectée par la ZT4Q pour qu&apos;une détection soit valide</translation>
    </message>
    <message>
        <source>Detection threshold</source>
        <translation>Seuil de détection</translation>
    </message>
    <message>
        <source>Note Off Release</source>
        <translation>Relâchement des notes</translation>
    </message>
    <message>
        <source>Height Settings</source>
        <translation>Réglages de la hauteur</translation>
    </message>
    <message>
        <source>This defines the amount of pitch modulation in function of height variation.
The value you put here is highly dependant on the power of the laser</source>
        <translation>Définit la quantité de modulation de hauteur tonale selon la variation de hauteur.
La valeur dépend fortement de la puissance du laser</translation>
    </message>
    <message>
        <source>Smooth coeff: This parameter avoids sudden variations on Z.
If this parameter is high enough, it will prevent the pitch to vary quickly.</source>
        <translation>Coeff. de lissage&#xa0;: ce paramètre évite les variations brusques de Z.
S&apos;il est assez élevé, il empêche la hauteur tonale de varier rapidement.</translation>
    </message>
    <message>
        <source>Smoothing filter</source>
        <translation>Filtre de lissage</translation>
    </message>
    <message>
        <source>This allows to ignore Z variations at the beginning of the interaction.</source>
        <translation>Permet d&apos;ignorer les variations de Z au début de l&apos;interaction.</translation>
    </message>
    <message>
        <source>Attack Filter</source>
        <translation>Filtre d&apos;attaque</translation>
    </message>
    <message>
        <source>Relative modulation</source>
        <translation>Modulation relative</translation>
    </message>
    <message>
        <source>Absolute modulation</source>
        <translation>Modulation absolue</translation>
    </message>
    <message>
        <source>This defines the delta of amplitude around the height of interaction before starting to modulate the note.
This way, the pitch does not change for small height variation.</source>
        <translation>Définit l&apos;écart d&apos;amplitude autour de la hauteur d&apos;interaction avant de moduler la note.
Ainsi, la hauteur tonale ne change pas pour de petites variations de hauteur.</translation>
    </message>
    <message>
        <source>Stabilization delta</source>
        <translation>Delta de stabilisation</translation>
    </message>
    <message>
        <source>Z mode : - Relative modulation. The pitch / Z var is neutral (0x40 = 64) when you interact with the beam.
Then when you move your hand up or down the pitch / Z var goes up or down.

- Absolute modulation: Z var / pitch is applied in function of the absolute height where you place your hand or object.
This method is not accurate, since the height detected will depend on the reflectivity of the surface.</source>
        <translation>Mode Z&#xa0;: - Modulation relative. La hauteur tonale / var Z est neutre (0x40 = 64) quand vous interagissez avec le faisceau.
Puis, quand vous montez ou descendez la main, la hauteur tonale / var Z monte ou descend.

- Modulation absolue&#xa0;: la var Z / hauteur tonale dépend de la hauteur absolue de votre main ou de l&apos;objet.
Cette méthode est peu précise, car la hauteur détectée dépend de la réflectivité de la surface.</translation>
    </message>
    <message>
        <source>Height modulation</source>
        <translation>Modulation de hauteur</translation>
    </message>
    <message>
        <source>Amplitude (sensitivity)</source>
        <translation>Amplitude (sensibilité)</translation>
    </message>
    <message>
        <source>NB: There is still work in progress on absolute modulation</source>
        <translation>NB&#xa0;: la modulation absolue est encore en cours de développement</translation>
    </message>
    <message>
        <source>Min value for Height variable.</source>
        <translation>Valeur min. de la variable Height.</translation>
    </message>
    <message>
        <source>Min Height</source>
        <translation>Hauteur min.</translation>
    </message>
    <message>
        <source>Max value for Height variable.</source>
        <translation>Valeur max. de la variable Height.</translation>
    </message>
    <message>
        <source>Max Height</source>
        <translation>Hauteur max.</translation>
    </message>
    <message>
        <source>Substitute height value</source>
        <translation>Valeur de substitution de la hauteur</translation>
    </message>
    <message>
        <source>Invert the pitch modulation in function of height variation.</source>
        <translation>Inverser la modulation de hauteur tonale selon la variation de hauteur.</translation>
    </message>
    <message>
        <source>Invert Height modulation</source>
        <translation>Inverser la modulation de hauteur</translation>
    </message>
    <message>
        <source>Position / Width / Glide X Settings</source>
        <translation>Réglages Position / Largeur / Glide X</translation>
    </message>
    <message>
        <source>[ ZT4Q_4 ] Effect 1</source>
        <translation>[ ZT4Q_4 ] Effet 1</translation>
    </message>
    <message>
        <source>[ ZT4Q ] Effect 1</source>
        <translation>[ ZT4Q ] Effet 1</translation>
    </message>
    <message>
        <source>[ ZT4Q_3 ] Effect 1</source>
        <translation>[ ZT4Q_3 ] Effet 1</translation>
    </message>
    <message>
        <source>[ ZT4Q ] Effect 2</source>
        <translation>[ ZT4Q ] Effet 2</translation>
    </message>
    <message>
        <source>Activate substitute values:</source>
        <translation>Activer les valeurs de substitution&#xa0;:</translation>
    </message>
    <message>
        <source>[ ZT4Q_3 ] Effect 2</source>
        <translation>[ ZT4Q_3 ] Effet 2</translation>
    </message>
    <message>
        <source>[ ZT4Q_4 ] Effect 2</source>
        <translation>[ ZT4Q_4 ] Effet 2</translation>
    </message>
    <message>
        <source>Max value for WidthX variable.</source>
        <translation>Valeur max. de la variable WidthX.</translation>
    </message>
    <message>
        <source>Min value for WidthX variable.</source>
        <translation>Valeur min. de la variable WidthX.</translation>
    </message>
    <message>
        <source>Min Width</source>
        <translation>Largeur min.</translation>
    </message>
    <message>
        <source>Max Width</source>
        <translation>Largeur max.</translation>
    </message>
    <message>
        <source>Substitute width value</source>
        <translation>Valeur de substitution de la largeur</translation>
    </message>
    <message>
        <source>Invert the PosX variation.</source>
        <translation>Inverser la variation de PosX.</translation>
    </message>
    <message>
        <source>Invert Position</source>
        <translation>Inverser la position</translation>
    </message>
    <message>
        <source>Invert the GlideX variation.</source>
        <translation>Inverser la variation de GlideX.</translation>
    </message>
    <message>
        <source>Invert Glide</source>
        <translation>Inverser le glide</translation>
    </message>
    <message>
        <source>Invert the WidthX variation.</source>
        <translation>Inverser la variation de WidthX.</translation>
    </message>
    <message>
        <source>Invert Width</source>
        <translation>Inverser la largeur</translation>
    </message>
    <message>
        <source>Max value for PosX variable.</source>
        <translation>Valeur max. de la variable PosX.</translation>
    </message>
    <message>
        <source>Max Position</source>
        <translation>Position max.</translation>
    </message>
    <message>
        <source>Min value for PosX variable.</source>
        <translation>Valeur min. de la variable PosX.</translation>
    </message>
    <message>
        <source>Min Position</source>
        <translation>Position min.</translation>
    </message>
    <message>
        <source>Substitute position value</source>
        <translation>Valeur de substitution de la position</translation>
    </message>
    <message>
        <source>This defines the delta of variation around each beam before staring to modulate GlideX.</source>
        <translation>Définit l&apos;écart de variation autour de chaque faisceau avant de moduler GlideX.</translation>
    </message>
    <message>
        <source>Glide Stabilization delta</source>
        <translation>Delta de stabilisation du glide</translation>
    </message>
    <message>
        <source>Min value for GlideX variable.</source>
        <translation>Valeur min. de la variable GlideX.</translation>
    </message>
    <message>
        <source>Max value for GlideX variable.</source>
        <translation>Valeur max. de la variable GlideX.</translation>
    </message>
    <message>
        <source>Max Glide</source>
        <translation>Glide max.</translation>
    </message>
    <message>
        <source>Min Glide</source>
        <translation>Glide min.</translation>
    </message>
    <message>
        <source>Substitute glide value</source>
        <translation>Valeur de substitution du glide</translation>
    </message>
    <message>
        <source>Preset modes</source>
        <translation>Modes prédéfinis</translation>
    </message>
    <message>
        <source>Harp + Height</source>
        <translation>Harpe + hauteur</translation>
    </message>
    <message>
        <source>Tracking Effects</source>
        <translation>Effets de suivi</translation>
    </message>
    <message>
        <source>Theremin</source>
        <translation>Thérémine</translation>
    </message>
    <message>
        <source>Basic Harp</source>
        <translation>Harpe simple</translation>
    </message>
    <message>
        <source>ZT4Q Settings</source>
        <translation>Réglages de la ZT4Q</translation>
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
        <translation>État du YV Firmware Updater&#xa0;:</translation>
    </message>
    <message>
        <source>Unique ID:</source>
        <translation>Identifiant unique&#xa0;:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>YV Firmware Updater Version:</source>
        <translation>Version du YV Firmware Updater&#xa0;:</translation>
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
        <translation>Menu</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Global settings</source>
        <translation>Réglages globaux</translation>
    </message>
    <message>
        <source>External mapping</source>
        <translation>Mapping externe</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Enter Beam Number</source>
        <translation>Entrez le numéro du faisceau</translation>
    </message>
    <message>
        <source>Restart to apply changes</source>
        <translation>Redémarrer pour appliquer les changements</translation>
    </message>
    <message>
        <source>The program needs to restart to apply changes.

Do you want to restart now?</source>
        <translation>Le programme doit redémarrer pour appliquer les changements.

Voulez-vous redémarrer maintenant&#x202f;?</translation>
    </message>
    <message>
        <source>ZT4Q not connected</source>
        <translation>ZT4Q non connecté</translation>
    </message>
    <message>
        <source>Disable Notes On / Off</source>
        <translation>Désactiver Notes On / Off</translation>
    </message>
    <message>
        <source>Disable Effect 1</source>
        <translation>Désactiver l&apos;effet 1</translation>
    </message>
    <message>
        <source>Disable Effect 2</source>
        <translation>Désactiver l&apos;effet 2</translation>
    </message>
    <message>
        <source>N° beam</source>
        <translation>N° faisceau</translation>
    </message>
    <message>
        <source>- NA -</source>
        <translation>- NA -</translation>
    </message>
    <message>
        <source>No Feedback / Error on Feedback received.</source>
        <translation>Pas de retour / Erreur dans le retour reçu.</translation>
    </message>
    <message>
        <source> - Firmware version: </source>
        <translation> - Version du firmware&#xa0;: </translation>
    </message>
    <message>
        <source>The new firmware version </source>
        <translation>La nouvelle version du firmware </translation>
    </message>
    <message>
        <source> is available.

Your ZT4Q will be updated automatically, do you want to continue?

(Firmware updates may be necessary to keep using the last software version)</source>
        <translation> est disponible.

Votre ZT4Q va être mis à jour automatiquement, voulez-vous continuer&#x202f;?

(Les mises à jour du firmware peuvent être nécessaires pour utiliser la dernière version du logiciel)</translation>
    </message>
    <message>
        <source>Firmware outdated</source>
        <translation>Firmware obsolète</translation>
    </message>
    <message>
        <source>Update Required</source>
        <translation>Mise à jour requise</translation>
    </message>
    <message>
        <source>Firmware outdated: you must update your firmware (v8.03 or higher) to use this version of the software.
Current firmware version: </source>
        <translation>Firmware obsolète&#xa0;: vous devez mettre à jour votre firmware (v8.03 ou plus) pour utiliser cette version du logiciel.
Version actuelle du firmware&#xa0;: </translation>
    </message>
    <message>
        <source>ZT4Q Parameters cannot be read.</source>
        <translation>Les paramètres du ZT4Q ne peuvent pas être lus.</translation>
    </message>
    <message>
        <source>ZT4Q connected: Firmware version: </source>
        <translation>ZT4Q connecté&#xa0;: Version du firmware&#xa0;: </translation>
    </message>
    <message>
        <source>ZT4Q connected - Device information</source>
        <translation>ZT4Q connecté - Informations sur l&apos;appareil</translation>
    </message>
    <message>
        <source>

Firmware version: </source>
        <translation>

Version du firmware&#xa0;: </translation>
    </message>
    <message>
        <source>

Find the version notes and manual at:
</source>
        <translation>

Notes de version et manuel disponibles sur&#xa0;:
</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Aucun périphérique</translation>
    </message>
    <message>
        <source>Cannot connect to MIDI Through In device</source>
        <translation>Impossible de se connecter à l&apos;entrée MIDI Through</translation>
    </message>
    <message>
        <source>MIDI Through In not connected</source>
        <translation>Entrée MIDI Through non connectée</translation>
    </message>
    <message>
        <source>MIDI Through In connected</source>
        <translation>Entrée MIDI Through connectée</translation>
    </message>
    <message>
        <source>Cannot connect to MIDI Through Out device</source>
        <translation>Impossible de se connecter à la sortie MIDI Through</translation>
    </message>
    <message>
        <source>MIDI Through Out not connected</source>
        <translation>Sortie MIDI Through non connectée</translation>
    </message>
    <message>
        <source>MIDI Through Out connected</source>
        <translation>Sortie MIDI Through connectée</translation>
    </message>
    <message>
        <source>DFU connected</source>
        <translation>DFU connecté</translation>
    </message>
    <message>
        <source>Cannot connect to the device

If this is the first time you start the Firmware Updater on this computer, it is normal. Do not panic.
Please wait for the driver to be installed (it should take less than 1 minute). Please do not disconnect your ZT4Q device.

Then press F5 to update the ports (after closing this warning) or restart this User interface. Your YV firmware Updater should now automatically connect to your ZT4Q Raviv Ivez iduvazure.</source>
        <translation>Impossible de se connecter à l&apos;appareil

Si c&apos;est la première fois que vous lancez la mise à jour du firmware sur cet ordinateur, c&apos;est normal. Pas de panique.
Veuillez attendre l&apos;installation du pilote (cela devrait prendre moins d&apos;une minute). Veuillez ne pas débrancher votre ZT4Q.

Appuyez ensuite sur F5 pour actualiser les ports (après avoir fermé cet avertissement) ou redémarrez cette interface. Votre YV Firmware Updater devrait alors se connecter automatiquement à votre ZT4Q Raviv Ivez iduvazure.</translation>
    </message>
    <message>
        <source>Cannot connect to MIDI Out device</source>
        <translation>Impossible de se connecter à la sortie MIDI</translation>
    </message>
    <message>
        <source>Cannot connect to MIDI In device.</source>
        <translation>Impossible de se connecter à l&apos;entrée MIDI.</translation>
    </message>
    <message>
        <source>Cannot connect to external MIDI In device.</source>
        <translation>Impossible de se connecter à l&apos;entrée MIDI externe.</translation>
    </message>
    <message>
        <source>External MIDI Device In not connected</source>
        <translation>Entrée MIDI externe non connectée</translation>
    </message>
    <message>
        <source>External MIDI Device In connected!</source>
        <translation>Entrée MIDI externe connectée&#x202f;!</translation>
    </message>
    <message>
        <source>Cannot connect to external MIDI Out device.</source>
        <translation>Impossible de se connecter à la sortie MIDI externe.</translation>
    </message>
    <message>
        <source>External MIDI Device Out not connected</source>
        <translation>Sortie MIDI externe non connectée</translation>
    </message>
    <message>
        <source>External MIDI Device Out connected!</source>
        <translation>Sortie MIDI externe connectée&#x202f;!</translation>
    </message>
    <message>
        <source>Wait while restarting...</source>
        <translation>Veuillez patienter pendant le redémarrage...</translation>
    </message>
    <message>
        <source>Timeout - Device is Busy</source>
        <translation>Délai dépassé - l&apos;appareil est occupé</translation>
    </message>
    <message>
        <source>Parameters saved in Flash memory</source>
        <translation>Paramètres enregistrés en mémoire Flash</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Beam To Assign ?</source>
        <translation>Faisceau à assigner&#x202f;?</translation>
    </message>
    <message>
        <source>Enter the index of the beam to which you want to assign this note (%1).

~ Beam to assign? (From 1 to %2)</source>
        <translation>Entrez le numéro du faisceau auquel vous voulez assigner cette note (%1).

~ Faisceau à assigner&#x202f;? (De 1 à %2)</translation>
    </message>
    <message>
        <source>[Select Main Config]</source>
        <translation>[Choisir une config principale]</translation>
    </message>
    <message>
        <source>===== Main Preset </source>
        <translation>===== Preset principal </translation>
    </message>
    <message>
        <source> saved =====</source>
        <translation> enregistré =====</translation>
    </message>
    <message>
        <source>Cannot open CONFIG_</source>
        <translation>Impossible d&apos;ouvrir CONFIG_</translation>
    </message>
    <message>
        <source> loaded =====</source>
        <translation> chargé =====</translation>
    </message>
    <message>
        <source>Cannot read </source>
        <translation>Impossible de lire </translation>
    </message>
    <message>
        <source>
The file is left unchanged.</source>
        <translation>
Le fichier reste inchangé.</translation>
    </message>
    <message>
        <source>Cannot write </source>
        <translation>Impossible d&apos;écrire </translation>
    </message>
    <message>
        <source>the file is locked by another program</source>
        <translation>le fichier est verrouillé par un autre programme</translation>
    </message>
    <message>
        <source> was changed by another program; the change is not saved. Try again.</source>
        <translation> a été modifié par un autre programme&#x202f;; la modification n&apos;est pas enregistrée. Réessayez.</translation>
    </message>
    <message>
        <source>
The change is not saved.</source>
        <translation>
La modification n&apos;est pas enregistrée.</translation>
    </message>
    <message>
        <source>Upgrading Firmware... </source>
        <translation>Mise à jour du firmware... </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
    </message>
    <message>
        <source>Bootloader Version: %1.%2 | Unique ID: %3 | Enter firmware ZT file .ztf</source>
        <translation>Version du bootloader&#xa0;: %1.%2 | ID unique&#xa0;: %3 | Choisir le fichier firmware ZT .ztf</translation>
    </message>
    <message>
        <source>Legacy Bootloader Detected</source>
        <translation>Bootloader ancien détecté</translation>
    </message>
    <message>
        <source>Legacy Bootloader Version: %1

To obtain your firmware update (.zt4q file), please contact Yorvelan:

</source>
        <translation>Version du bootloader ancien&#xa0;: %1

Pour obtenir votre mise à jour du firmware (fichier .zt4q), veuillez contacter Yorvelan&#xa0;:

</translation>
    </message>
    <message>
        <source>Bootloader Version: %1

To obtain your firmware update (.zt4q file), please contact Yorvelan:

</source>
        <translation>Version du bootloader&#xa0;: %1

Pour obtenir votre mise à jour du firmware (fichier .zt4q), veuillez contacter Yorvelan&#xa0;:

</translation>
    </message>
    <message>
        <source>Bootloader Version: %1 | Enter firmware ZT file .zt4q</source>
        <translation>Version du bootloader&#xa0;: %1 | Choisir le fichier firmware ZT .zt4q</translation>
    </message>
    <message>
        <source>Cannot open </source>
        <translation>Impossible d&apos;ouvrir </translation>
    </message>
    <message>
        <source>Flash Error Code: </source>
        <translation>Code d&apos;erreur de flashage&#xa0;: </translation>
    </message>
    <message>
        <source>This program was built without the legacy bootloader&apos;s coding: no firmware can be sent to this bootloader (.zt4q file).</source>
        <translation>Ce programme a été compilé sans le codage du bootloader ancien&#xa0;: aucun firmware ne peut être envoyé à ce bootloader (fichier .zt4q).</translation>
    </message>
    <message>
        <source>Firmware Upgrade complete</source>
        <translation>Mise à jour du firmware terminée</translation>
    </message>
    <message>
        <source>SUCCESS</source>
        <translation>SUCCÈS</translation>
    </message>
    <message>
        <source>Memory correctly Flashed</source>
        <translation>Mémoire correctement flashée</translation>
    </message>
    <message>
        <source>DFU Connected</source>
        <translation>DFU connecté</translation>
    </message>
    <message>
        <source>Error on automatic update</source>
        <translation>Erreur de mise à jour automatique</translation>
    </message>
    <message>
        <source>The firmware cannot be updated automatically

Please retry later or download the last firmware update on %1

Or contact us at:
%2</source>
        <translation>Le firmware ne peut pas être mis à jour automatiquement

Veuillez réessayer plus tard ou télécharger la dernière mise à jour du firmware sur %1

Ou contactez-nous à&#xa0;:
%2</translation>
    </message>
    <message>
        <source>Legacy Bootloader Version: 1.0

A firmware update has been requested. To obtain your firmware update (.zt4q file), please contact Yorvelan:

</source>
        <translation>Version du bootloader ancien&#xa0;: 1.0

Une mise à jour du firmware a été demandée. Pour obtenir votre mise à jour du firmware (fichier .zt4q), veuillez contacter Yorvelan&#xa0;:

</translation>
    </message>
    <message>
        <source>Device connected</source>
        <translation>Appareil connecté</translation>
    </message>
    <message>
        <source>YV Firmware Updater connected

Click on &apos;Load Firmware file&apos; to update
Or click on &apos;Exit Firmware Updater&apos; to Exit and return to the ZT4Q Interface</source>
        <translation>YV Firmware Updater connecté

Cliquez sur «&#xa0;Charger un fichier firmware&#xa0;» pour mettre à jour
Ou cliquez sur «&#xa0;Quitter le Firmware Updater&#xa0;» pour quitter et revenir à l&apos;interface ZT4Q</translation>
    </message>
    <message>
        <source>Wait a few seconds for initialization...</source>
        <translation>Patientez quelques secondes pour l&apos;initialisation...</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>Cannot connect to ZT4Q, please select the ports manually.

Please ensure ZT4Q Ports are available.

/!\ If you just updated the firmware and the ZT4Q is not working anymore, do not panic:
- Close this interface, and unplug the ZT4Q.
- Then press the start button on the ZT4Q hardware device while plugging the USB. This will force the ZT4Q to start in Firmware Updater mode.
- Load your Firmware file again.</source>
        <translation>Impossible de se connecter au ZT4Q, veuillez choisir les ports manuellement.

Vérifiez que les ports du ZT4Q sont disponibles.

/!\ Si vous venez de mettre à jour le firmware et que le ZT4Q ne fonctionne plus, pas de panique&#xa0;:
- Fermez cette interface et débranchez le ZT4Q.
- Puis appuyez sur le bouton start du ZT4Q tout en branchant l&apos;USB. Cela force le ZT4Q à démarrer en mode Firmware Updater.
- Chargez à nouveau votre fichier firmware.</translation>
    </message>
    <message>
        <source>Cannot connect to YV Firmware Updater</source>
        <translation>Impossible de se connecter au YV Firmware Updater</translation>
    </message>
    <message>
        <source>No Feedback received / Select MIDI Input.</source>
        <translation>Aucun retour reçu / Sélectionnez l&apos;entrée MIDI.</translation>
    </message>
    <message>
        <source>This program was built without a public key for updates: downloaded files cannot be verified.</source>
        <translation>Ce programme a été compilé sans clé publique de mise à jour&#xa0;: les fichiers téléchargés ne peuvent pas être vérifiés.</translation>
    </message>
    <message>
        <source>No signature was found for this file.</source>
        <translation>Aucune signature n&apos;a été trouvée pour ce fichier.</translation>
    </message>
    <message>
        <source>The signature does not match this file.</source>
        <translation>La signature ne correspond pas à ce fichier.</translation>
    </message>
    <message>
        <source>The file was signed with an unknown key.</source>
        <translation>Le fichier a été signé avec une clé inconnue.</translation>
    </message>
    <message>
        <source>The signature was made for another file.</source>
        <translation>La signature a été faite pour un autre fichier.</translation>
    </message>
    <message>
        <source>The downloaded file %1 cannot be verified and will not be used.

</source>
        <translation>Le fichier téléchargé %1 ne peut pas être vérifié et ne sera pas utilisé.

</translation>
    </message>
    <message>
        <source>Download refused: %1 - </source>
        <translation>Téléchargement refusé&#xa0;: %1 - </translation>
    </message>
    <message>
        <source>VersionNotes.txt</source>
        <translation>VersionNotes.txt</translation>
    </message>
    <message>
        <source>New version available</source>
        <translation>Nouvelle version disponible</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>La version </translation>
    </message>
    <message>
        <source> is available.

Do you want to update and restart now?

Content of this new version:
</source>
        <translation> est disponible.

Voulez-vous mettre à jour et redémarrer maintenant&#x202f;?

Contenu de cette nouvelle version&#xa0;:
</translation>
    </message>
    <message>
        <source>Setup program cannot be executed at following path: </source>
        <translation>Le programme d&apos;installation ne peut pas être exécuté à l&apos;emplacement suivant&#xa0;: </translation>
    </message>
    <message>
        <source>Setup program cannot be executed</source>
        <translation>Le programme d&apos;installation ne peut pas être exécuté</translation>
    </message>
    <message>
        <source>Enter mapping file name .ztmap</source>
        <translation>Nom du fichier de mapping .ztmap</translation>
    </message>
    <message>
        <source>Cannot write the mapping file</source>
        <translation>Impossible d&apos;écrire le fichier de mapping</translation>
    </message>
    <message>
        <source>Load mapping file .ztmap</source>
        <translation>Charger un fichier de mapping .ztmap</translation>
    </message>
    <message>
        <source>Cannot read the mapping file</source>
        <translation>Impossible de lire le fichier de mapping</translation>
    </message>
    <message>
        <source>The session file cannot be read: the defaults are used.</source>
        <translation>Le fichier de session ne peut pas être lu&#xa0;: les valeurs par défaut sont utilisées.</translation>
    </message>
    <message>
        <source>The file is left as it is, and nothing of this session will be saved.</source>
        <translation>Le fichier est laissé tel quel, et rien de cette session ne sera enregistré.</translation>
    </message>
    <message>
        <source>The session file is larger than %1 KB and is not read: the defaults are used.</source>
        <translation>Le fichier de session dépasse %1 Ko et n&apos;est pas lu&#xa0;: les valeurs par défaut sont utilisées.</translation>
    </message>
    <message>
        <source>Lines of the session file that could not be read: %1 (the first: line %2). What they held is lost; the rest of the session is used.</source>
        <translation>Lignes du fichier de session illisibles&#xa0;: %1 (la première&#xa0;: ligne %2). Leur contenu est perdu&#x202f;; le reste de la session est utilisé.</translation>
    </message>
    <message>
        <source>The session file is not plain text (a byte-order mark or UTF-16): it is read whole and will be written afresh.</source>
        <translation>Le fichier de session n&apos;est pas du texte simple (une marque d&apos;ordre des octets ou de l&apos;UTF-16)&#xa0;: il est lu en entier et sera réécrit à neuf.</translation>
    </message>
    <message>
        <source>The session file as it was is kept as:</source>
        <translation>Le fichier de session tel qu&apos;il était est conservé sous&#xa0;:</translation>
    </message>
    <message>
        <source>No copy of the session file could be made: the file is left as it is, and nothing of this session will be saved.</source>
        <translation>Aucune copie du fichier de session n&apos;a pu être faite&#xa0;: le fichier est laissé tel quel, et rien de cette session ne sera enregistré.</translation>
    </message>
    <message>
        <source>Restore Default Mapping</source>
        <translation>Rétablir le mapping par défaut</translation>
    </message>
    <message>
        <source>Are you sure you want to clear all and restore Default mapping?</source>
        <translation>Voulez-vous vraiment tout effacer et rétablir le mapping par défaut&#x202f;?</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Apprendre</translation>
    </message>
    <message>
        <source>External MIDI In port (mapping) is not selected</source>
        <translation>Aucun port MIDI In externe (mapping) n&apos;est sélectionné</translation>
    </message>
    <message>
        <source>Learning...</source>
        <translation>Apprentissage...</translation>
    </message>
    <message>
        <source>Invert X</source>
        <translation>Inverser X</translation>
    </message>
    <message>
        <source>Auto Calibration</source>
        <translation>Calibration automatique</translation>
    </message>
    <message>
        <source>Learn One</source>
        <translation>Apprendre un faisceau</translation>
    </message>
    <message>
        <source>Learn All</source>
        <translation>Apprendre tous les faisceaux</translation>
    </message>
    <message>
        <source>Plus Half Tone</source>
        <translation>Plus un demi-ton</translation>
    </message>
    <message>
        <source>Minus Half Tone</source>
        <translation>Moins un demi-ton</translation>
    </message>
    <message>
        <source>Plus Tone</source>
        <translation>Plus un ton</translation>
    </message>
    <message>
        <source>Minus Tone</source>
        <translation>Moins un ton</translation>
    </message>
    <message>
        <source>User Notes 1</source>
        <translation>Notes utilisateur 1</translation>
    </message>
    <message>
        <source>User Notes 2</source>
        <translation>Notes utilisateur 2</translation>
    </message>
    <message>
        <source>User Notes 3</source>
        <translation>Notes utilisateur 3</translation>
    </message>
    <message>
        <source>Enable Note On/Off</source>
        <translation>Activer Note On/Off</translation>
    </message>
    <message>
        <source>Disable Note On/Off</source>
        <translation>Désactiver Note On/Off</translation>
    </message>
    <message>
        <source>Toggle Note On/Off</source>
        <translation>Basculer Note On/Off</translation>
    </message>
    <message>
        <source>Toggle Effect 1</source>
        <translation>Basculer l&apos;effet 1</translation>
    </message>
    <message>
        <source>Toggle Effect 2</source>
        <translation>Basculer l&apos;effet 2</translation>
    </message>
    <message>
        <source>Hardware Amplification</source>
        <translation>Amplification matérielle</translation>
    </message>
    <message>
        <source>Number of beams X</source>
        <translation>Nombre de faisceaux X</translation>
    </message>
    <message>
        <source>Detection Threshold</source>
        <translation>Seuil de détection</translation>
    </message>
    <message>
        <source>Detection Speed</source>
        <translation>Vitesse de détection</translation>
    </message>
    <message>
        <source>Speed Selectivity</source>
        <translation>Sélectivité de vitesse</translation>
    </message>
    <message>
        <source>Angle Deviation</source>
        <translation>Écart d&apos;angle</translation>
    </message>
    <message>
        <source>Relative Height</source>
        <translation>Hauteur relative</translation>
    </message>
    <message>
        <source>Absolute Height</source>
        <translation>Hauteur absolue</translation>
    </message>
    <message>
        <source>Height Inverted</source>
        <translation>Hauteur inversée</translation>
    </message>
    <message>
        <source>Height Not Inverted</source>
        <translation>Hauteur non inversée</translation>
    </message>
    <message>
        <source>Height Smooth Coeff</source>
        <translation>Coefficient de lissage de la hauteur</translation>
    </message>
    <message>
        <source>Height Attack Filter</source>
        <translation>Filtre d&apos;attaque de la hauteur</translation>
    </message>
    <message>
        <source>Height Amplitude</source>
        <translation>Amplitude de la hauteur</translation>
    </message>
    <message>
        <source>Height Stabilization</source>
        <translation>Stabilisation de la hauteur</translation>
    </message>
    <message>
        <source>Center Height</source>
        <translation>Hauteur centrale</translation>
    </message>
    <message>
        <source>Substitute Height</source>
        <translation>Hauteur de substitution</translation>
    </message>
    <message>
        <source>Substitute Position</source>
        <translation>Position de substitution</translation>
    </message>
    <message>
        <source>Position Inverted</source>
        <translation>Position inversée</translation>
    </message>
    <message>
        <source>Position Not Inverted</source>
        <translation>Position non inversée</translation>
    </message>
    <message>
        <source>Substitute Width</source>
        <translation>Largeur de substitution</translation>
    </message>
    <message>
        <source>Width Inverted</source>
        <translation>Largeur inversée</translation>
    </message>
    <message>
        <source>Width Not Inverted</source>
        <translation>Largeur non inversée</translation>
    </message>
    <message>
        <source>Substitute Glide</source>
        <translation>Glide de substitution</translation>
    </message>
    <message>
        <source>Glide Inverted</source>
        <translation>Glide inversé</translation>
    </message>
    <message>
        <source>Glide Not Inverted</source>
        <translation>Glide non inversé</translation>
    </message>
    <message>
        <source>Stab Glide</source>
        <translation>Stabilisation du glide</translation>
    </message>
    <message>
        <source>Enable Sub Effect Port 1 - 1</source>
        <translation>Activer la substitution Port 1 - 1</translation>
    </message>
    <message>
        <source>Disable Sub Effect Port 1 - 1</source>
        <translation>Désactiver la substitution Port 1 - 1</translation>
    </message>
    <message>
        <source>Enable Sub Effect Port 1 - 2</source>
        <translation>Activer la substitution Port 1 - 2</translation>
    </message>
    <message>
        <source>Disable Sub Effect Port 1 - 2</source>
        <translation>Désactiver la substitution Port 1 - 2</translation>
    </message>
    <message>
        <source>Enable Sub Effect Port 3 - 1</source>
        <translation>Activer la substitution Port 3 - 1</translation>
    </message>
    <message>
        <source>Disable Sub Effect Port 3 - 1</source>
        <translation>Désactiver la substitution Port 3 - 1</translation>
    </message>
    <message>
        <source>Enable Sub Effect Port 3 - 2</source>
        <translation>Activer la substitution Port 3 - 2</translation>
    </message>
    <message>
        <source>Disable Sub Effect Port 3 - 2</source>
        <translation>Désactiver la substitution Port 3 - 2</translation>
    </message>
    <message>
        <source>Enable Sub Effect Port 4 - 1</source>
        <translation>Activer la substitution Port 4 - 1</translation>
    </message>
    <message>
        <source>Disable Sub Effect Port 4 - 1</source>
        <translation>Désactiver la substitution Port 4 - 1</translation>
    </message>
    <message>
        <source>Enable Sub Effect Port 4 - 2</source>
        <translation>Activer la substitution Port 4 - 2</translation>
    </message>
    <message>
        <source>Disable Sub Effect Port 4 - 2</source>
        <translation>Désactiver la substitution Port 4 - 2</translation>
    </message>
    <message>
        <source>Send Note </source>
        <translation>Envoyer la note </translation>
    </message>
    <message>
        <source>Main Config #</source>
        <translation>Configuration #</translation>
    </message>
    <message>
        <source>Notes Preset #</source>
        <translation>Preset de notes #</translation>
    </message>
    <message>
        <source>Interact with beams n°</source>
        <translation>Interagir avec le faisceau n°</translation>
    </message>
    <message>
        <source>Interact with the beam n°</source>
        <translation>Interagissez avec le faisceau n°</translation>
    </message>
    <message>
        <source>, until it plays the corresponding note.</source>
        <translation>, jusqu&apos;à ce qu&apos;il joue la note correspondante.</translation>
    </message>
    <message>
        <source>Waiting for interaction...</source>
        <translation>En attente d&apos;une interaction...</translation>
    </message>
    <message>
        <source>Maintain the interaction until the calibration is done... - t=</source>
        <translation>Maintenez l&apos;interaction jusqu&apos;à la fin de la calibration... - t=</translation>
    </message>
    <message>
        <source>Calibration aborted</source>
        <translation>Calibration interrompue</translation>
    </message>
    <message>
        <source>Calibration done! - t=</source>
        <translation>Calibration terminée&#x202f;! - t=</translation>
    </message>
    <message>
        <source>Interact with beams</source>
        <translation>Interagir avec les faisceaux</translation>
    </message>
    <message>
        <source>After clicking on &quot;OK&quot;, Interact with the first beam (wait for the note). It may take a few seconds.

Before starting this calibration, please verify the number of beams projected by your laser.

You have currently set the number of beams to </source>
        <translation>Après avoir cliqué sur «&#xa0;OK&#xa0;», interagissez avec le premier faisceau (attendez la note). Cela peut prendre quelques secondes.

Avant de lancer cette calibration, vérifiez le nombre de faisceaux projetés par votre laser.

Le nombre de faisceaux est actuellement réglé à </translation>
    </message>
    <message>
        <source>Calibration has begun! Please keep interacting... - t=</source>
        <translation>La calibration a commencé&#x202f;! Continuez d&apos;interagir... - t=</translation>
    </message>
    <message>
        <source>Calibration of the first beam is done, now click on &quot;OK&quot; and interact with the last beam! - t=</source>
        <translation>La calibration du premier faisceau est terminée, cliquez maintenant sur «&#xa0;OK&#xa0;» et interagissez avec le dernier faisceau&#x202f;! - t=</translation>
    </message>
    <message>
        <source>Calibration of the first beam is done, now click on &quot;OK&quot; and interact with the last beam!</source>
        <translation>La calibration du premier faisceau est terminée, cliquez maintenant sur «&#xa0;OK&#xa0;» et interagissez avec le dernier faisceau&#x202f;!</translation>
    </message>
    <message>
        <source>Calibration done!</source>
        <translation>Calibration terminée&#x202f;!</translation>
    </message>
    <message>
        <source>Start calibration</source>
        <translation>Démarrer la calibration</translation>
    </message>
    <message>
        <source>Start your laser and place the ZT4Q at the desired position.
The FPS value should be previously selected to match the FPS rate of your laser frame.

Then click on OK.
The calibration process may take a few seconds. It may take a bit longer when the laser is projected on uneven surfaces.
A message will be displayed when the ZT4Q is ready for the next step.

The calibration process may not work properly if parasitic lights (light spots, lamps) are present.

During the process, the following parameters will be adjusted:
- Detection threshold
- Detection speed
- Speed selectivity

</source>
        <translation>Allumez votre laser et placez la ZT4Q à la position souhaitée.
La valeur FPS doit avoir été choisie au préalable pour correspondre à la fréquence d&apos;images de votre laser.

Cliquez ensuite sur OK.
La calibration peut prendre quelques secondes. Elle peut durer un peu plus lorsque le laser est projeté sur des surfaces irrégulières.
Un message s&apos;affichera lorsque la ZT4Q sera prête pour l&apos;étape suivante.

La calibration peut mal fonctionner en présence de lumières parasites (spots, lampes).

Pendant la calibration, les paramètres suivants seront ajustés&#xa0;:
- Seuil de détection
- Vitesse de détection
- Sélectivité de vitesse

</translation>
    </message>
    <message>
        <source>Calibration in process... Background detection level</source>
        <translation>Calibration en cours... Niveau de détection du fond</translation>
    </message>
    <message>
        <source>The background level is too high.

To avoid this, reduce the power of your laser or choose an environment with a higher or darker ceiling / background.
The background shall have a low reflectance</source>
        <translation>Le niveau du fond est trop élevé.

Pour l&apos;éviter, réduisez la puissance de votre laser ou choisissez un lieu au plafond / fond plus haut ou plus sombre.
Le fond doit avoir une faible réflectance</translation>
    </message>
    <message>
        <source>Background is high = 4095</source>
        <translation>Fond élevé = 4095</translation>
    </message>
    <message>
        <source>Background calibrated</source>
        <translation>Fond calibré</translation>
    </message>
    <message>
        <source>Background detection level = </source>
        <translation>Niveau de détection du fond = </translation>
    </message>
    <message>
        <source>

After pressing OK, interact with a beam at the desired height, then wait for the end of calibration confirmation.

This may take a few seconds. Do not change or remove the interaction while the calibration is running.</source>
        <translation>

Après avoir appuyé sur OK, interagissez avec un faisceau à la hauteur souhaitée, puis attendez la confirmation de fin de calibration.

Cela peut prendre quelques secondes. Ne modifiez pas et ne retirez pas l&apos;interaction pendant la calibration.</translation>
    </message>
    <message>
        <source>Something unexpected happened, please restart the detection calibration</source>
        <translation>Un événement inattendu s&apos;est produit, veuillez relancer la calibration de la détection</translation>
    </message>
    <message>
        <source>Interaction detected, calibration in process</source>
        <translation>Interaction détectée, calibration en cours</translation>
    </message>
    <message>
        <source>The calibration process is abnormally long.
This may happen if the detection is saturated.Please restart the detection calibration</source>
        <translation>La calibration est anormalement longue.
Cela peut arriver si la détection est saturée. Veuillez relancer la calibration de la détection</translation>
    </message>
    <message>
        <source>The Detection threshold is very high, try reducing the amplification, the laser power, interact at a further distance or with a darker object if possible, in order to reduce the signal detected</source>
        <translation>Le seuil de détection est très élevé, essayez de réduire l&apos;amplification ou la puissance du laser, d&apos;interagir plus loin ou avec un objet plus sombre si possible, afin de réduire le signal détecté</translation>
    </message>
    <message>
        <source>Calibration in process... Speed...</source>
        <translation>Calibration en cours... Vitesse...</translation>
    </message>
    <message>
        <source>The difference between the subject and the background is low. This may result in difficulties to detect or in false detections.
Try to use a darker background or to set a higher distance between the subject and the background.</source>
        <translation>La différence entre le sujet et le fond est faible. Cela peut rendre la détection difficile ou provoquer de fausses détections.
Essayez d&apos;utiliser un fond plus sombre ou d&apos;augmenter la distance entre le sujet et le fond.</translation>
    </message>
    <message>
        <source>Signal Level: </source>
        <translation>Niveau du signal&#xa0;: </translation>
    </message>
    <message>
        <source>, BG Level: </source>
        <translation>, niveau du fond&#xa0;: </translation>
    </message>
    <message>
        <source>Background calibration is not correct, please restart the detection calibration</source>
        <translation>La calibration du fond est incorrecte, veuillez relancer la calibration de la détection</translation>
    </message>
    <message>
        <source>Autoset detection parameters</source>
        <translation>Réglage automatique de la détection</translation>
    </message>
    <message>
        <source>Detection parameters are now set</source>
        <translation>Les paramètres de détection sont maintenant réglés</translation>
    </message>
    <message>
        <source>Notes not saved: a note could not be read from the unit.</source>
        <translation>Notes non enregistrées&#xa0;: une note n&apos;a pas pu être lue dans l&apos;appareil.</translation>
    </message>
    <message>
        <source>[Select Preset]</source>
        <translation>[Choisir un preset]</translation>
    </message>
    <message>
        <source>Cannot open PRST_</source>
        <translation>Impossible d&apos;ouvrir PRST_</translation>
    </message>
    <message>
        <source>===== Notes Preset </source>
        <translation>===== Preset de notes </translation>
    </message>
    <message>
        <source>===== </source>
        <translation>===== </translation>
    </message>
    <message>
        <source>Reading the ZT4Q... %1</source>
        <translation>Lecture du ZT4Q... %1</translation>
    </message>
    <message>
        <source>Reading the ZT4Q... %1 / %2</source>
        <translation>Lecture du ZT4Q... %1 / %2</translation>
    </message>
    <message>
        <source>Closing: waiting for the end of the exchange with the ZT4Q...</source>
        <translation>Fermeture&#xa0;: attente de la fin de l&apos;échange avec la ZT4Q...</translation>
    </message>
    <message>
        <source>Firmware update in progress: the tool will close at its end</source>
        <translation>Mise à jour du firmware en cours&#xa0;: l&apos;outil se fermera à la fin de celle-ci</translation>
    </message>
    <message>
        <source>Enter Beam Number: 1-%1</source>
        <translation>Entrez le numéro du faisceau&#xa0;: 1-%1</translation>
    </message>
</context>
<context>
    <name>ManageMainDialog</name>
    <message>
        <source>Main Configuration Manager</source>
        <translation>Gestionnaire des configurations principales</translation>
    </message>
    <message>
        <source>Rename (A) to &gt;&gt;</source>
        <translation>Renommer (A) en &gt;&gt;</translation>
    </message>
    <message>
        <source>Configuration (A)</source>
        <translation>Config (A)</translation>
    </message>
    <message>
        <source>Copy (A) to (B) &gt;&gt;</source>
        <translation>Copier (A) vers (B) &gt;&gt;</translation>
    </message>
    <message>
        <source>Remove configuration (A)</source>
        <translation>Supprimer la config (A)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Swap (A) with (B) &gt;&gt;</source>
        <translation>Échanger (A) et (B) &gt;&gt;</translation>
    </message>
    <message>
        <source>Conf (B)</source>
        <translation>Conf (B)</translation>
    </message>
    <message>
        <source>Conf does not exist</source>
        <translation>La conf n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot rename this configuration.
This configuration does not exist.</source>
        <translation>Impossible de renommer cette configuration.
Cette configuration n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Conf A does not exist</source>
        <translation>La conf A n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot copy this configuration.
This configuration (A) does not exist.</source>
        <translation>Impossible de copier cette configuration.
Cette configuration (A) n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Conf B does not exist</source>
        <translation>La conf B n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot copy this configuration.
This configuration (B) does not exist.</source>
        <translation>Impossible de copier cette configuration.
Cette configuration (B) n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Copy Configuration </source>
        <translation>Copier la configuration </translation>
    </message>
    <message>
        <source> already exists, do you want to overwrite it?</source>
        <translation> existe déjà, voulez-vous la remplacer&#x202f;?</translation>
    </message>
    <message>
        <source>Cannot remove this configuration.
This configuration does not exist.</source>
        <translation>Impossible de supprimer cette configuration.
Cette configuration n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Remove Configuration </source>
        <translation>Supprimer la configuration </translation>
    </message>
    <message>
        <source>Configuration removed</source>
        <translation>Configuration supprimée</translation>
    </message>
    <message>
        <source> has been correctly removed.</source>
        <translation> a bien été supprimée.</translation>
    </message>
    <message>
        <source>Are you sure you want to Remove CONFIG_%1?</source>
        <translation>Voulez-vous vraiment supprimer CONFIG_%1&#x202f;?</translation>
    </message>
</context>
<context>
    <name>ManageNotesDialog</name>
    <message>
        <source>Notes Preset Manager</source>
        <translation>Gestionnaire des presets de notes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Remove configuration (A)</source>
        <translation>Supprimer la config (A)</translation>
    </message>
    <message>
        <source>Configuration (A)</source>
        <translation>Config (A)</translation>
    </message>
    <message>
        <source>Conf (B)</source>
        <translation>Conf (B)</translation>
    </message>
    <message>
        <source>Rename (A) to &gt;&gt;</source>
        <translation>Renommer (A) en &gt;&gt;</translation>
    </message>
    <message>
        <source>Copy (A) to (B) &gt;&gt;</source>
        <translation>Copier (A) vers (B) &gt;&gt;</translation>
    </message>
    <message>
        <source>Swap (A) with (B) &gt;&gt;</source>
        <translation>Échanger (A) et (B) &gt;&gt;</translation>
    </message>
    <message>
        <source>Preset does not exist</source>
        <translation>Le preset n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot rename this preset.
This preset does not exist.</source>
        <translation>Impossible de renommer ce preset.
Ce preset n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Preset A does not exist</source>
        <translation>Le preset A n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot copy this preset.
This preset (A) does not exist.</source>
        <translation>Impossible de copier ce preset.
Ce preset (A) n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Preset B does not exist</source>
        <translation>Le preset B n&apos;existe pas</translation>
    </message>
    <message>
        <source>Cannot copy this preset.
This preset (B) does not exist.</source>
        <translation>Impossible de copier ce preset.
Ce preset (B) n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Copy Preset </source>
        <translation>Copier le preset </translation>
    </message>
    <message>
        <source> already exists, do you want to overwrite it?</source>
        <translation> existe déjà, voulez-vous le remplacer&#x202f;?</translation>
    </message>
    <message>
        <source>Cannot remove this preset.
This preset does not exist.</source>
        <translation>Impossible de supprimer ce preset.
Ce preset n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Remove Preset </source>
        <translation>Supprimer le preset </translation>
    </message>
    <message>
        <source>Preset removed</source>
        <translation>Preset supprimé</translation>
    </message>
    <message>
        <source> has been correctly removed.</source>
        <translation> a bien été supprimé.</translation>
    </message>
    <message>
        <source>Are you sure you want to Remove PRST_%1?</source>
        <translation>Voulez-vous vraiment supprimer PRST_%1&#x202f;?</translation>
    </message>
</context>
<context>
    <name>MapSpinBox</name>
    <message>
        <source>The value assigned here corresponds to the value sent by the controller</source>
        <translation>La valeur prise ici est celle envoyée par le contrôleur</translation>
    </message>
</context>
<context>
    <name>MidiDevices</name>
    <message>
        <source>MIDI ports Settings</source>
        <translation>Réglages des ports MIDI</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>MIDI Bridge (MIDI Out)</source>
        <translation>Pont MIDI (sortie MIDI)</translation>
    </message>
    <message>
        <source>MIDI Bridge (MIDI In)</source>
        <translation>Pont MIDI (entrée MIDI)</translation>
    </message>
    <message>
        <source>External mapping (MIDI In)</source>
        <translation>Mappage externe (entrée MIDI)</translation>
    </message>
    <message>
        <source>External mapping (MIDI Out)</source>
        <translation>Mappage externe (sortie MIDI)</translation>
    </message>
    <message>
        <source>ZT4Q (MIDI In Feedback)</source>
        <translation>ZT4Q (entrée MIDI retour)</translation>
    </message>
    <message>
        <source>ZT4Q (MIDI Out Commands)</source>
        <translation>ZT4Q (sortie MIDI commandes)</translation>
    </message>
    <message>
        <source>Update all MIDI devices</source>
        <translation>Actualiser tous les appareils MIDI</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Aucun périphérique</translation>
    </message>
    <message>
        <source>Cannot connect to MIDI In device</source>
        <translation>Impossible de se connecter à l&apos;entrée MIDI</translation>
    </message>
    <message>
        <source>Cannot connect to MIDI Out device</source>
        <translation>Impossible de se connecter à la sortie MIDI</translation>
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

Code d&apos;erreur&#xa0;: </translation>
    </message>
    <message>
        <source>Var - Keyboard</source>
        <translation>Var - Clavier</translation>
    </message>
    <message>
        <source>Var - Combos</source>
        <translation>Var - Combos</translation>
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
        <translation>Var - Glide</translation>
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
        <translation>Erreur&#xa0;: communication incorrecte avec l&apos;appareil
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
    <name>SaveMainDialog</name>
    <message>
        <source>Save Main Configuration as...</source>
        <comment>Save Main Configuration as...</comment>
        <translation>Enregistrer la configuration principale sous...</translation>
    </message>
    <message>
        <source>Custom Label (optional)</source>
        <translation>Nom (facultatif)</translation>
    </message>
    <message>
        <source>Save Main Config</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save Destination</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Include Detection settings</source>
        <translation>Inclure la détection</translation>
    </message>
    <message>
        <source>Include Angles + N Beams</source>
        <translation>Inclure angles + nb faisceaux</translation>
    </message>
    <message>
        <source>Include Notes and MIDI Effects</source>
        <translation>Inclure notes et effets MIDI</translation>
    </message>
    <message>
        <source>Include Height settings</source>
        <translation>Inclure la hauteur</translation>
    </message>
    <message>
        <source>Include Vars X settings</source>
        <translation>Inclure les variables X</translation>
    </message>
    <message>
        <source>Configuration already exists</source>
        <translation>Configuration existante</translation>
    </message>
    <message>
        <source>Configuration </source>
        <translation>La configuration </translation>
    </message>
    <message>
        <source> already exists.
Do you want to overwrite it?</source>
        <translation> existe déjà.
Voulez-vous la remplacer&#x202f;?</translation>
    </message>
</context>
<context>
    <name>SaveNotesDialog</name>
    <message>
        <source>Save notes preset as...</source>
        <translation>Enregistrer le preset de notes sous...</translation>
    </message>
    <message>
        <source>Save notes preset</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Custom Label (optional)</source>
        <translation>Nom (facultatif)</translation>
    </message>
    <message>
        <source>Select destination</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>User1</source>
        <translation>Perso 1</translation>
    </message>
    <message>
        <source>User2</source>
        <translation>Perso 2</translation>
    </message>
    <message>
        <source>User3</source>
        <translation>Perso 3</translation>
    </message>
    <message>
        <source>Preset already exists</source>
        <translation>Preset existant</translation>
    </message>
    <message>
        <source>Preset </source>
        <translation>Le preset </translation>
    </message>
    <message>
        <source> already exists.
Do you want to overwrite it?</source>
        <translation> existe déjà.
Voulez-vous le remplacer&#x202f;?</translation>
    </message>
</context>
<context>
    <name>VersionDialog</name>
    <message>
        <source>ZT4Q Raviv Ivez Iduvazure - What&apos;s new in this version?</source>
        <translation>ZT4Q Raviv Ivez Iduvazure - Quoi de neuf dans cette version&#x202f;?</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Version file not found</source>
        <translation>Fichier de version introuvable</translation>
    </message>
    <message>
        <source>VersionNotes.txt</source>
        <translation>VersionNotes_fr.txt</translation>
    </message>
    <message>
        <source>Cannot open VersionNotes.txt</source>
        <translation>Impossible d&apos;ouvrir VersionNotes_fr.txt</translation>
    </message>
</context>
</TS>
