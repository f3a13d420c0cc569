<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Pulsaro</name>
    <message>
        <source>Echoes</source>
        <translation>Échos</translation>
    </message>
    <message>
        <source>Delay feedback</source>
        <translation>Réinjection du délai</translation>
    </message>
    <message>
        <source>Delay panning</source>
        <translation>Panoramique du délai</translation>
    </message>
    <message>
        <source>Delay pitch</source>
        <translation>Hauteur du délai</translation>
    </message>
    <message>
        <source>Delay resonance</source>
        <translation>Résonance du délai</translation>
    </message>
    <message>
        <source>Delay cutoff</source>
        <translation>Coupure du délai</translation>
    </message>
    <message>
        <source>Delay number of echoes</source>
        <translation>Nombre d&apos;échos du délai</translation>
    </message>
    <message>
        <source>Delay steps</source>
        <translation>Pas du délai</translation>
    </message>
    <message>
        <source>Shuffled</source>
        <translation>Avec shuffle</translation>
    </message>
    <message>
        <source>The echoes follow the song&apos;s shuffle</source>
        <translation>Les échos suivent le shuffle du morceau</translation>
    </message>
    <message>
        <source>Ping pong</source>
        <translation>Ping-pong</translation>
    </message>
    <message>
        <source>The echoes bounce between left and right</source>
        <translation>Les échos rebondissent entre gauche et droite</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Calage</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Shift </source>
        <translation>Décalage </translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>The MIDI channel the notes and settings of this channel go out on</source>
        <translation>Le canal MIDI sur lequel sortent les notes et réglages de ce canal</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>The note sent for this channel&apos;s steps (none: no MIDI output)</source>
        <translation>La note envoyée pour les pas de ce canal (aucune : pas de sortie MIDI)</translation>
    </message>
    <message>
        <source>Click a number to send this note</source>
        <translation>Cliquez sur un numéro pour envoyer cette note</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Program change sent at song start (none: not sent)</source>
        <translation>Changement de programme envoyé au début du morceau (aucune : non envoyé)</translation>
    </message>
    <message>
        <source>Bank select sent at song start (none: not sent)</source>
        <translation>Sélection de banque envoyée au début du morceau (aucune : non envoyée)</translation>
    </message>
    <message>
        <source>Patch</source>
        <translation>Patch</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Banque</translation>
    </message>
    <message>
        <source>Controller start values</source>
        <translation>Valeurs initiales des contrôleurs</translation>
    </message>
    <message>
        <source>The controller number whose start value is shown</source>
        <translation>Le numéro du contrôleur dont la valeur initiale est affichée</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>non envoyé</translation>
    </message>
    <message>
        <source>The value sent for this controller at song start</source>
        <translation>La valeur envoyée pour ce contrôleur au début du morceau</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Contrôleur</translation>
    </message>
    <message>
        <source>set to</source>
        <translation>réglé sur</translation>
    </message>
    <message>
        <source>Note (%1)</source>
        <translation>Note (%1)</translation>
    </message>
    <message>
        <source>Note (none)</source>
        <translation>Note (aucune)</translation>
    </message>
    <message>
        <source>Mix with</source>
        <translation>Mixer avec</translation>
    </message>
    <message>
        <source>Random with</source>
        <translation>Aléatoire avec</translation>
    </message>
    <message>
        <source>The &quot;Mix&quot; step row sends this share of each note to that channel.</source>
        <translation>La rangée de pas « Mix » envoie cette part de chaque note à ce canal.</translation>
    </message>
    <message>
        <source>Each note plays on this channel or one of the selected ones, at random. A right click turns an entry on or off.</source>
        <translation>Chaque note joue au hasard sur ce canal ou sur l&apos;un des canaux sélectionnés. Un clic droit active ou désactive une entrée.</translation>
    </message>
    <message>
        <source>This channel always takes its share of the notes</source>
        <translation>Ce canal reçoit toujours sa part des notes</translation>
    </message>
    <message>
        <source>Keys Q to ] play the notes F#4 to F5 on this channel, Enter plays the sample once</source>
        <translation>Les touches Q à ] jouent les notes F#4 à F5 sur ce canal, Entrée joue le sample une fois</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Accordage</translation>
    </message>
    <message>
        <source>Pitchable</source>
        <translation>Transposable</translation>
    </message>
    <message>
        <source>The channel follows the song&apos;s main pitch and the step keys</source>
        <translation>Le canal suit la hauteur générale du morceau et les notes des pas</translation>
    </message>
    <message>
        <source>Fine tune</source>
        <translation>Accord fin</translation>
    </message>
    <message>
        <source>Synthora preset</source>
        <translation>Preset Synthora</translation>
    </message>
    <message>
        <source>Use riff</source>
        <translation>Utiliser le riff</translation>
    </message>
    <message>
        <source>Import the riff from the preset too</source>
        <translation>Importer aussi le riff du preset</translation>
    </message>
    <message>
        <source>Riff tempo</source>
        <translation>Tempo du riff</translation>
    </message>
    <message>
        <source>%1 BPM</source>
        <translation>%1 BPM</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>Middle note</source>
        <translation>Note centrale</translation>
    </message>
    <message>
        <source>Synthora note</source>
        <translation>Note Synthora</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Middle note: C5 (60); Synthora note: the preset&apos;s own note</source>
        <translation>Note centrale : C5 (60) ; note Synthora : la note propre au preset</translation>
    </message>
    <message>
        <source>Cut which group?</source>
        <translation>Coupe quel groupe ?</translation>
    </message>
    <message>
        <source>Cut by which group?</source>
        <translation>Coupé par quel groupe ?</translation>
    </message>
    <message>
        <source>Stretch to match the tempo</source>
        <translation>Étirer pour suivre le tempo</translation>
    </message>
    <message>
        <source>Use loop points</source>
        <translation>Utiliser les points de boucle</translation>
    </message>
    <message>
        <source>Ping pong loop</source>
        <translation>Boucle ping-pong</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Inverser</translation>
    </message>
    <message>
        <source>Reverse stereo</source>
        <translation>Inverser la stéréo</translation>
    </message>
    <message>
        <source>Fade left to right</source>
        <translation>Fondu de gauche à droite</translation>
    </message>
    <message>
        <source>First effect</source>
        <translation>Premier effet</translation>
    </message>
    <message>
        <source>Second effect mix</source>
        <translation>Deuxième effet : mix</translation>
    </message>
    <message>
        <source>Second effect sine</source>
        <translation>Deuxième effet : sinus</translation>
    </message>
    <message>
        <source>Third effect (phaser)</source>
        <translation>Troisième effet (phaser)</translation>
    </message>
    <message>
        <source>Stereo delay</source>
        <translation>Délai stéréo</translation>
    </message>
    <message>
        <source>Cutoff</source>
        <translation>Coupure</translation>
    </message>
    <message>
        <source>Resonance</source>
        <translation>Résonance</translation>
    </message>
    <message>
        <source>Preamp</source>
        <translation>Préampli</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Attaque</translation>
    </message>
    <message>
        <source>Decay</source>
        <translation>Déclin</translation>
    </message>
    <message>
        <source>Reverb</source>
        <translation>Réverb</translation>
    </message>
    <message>
        <source>Fade out time</source>
        <translation>Durée du fondu de sortie</translation>
    </message>
    <message>
        <source>Load sample...</source>
        <translation>Charger un sample...</translation>
    </message>
    <message>
        <source>Load one or more samples into this channel and the ones after it</source>
        <translation>Charge un ou plusieurs samples dans ce canal et les suivants</translation>
    </message>
    <message>
        <source>Recently loaded samples</source>
        <translation>Samples chargés récemment</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effets</translation>
    </message>
    <message>
        <source>Filter and envelope</source>
        <translation>Filtre et enveloppe</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petite</translation>
    </message>
    <message>
        <source>Large stereo</source>
        <translation>Grande stéréo</translation>
    </message>
    <message>
        <source>Reverb type</source>
        <translation>Type de réverb</translation>
    </message>
    <message>
        <source>Reverb type </source>
        <translation>Type de réverb </translation>
    </message>
    <message>
        <source>cut itself</source>
        <translation>se coupe lui-même</translation>
    </message>
    <message>
        <source>A new note of this channel cuts the one still playing</source>
        <translation>Une nouvelle note de ce canal coupe celle qui joue encore</translation>
    </message>
    <message>
        <source>Lengths</source>
        <translation>Longueurs</translation>
    </message>
    <message>
        <source>Stretch to a length</source>
        <translation>Étirer à une longueur</translation>
    </message>
    <message>
        <source>No stretching</source>
        <translation>Pas d&apos;étirement</translation>
    </message>
    <message>
        <source>4 dots</source>
        <translation>4 pas</translation>
    </message>
    <message>
        <source>8 dots</source>
        <translation>8 pas</translation>
    </message>
    <message>
        <source>1 pattern</source>
        <translation>1 pattern</translation>
    </message>
    <message>
        <source>2 patterns</source>
        <translation>2 patterns</translation>
    </message>
    <message>
        <source>4 patterns</source>
        <translation>4 patterns</translation>
    </message>
    <message>
        <source>8 patterns</source>
        <translation>8 patterns</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Loop and direction</source>
        <translation>Boucle et sens</translation>
    </message>
    <message>
        <source>Supported sound file (*.wav *.xi *.px *.syn *.flac *.ogg *.mp3)</source>
        <translation>Fichier audio pris en charge (*.wav *.xi *.px *.syn *.flac *.ogg *.mp3)</translation>
    </message>
    <message>
        <source>Microsoft wave file (*.wav)</source>
        <translation>Fichier WAV Microsoft (*.wav)</translation>
    </message>
    <message>
        <source>FT2 instrument file (*.xi)</source>
        <translation>Fichier d&apos;instrument FT2 (*.xi)</translation>
    </message>
    <message>
        <source>Percoda file (*.px)</source>
        <translation>Fichier Percoda (*.px)</translation>
    </message>
    <message>
        <source>Synthora file (*.syn)</source>
        <translation>Fichier Synthora (*.syn)</translation>
    </message>
    <message>
        <source>FLAC file (*.flac)</source>
        <translation>Fichier FLAC (*.flac)</translation>
    </message>
    <message>
        <source>Ogg Vorbis file (*.ogg)</source>
        <translation>Fichier Ogg Vorbis (*.ogg)</translation>
    </message>
    <message>
        <source>MP3 file (*.mp3)</source>
        <translation>Fichier MP3 (*.mp3)</translation>
    </message>
    <message>
        <source>Channel settings</source>
        <translation>Paramètres du canal</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucun)</translation>
    </message>
    <message>
        <source>Load sample</source>
        <translation>Charger un sample</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>stéréo</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>FX %1</source>
        <translation>FX %1</translation>
    </message>
    <message>
        <source>  (%1 to %2)</source>
        <translation>  (%1 vers %2)</translation>
    </message>
    <message>
        <source>  (no replacing)</source>
        <translation>  (sans remplacement)</translation>
    </message>
    <message>
        <source>Draw events</source>
        <translation>Dessiner des événements</translation>
    </message>
    <message>
        <source>Delete events</source>
        <translation>Supprimer des événements</translation>
    </message>
    <message>
        <source>Interpolate between events</source>
        <translation>Interpoler entre les événements</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Dessiner</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Interpolate</source>
        <translation>Interpoler</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Piano roll</source>
        <translation>Piano roll</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Événements</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cou&amp;per</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>&amp;Delete all</source>
        <translation>&amp;Tout supprimer</translation>
    </message>
    <message>
        <source>&amp;LFO</source>
        <translation>&amp;LFO</translation>
    </message>
    <message>
        <source>&amp;Snap</source>
        <translation>&amp;Magnétisme</translation>
    </message>
    <message>
        <source>&amp;Tick</source>
        <translation>&amp;Tick</translation>
    </message>
    <message>
        <source>&amp;Note</source>
        <translation>&amp;Note</translation>
    </message>
    <message>
        <source>&amp;Bar</source>
        <translation>&amp;Mesure</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>&amp;Auto</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <source>Grid &amp;color...</source>
        <translation>Couleur de la &amp;grille...</translation>
    </message>
    <message>
        <source>Grid color</source>
        <translation>Couleur de la grille</translation>
    </message>
    <message>
        <source>&amp;Raster effect</source>
        <translation>Effet de t&amp;rame</translation>
    </message>
    <message>
        <source>&amp;Zoom on selection</source>
        <translation>&amp;Zoom sur la sélection</translation>
    </message>
    <message>
        <source>Saw</source>
        <translation>Dent de scie</translation>
    </message>
    <message>
        <source>Rise</source>
        <translation>Rampe</translation>
    </message>
    <message>
        <source>Sine</source>
        <translation>Sinus</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Carré</translation>
    </message>
    <message>
        <source>Synchronize osc 1 &amp;&amp; 2</source>
        <translation>Synchroniser osc 1 &amp;&amp; 2</translation>
    </message>
    <message>
        <source>Oscillator 1 restarts when oscillator 2 wraps</source>
        <translation>L&apos;oscillateur 1 redémarre quand l&apos;oscillateur 2 boucle son cycle</translation>
    </message>
    <message>
        <source>Oscillator 1</source>
        <translation>Oscillateur 1</translation>
    </message>
    <message>
        <source>Oscillator 2</source>
        <translation>Oscillateur 2</translation>
    </message>
    <message>
        <source>Mixing</source>
        <translation>Mixage</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>Low-pass 2-pole</source>
        <translation>Passe-bas 2 pôles</translation>
    </message>
    <message>
        <source>Low-pass 4-pole</source>
        <translation>Passe-bas 4 pôles</translation>
    </message>
    <message>
        <source>High-pass</source>
        <translation>Passe-haut</translation>
    </message>
    <message>
        <source>Band-pass</source>
        <translation>Passe-bande</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>Enveloppe</translation>
    </message>
    <message>
        <source>LFO</source>
        <translation>LFO</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Osc 1 pulse width</source>
        <translation>Largeur d&apos;impulsion osc 1</translation>
    </message>
    <message>
        <source>Soft square</source>
        <translation>Carré adouci</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Distorsion</translation>
    </message>
    <message>
        <source>Curve 1</source>
        <translation>Courbe 1</translation>
    </message>
    <message>
        <source>Curve 2</source>
        <translation>Courbe 2</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Load &amp;oscillator shape...</source>
        <translation>Charger une forme d&apos;&amp;oscillateur...</translation>
    </message>
    <message>
        <source>Events - LFO</source>
        <translation>Événements - LFO</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Use ending</source>
        <translation>Utiliser la fin</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>de %1 à %2</translation>
    </message>
    <message>
        <source>The time range the wave fills</source>
        <translation>La plage de temps que remplit l&apos;onde</translation>
    </message>
    <message>
        <source>A cycle of %1 ticks</source>
        <translation>Un cycle de %1 ticks</translation>
    </message>
    <message>
        <source>The plug-in shows its own window</source>
        <translation>Le plug-in affiche sa propre fenêtre</translation>
    </message>
    <message>
        <source>Pattern %1 name</source>
        <translation>Nom du pattern %1</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Rangée</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centré</translation>
    </message>
    <message>
        <source>%1% left</source>
        <translation>%1 % à gauche</translation>
    </message>
    <message>
        <source>%1% right</source>
        <translation>%1 % à droite</translation>
    </message>
    <message>
        <source>Pitch %1 cent</source>
        <translation>Hauteur %1 cent</translation>
    </message>
    <message>
        <source>Pitch %1 cents</source>
        <translation>Hauteur %1 cents</translation>
    </message>
    <message>
        <source>Shift %1</source>
        <translation>Décalage %1</translation>
    </message>
    <message>
        <source>%1 %2/%3</source>
        <translation>%1 %2/%3</translation>
    </message>
    <message>
        <source>Kestrel slides</source>
        <translation>Glissés Kestrel</translation>
    </message>
    <message>
        <source>Pattern %1</source>
        <translation>Pattern %1</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>Playlist options</source>
        <translation>Options de la playlist</translation>
    </message>
    <message>
        <source>&amp;Insert bar</source>
        <translation>&amp;Insérer une mesure</translation>
    </message>
    <message>
        <source>&amp;Remove bar</source>
        <translation>Supp&amp;rimer la mesure</translation>
    </message>
    <message>
        <source>&amp;Stay on top</source>
        <translation>Toujours au premier pl&amp;an</translation>
    </message>
    <message>
        <source>&amp;Center grid</source>
        <translation>C&amp;entrer la grille</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>pattern %1</source>
        <translation>pattern %1</translation>
    </message>
    <message>
        <source>Bar %1  %2</source>
        <translation>Mesure %1  %2</translation>
    </message>
    <message>
        <source>Bar %1</source>
        <translation>Mesure %1</translation>
    </message>
    <message>
        <source>Plugin options</source>
        <translation>Options du plug-in</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Plugin</source>
        <translation>Plug-in</translation>
    </message>
    <message>
        <source>&amp;VST</source>
        <translation>&amp;VST</translation>
    </message>
    <message>
        <source>&amp;LV2</source>
        <translation>&amp;LV2</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>&amp;Editor</source>
        <translation>&amp;Éditeur</translation>
    </message>
    <message>
        <source>Open plugin own editor (if any)</source>
        <translation>Ouvre l&apos;éditeur propre du plug-in (s&apos;il en a un)</translation>
    </message>
    <message>
        <source>&amp;Link to MIDI controllers...</source>
        <translation>&amp;Lier aux contrôleurs MIDI...</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>&amp;Monter</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>&amp;Descendre</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>An error occured while setting up the audio capture.

Your sound card may not meet the requirements for sound capture, or another audio application holds the device. If so, switch on that application&apos;s option to close its audio device automatically.</source>
        <translation>Une erreur s&apos;est produite lors de la préparation de l&apos;enregistrement audio.

Votre carte son ne permet peut-être pas l&apos;enregistrement, ou une autre application audio occupe le périphérique. Dans ce cas, activez l&apos;option de cette application qui libère automatiquement son périphérique audio.</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>record</source>
        <translation>enregistrer</translation>
    </message>
    <message>
        <source>listen to</source>
        <translation>écouter</translation>
    </message>
    <message>
        <source>save to disk</source>
        <translation>enregistrer sur disque</translation>
    </message>
    <message>
        <source>wave editor</source>
        <translation>éditeur audio</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>annuler</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Durée :</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problème</translation>
    </message>
    <message>
        <source>%1 (don&apos;t forget to save your sample to disk)</source>
        <translation>%1 (n&apos;oubliez pas d&apos;enregistrer votre sample sur le disque)</translation>
    </message>
    <message>
        <source>Save your recorded sample as</source>
        <translation>Enregistrer le sample enregistré sous</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>Fichiers WAV (*.wav)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Quick recording box</source>
        <translation>Enregistrement rapide</translation>
    </message>
    <message>
        <source> QXP loop files</source>
        <translation> Fichiers de boucles QXP</translation>
    </message>
    <message>
        <source>Sample browser</source>
        <translation>Navigateur de samples</translation>
    </message>
    <message>
        <source>Clearing</source>
        <translation>Effacement</translation>
    </message>
    <message>
        <source>Hold the left button to listen; drag to take the sample file to another program</source>
        <translation>Maintenez le bouton gauche pour écouter ; faites glisser pour emporter le fichier du sample vers un autre programme</translation>
    </message>
    <message>
        <source>No sample: load one or drop a file here</source>
        <translation>Pas de sample : chargez-en un ou déposez un fichier ici</translation>
    </message>
    <message>
        <source>L</source>
        <translation>G</translation>
    </message>
    <message>
        <source>R</source>
        <translation>D</translation>
    </message>
    <message>
        <source>loop</source>
        <translation>boucle</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>SAMPLE</source>
        <translation>SAMPLE</translation>
    </message>
    <message>
        <source>PITCH</source>
        <translation>HAUTEUR</translation>
    </message>
    <message>
        <source>DELAY</source>
        <translation>DÉLAI</translation>
    </message>
    <message>
        <source>MIX</source>
        <translation>MIX</translation>
    </message>
    <message>
        <source>Kestrel</source>
        <translation>Kestrel</translation>
    </message>
    <message>
        <source>Supported sound file (*.wav *.flac *.ogg *.mp3 *.xi *.px *.syn)</source>
        <translation>Fichier audio pris en charge (*.wav *.flac *.ogg *.mp3 *.xi *.px *.syn)</translation>
    </message>
    <message>
        <source>^b^aChannel volume</source>
        <translation>^b^aVolume du canal</translation>
    </message>
    <message>
        <source>^b^aChannel panning</source>
        <translation>^b^aPanoramique du canal</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Panning</source>
        <translation>Panoramique</translation>
    </message>
    <message>
        <source>FX Track (plugin) </source>
        <translation>Piste FX (plug-in) </translation>
    </message>
    <message>
        <source>FX Track (plugin) |Right click opens the effects of this track</source>
        <translation>Piste FX (plug-in) |Clic droit : ouvre les effets de cette piste</translation>
    </message>
    <message>
        <source>Channel options</source>
        <translation>Options du canal</translation>
    </message>
    <message>
        <source>Channel &amp;color...</source>
        <translation>&amp;Couleur du canal...</translation>
    </message>
    <message>
        <source>&amp;Save modified sample as...</source>
        <translation>&amp;Enregistrer le sample modifié sous...</translation>
    </message>
    <message>
        <source>&amp;Record new sample...</source>
        <translation>Enregist&amp;rer un nouveau sample...</translation>
    </message>
    <message>
        <source>Re&amp;load sample</source>
        <translation>Re&amp;charger le sample</translation>
    </message>
    <message>
        <source>&amp;Load Kestrel state...</source>
        <translation>C&amp;harger un état Kestrel...</translation>
    </message>
    <message>
        <source>Save &amp;Kestrel state as...</source>
        <translation>Enregistrer l&apos;état &amp;Kestrel sous...</translation>
    </message>
    <message>
        <source>&amp;Interpolate all Kestrel events</source>
        <translation>&amp;Interpoler tous les événements Kestrel</translation>
    </message>
    <message>
        <source>Channel settings - %1</source>
        <translation>Paramètres du canal - %1</translation>
    </message>
    <message>
        <source>Channel color</source>
        <translation>Couleur du canal</translation>
    </message>
    <message>
        <source>Wave file (*.wav)</source>
        <translation>Fichier WAV (*.wav)</translation>
    </message>
    <message>
        <source>Save Kestrel state</source>
        <translation>Enregistrer l&apos;état Kestrel</translation>
    </message>
    <message>
        <source>Kestrel state (*.kst)</source>
        <translation>État Kestrel (*.kst)</translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation>Impossible d&apos;écrire %1.</translation>
    </message>
    <message>
        <source>Load Kestrel state</source>
        <translation>Charger un état Kestrel</translation>
    </message>
    <message>
        <source>Cannot read %1.</source>
        <translation>Impossible de lire %1.</translation>
    </message>
    <message>
        <source>Plugins of %1</source>
        <translation>Plug-ins de %1</translation>
    </message>
    <message>
        <source>Show it on open</source>
        <translation>L&apos;afficher à l&apos;ouverture</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Info (you can paste any RTF data (like bitmaps) too)</source>
        <translation>Infos (vous pouvez aussi coller des données RTF, des images par exemple)</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Pattern length</source>
        <translation>Longueur du pattern</translation>
    </message>
    <message>
        <source>Repeat block (visual)</source>
        <translation>Bloc de répétition (visuel)</translation>
    </message>
    <message>
        <source>Timebase (PPQ)</source>
        <translation>Résolution (PPQ)</translation>
    </message>
    <message>
        <source>Kestrel delay line</source>
        <translation>Ligne de délai Kestrel</translation>
    </message>
    <message>
        <source>Delay volume</source>
        <translation>Volume du délai</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Logarithmic levels</source>
        <translation>Niveaux logarithmiques</translation>
    </message>
    <message>
        <source>For more realistic envelopes</source>
        <translation>Pour des enveloppes plus réalistes</translation>
    </message>
    <message>
        <source>Song settings</source>
        <translation>Paramètres du morceau</translation>
    </message>
    <message>
        <source>Song</source>
        <translation>Morceau</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Looking for samples</source>
        <translation>Recherche de samples</translation>
    </message>
    <message>
        <source>Search canceled</source>
        <translation>Recherche annulée</translation>
    </message>
    <message>
        <source>Found %1 files</source>
        <translation>%1 fichiers trouvés</translation>
    </message>
    <message>
        <source>How many bars is this loop made of?</source>
        <translation>Combien de mesures compte cette boucle ?</translation>
    </message>
    <message>
        <source>1 bar</source>
        <translation>1 mesure</translation>
    </message>
    <message>
        <source>%1 bars</source>
        <translation>%1 mesures</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Mute (right click: solo)</source>
        <translation>Muet (clic droit : solo)</translation>
    </message>
    <message>
        <source>Select (right click: add to the selection)</source>
        <translation>Sélectionner (clic droit : ajouter à la sélection)</translation>
    </message>
    <message>
        <source>^b^aVolume</source>
        <translation>^b^aVolume</translation>
    </message>
    <message>
        <source>^b^aPanning</source>
        <translation>^b^aPanoramique</translation>
    </message>
    <message>
        <source>CPU usage (click: refresh faster or slower)</source>
        <translation>Charge CPU (clic : rafraîchir plus ou moins vite)</translation>
    </message>
    <message>
        <source> (%1 samples)</source>
        <translation> (%1 samples)</translation>
    </message>
    <message>
        <source>Find VST plugins in:</source>
        <translation>Chercher les plug-ins VST dans :</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Find samples in:</source>
        <translation>Chercher les samples dans :</translation>
    </message>
    <message>
        <source>Path to add to the sample browser</source>
        <translation>Chemin à ajouter au navigateur d&apos;échantillons</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Choose the folder of the selected row</source>
        <translation>Choisir le dossier de la ligne sélectionnée</translation>
    </message>
    <message>
        <source>Double-click a row to choose its folder; the sample browser lists these folders.</source>
        <translation>Double-cliquez sur une ligne pour choisir son dossier ; le navigateur d&apos;échantillons affiche ces dossiers.</translation>
    </message>
    <message>
        <source>Select a directory</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Select the directory where your VST plugins are located...</source>
        <translation>Choisissez le dossier où se trouvent vos plug-ins VST...</translation>
    </message>
    <message>
        <source>Change browser directory</source>
        <translation>Changer le dossier du navigateur</translation>
    </message>
    <message>
        <source>Select a directory where to browse for samples...</source>
        <translation>Choisissez un dossier où chercher des samples...</translation>
    </message>
    <message>
        <source>&amp;Easy move</source>
        <translation>Déplacement &amp;facile</translation>
    </message>
    <message>
        <source>Auto &amp;maximize window</source>
        <translation>&amp;Agrandir la fenêtre automatiquement</translation>
    </message>
    <message>
        <source>S&amp;top at screen bottom</source>
        <translation>Arrêter au &amp;bas de l&apos;écran</translation>
    </message>
    <message>
        <source>Always full height</source>
        <translation>Toujours en pleine hauteur</translation>
    </message>
    <message>
        <source>&amp;Startup splash screen</source>
        <translation>Écran de &amp;démarrage</translation>
    </message>
    <message>
        <source>&amp;Use both mouse buttons</source>
        <translation>&amp;Utiliser les deux boutons de la souris</translation>
    </message>
    <message>
        <source>&amp;Position leds over knobs</source>
        <translation>LED de &amp;position au-dessus des boutons</translation>
    </message>
    <message>
        <source>No &amp;dir in sample browser</source>
        <translation>Pas de &amp;dossiers dans le navigateur d&apos;échantillons</translation>
    </message>
    <message>
        <source>Auto zip empty channels</source>
        <translation>Replier automatiquement les canaux vides</translation>
    </message>
    <message>
        <source>Auto scroll long patterns</source>
        <translation>Défilement auto des longs patterns</translation>
    </message>
    <message>
        <source>Scrolls when playing long patterns</source>
        <translation>Fait défiler la grille pendant la lecture des longs patterns</translation>
    </message>
    <message>
        <source>&amp;Preview in open dialog</source>
        <translation>&amp;Pré-écoute dans la boîte d&apos;ouverture</translation>
    </message>
    <message>
        <source>Auto set channel &amp;name</source>
        <translation>&amp;Nommer le canal automatiquement</translation>
    </message>
    <message>
        <source>Auto close audio &amp;output</source>
        <translation>Fermer automatiquement la &amp;sortie audio</translation>
    </message>
    <message>
        <source>Closes the audio output when losing focus
(cool for programs that need the sound card meanwhile)</source>
        <translation>Ferme la sortie audio quand la fenêtre perd le focus
(pratique pour les programmes qui ont besoin de la carte son entre-temps)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Néerlandais</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Allemand</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Fenêtres</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Associate QXP files</source>
        <translation>Associer les fichiers QXP</translation>
    </message>
    <message>
        <source>Opens project files with this program from the desktop</source>
        <translation>Ouvre les fichiers de projet avec ce programme depuis le bureau</translation>
    </message>
    <message>
        <source>Environment settings</source>
        <translation>Paramètres de l&apos;environnement</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Périphériques</translation>
    </message>
    <message>
        <source>Master sync output</source>
        <translation>Sortie de synchro maître</translation>
    </message>
    <message>
        <source>Remote control input</source>
        <translation>Entrée de télécommande MIDI</translation>
    </message>
    <message>
        <source>Slave sync input</source>
        <translation>Entrée de synchro esclave</translation>
    </message>
    <message>
        <source>Controller 0</source>
        <translation>Contrôleur 0</translation>
    </message>
    <message>
        <source>Controller 32</source>
        <translation>Contrôleur 32</translation>
    </message>
    <message>
        <source>Use this only if the slave device
can&apos;t follow the clock</source>
        <translation>À n&apos;utiliser que si l&apos;appareil esclave
ne suit pas l&apos;horloge</translation>
    </message>
    <message>
        <source>Bank select method</source>
        <translation>Méthode de sélection de banque</translation>
    </message>
    <message>
        <source>Master sync delay (ms)</source>
        <translation>Retard de synchro maître (ms)</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>Télécommande MIDI</translation>
    </message>
    <message>
        <source>Auto accept controller</source>
        <translation>Accepter le contrôleur automatiquement</translation>
    </message>
    <message>
        <source>Auto accept detected controller
in remote control box</source>
        <translation>Accepter automatiquement le contrôleur détecté
dans la fenêtre de télécommande MIDI</translation>
    </message>
    <message>
        <source>Delete mapping</source>
        <translation>Effacer les affectations</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Périphérique de sortie</translation>
    </message>
    <message>
        <source>Mixing buffer</source>
        <translation>Tampon de mixage</translation>
    </message>
    <message>
        <source>Use polling</source>
        <translation>Utiliser l&apos;interrogation (polling)</translation>
    </message>
    <message>
        <source>Use hardware buffer</source>
        <translation>Utiliser le tampon matériel</translation>
    </message>
    <message>
        <source>Try this to improve performances</source>
        <translation>Essayez ceci pour améliorer les performances</translation>
    </message>
    <message>
        <source>Linear interpolation</source>
        <translation>Interpolation linéaire</translation>
    </message>
    <message>
        <source>Better quality when stretching samples</source>
        <translation>Meilleure qualité quand les samples sont étirés</translation>
    </message>
    <message>
        <source>Click removal</source>
        <translation>Suppression des clics</translation>
    </message>
    <message>
        <source>Remove undesirable clicks
when basses are cut abruptly</source>
        <translation>Supprime les clics indésirables
quand les basses sont coupées net</translation>
    </message>
    <message>
        <source>Surround effect</source>
        <translation>Effet surround</translation>
    </message>
    <message>
        <source>Cheap surround effect</source>
        <translation>Effet surround économique</translation>
    </message>
    <message>
        <source>CPU usage</source>
        <translation>Charge CPU</translation>
    </message>
    <message>
        <source>(set at %1Hz %2Bit %3)</source>
        <translation>(réglé sur %1 Hz %2 bits %3)</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>STÉRÉO</translation>
    </message>
    <message>
        <source>(not opened)</source>
        <translation>(non ouvert)</translation>
    </message>
    <message>
        <source>underruns: %1</source>
        <translation>décrochages : %1</translation>
    </message>
    <message>
        <source>Buffer length (%1ms)</source>
        <translation>Taille du tampon (%1 ms)</translation>
    </message>
    <message>
        <source>Humanize</source>
        <translation>Humaniser</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>Amount %1%</source>
        <translation>Intensité %1 %</translation>
    </message>
    <message>
        <source>Render to MP3 file</source>
        <translation>Exporter en fichier MP3</translation>
    </message>
    <message>
        <source>Render to wave file</source>
        <translation>Exporter en fichier WAV</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;BeatSlicer...</source>
        <translation>&amp;BeatSlicer...</translation>
    </message>
    <message>
        <source>&amp;Record sample...</source>
        <translation>Enregistrer un sa&amp;mple...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>Render to</source>
        <translation>Exporter en</translation>
    </message>
    <message>
        <source>&amp;Wave file...</source>
        <translation>Fichier &amp;WAV...</translation>
    </message>
    <message>
        <source>MP3 file...</source>
        <translation>Fichier MP3...</translation>
    </message>
    <message>
        <source>&amp;Stems...</source>
        <translation>&amp;Stems (pistes séparées)...</translation>
    </message>
    <message>
        <source>&amp;Zipped loop package...</source>
        <translation>Pack de boucles &amp;zippé...</translation>
    </message>
    <message>
        <source>&amp;Collect samples...</source>
        <translation>&amp;Rassembler les samples...</translation>
    </message>
    <message>
        <source>&amp;Click marked samples...</source>
        <translation>Samples à marqueurs de &amp;clic...</translation>
    </message>
    <message>
        <source>&amp;MIDI file...</source>
        <translation>Fichier &amp;MIDI...</translation>
    </message>
    <message>
        <source>E&amp;xport to MIDI clipboard</source>
        <translation>E&amp;xporter vers le presse-papiers MIDI</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>Tout &amp;sélectionner</translation>
    </message>
    <message>
        <source>Copy &amp;whole pattern</source>
        <translation>Copier le pattern &amp;entier</translation>
    </message>
    <message>
        <source>Shift left</source>
        <translation>Décaler vers la gauche</translation>
    </message>
    <message>
        <source>Shift right</source>
        <translation>Décaler vers la droite</translation>
    </message>
    <message>
        <source>&amp;Random</source>
        <translation>Al&amp;éatoire</translation>
    </message>
    <message>
        <source>&amp;Humanize...</source>
        <translation>&amp;Humaniser...</translation>
    </message>
    <message>
        <source>&amp;16 notes per pattern</source>
        <translation>&amp;16 notes par pattern</translation>
    </message>
    <message>
        <source>&amp;32 notes per pattern</source>
        <translation>&amp;32 notes par pattern</translation>
    </message>
    <message>
        <source>&amp;64 notes per pattern</source>
        <translation>&amp;64 notes par pattern</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Remplir</translation>
    </message>
    <message>
        <source>Fill each &amp;8 notes</source>
        <translation>Remplir toutes les &amp;8 notes</translation>
    </message>
    <message>
        <source>Fill each &amp;4 notes</source>
        <translation>Remplir toutes les &amp;4 notes</translation>
    </message>
    <message>
        <source>Fill each &amp;2 notes</source>
        <translation>Remplir toutes les &amp;2 notes</translation>
    </message>
    <message>
        <source>Fill each note</source>
        <translation>Remplir chaque note</translation>
    </message>
    <message>
        <source>&amp;Patterns</source>
        <translation>&amp;Patterns</translation>
    </message>
    <message>
        <source>&amp;Go to next empty</source>
        <translation>Aller au prochain &amp;vide</translation>
    </message>
    <message>
        <source>&amp;Insert blank</source>
        <translation>&amp;Insérer un vide</translation>
    </message>
    <message>
        <source>&amp;Remove current</source>
        <translation>&amp;Supprimer l&apos;actuel</translation>
    </message>
    <message>
        <source>&amp;Select unused</source>
        <translation>Sélectionner les i&amp;nutilisés</translation>
    </message>
    <message>
        <source>&amp;Channels</source>
        <translation>&amp;Canaux</translation>
    </message>
    <message>
        <source>&amp;Add one</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>&amp;Drum</source>
        <translation>&amp;Batterie</translation>
    </message>
    <message>
        <source>&amp;Kestrel</source>
        <translation>&amp;Kestrel</translation>
    </message>
    <message>
        <source>&amp;Insert channel</source>
        <translation>&amp;Insérer un canal</translation>
    </message>
    <message>
        <source>&amp;Clone selected</source>
        <translation>&amp;Cloner la sélection</translation>
    </message>
    <message>
        <source>&amp;Delete selected...</source>
        <translation>&amp;Supprimer la sélection...</translation>
    </message>
    <message>
        <source>Move selected up</source>
        <translation>Monter la sélection</translation>
    </message>
    <message>
        <source>Move selected down</source>
        <translation>Descendre la sélection</translation>
    </message>
    <message>
        <source>&amp;Zip selected</source>
        <translation>&amp;Replier la sélection</translation>
    </message>
    <message>
        <source>&amp;Unzip all</source>
        <translation>&amp;Tout déplier</translation>
    </message>
    <message>
        <source>Cut itself</source>
        <translation>Se couper lui-même</translation>
    </message>
    <message>
        <source>Stretch to 1 bar</source>
        <translation>Étirer sur 1 mesure</translation>
    </message>
    <message>
        <source>&amp;DrumKits</source>
        <translation>&amp;Kits de batterie</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>Ou&amp;tils</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>&amp;Clone channel</source>
        <translation>&amp;Cloner le canal</translation>
    </message>
    <message>
        <source>&amp;Delete channel...</source>
        <translation>&amp;Supprimer le canal...</translation>
    </message>
    <message>
        <source>Audio output</source>
        <translation>Sortie audio</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>Skins</translation>
    </message>
    <message>
        <source>Position leds</source>
        <translation>LED de position</translation>
    </message>
    <message>
        <source>Couldn&apos;t start %1</source>
        <translation>Impossible de lancer %1</translation>
    </message>
    <message>
        <source>%1 kit loaded</source>
        <translation>Kit %1 chargé</translation>
    </message>
    <message>
        <source>MIDI file</source>
        <translation>Fichier MIDI</translation>
    </message>
    <message>
        <source>MIDI file (*.mid)</source>
        <translation>Fichier MIDI (*.mid)</translation>
    </message>
    <message>
        <source>Rendered %1</source>
        <translation>%1 exporté</translation>
    </message>
    <message>
        <source>Trackmoor started</source>
        <translation>Trackmoor lancé</translation>
    </message>
    <message>
        <source>Trackmoor is already running</source>
        <translation>Trackmoor est déjà lancé</translation>
    </message>
    <message>
        <source>Trackmoor is not installed here (no &quot;Trackmoor path&quot; in the settings)</source>
        <translation>Trackmoor n&apos;est pas installé ici (pas de « Trackmoor path » dans les paramètres)</translation>
    </message>
    <message>
        <source>Audio output: %1, blocks of %2 frames</source>
        <translation>Sortie audio : %1, blocs de %2 trames</translation>
    </message>
    <message>
        <source> (raised to the device&apos;s period)</source>
        <translation> (relevé à la période du périphérique)</translation>
    </message>
    <message>
        <source>, chosen for you: change it in Options &gt; Wave settings (F6)</source>
        <translation>, choisie pour vous : modifiez-la dans Options &gt; Paramètres audio (F6)</translation>
    </message>
    <message>
        <source>No audio output (%1): choose a device in Options &gt; Audio output</source>
        <translation>Pas de sortie audio (%1) : choisissez un périphérique dans Options &gt; Sortie audio</translation>
    </message>
    <message>
        <source>No audio output device is chosen: choose one in Options &gt; Audio output</source>
        <translation>Aucun périphérique de sortie audio choisi : choisissez-en un dans Options &gt; Sortie audio</translation>
    </message>
    <message>
        <source>Received %1</source>
        <translation>%1 reçu</translation>
    </message>
    <message>
        <source>Pattern %1: %2</source>
        <translation>Pattern %1 : %2</translation>
    </message>
    <message>
        <source>Collect samples</source>
        <translation>Rassembler les samples</translation>
    </message>
    <message>
        <source>%1 sample(s) copied to %2</source>
        <translation>%1 sample(s) copié(s) dans %2</translation>
    </message>
    <message>
        <source>These samples were not loaded as sound and were not copied:</source>
        <translation>Ces samples n&apos;ont pas été chargés comme son et n&apos;ont pas été copiés :</translation>
    </message>
    <message>
        <source>Save click marked samples</source>
        <translation>Enregistrer les samples à marqueurs de clic</translation>
    </message>
    <message>
        <source>%1 click marked sample(s) written to %2</source>
        <translation>%1 sample(s) à marqueurs de clic écrit(s) dans %2</translation>
    </message>
    <message>
        <source>The MIDI data could not be placed on the clipboard.</source>
        <translation>Impossible de placer les données MIDI dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Pulsaro songs (*.qxp *.QXP *.zip *.ZIP *.zgr *.ZGR)</source>
        <translation>Morceaux Pulsaro (*.qxp *.QXP *.zip *.ZIP *.zgr *.ZGR)</translation>
    </message>
    <message>
        <source>Open loop file</source>
        <translation>Ouvrir un fichier de boucle</translation>
    </message>
    <message>
        <source>Microsoft wave file (*.wav *.WAV)</source>
        <translation>Fichier WAV Microsoft (*.wav *.WAV)</translation>
    </message>
    <message>
        <source>Save sliced beat samples</source>
        <translation>Enregistrer les samples du beat découpé</translation>
    </message>
    <message>
        <source>Where do you want to store the sliced beat samples?</source>
        <translation>Où voulez-vous enregistrer les samples du beat découpé ?</translation>
    </message>
    <message>
        <source>&amp;Sample browser</source>
        <translation>&amp;Navigateur d&apos;échantillons</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Réinitialiser</translation>
    </message>
    <message>
        <source>&amp;Edit events</source>
        <translation>&amp;Éditer les événements</translation>
    </message>
    <message>
        <source>Edit events in &amp;new window</source>
        <translation>Éditer les événements dans une &amp;nouvelle fenêtre</translation>
    </message>
    <message>
        <source>&amp;Init events with this position</source>
        <translation>&amp;Initialiser les événements à cette position</translation>
    </message>
    <message>
        <source>&amp;Link to MIDI controller...</source>
        <translation>&amp;Lier à un contrôleur MIDI...</translation>
    </message>
    <message>
        <source>&amp;Piano roll</source>
        <translation>P&amp;iano roll</translation>
    </message>
    <message>
        <source>Event editor options</source>
        <translation>Options de l&apos;éditeur d&apos;événements</translation>
    </message>
    <message>
        <source>&amp;MIDI settings</source>
        <translation>Paramètres &amp;MIDI</translation>
    </message>
    <message>
        <source>&amp;Wave settings</source>
        <translation>Paramètres &amp;audio</translation>
    </message>
    <message>
        <source>&amp;General settings</source>
        <translation>Paramètres &amp;généraux</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Dossiers</translation>
    </message>
    <message>
        <source>Pulsaro songs (*.qxp)</source>
        <translation>Morceaux Pulsaro (*.qxp)</translation>
    </message>
    <message>
        <source>Zipped loop package (*.zip)</source>
        <translation>Pack de boucles zippé (*.zip)</translation>
    </message>
    <message>
        <source>Could not open %1</source>
        <translation>Impossible d&apos;ouvrir %1</translation>
    </message>
    <message>
        <source>%1 is a zipped loop package: save the song under a .qxp name.</source>
        <translation>%1 est un pack de boucles zippé : enregistrez le morceau sous un nom en .qxp.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Zipped loop package</source>
        <translation>Pack de boucles zippé</translation>
    </message>
    <message>
        <source>Zip file (*.zip)</source>
        <translation>Fichier ZIP (*.zip)</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Enregistrer les modifications de %1 ?</translation>
    </message>
    <message>
        <source>&amp;Hint panel</source>
        <translation>&amp;Barre d&apos;aide</translation>
    </message>
    <message>
        <source>Arrange windows</source>
        <translation>Disposer les fenêtres</translation>
    </message>
    <message>
        <source>&amp;Horizontally</source>
        <translation>&amp;Horizontalement</translation>
    </message>
    <message>
        <source>&amp;Vertically</source>
        <translation>&amp;Verticalement</translation>
    </message>
    <message>
        <source>Background wallpaper</source>
        <translation>Fond d&apos;écran</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Tiled</source>
        <translation>&amp;Mosaïque</translation>
    </message>
    <message>
        <source>&amp;Open bitmap...</source>
        <translation>&amp;Ouvrir une image...</translation>
    </message>
    <message>
        <source>Choose a background bitmap</source>
        <translation>Choisir une image de fond</translation>
    </message>
    <message>
        <source>Couldn&apos;t load %1</source>
        <translation>Impossible de charger %1</translation>
    </message>
    <message>
        <source>|The translation could not be read</source>
        <translation>|Impossible de lire la traduction</translation>
    </message>
    <message>
        <source>Enable wave output</source>
        <translation>Activer la sortie audio</translation>
    </message>
    <message>
        <source>Enable MIDI output</source>
        <translation>Activer la sortie MIDI</translation>
    </message>
    <message>
        <source>MIDI remote control</source>
        <translation>Télécommande MIDI</translation>
    </message>
    <message>
        <source>S&amp;ync as master</source>
        <translation>S&amp;ynchro en maître</translation>
    </message>
    <message>
        <source>&amp;Panic!</source>
        <translation>&amp;Panique !</translation>
    </message>
    <message>
        <source>Sync as slave</source>
        <translation>Synchro en esclave</translation>
    </message>
    <message>
        <source>&amp;Playlist</source>
        <translation>&amp;Playlist</translation>
    </message>
    <message>
        <source>&amp;Effects</source>
        <translation>&amp;Effets</translation>
    </message>
    <message>
        <source>&amp;Song settings</source>
        <translation>Paramètres du &amp;morceau</translation>
    </message>
    <message>
        <source>Song &amp;info</source>
        <translation>&amp;Infos du morceau</translation>
    </message>
    <message>
        <source>%1 stems written to %2</source>
        <translation>%1 stems enregistrés dans %2</translation>
    </message>
    <message>
        <source>%1 stems</source>
        <translation>%1 stems</translation>
    </message>
    <message>
        <source>MIDI remote controlling</source>
        <translation>Télécommande MIDI</translation>
    </message>
    <message>
        <source>Controller number (-1: none, 255: pitch bend)</source>
        <translation>Numéro de contrôleur (-1 : aucun, 255 : pitch bend)</translation>
    </message>
    <message>
        <source>Auto detect</source>
        <translation>Détection automatique</translation>
    </message>
    <message>
        <source>Remove conflicts</source>
        <translation>Supprimer les conflits</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>WAV rendering</source>
        <translation>Rendu WAV</translation>
    </message>
    <message>
        <source>WAV</source>
        <translation>WAV</translation>
    </message>
    <message>
        <source>MP3</source>
        <translation>MP3</translation>
    </message>
    <message>
        <source>Cut remainder</source>
        <translation>Couper la fin</translation>
    </message>
    <message>
        <source>Leave remainder</source>
        <translation>Laisser sonner la fin</translation>
    </message>
    <message>
        <source>Wrap remainder</source>
        <translation>Reboucler la fin</translation>
    </message>
    <message>
        <source>use this to render a song</source>
        <translation>à utiliser pour exporter un morceau</translation>
    </message>
    <message>
        <source>use this to render a loop</source>
        <translation>à utiliser pour exporter une boucle</translation>
    </message>
    <message>
        <source>Render to MONO</source>
        <translation>Exporter en MONO</translation>
    </message>
    <message>
        <source>Save NFO file</source>
        <translation>Enregistrer un fichier NFO</translation>
    </message>
    <message>
        <source>Save ACIDized</source>
        <translation>Enregistrer au format ACID</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Haute qualité</translation>
    </message>
    <message>
        <source>more accurate handling of events,
slower rendering</source>
        <translation>traitement plus précis des événements,
rendu plus lent</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>Hermite curve</source>
        <translation>Courbe d&apos;Hermite</translation>
    </message>
    <message>
        <source>16Bit</source>
        <translation>16 bits</translation>
    </message>
    <message>
        <source>32Bit float (0.24)</source>
        <translation>32 bits flottant (0.24)</translation>
    </message>
    <message>
        <source>32Bit float (16.8)</source>
        <translation>32 bits flottant (16.8)</translation>
    </message>
    <message>
        <source>Remainder</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolation :</translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation>Résolution :</translation>
    </message>
    <message>
        <source>Bitrate: %1Kbit</source>
        <translation>Débit : %1 kbit</translation>
    </message>
    <message>
        <source>Rendering %1</source>
        <translation>Rendu de %1</translation>
    </message>
    <message>
        <source>Bar: %1/%2</source>
        <translation>Mesure : %1/%2</translation>
    </message>
    <message>
        <source>Tempo: %1</source>
        <translation>Tempo : %1</translation>
    </message>
    <message>
        <source>Total length: %1.%2sec</source>
        <translation>Durée totale : %1,%2 s</translation>
    </message>
    <message>
        <source>Disk space: %1Kb</source>
        <translation>Espace disque : %1 Ko</translation>
    </message>
    <message>
        <source>Render stems</source>
        <translation>Exporter les stems</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Parcourir...</translation>
    </message>
    <message>
        <source>One file per &amp;channel (before the effect tracks)</source>
        <translation>Un fichier par &amp;canal (avant les pistes d&apos;effets)</translation>
    </message>
    <message>
        <source>One file per effect &amp;track and the master (after their effects)</source>
        <translation>Un fichier par piste d&apos;effets et pour le master (&amp;après leurs effets)</translation>
    </message>
    <message>
        <source>The full mix is written beside them, as Mix.wav.</source>
        <translation>Le mixage complet est enregistré à côté, sous le nom Mix.wav.</translation>
    </message>
    <message>
        <source>&amp;Render</source>
        <translation>&amp;Exporter</translation>
    </message>
    <message>
        <source>Folder for the stems</source>
        <translation>Dossier des stems</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
    <message>
        <source>Rendering...</source>
        <translation>Export en cours...</translation>
    </message>
    <message>
        <source>%1 files written.</source>
        <translation>%1 fichiers enregistrés.</translation>
    </message>
    <message>
        <source>Cancelled: nothing was written.</source>
        <translation>Annulé : aucun fichier n&apos;a été écrit.</translation>
    </message>
    <message>
        <source>Nothing was written: %1</source>
        <translation>Aucun fichier n&apos;a été écrit : %1</translation>
    </message>
    <message>
        <source>SONG</source>
        <translation>MORC.</translation>
    </message>
    <message>
        <source>PAT</source>
        <translation>PAT</translation>
    </message>
    <message>
        <source>Start playing (Space)</source>
        <translation>Lancer la lecture (Espace)</translation>
    </message>
    <message>
        <source>Switch playlist / pattern mode (L)</source>
        <translation>Basculer entre mode playlist et mode pattern (L)</translation>
    </message>
    <message>
        <source>Record live tweakings (R)</source>
        <translation>Enregistrer les réglages en direct (R)</translation>
    </message>
    <message>
        <source>^b^aTempo (BPM)</source>
        <translation>^b^aTempo (BPM)</translation>
    </message>
    <message>
        <source>&amp;Twice slower</source>
        <translation>Deux fois plus &amp;lent</translation>
    </message>
    <message>
        <source>Pattern number</source>
        <translation>Numéro de pattern</translation>
    </message>
    <message>
        <source>VOL</source>
        <translation>VOL</translation>
    </message>
    <message>
        <source>^b^aMaster volume</source>
        <translation>^b^aVolume général</translation>
    </message>
    <message>
        <source>SWG</source>
        <translation>SWG</translation>
    </message>
    <message>
        <source>^b^aShuffle</source>
        <translation>^b^aShuffle</translation>
    </message>
    <message>
        <source>PIT</source>
        <translation>HAUT</translation>
    </message>
    <message>
        <source>^b^aMaster pitch</source>
        <translation>^b^aHauteur générale</translation>
    </message>
    <message>
        <source>RES</source>
        <translation>RÉS</translation>
    </message>
    <message>
        <source>^b^aMaster filter resonance</source>
        <translation>^b^aRésonance du filtre général</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>COUP</translation>
    </message>
    <message>
        <source>^b^aMaster filter cutoff</source>
        <translation>^b^aCoupure du filtre général</translation>
    </message>
    <message>
        <source>Oscilloscope (click: on / off)</source>
        <translation>Oscilloscope (clic : marche / arrêt)</translation>
    </message>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stéréo</translation>
    </message>
    <message>
        <source>Panning / volume wheels</source>
        <translation>Molettes panoramique / volume</translation>
    </message>
    <message>
        <source>Pitch / mix wheels</source>
        <translation>Molettes hauteur / mix</translation>
    </message>
    <message>
        <source>Keyboard edit (K)</source>
        <translation>Édition au clavier (K)</translation>
    </message>
    <message>
        <source>Graph edit (G)</source>
        <translation>Édition graphique (G)</translation>
    </message>
    <message>
        <source>Start Trackmoor</source>
        <translation>Lancer Trackmoor</translation>
    </message>
    <message>
        <source>TEMPO</source>
        <translation>TEMPO</translation>
    </message>
    <message>
        <source>PATTERN</source>
        <translation>PATTERN</translation>
    </message>
    <message>
        <source>MIDI input activity</source>
        <translation>Activité de l&apos;entrée MIDI</translation>
    </message>
    <message>
        <source>MIDI sync beat</source>
        <translation>Battement de synchro MIDI</translation>
    </message>
    <message>
        <source>Osc 1 coarse</source>
        <translation>Osc 1 grossier</translation>
    </message>
    <message>
        <source>Osc 2 coarse</source>
        <translation>Osc 2 grossier</translation>
    </message>
    <message>
        <source>Osc 1 fine</source>
        <translation>Osc 1 fin</translation>
    </message>
    <message>
        <source>Osc 2 fine</source>
        <translation>Osc 2 fin</translation>
    </message>
    <message>
        <source>Osc 2 pulse width</source>
        <translation>Largeur d&apos;impulsion osc 2</translation>
    </message>
    <message>
        <source>Synchronize osc 1 &amp; 2</source>
        <translation>Synchroniser osc 1 &amp; 2</translation>
    </message>
    <message>
        <source>Osc 1 shape</source>
        <translation>Forme osc 1</translation>
    </message>
    <message>
        <source>Osc 2 shape</source>
        <translation>Forme osc 2</translation>
    </message>
    <message>
        <source>Filter type</source>
        <translation>Type de filtre</translation>
    </message>
    <message>
        <source>Osc mix</source>
        <translation>Mix des osc</translation>
    </message>
    <message>
        <source>Distortion type</source>
        <translation>Type de distorsion</translation>
    </message>
    <message>
        <source>Distortion amount</source>
        <translation>Quantité de distorsion</translation>
    </message>
    <message>
        <source>Distortion threshold</source>
        <translation>Seuil de distorsion</translation>
    </message>
    <message>
        <source>Filter cutoff</source>
        <translation>Coupure du filtre</translation>
    </message>
    <message>
        <source>Filter resonance</source>
        <translation>Résonance du filtre</translation>
    </message>
    <message>
        <source>Filter env amount</source>
        <translation>Quantité d&apos;enveloppe du filtre</translation>
    </message>
    <message>
        <source>LFO amount</source>
        <translation>Quantité de LFO</translation>
    </message>
    <message>
        <source>LFO speed</source>
        <translation>Vitesse du LFO</translation>
    </message>
    <message>
        <source>LFO target</source>
        <translation>Cible du LFO</translation>
    </message>
    <message>
        <source>LFO shape</source>
        <translation>Forme du LFO</translation>
    </message>
    <message>
        <source>Ring modulation</source>
        <translation>Modulation en anneau</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Relâchement</translation>
    </message>
    <message>
        <source>Sustain</source>
        <translation>Maintien</translation>
    </message>
    <message>
        <source>Sustain level</source>
        <translation>Niveau de maintien</translation>
    </message>
    <message>
        <source>Step gate</source>
        <translation>Durée de gate du pas</translation>
    </message>
    <message>
        <source>Delay gain</source>
        <translation>Gain du délai</translation>
    </message>
    <message>
        <source>Vol</source>
        <translation>Vol</translation>
    </message>
    <message>
        <source>Reso</source>
        <translation>Réso</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Indicateurs</translation>
    </message>
    <message>
        <source>FM (1›2)</source>
        <translation>FM (1›2)</translation>
    </message>
    <message>
        <source>Error|Wave output is off.</source>
        <translation>Erreur|La sortie audio est désactivée.</translation>
    </message>
    <message>
        <source>Error|No wave output device is chosen.</source>
        <translation>Erreur|Aucun périphérique de sortie audio n&apos;est sélectionné.</translation>
    </message>
    <message>
        <source>Could not open MP3 encoding stream...</source>
        <translation>Impossible d&apos;ouvrir le flux d&apos;encodage MP3...</translation>
    </message>
    <message>
        <source>MP3 stream closing failed</source>
        <translation>Échec de la fermeture du flux MP3</translation>
    </message>
    <message>
        <source>MP3 encoding failed</source>
        <translation>Échec de l&apos;encodage MP3</translation>
    </message>
    <message>
        <source>Cannot write the NFO file next to %1</source>
        <translation>Impossible d&apos;écrire le fichier NFO à côté de %1</translation>
    </message>
    <message>
        <source>Error|Problems encountered while slicing the sound file.</source>
        <translation>Erreur|Des problèmes sont survenus lors du découpage du fichier audio.</translation>
    </message>
    <message>
        <source>Error|Cannot load %1: its sample rate of %2 Hz is below the lowest a sample may have (%3 Hz).</source>
        <translation>Erreur|Impossible de charger %1 : sa fréquence d&apos;échantillonnage de %2 Hz est inférieure au minimum autorisé pour un sample (%3 Hz).</translation>
    </message>
    <message>
        <source>Error|Cannot load %1: it is longer than a sample may be (%2 minutes at 44100 Hz).</source>
        <translation>Erreur|Impossible de charger %1 : il dépasse la durée maximale d&apos;un sample (%2 minutes à 44100 Hz).</translation>
    </message>
    <message>
        <source>Loading: %1</source>
        <translation>Chargement : %1</translation>
    </message>
    <message>
        <source>Error|Sorry you need the libpcwave.so in order to render this loop.</source>
        <translation>Erreur|Désolé, la bibliothèque libpcwave.so est nécessaire pour exporter cette boucle.</translation>
    </message>
    <message>
        <source>Error|Sorry the version of your libpcwave.so is obsolete. You need a newer one in order to render this PX script.<byte value="xd"/>A newer one comes with every new release of Pulsaro.</source>
        <translation>Erreur|Désolé, votre version de libpcwave.so est obsolète. Une version plus récente est nécessaire pour exporter ce script PX.<byte value="xd"/>Chaque nouvelle version de Pulsaro en fournit une plus récente.</translation>
    </message>
    <message>
        <source>Error|Sorry could not render this PX script due to a problem with the file...</source>
        <translation>Erreur|Désolé, impossible d&apos;exporter ce script PX en raison d&apos;un problème dans le fichier...</translation>
    </message>
    <message>
        <source>Rendering: %1</source>
        <translation>Rendu : %1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Warning|Not every VST plugin has been designed to be freely remote controlled.<byte value="xd"/>Some of them might crash! Use this feature at your own risks...<byte value="xd"/><byte value="xd"/>Note that this only applies to plugins which have their own editor.</source>
        <translation>Avertissement|Tous les plug-ins VST ne sont pas conçus pour être pilotés librement à distance.<byte value="xd"/>Certains risquent de planter ! Utilisez cette fonction à vos risques et périls...<byte value="xd"/><byte value="xd"/>Ceci ne concerne que les plug-ins qui ont leur propre éditeur.</translation>
    </message>
    <message>
        <source>Confirm|The current MIDI remote control mapping<byte value="xd"/>
is about to be deleted...</source>
        <translation>Confirmation|L&apos;affectation actuelle de la télécommande MIDI<byte value="xd"/>
va être supprimée...</translation>
    </message>
    <message>
        <source>No audio input device is available.</source>
        <translation>Aucun périphérique d&apos;entrée audio n&apos;est disponible.</translation>
    </message>
    <message>
        <source>Error|The audio device &quot;%1&quot; does not run at 44100 Hz.</source>
        <translation>Erreur|Le périphérique audio « %1 » ne fonctionne pas à 44100 Hz.</translation>
    </message>
    <message>
        <source>Error|Error while opening the audio device &quot;%1&quot;<byte value="xd"/>%2</source>
        <translation>Erreur|Erreur à l&apos;ouverture du périphérique audio « %1 »<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Error|No audio output device is available.</source>
        <translation>Erreur|Aucun périphérique de sortie audio n&apos;est disponible.</translation>
    </message>
    <message>
        <source>Error|The audio device &quot;%1&quot; is not available.</source>
        <translation>Erreur|Le périphérique audio « %1 » n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>The JACK server is not running.</source>
        <translation>Le serveur JACK n&apos;est pas lancé.</translation>
    </message>
    <message>
        <source>The MIDI device &quot;%1&quot; is not available.</source>
        <translation>Le périphérique MIDI « %1 » n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>The JACK MIDI port could not be created.</source>
        <translation>Impossible de créer le port MIDI JACK.</translation>
    </message>
    <message>
        <source>There is no MIDI system (ALSA sequencer or JACK server) to open a port on.</source>
        <translation>Aucun système MIDI (séquenceur ALSA ou serveur JACK) sur lequel ouvrir un port.</translation>
    </message>
    <message>
        <source>Error|There is no MIDI system (ALSA sequencer or JACK server) to open a port on.</source>
        <translation>Erreur|Aucun système MIDI (séquenceur ALSA ou serveur JACK) sur lequel ouvrir un port.</translation>
    </message>
    <message>
        <source>Error|The JACK server is not running.</source>
        <translation>Erreur|Le serveur JACK n&apos;est pas lancé.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>activé</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autres</translation>
    </message>
    <message>
        <source>Error|Sorry but VST 2 plugins are not supported.</source>
        <translation>Erreur|Désolé, les plug-ins VST 2 ne sont pas pris en charge.</translation>
    </message>
    <message>
        <source>Error|Sorry but this DirectX filter doesn&apos;t match<byte value="xd"/>any of the formats supported by Pulsaro.</source>
        <translation>Erreur|Désolé, ce filtre DirectX ne correspond<byte value="xd"/>à aucun des formats pris en charge par Pulsaro.</translation>
    </message>
    <message>
        <source>Error|Sorry but this DirectX filter couldn&apos;t be loaded.</source>
        <translation>Erreur|Désolé, ce filtre DirectX n&apos;a pas pu être chargé.</translation>
    </message>
    <message>
        <source>Error|Sorry but this plugin couldn&apos;t be loaded:<byte value="xd"/>it crashed while it was being tried out.</source>
        <translation>Erreur|Désolé, ce plug-in n&apos;a pas pu être chargé :<byte value="xd"/>il a planté pendant son test.</translation>
    </message>
    <message>
        <source>Error|Sorry but this plugin couldn&apos;t be loaded:<byte value="xd"/>it did not finish loading in time.</source>
        <translation>Erreur|Désolé, ce plug-in n&apos;a pas pu être chargé :<byte value="xd"/>son chargement ne s&apos;est pas terminé à temps.</translation>
    </message>
    <message>
        <source>The channel has no sample to save.</source>
        <translation>Le canal n&apos;a aucun sample à enregistrer.</translation>
    </message>
    <message>
        <source>could not write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>Save the song as a project before packing it.</source>
        <translation>Enregistrez le morceau en tant que projet avant de l&apos;empaqueter.</translation>
    </message>
    <message>
        <source>Warning|This skin is not compatible with this version of Pulsaro...</source>
        <translation>Avertissement|Ce skin n&apos;est pas compatible avec cette version de Pulsaro...</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Processing zip file%1</source>
        <translation>Traitement du fichier zip%1</translation>
    </message>
    <message>
        <source>Warning|These samples were not loaded as sound and are not in the package:%1</source>
        <translation>Avertissement|Ces samples n&apos;ont pas été chargés comme son et ne figurent pas dans le paquet :%1</translation>
    </message>
    <message>
        <source>Confirm|Save changes to %1?</source>
        <translation>Confirmation|Enregistrer les modifications de %1 ?</translation>
    </message>
    <message>
        <source>Error|This zipped archive would unpack to %1 MB or more, more than a loop package holds: it is not opened.</source>
        <translation>Erreur|Cette archive zip occuperait %1 Mo ou plus une fois décompressée, plus qu&apos;un pack de boucles n&apos;en contient : elle n&apos;est pas ouverte.</translation>
    </message>
    <message>
        <source>Error|There is not enough free space to unpack this zipped archive (%1 MB needed).</source>
        <translation>Erreur|L&apos;espace libre est insuffisant pour décompresser cette archive zip (%1 Mo nécessaires).</translation>
    </message>
    <message>
        <source>Error|%1 is not a file.</source>
        <translation>Erreur|%1 n&apos;est pas un fichier.</translation>
    </message>
    <message>
        <source>Error|The file doesn&apos;t exist or has been moved.</source>
        <translation>Erreur|Le fichier n&apos;existe pas ou a été déplacé.</translation>
    </message>
    <message>
        <source>Error|Beat-grid files (.zgr) can&apos;t be opened by this version.</source>
        <translation>Erreur|Les fichiers de grille rythmique (.zgr) ne peuvent pas être ouverts par cette version.</translation>
    </message>
    <message>
        <source>Unzipping: %1</source>
        <translation>Décompression : %1</translation>
    </message>
    <message>
        <source>Error|Couldn&apos;t find any QXP file in this zipped archive.</source>
        <translation>Erreur|Aucun fichier QXP n&apos;a été trouvé dans cette archive zip.</translation>
    </message>
    <message>
        <source>Error|The file is too large to be a QXP file (over %1 MB).</source>
        <translation>Erreur|Le fichier est trop volumineux pour être un fichier QXP (plus de %1 Mo).</translation>
    </message>
    <message>
        <source>Error|Error while reading the QXP file<byte value="xd"/>which may be corrupted.</source>
        <translation>Erreur|Erreur lors de la lecture du fichier QXP,<byte value="xd"/>qui est peut-être endommagé.</translation>
    </message>
    <message>
        <source>Loop loaded... (%1 bars)</source>
        <translation>Boucle chargée... (%1 mesures)</translation>
    </message>
    <message>
        <source>Master volume %1%</source>
        <translation>Volume général %1 %</translation>
    </message>
    <message>
        <source>Shuffle %1%</source>
        <translation>Shuffle %1 %</translation>
    </message>
    <message>
        <source>Master pitch %1 cents</source>
        <translation>Hauteur générale %1 cents</translation>
    </message>
    <message>
        <source>Master filter resonance %1%</source>
        <translation>Résonance du filtre général %1 %</translation>
    </message>
    <message>
        <source>Master filter cutoff %1%</source>
        <translation>Coupure du filtre général %1 %</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 cents</source>
        <translation>%1 cents</translation>
    </message>
    <message>
        <source>%1 cent</source>
        <translation>%1 cent</translation>
    </message>
    <message>
        <source>Master pitch %1 cent</source>
        <translation>Hauteur générale %1 cent</translation>
    </message>
    <message>
        <source>Warning|This project needs the %1 plugin which couldn&apos;t be found...</source>
        <translation>Avertissement|Ce projet a besoin du plug-in %1, qui est introuvable...</translation>
    </message>
    <message>
        <source>Locating: %1</source>
        <translation>Recherche : %1</translation>
    </message>
    <message>
        <source>Confirm|The selected channels<byte value="xd"/>
are about to be deleted...</source>
        <translation>Confirmation|Les canaux sélectionnés<byte value="xd"/>
vont être supprimés...</translation>
    </message>
    <message>
        <source>The audio input &quot;%1&quot; does not run at 44100 Hz.</source>
        <translation>L&apos;entrée audio « %1 » ne fonctionne pas à 44100 Hz.</translation>
    </message>
    <message>
        <source>Error while opening the audio input &quot;%1&quot;: %2</source>
        <translation>Erreur à l&apos;ouverture de l&apos;entrée audio « %1 » : %2</translation>
    </message>
    <message>
        <source>Error|The Hydrogen drum kit archive could not be read: %1</source>
        <translation>Erreur|L&apos;archive du kit de batterie Hydrogen n&apos;a pas pu être lue : %1</translation>
    </message>
    <message>
        <source>Error|The Hydrogen drum kit archive holds a link or an entry outside its folder (%1): it is not opened.</source>
        <translation>Erreur|L&apos;archive du kit de batterie Hydrogen contient un lien ou une entrée hors de son dossier (%1) : elle n&apos;est pas ouverte.</translation>
    </message>
    <message>
        <source>Error|The file %1 could not be written while unpacking the Hydrogen drum kit.</source>
        <translation>Erreur|Le fichier %1 n&apos;a pas pu être écrit pendant la décompression du kit de batterie Hydrogen.</translation>
    </message>
    <message>
        <source>Error|This Hydrogen drum kit archive would unpack to %1 MB or more: it is not opened.</source>
        <translation>Erreur|Cette archive de kit de batterie Hydrogen occuperait %1 Mo ou plus une fois décompressée : elle n&apos;est pas ouverte.</translation>
    </message>
    <message>
        <source>Error|There is not enough free space to unpack this Hydrogen drum kit archive (%1 MB needed).</source>
        <translation>Erreur|Il n&apos;y a pas assez d&apos;espace libre pour décompresser cette archive de kit de batterie Hydrogen (%1 Mo nécessaires).</translation>
    </message>
    <message>
        <source>Sequence beyond 512 bars: %1 groups</source>
        <translation>Séquence au-delà de 512 mesures : %1 groupes</translation>
    </message>
    <message>
        <source>Group lengths: %1 groups lengthened to bars of %2 steps</source>
        <translation>Longueurs des groupes : %1 groupes allongés en mesures de %2 pas</translation>
    </message>
    <message>
        <source>Swing</source>
        <translation>Swing</translation>
    </message>
    <message>
        <source>Humanize (time, velocity)</source>
        <translation>Humaniser (temps, vélocité)</translation>
    </message>
    <message>
        <source>Timing: %1 notes moved to the nearest step</source>
        <translation>Placement : %1 notes déplacées sur le pas le plus proche</translation>
    </message>
    <message>
        <source>Notes of unknown instruments or outside their pattern: %1</source>
        <translation>Notes d&apos;instruments inconnus ou hors de leur pattern : %1</translation>
    </message>
    <message>
        <source>Notes on a step already taken: %1 (the louder kept)</source>
        <translation>Notes sur un pas déjà occupé : %1 (la plus forte gardée)</translation>
    </message>
    <message>
        <source>Lead and lag: %1 notes</source>
        <translation>Avance et retard : %1 notes</translation>
    </message>
    <message>
        <source>Probability: %1 notes</source>
        <translation>Probabilité : %1 notes</translation>
    </message>
    <message>
        <source>Note lengths and note-offs: %1 notes</source>
        <translation>Durées de notes et note-offs : %1 notes</translation>
    </message>
    <message>
        <source>Pitch beyond one octave: %1 notes</source>
        <translation>Hauteur au-delà d&apos;une octave : %1 notes</translation>
    </message>
    <message>
        <source>Patterns beyond pattern 999: %1</source>
        <translation>Patterns au-delà du pattern 999 : %1</translation>
    </message>
    <message>
        <source>%1 more problems</source>
        <translation>%1 autres problèmes</translation>
    </message>
    <message>
        <source>Error|%1 could not be read as a Hydrogen song or kit.</source>
        <translation>Erreur|%1 n&apos;a pas pu être lu comme morceau ou kit Hydrogen.</translation>
    </message>
    <message>
        <source>Instruments beyond the channel limit: %1</source>
        <translation>Instruments au-delà de la limite de canaux : %1</translation>
    </message>
    <message>
        <source>Velocity layers (one sample used): %1 instruments</source>
        <translation>Couches de vélocité (un seul sample utilisé) : %1 instruments</translation>
    </message>
    <message>
        <source>Effect sends: %1 instruments</source>
        <translation>Envois d&apos;effets : %1 instruments</translation>
    </message>
    <message>
        <source>Extra components: %1 instruments</source>
        <translation>Composants supplémentaires : %1 instruments</translation>
    </message>
    <message>
        <source>Filters: %1 instruments</source>
        <translation>Filtres : %1 instruments</translation>
    </message>
    <message>
        <source>Random pitch: %1 instruments</source>
        <translation>Hauteur aléatoire : %1 instruments</translation>
    </message>
    <message>
        <source>Mute groups beyond 99: %1 instruments</source>
        <translation>Groupes de coupure au-delà de 99 : %1 instruments</translation>
    </message>
    <message>
        <source>Samples: %1 instruments without one</source>
        <translation>Samples : %1 instruments sans sample</translation>
    </message>
    <message>
        <source>Instrument pitch: %1 instruments</source>
        <translation>Hauteur des instruments : %1 instruments</translation>
    </message>
    <message>
        <source>Tempo: doubled to %1 for 32nd-note steps</source>
        <translation>Tempo : doublé à %1 pour des pas en triples croches</translation>
    </message>
    <message>
        <source>Tempo: limited to %1</source>
        <translation>Tempo : limité à %1</translation>
    </message>
    <message>
        <source>Error|%1 is too big for a Hydrogen song.</source>
        <translation>Erreur|%1 est trop gros pour un morceau Hydrogen.</translation>
    </message>
    <message>
        <source>Error|The file is not a Hydrogen drum kit.</source>
        <translation>Erreur|Le fichier n&apos;est pas un kit de batterie Hydrogen.</translation>
    </message>
    <message>
        <source>Error|There is no temporary folder to unpack the Hydrogen drum kit into.</source>
        <translation>Erreur|Il n&apos;y a pas de dossier temporaire où décompresser le kit de batterie Hydrogen.</translation>
    </message>
    <message>
        <source>Error|No Hydrogen drum kit (drumkit.xml) was found there.</source>
        <translation>Erreur|Aucun kit de batterie Hydrogen (drumkit.xml) n&apos;a été trouvé à cet endroit.</translation>
    </message>
    <message>
        <source>Error|The drum kit %1 could not be read (over %2 MB or unreadable).</source>
        <translation>Erreur|Le kit de batterie %1 n&apos;a pas pu être lu (plus de %2 Mo ou illisible).</translation>
    </message>
    <message>
        <source>The song&apos;s sequence names a pattern it doesn&apos;t hold: %1</source>
        <translation>La séquence du morceau nomme un pattern qu&apos;il ne contient pas : %1</translation>
    </message>
    <message>
        <source>Error|The file is not a Hydrogen song.</source>
        <translation>Erreur|Le fichier n&apos;est pas un morceau Hydrogen.</translation>
    </message>
    <message>
        <source>The sample of the instrument %1 was not found: %2</source>
        <translation>L&apos;échantillon de l&apos;instrument %1 est introuvable : %2</translation>
    </message>
    <message>
        <source>Error|The file is too large to be a Hydrogen file (over %1 MB).</source>
        <translation>Erreur|Le fichier est trop volumineux pour être un fichier Hydrogen (plus de %1 Mo).</translation>
    </message>
    <message>
        <source>Error|The file is not readable XML (%1 at byte %2): it may be damaged.</source>
        <translation>Erreur|Le fichier n&apos;est pas du XML lisible (%1 à l&apos;octet %2) : il est peut-être endommagé.</translation>
    </message>
    <message>
        <source>Hydrogen songs and kits (*.h2song *.h2drumkit drumkit.xml)</source>
        <translation>Morceaux et kits Hydrogen (*.h2song *.h2drumkit drumkit.xml)</translation>
    </message>
    <message>
        <source>Hydrogen kits</source>
        <translation>Kits Hydrogen</translation>
    </message>
    <message>
        <source>(none installed)</source>
        <translation>(aucun installé)</translation>
    </message>
    <message>
        <source>Open Hydrogen kit...</source>
        <translation>Ouvrir un kit Hydrogen...</translation>
    </message>
    <message>
        <source>Open Hydrogen kit</source>
        <translation>Ouvrir un kit Hydrogen</translation>
    </message>
    <message>
        <source>Hydrogen kits (drumkit.xml *.h2drumkit)</source>
        <translation>Kits Hydrogen (drumkit.xml *.h2drumkit)</translation>
    </message>
    <message>
        <source>Not carried over: %1</source>
        <translation>Non repris : %1</translation>
    </message>
    <message>
        <source>Error|Hydrogen songs and kits can&apos;t be opened by this version.</source>
        <translation>Erreur|Cette version ne peut pas ouvrir les morceaux et kits Hydrogen.</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>While the song has unsaved changes, a copy is kept this often to be restored after a crash</source>
        <translation>Tant que le morceau a des modifications non enregistrées, une copie est conservée à cet intervalle pour être restaurée après un plantage</translation>
    </message>
    <message>
        <source>Autosave every</source>
        <translation>Enregistrement automatique toutes les</translation>
    </message>
    <message>
        <source>Autosave failed: %1</source>
        <translation>Échec de l&apos;enregistrement automatique : %1</translation>
    </message>
    <message>
        <source>an untitled song</source>
        <translation>un morceau sans titre</translation>
    </message>
    <message>
        <source>Recover unsaved changes</source>
        <translation>Récupérer les modifications non enregistrées</translation>
    </message>
    <message>
        <source>Pulsaro ended unexpectedly while %1 had unsaved changes. A copy was autosaved at %2.</source>
        <translation>Pulsaro s&apos;est arrêté de façon inattendue alors que %1 avait des modifications non enregistrées. Une copie a été enregistrée automatiquement à %2.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Restored the autosaved copy of %1: save it to keep it</source>
        <translation>Copie automatique de %1 restaurée : enregistrez-la pour la conserver</translation>
    </message>
    <message>
        <source>The session manager refused Pulsaro: %1</source>
        <translation>Le gestionnaire de session a refusé Pulsaro : %1</translation>
    </message>
    <message>
        <source>The session path %1 is no absolute folder name.</source>
        <translation>Le chemin de session %1 n&apos;est pas un nom de dossier absolu.</translation>
    </message>
    <message>
        <source>Could not create the session folder %1: %2</source>
        <translation>Impossible de créer le dossier de session %1 : %2</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 ouvert</translation>
    </message>
    <message>
        <source>Started a new song in %1</source>
        <translation>Nouveau morceau commencé dans %1</translation>
    </message>
    <message>
        <source>No session is open.</source>
        <translation>Aucune session n&apos;est ouverte.</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 enregistré</translation>
    </message>
    <message>
        <source>NSM_URL is no OSC address: %1</source>
        <translation>NSM_URL n&apos;est pas une adresse OSC : %1</translation>
    </message>
    <message>
        <source>No port for the session manager&apos;s messages.</source>
        <translation>Aucun port pour les messages du gestionnaire de session.</translation>
    </message>
    <message>
        <source>The session client&apos;s thread did not start.</source>
        <translation>Le fil du client de session n&apos;a pas démarré.</translation>
    </message>
    <message>
        <source>follow</source>
        <translation>suivre</translation>
    </message>
    <message>
        <source>lead</source>
        <translation>mener</translation>
    </message>
    <message>
        <source>Sync to JACK transport</source>
        <translation>Synchro sur le transport JACK</translation>
    </message>
    <message>
        <source>The JACK transport client could not be started.</source>
        <translation>Impossible de démarrer le client de transport JACK.</translation>
    </message>
    <message>
        <source>Buffer length (Auto: %1 frames, %2ms)</source>
        <translation>Taille du tampon (auto : %1 trames, %2 ms)</translation>
    </message>
    <message>
        <source>Buffer length (Auto)</source>
        <translation>Taille du tampon (auto)</translation>
    </message>
    <message>
        <source>Error|The JACK server refused the audio output to &quot;%1&quot;.</source>
        <translation>Error|Le serveur JACK a refusé la sortie audio vers « %1 ».</translation>
    </message>
</context>
<context>
    <name>ui::Lang</name>
    <message>
        <source>Looking for samples</source>
        <translation>Recherche de samples</translation>
    </message>
    <message>
        <source>Search canceled</source>
        <translation>Recherche annulée</translation>
    </message>
    <message>
        <source>Found %1 files</source>
        <translation>%1 fichiers trouvés</translation>
    </message>
</context>
</TS>
