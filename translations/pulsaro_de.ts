<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Pulsaro</name>
    <message>
        <source>Echoes</source>
        <translation>Echos</translation>
    </message>
    <message>
        <source>Delay feedback</source>
        <translation>Delay-Feedback</translation>
    </message>
    <message>
        <source>Delay panning</source>
        <translation>Delay-Panorama</translation>
    </message>
    <message>
        <source>Delay pitch</source>
        <translation>Delay-Tonhöhe</translation>
    </message>
    <message>
        <source>Delay resonance</source>
        <translation>Delay-Resonanz</translation>
    </message>
    <message>
        <source>Delay cutoff</source>
        <translation>Delay-Cutoff</translation>
    </message>
    <message>
        <source>Delay number of echoes</source>
        <translation>Anzahl der Echos</translation>
    </message>
    <message>
        <source>Delay steps</source>
        <translation>Delay-Schritte</translation>
    </message>
    <message>
        <source>Shuffled</source>
        <translation>Mit Shuffle</translation>
    </message>
    <message>
        <source>The echoes follow the song&apos;s shuffle</source>
        <translation>Die Echos folgen dem Shuffle des Songs</translation>
    </message>
    <message>
        <source>Ping pong</source>
        <translation>Ping-Pong</translation>
    </message>
    <message>
        <source>The echoes bounce between left and right</source>
        <translation>Die Echos springen zwischen links und rechts hin und her</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Versatz</translation>
    </message>
    <message>
        <source>Shift </source>
        <translation>Versatz </translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>The MIDI channel the notes and settings of this channel go out on</source>
        <translation>Der MIDI-Kanal, auf dem Noten und Einstellungen dieses Kanals ausgegeben werden</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>The note sent for this channel&apos;s steps (none: no MIDI output)</source>
        <translation>Die Note, die für die Schritte dieses Kanals gesendet wird (keine: keine MIDI-Ausgabe)</translation>
    </message>
    <message>
        <source>Click a number to send this note</source>
        <translation>Klicken Sie auf eine Nummer, um diese Note zu senden</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Program change sent at song start (none: not sent)</source>
        <translation>Programmwechsel, der beim Songstart gesendet wird (keine: nicht gesendet)</translation>
    </message>
    <message>
        <source>Bank select sent at song start (none: not sent)</source>
        <translation>Bankauswahl, die beim Songstart gesendet wird (keine: nicht gesendet)</translation>
    </message>
    <message>
        <source>Patch</source>
        <translation>Patch</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Controller start values</source>
        <translation>Startwerte der Controller</translation>
    </message>
    <message>
        <source>The controller number whose start value is shown</source>
        <translation>Die Nummer des Controllers, dessen Startwert angezeigt wird</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>nicht gesendet</translation>
    </message>
    <message>
        <source>The value sent for this controller at song start</source>
        <translation>Der Wert, der für diesen Controller beim Songstart gesendet wird</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>set to</source>
        <translation>gesetzt auf</translation>
    </message>
    <message>
        <source>Note (%1)</source>
        <translation>Note (%1)</translation>
    </message>
    <message>
        <source>Note (none)</source>
        <translation>Note (keine)</translation>
    </message>
    <message>
        <source>Mix with</source>
        <translation>Mischen mit</translation>
    </message>
    <message>
        <source>Random with</source>
        <translation>Zufällig mit</translation>
    </message>
    <message>
        <source>The &quot;Mix&quot; step row sends this share of each note to that channel.</source>
        <translation>Die Schrittreihe „Mix“ sendet diesen Anteil jeder Note an diesen Kanal.</translation>
    </message>
    <message>
        <source>Each note plays on this channel or one of the selected ones, at random. A right click turns an entry on or off.</source>
        <translation>Jede Note spielt zufällig auf diesem Kanal oder einem der ausgewählten. Ein Rechtsklick schaltet einen Eintrag ein oder aus.</translation>
    </message>
    <message>
        <source>This channel always takes its share of the notes</source>
        <translation>Dieser Kanal bekommt immer seinen Anteil der Noten</translation>
    </message>
    <message>
        <source>Keys Q to ] play the notes F#4 to F5 on this channel, Enter plays the sample once</source>
        <translation>Die Tasten Q bis ] spielen die Noten F#4 bis F5 auf diesem Kanal, Eingabe spielt das Sample einmal</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Stimmung</translation>
    </message>
    <message>
        <source>Pitchable</source>
        <translation>Transponierbar</translation>
    </message>
    <message>
        <source>The channel follows the song&apos;s main pitch and the step keys</source>
        <translation>Der Kanal folgt der Haupttonhöhe des Songs und den Tönen der Schritte</translation>
    </message>
    <message>
        <source>Fine tune</source>
        <translation>Feinstimmung</translation>
    </message>
    <message>
        <source>Synthora preset</source>
        <translation>Synthora-Preset</translation>
    </message>
    <message>
        <source>Use riff</source>
        <translation>Riff verwenden</translation>
    </message>
    <message>
        <source>Import the riff from the preset too</source>
        <translation>Auch das Riff aus dem Preset importieren</translation>
    </message>
    <message>
        <source>Riff tempo</source>
        <translation>Riff-Tempo</translation>
    </message>
    <message>
        <source>%1 BPM</source>
        <translation>%1 BPM</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Middle note</source>
        <translation>Mittlere Note</translation>
    </message>
    <message>
        <source>Synthora note</source>
        <translation>Synthora-Note</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Middle note: C5 (60); Synthora note: the preset&apos;s own note</source>
        <translation>Mittlere Note: C5 (60); Synthora-Note: die eigene Note des Presets</translation>
    </message>
    <message>
        <source>Cut which group?</source>
        <translation>Welche Gruppe abschneiden?</translation>
    </message>
    <message>
        <source>Cut by which group?</source>
        <translation>Von welcher Gruppe abgeschnitten?</translation>
    </message>
    <message>
        <source>Stretch to match the tempo</source>
        <translation>An das Tempo anpassen (Stretching)</translation>
    </message>
    <message>
        <source>Use loop points</source>
        <translation>Loop-Punkte verwenden</translation>
    </message>
    <message>
        <source>Ping pong loop</source>
        <translation>Ping-Pong-Loop</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Rückwärts</translation>
    </message>
    <message>
        <source>Reverse stereo</source>
        <translation>Stereo vertauschen</translation>
    </message>
    <message>
        <source>Fade left to right</source>
        <translation>Überblendung von links nach rechts</translation>
    </message>
    <message>
        <source>First effect</source>
        <translation>Erster Effekt</translation>
    </message>
    <message>
        <source>Second effect mix</source>
        <translation>Zweiter Effekt: Mix</translation>
    </message>
    <message>
        <source>Second effect sine</source>
        <translation>Zweiter Effekt: Sinus</translation>
    </message>
    <message>
        <source>Third effect (phaser)</source>
        <translation>Dritter Effekt (Phaser)</translation>
    </message>
    <message>
        <source>Stereo delay</source>
        <translation>Stereo-Verzögerung</translation>
    </message>
    <message>
        <source>Cutoff</source>
        <translation>Cutoff</translation>
    </message>
    <message>
        <source>Resonance</source>
        <translation>Resonanz</translation>
    </message>
    <message>
        <source>Preamp</source>
        <translation>Vorverstärker</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>Decay</source>
        <translation>Decay</translation>
    </message>
    <message>
        <source>Reverb</source>
        <translation>Hall</translation>
    </message>
    <message>
        <source>Fade out time</source>
        <translation>Ausblendzeit</translation>
    </message>
    <message>
        <source>Load sample...</source>
        <translation>Sample laden...</translation>
    </message>
    <message>
        <source>Load one or more samples into this channel and the ones after it</source>
        <translation>Lädt ein oder mehrere Samples in diesen Kanal und die folgenden</translation>
    </message>
    <message>
        <source>Recently loaded samples</source>
        <translation>Zuletzt geladene Samples</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Filter and envelope</source>
        <translation>Filter und Hüllkurve</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Large stereo</source>
        <translation>Groß, Stereo</translation>
    </message>
    <message>
        <source>Reverb type</source>
        <translation>Hall-Typ</translation>
    </message>
    <message>
        <source>Reverb type </source>
        <translation>Hall-Typ </translation>
    </message>
    <message>
        <source>cut itself</source>
        <translation>schneidet sich selbst ab</translation>
    </message>
    <message>
        <source>A new note of this channel cuts the one still playing</source>
        <translation>Eine neue Note dieses Kanals schneidet die noch klingende ab</translation>
    </message>
    <message>
        <source>Lengths</source>
        <translation>Längen</translation>
    </message>
    <message>
        <source>Stretch to a length</source>
        <translation>Auf eine Länge strecken</translation>
    </message>
    <message>
        <source>No stretching</source>
        <translation>Kein Stretching</translation>
    </message>
    <message>
        <source>4 dots</source>
        <translation>4 Schritte</translation>
    </message>
    <message>
        <source>8 dots</source>
        <translation>8 Schritte</translation>
    </message>
    <message>
        <source>1 pattern</source>
        <translation>1 Pattern</translation>
    </message>
    <message>
        <source>2 patterns</source>
        <translation>2 Pattern</translation>
    </message>
    <message>
        <source>4 patterns</source>
        <translation>4 Pattern</translation>
    </message>
    <message>
        <source>8 patterns</source>
        <translation>8 Pattern</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Loop and direction</source>
        <translation>Loop und Richtung</translation>
    </message>
    <message>
        <source>Supported sound file (*.wav *.xi *.px *.syn *.flac *.ogg *.mp3)</source>
        <translation>Unterstützte Audiodatei (*.wav *.xi *.px *.syn *.flac *.ogg *.mp3)</translation>
    </message>
    <message>
        <source>Microsoft wave file (*.wav)</source>
        <translation>Microsoft-WAV-Datei (*.wav)</translation>
    </message>
    <message>
        <source>FT2 instrument file (*.xi)</source>
        <translation>FT2-Instrumentdatei (*.xi)</translation>
    </message>
    <message>
        <source>Percoda file (*.px)</source>
        <translation>Percoda-Datei (*.px)</translation>
    </message>
    <message>
        <source>Synthora file (*.syn)</source>
        <translation>Synthora-Datei (*.syn)</translation>
    </message>
    <message>
        <source>FLAC file (*.flac)</source>
        <translation>FLAC-Datei (*.flac)</translation>
    </message>
    <message>
        <source>Ogg Vorbis file (*.ogg)</source>
        <translation>Ogg-Vorbis-Datei (*.ogg)</translation>
    </message>
    <message>
        <source>MP3 file (*.mp3)</source>
        <translation>MP3-Datei (*.mp3)</translation>
    </message>
    <message>
        <source>Channel settings</source>
        <translation>Kanaleinstellungen</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keins)</translation>
    </message>
    <message>
        <source>Load sample</source>
        <translation>Sample laden</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>stereo</translation>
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
        <translation>  (%1 zu %2)</translation>
    </message>
    <message>
        <source>  (no replacing)</source>
        <translation>  (ohne Ersetzen)</translation>
    </message>
    <message>
        <source>Draw events</source>
        <translation>Ereignisse zeichnen</translation>
    </message>
    <message>
        <source>Delete events</source>
        <translation>Ereignisse löschen</translation>
    </message>
    <message>
        <source>Interpolate between events</source>
        <translation>Zwischen Ereignissen interpolieren</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Zeichnen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Interpolate</source>
        <translation>Interpolieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Piano roll</source>
        <translation>Piano-Roll</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete all</source>
        <translation>Alles &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;LFO</source>
        <translation>L&amp;FO</translation>
    </message>
    <message>
        <source>&amp;Snap</source>
        <translation>&amp;Raster</translation>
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
        <translation>&amp;Takt</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>&amp;Auto</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>Ein&amp;stellungen</translation>
    </message>
    <message>
        <source>Grid &amp;color...</source>
        <translation>Raster&amp;farbe...</translation>
    </message>
    <message>
        <source>Grid color</source>
        <translation>Rasterfarbe</translation>
    </message>
    <message>
        <source>&amp;Raster effect</source>
        <translation>Raster&amp;effekt</translation>
    </message>
    <message>
        <source>&amp;Zoom on selection</source>
        <translation>Auf Auswahl &amp;zoomen</translation>
    </message>
    <message>
        <source>Saw</source>
        <translation>Sägezahn</translation>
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
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Synchronize osc 1 &amp;&amp; 2</source>
        <translation>Osc 1 &amp;&amp; 2 synchronisieren</translation>
    </message>
    <message>
        <source>Oscillator 1 restarts when oscillator 2 wraps</source>
        <translation>Oszillator 1 startet neu, wenn Oszillator 2 seinen Zyklus beginnt</translation>
    </message>
    <message>
        <source>Oscillator 1</source>
        <translation>Oszillator 1</translation>
    </message>
    <message>
        <source>Oscillator 2</source>
        <translation>Oszillator 2</translation>
    </message>
    <message>
        <source>Mixing</source>
        <translation>Mischung</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Low-pass 2-pole</source>
        <translation>Tiefpass 2-polig</translation>
    </message>
    <message>
        <source>Low-pass 4-pole</source>
        <translation>Tiefpass 4-polig</translation>
    </message>
    <message>
        <source>High-pass</source>
        <translation>Hochpass</translation>
    </message>
    <message>
        <source>Band-pass</source>
        <translation>Bandpass</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>Hüllkurve</translation>
    </message>
    <message>
        <source>LFO</source>
        <translation>LFO</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Tonhöhe</translation>
    </message>
    <message>
        <source>Osc 1 pulse width</source>
        <translation>Pulsbreite Osc 1</translation>
    </message>
    <message>
        <source>Soft square</source>
        <translation>Weiches Rechteck</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>Curve 1</source>
        <translation>Kurve 1</translation>
    </message>
    <message>
        <source>Curve 2</source>
        <translation>Kurve 2</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Load &amp;oscillator shape...</source>
        <translation>&amp;Oszillatorform laden...</translation>
    </message>
    <message>
        <source>Events - LFO</source>
        <translation>Ereignisse - LFO</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Use ending</source>
        <translation>Ende verwenden</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Wellenform</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>The time range the wave fills</source>
        <translation>Der Zeitbereich, den die Welle füllt</translation>
    </message>
    <message>
        <source>A cycle of %1 ticks</source>
        <translation>Ein Zyklus von %1 Ticks</translation>
    </message>
    <message>
        <source>The plug-in shows its own window</source>
        <translation>Das Plug-in zeigt sein eigenes Fenster</translation>
    </message>
    <message>
        <source>Pattern %1 name</source>
        <translation>Name von Pattern %1</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Reihe</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>%1% left</source>
        <translation>%1 % links</translation>
    </message>
    <message>
        <source>%1% right</source>
        <translation>%1 % rechts</translation>
    </message>
    <message>
        <source>Pitch %1 cent</source>
        <translation>Tonhöhe %1 Cent</translation>
    </message>
    <message>
        <source>Pitch %1 cents</source>
        <translation>Tonhöhe %1 Cent</translation>
    </message>
    <message>
        <source>Shift %1</source>
        <translation>Versatz %1</translation>
    </message>
    <message>
        <source>%1 %2/%3</source>
        <translation>%1 %2/%3</translation>
    </message>
    <message>
        <source>Kestrel slides</source>
        <translation>Kestrel-Slides</translation>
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
        <translation>Playlist-Optionen</translation>
    </message>
    <message>
        <source>&amp;Insert bar</source>
        <translation>&amp;Takt einfügen</translation>
    </message>
    <message>
        <source>&amp;Remove bar</source>
        <translation>Takt entfe&amp;rnen</translation>
    </message>
    <message>
        <source>&amp;Stay on top</source>
        <translation>Immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>&amp;Center grid</source>
        <translation>Raster &amp;zentrieren</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>pattern %1</source>
        <translation>Pattern %1</translation>
    </message>
    <message>
        <source>Bar %1  %2</source>
        <translation>Takt %1  %2</translation>
    </message>
    <message>
        <source>Bar %1</source>
        <translation>Takt %1</translation>
    </message>
    <message>
        <source>Plugin options</source>
        <translation>Plug-in-Optionen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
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
        <translation>&amp;Editor</translation>
    </message>
    <message>
        <source>Open plugin own editor (if any)</source>
        <translation>Öffnet den eigenen Editor des Plug-ins (falls vorhanden)</translation>
    </message>
    <message>
        <source>&amp;Link to MIDI controllers...</source>
        <translation>Mit MIDI-Controllern &amp;verknüpfen...</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>An error occured while setting up the audio capture.

Your sound card may not meet the requirements for sound capture, or another audio application holds the device. If so, switch on that application&apos;s option to close its audio device automatically.</source>
        <translation>Beim Einrichten der Audioaufnahme ist ein Fehler aufgetreten.

Ihre Soundkarte erfüllt möglicherweise nicht die Anforderungen für Aufnahmen, oder eine andere Audioanwendung belegt das Gerät. Schalten Sie in diesem Fall die Option dieser Anwendung ein, ihr Audiogerät automatisch freizugeben.</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>record</source>
        <translation>aufnehmen</translation>
    </message>
    <message>
        <source>listen to</source>
        <translation>anhören</translation>
    </message>
    <message>
        <source>save to disk</source>
        <translation>auf Festplatte speichern</translation>
    </message>
    <message>
        <source>wave editor</source>
        <translation>Wave-Editor</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>abbrechen</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>%1 (don&apos;t forget to save your sample to disk)</source>
        <translation>%1 (vergessen Sie nicht, Ihr Sample auf der Festplatte zu speichern)</translation>
    </message>
    <message>
        <source>Save your recorded sample as</source>
        <translation>Aufgenommenes Sample speichern unter</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>WAV-Dateien (*.wav)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Quick recording box</source>
        <translation>Schnellaufnahme</translation>
    </message>
    <message>
        <source> QXP loop files</source>
        <translation> QXP-Loop-Dateien</translation>
    </message>
    <message>
        <source>Sample browser</source>
        <translation>Sample-Browser</translation>
    </message>
    <message>
        <source>Clearing</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Hold the left button to listen; drag to take the sample file to another program</source>
        <translation>Linke Taste gedrückt halten zum Anhören; ziehen, um die Sample-Datei in ein anderes Programm zu bringen</translation>
    </message>
    <message>
        <source>No sample: load one or drop a file here</source>
        <translation>Kein Sample: eines laden oder hier eine Datei ablegen</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>loop</source>
        <translation>Loop</translation>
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
        <translation>TONHÖHE</translation>
    </message>
    <message>
        <source>DELAY</source>
        <translation>DELAY</translation>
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
        <translation>Unterstützte Audiodatei (*.wav *.flac *.ogg *.mp3 *.xi *.px *.syn)</translation>
    </message>
    <message>
        <source>^b^aChannel volume</source>
        <translation>^b^aKanallautstärke</translation>
    </message>
    <message>
        <source>^b^aChannel panning</source>
        <translation>^b^aKanalpanorama</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Panning</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>FX Track (plugin) </source>
        <translation>FX-Spur (Plug-in) </translation>
    </message>
    <message>
        <source>FX Track (plugin) |Right click opens the effects of this track</source>
        <translation>FX-Spur (Plug-in) |Rechtsklick öffnet die Effekte dieser Spur</translation>
    </message>
    <message>
        <source>Channel options</source>
        <translation>Kanaloptionen</translation>
    </message>
    <message>
        <source>Channel &amp;color...</source>
        <translation>Kanal&amp;farbe...</translation>
    </message>
    <message>
        <source>&amp;Save modified sample as...</source>
        <translation>Geändertes Sample &amp;speichern unter...</translation>
    </message>
    <message>
        <source>&amp;Record new sample...</source>
        <translation>Neues Sample &amp;aufnehmen...</translation>
    </message>
    <message>
        <source>Re&amp;load sample</source>
        <translation>Sample neu &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Load Kestrel state...</source>
        <translation>Kestrel-Zustand &amp;laden...</translation>
    </message>
    <message>
        <source>Save &amp;Kestrel state as...</source>
        <translation>&amp;Kestrel-Zustand speichern unter...</translation>
    </message>
    <message>
        <source>&amp;Interpolate all Kestrel events</source>
        <translation>Alle Kestrel-Ereignisse &amp;interpolieren</translation>
    </message>
    <message>
        <source>Channel settings - %1</source>
        <translation>Kanaleinstellungen - %1</translation>
    </message>
    <message>
        <source>Channel color</source>
        <translation>Kanalfarbe</translation>
    </message>
    <message>
        <source>Wave file (*.wav)</source>
        <translation>WAV-Datei (*.wav)</translation>
    </message>
    <message>
        <source>Save Kestrel state</source>
        <translation>Kestrel-Zustand speichern</translation>
    </message>
    <message>
        <source>Kestrel state (*.kst)</source>
        <translation>Kestrel-Zustand (*.kst)</translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation>%1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Load Kestrel state</source>
        <translation>Kestrel-Zustand laden</translation>
    </message>
    <message>
        <source>Cannot read %1.</source>
        <translation>%1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Plugins of %1</source>
        <translation>Plug-ins von %1</translation>
    </message>
    <message>
        <source>Show it on open</source>
        <translation>Beim Öffnen anzeigen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Info (you can paste any RTF data (like bitmaps) too)</source>
        <translation>Info (Sie können auch RTF-Daten einfügen, etwa Bilder)</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Pattern length</source>
        <translation>Pattern-Länge</translation>
    </message>
    <message>
        <source>Repeat block (visual)</source>
        <translation>Wiederholungsblock (Anzeige)</translation>
    </message>
    <message>
        <source>Timebase (PPQ)</source>
        <translation>Zeitbasis (PPQ)</translation>
    </message>
    <message>
        <source>Kestrel delay line</source>
        <translation>Kestrel-Delay-Linie</translation>
    </message>
    <message>
        <source>Delay volume</source>
        <translation>Delay-Lautstärke</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Logarithmic levels</source>
        <translation>Logarithmische Pegel</translation>
    </message>
    <message>
        <source>For more realistic envelopes</source>
        <translation>Für realistischere Hüllkurven</translation>
    </message>
    <message>
        <source>Song settings</source>
        <translation>Song-Einstellungen</translation>
    </message>
    <message>
        <source>Song</source>
        <translation>Song</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Looking for samples</source>
        <translation>Suche nach Samples</translation>
    </message>
    <message>
        <source>Search canceled</source>
        <translation>Suche abgebrochen</translation>
    </message>
    <message>
        <source>Found %1 files</source>
        <translation>%1 Dateien gefunden</translation>
    </message>
    <message>
        <source>How many bars is this loop made of?</source>
        <translation>Aus wie vielen Takten besteht dieser Loop?</translation>
    </message>
    <message>
        <source>1 bar</source>
        <translation>1 Takt</translation>
    </message>
    <message>
        <source>%1 bars</source>
        <translation>%1 Takte</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Mute (right click: solo)</source>
        <translation>Stumm (Rechtsklick: Solo)</translation>
    </message>
    <message>
        <source>Select (right click: add to the selection)</source>
        <translation>Auswählen (Rechtsklick: zur Auswahl hinzufügen)</translation>
    </message>
    <message>
        <source>^b^aVolume</source>
        <translation>^b^aLautstärke</translation>
    </message>
    <message>
        <source>^b^aPanning</source>
        <translation>^b^aPanorama</translation>
    </message>
    <message>
        <source>CPU usage (click: refresh faster or slower)</source>
        <translation>CPU-Auslastung (Klick: schneller oder langsamer aktualisieren)</translation>
    </message>
    <message>
        <source> (%1 samples)</source>
        <translation> (%1 Samples)</translation>
    </message>
    <message>
        <source>Find VST plugins in:</source>
        <translation>VST-Plug-ins suchen in:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Find samples in:</source>
        <translation>Samples suchen in:</translation>
    </message>
    <message>
        <source>Path to add to the sample browser</source>
        <translation>Pfad, der dem Sample-Browser hinzugefügt wird</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Choose the folder of the selected row</source>
        <translation>Ordner der ausgewählten Zeile wählen</translation>
    </message>
    <message>
        <source>Double-click a row to choose its folder; the sample browser lists these folders.</source>
        <translation>Doppelklicken Sie auf eine Zeile, um ihren Ordner zu wählen; der Sample-Browser zeigt diese Ordner an.</translation>
    </message>
    <message>
        <source>Select a directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Select the directory where your VST plugins are located...</source>
        <translation>Wählen Sie den Ordner, in dem Ihre VST-Plug-ins liegen...</translation>
    </message>
    <message>
        <source>Change browser directory</source>
        <translation>Browser-Ordner ändern</translation>
    </message>
    <message>
        <source>Select a directory where to browse for samples...</source>
        <translation>Wählen Sie einen Ordner, in dem nach Samples gesucht wird...</translation>
    </message>
    <message>
        <source>&amp;Easy move</source>
        <translation>&amp;Einfaches Verschieben</translation>
    </message>
    <message>
        <source>Auto &amp;maximize window</source>
        <translation>Fenster automatisch &amp;maximieren</translation>
    </message>
    <message>
        <source>S&amp;top at screen bottom</source>
        <translation>Am unteren Bildschirmrand &amp;stoppen</translation>
    </message>
    <message>
        <source>Always full height</source>
        <translation>Immer volle Höhe</translation>
    </message>
    <message>
        <source>&amp;Startup splash screen</source>
        <translation>&amp;Startbildschirm</translation>
    </message>
    <message>
        <source>&amp;Use both mouse buttons</source>
        <translation>&amp;Beide Maustasten verwenden</translation>
    </message>
    <message>
        <source>&amp;Position leds over knobs</source>
        <translation>&amp;Positions-LEDs über den Reglern</translation>
    </message>
    <message>
        <source>No &amp;dir in sample browser</source>
        <translation>Keine &amp;Ordner im Sample-Browser</translation>
    </message>
    <message>
        <source>Auto zip empty channels</source>
        <translation>Leere Kanäle automatisch einklappen</translation>
    </message>
    <message>
        <source>Auto scroll long patterns</source>
        <translation>Lange Patterns automatisch scrollen</translation>
    </message>
    <message>
        <source>Scrolls when playing long patterns</source>
        <translation>Scrollt bei der Wiedergabe langer Patterns mit</translation>
    </message>
    <message>
        <source>&amp;Preview in open dialog</source>
        <translation>&amp;Vorhören im Öffnen-Dialog</translation>
    </message>
    <message>
        <source>Auto set channel &amp;name</source>
        <translation>Kanal&amp;namen automatisch setzen</translation>
    </message>
    <message>
        <source>Auto close audio &amp;output</source>
        <translation>Audio&amp;ausgang automatisch schließen</translation>
    </message>
    <message>
        <source>Closes the audio output when losing focus
(cool for programs that need the sound card meanwhile)</source>
        <translation>Schließt den Audioausgang, wenn das Fenster den Fokus verliert
(praktisch für Programme, die die Soundkarte zwischendurch brauchen)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aussehen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Associate QXP files</source>
        <translation>QXP-Dateien verknüpfen</translation>
    </message>
    <message>
        <source>Opens project files with this program from the desktop</source>
        <translation>Öffnet Projektdateien vom Desktop aus mit diesem Programm</translation>
    </message>
    <message>
        <source>Environment settings</source>
        <translation>Umgebungseinstellungen</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Master sync output</source>
        <translation>Ausgang Master-Sync</translation>
    </message>
    <message>
        <source>Remote control input</source>
        <translation>Eingang Fernsteuerung</translation>
    </message>
    <message>
        <source>Slave sync input</source>
        <translation>Eingang Slave-Sync</translation>
    </message>
    <message>
        <source>Controller 0</source>
        <translation>Controller 0</translation>
    </message>
    <message>
        <source>Controller 32</source>
        <translation>Controller 32</translation>
    </message>
    <message>
        <source>Use this only if the slave device
can&apos;t follow the clock</source>
        <translation>Nur verwenden, wenn das Slave-Gerät
der Clock nicht folgen kann</translation>
    </message>
    <message>
        <source>Bank select method</source>
        <translation>Bankwahl-Methode</translation>
    </message>
    <message>
        <source>Master sync delay (ms)</source>
        <translation>Master-Sync-Verzögerung (ms)</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>Fernsteuerung</translation>
    </message>
    <message>
        <source>Auto accept controller</source>
        <translation>Controller automatisch übernehmen</translation>
    </message>
    <message>
        <source>Auto accept detected controller
in remote control box</source>
        <translation>Erkannten Controller im Fernsteuerungsfenster
automatisch übernehmen</translation>
    </message>
    <message>
        <source>Delete mapping</source>
        <translation>Zuordnungen löschen</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Ausgabegerät</translation>
    </message>
    <message>
        <source>Mixing buffer</source>
        <translation>Mischpuffer</translation>
    </message>
    <message>
        <source>Use polling</source>
        <translation>Polling verwenden</translation>
    </message>
    <message>
        <source>Use hardware buffer</source>
        <translation>Hardware-Puffer verwenden</translation>
    </message>
    <message>
        <source>Try this to improve performances</source>
        <translation>Probieren Sie dies, um die Leistung zu verbessern</translation>
    </message>
    <message>
        <source>Linear interpolation</source>
        <translation>Lineare Interpolation</translation>
    </message>
    <message>
        <source>Better quality when stretching samples</source>
        <translation>Bessere Qualität beim Strecken von Samples</translation>
    </message>
    <message>
        <source>Click removal</source>
        <translation>Klick-Entfernung</translation>
    </message>
    <message>
        <source>Remove undesirable clicks
when basses are cut abruptly</source>
        <translation>Entfernt unerwünschte Klicks,
wenn Bässe abrupt abgeschnitten werden</translation>
    </message>
    <message>
        <source>Surround effect</source>
        <translation>Surround-Effekt</translation>
    </message>
    <message>
        <source>Cheap surround effect</source>
        <translation>Einfacher Surround-Effekt</translation>
    </message>
    <message>
        <source>CPU usage</source>
        <translation>CPU-Auslastung</translation>
    </message>
    <message>
        <source>(set at %1Hz %2Bit %3)</source>
        <translation>(eingestellt auf %1 Hz %2 Bit %3)</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>STEREO</translation>
    </message>
    <message>
        <source>(not opened)</source>
        <translation>(nicht geöffnet)</translation>
    </message>
    <message>
        <source>underruns: %1</source>
        <translation>Aussetzer: %1</translation>
    </message>
    <message>
        <source>Buffer length (%1ms)</source>
        <translation>Pufferlänge (%1 ms)</translation>
    </message>
    <message>
        <source>Humanize</source>
        <translation>Humanisieren</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Stärke</translation>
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
        <translation>Stärke %1 %</translation>
    </message>
    <message>
        <source>Render to MP3 file</source>
        <translation>In MP3-Datei rendern</translation>
    </message>
    <message>
        <source>Render to wave file</source>
        <translation>In WAV-Datei rendern</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;BeatSlicer...</source>
        <translation>&amp;BeatSlicer...</translation>
    </message>
    <message>
        <source>&amp;Record sample...</source>
        <translation>Sample aufneh&amp;men...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Render to</source>
        <translation>Rendern als</translation>
    </message>
    <message>
        <source>&amp;Wave file...</source>
        <translation>&amp;WAV-Datei...</translation>
    </message>
    <message>
        <source>MP3 file...</source>
        <translation>MP3-Datei...</translation>
    </message>
    <message>
        <source>&amp;Stems...</source>
        <translation>&amp;Stems (Einzelspuren)...</translation>
    </message>
    <message>
        <source>&amp;Zipped loop package...</source>
        <translation>&amp;Gezipptes Loop-Paket...</translation>
    </message>
    <message>
        <source>&amp;Collect samples...</source>
        <translation>Samples samme&amp;ln...</translation>
    </message>
    <message>
        <source>&amp;Click marked samples...</source>
        <translation>Samples mit &amp;Klickmarken...</translation>
    </message>
    <message>
        <source>&amp;MIDI file...</source>
        <translation>&amp;MIDI-Datei...</translation>
    </message>
    <message>
        <source>E&amp;xport to MIDI clipboard</source>
        <translation>In MIDI-Zwischenablage e&amp;xportieren</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>Zuletzt geöffnete Dateien</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>Alles a&amp;uswählen</translation>
    </message>
    <message>
        <source>Copy &amp;whole pattern</source>
        <translation>&amp;Ganzes Pattern kopieren</translation>
    </message>
    <message>
        <source>Shift left</source>
        <translation>Nach links verschieben</translation>
    </message>
    <message>
        <source>Shift right</source>
        <translation>Nach rechts verschieben</translation>
    </message>
    <message>
        <source>&amp;Random</source>
        <translation>&amp;Zufall</translation>
    </message>
    <message>
        <source>&amp;Humanize...</source>
        <translation>&amp;Humanisieren...</translation>
    </message>
    <message>
        <source>&amp;16 notes per pattern</source>
        <translation>&amp;16 Noten pro Pattern</translation>
    </message>
    <message>
        <source>&amp;32 notes per pattern</source>
        <translation>&amp;32 Noten pro Pattern</translation>
    </message>
    <message>
        <source>&amp;64 notes per pattern</source>
        <translation>&amp;64 Noten pro Pattern</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Fill each &amp;8 notes</source>
        <translation>Jede &amp;8. Note füllen</translation>
    </message>
    <message>
        <source>Fill each &amp;4 notes</source>
        <translation>Jede &amp;4. Note füllen</translation>
    </message>
    <message>
        <source>Fill each &amp;2 notes</source>
        <translation>Jede &amp;2. Note füllen</translation>
    </message>
    <message>
        <source>Fill each note</source>
        <translation>Jede Note füllen</translation>
    </message>
    <message>
        <source>&amp;Patterns</source>
        <translation>&amp;Patterns</translation>
    </message>
    <message>
        <source>&amp;Go to next empty</source>
        <translation>Zum nächsten &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;Insert blank</source>
        <translation>Leeres &amp;einfügen</translation>
    </message>
    <message>
        <source>&amp;Remove current</source>
        <translation>Aktuelles ent&amp;fernen</translation>
    </message>
    <message>
        <source>&amp;Select unused</source>
        <translation>&amp;Unbenutzte auswählen</translation>
    </message>
    <message>
        <source>&amp;Channels</source>
        <translation>&amp;Kanäle</translation>
    </message>
    <message>
        <source>&amp;Add one</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Drum</source>
        <translation>&amp;Drum</translation>
    </message>
    <message>
        <source>&amp;Kestrel</source>
        <translation>&amp;Kestrel</translation>
    </message>
    <message>
        <source>&amp;Insert channel</source>
        <translation>Kanal &amp;einfügen</translation>
    </message>
    <message>
        <source>&amp;Clone selected</source>
        <translation>Auswahl &amp;klonen</translation>
    </message>
    <message>
        <source>&amp;Delete selected...</source>
        <translation>Auswahl &amp;löschen...</translation>
    </message>
    <message>
        <source>Move selected up</source>
        <translation>Auswahl nach oben</translation>
    </message>
    <message>
        <source>Move selected down</source>
        <translation>Auswahl nach unten</translation>
    </message>
    <message>
        <source>&amp;Zip selected</source>
        <translation>Auswahl ei&amp;nklappen</translation>
    </message>
    <message>
        <source>&amp;Unzip all</source>
        <translation>Alle &amp;ausklappen</translation>
    </message>
    <message>
        <source>Cut itself</source>
        <translation>Sich selbst abschneiden</translation>
    </message>
    <message>
        <source>Stretch to 1 bar</source>
        <translation>Auf 1 Takt strecken</translation>
    </message>
    <message>
        <source>&amp;DrumKits</source>
        <translation>D&amp;rumkits</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>Hi&amp;lfe</translation>
    </message>
    <message>
        <source>&amp;Clone channel</source>
        <translation>Kanal &amp;klonen</translation>
    </message>
    <message>
        <source>&amp;Delete channel...</source>
        <translation>Kanal &amp;löschen...</translation>
    </message>
    <message>
        <source>Audio output</source>
        <translation>Audioausgang</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>Skins</translation>
    </message>
    <message>
        <source>Position leds</source>
        <translation>Positions-LEDs</translation>
    </message>
    <message>
        <source>Couldn&apos;t start %1</source>
        <translation>%1 konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>%1 kit loaded</source>
        <translation>Kit %1 geladen</translation>
    </message>
    <message>
        <source>MIDI file</source>
        <translation>MIDI-Datei</translation>
    </message>
    <message>
        <source>MIDI file (*.mid)</source>
        <translation>MIDI-Datei (*.mid)</translation>
    </message>
    <message>
        <source>Rendered %1</source>
        <translation>%1 gerendert</translation>
    </message>
    <message>
        <source>Trackmoor started</source>
        <translation>Trackmoor gestartet</translation>
    </message>
    <message>
        <source>Trackmoor is already running</source>
        <translation>Trackmoor läuft bereits</translation>
    </message>
    <message>
        <source>Trackmoor is not installed here (no &quot;Trackmoor path&quot; in the settings)</source>
        <translation>Trackmoor ist hier nicht installiert (kein „Trackmoor path“ in den Einstellungen)</translation>
    </message>
    <message>
        <source>Audio output: %1, blocks of %2 frames</source>
        <translation>Audioausgang: %1, Blöcke zu %2 Frames</translation>
    </message>
    <message>
        <source> (raised to the device&apos;s period)</source>
        <translation> (auf die Periode des Geräts angehoben)</translation>
    </message>
    <message>
        <source>, chosen for you: change it in Options &gt; Wave settings (F6)</source>
        <translation>, für Sie gewählt: ändern Sie dies unter Optionen &gt; Audio-Einstellungen (F6)</translation>
    </message>
    <message>
        <source>No audio output (%1): choose a device in Options &gt; Audio output</source>
        <translation>Kein Audioausgang (%1): Wählen Sie ein Gerät unter Optionen &gt; Audioausgang</translation>
    </message>
    <message>
        <source>No audio output device is chosen: choose one in Options &gt; Audio output</source>
        <translation>Kein Audioausgabegerät gewählt: Wählen Sie eines unter Optionen &gt; Audioausgang</translation>
    </message>
    <message>
        <source>Received %1</source>
        <translation>%1 empfangen</translation>
    </message>
    <message>
        <source>Pattern %1: %2</source>
        <translation>Pattern %1: %2</translation>
    </message>
    <message>
        <source>Collect samples</source>
        <translation>Samples sammeln</translation>
    </message>
    <message>
        <source>%1 sample(s) copied to %2</source>
        <translation>%1 Sample(s) nach %2 kopiert</translation>
    </message>
    <message>
        <source>These samples were not loaded as sound and were not copied:</source>
        <translation>Diese Samples wurden nicht als Klang geladen und nicht kopiert:</translation>
    </message>
    <message>
        <source>Save click marked samples</source>
        <translation>Samples mit Klickmarken speichern</translation>
    </message>
    <message>
        <source>%1 click marked sample(s) written to %2</source>
        <translation>%1 Sample(s) mit Klickmarken nach %2 geschrieben</translation>
    </message>
    <message>
        <source>The MIDI data could not be placed on the clipboard.</source>
        <translation>Die MIDI-Daten konnten nicht in die Zwischenablage gelegt werden.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Pulsaro songs (*.qxp *.QXP *.zip *.ZIP *.zgr *.ZGR)</source>
        <translation>Pulsaro-Songs (*.qxp *.QXP *.zip *.ZIP *.zgr *.ZGR)</translation>
    </message>
    <message>
        <source>Open loop file</source>
        <translation>Loop-Datei öffnen</translation>
    </message>
    <message>
        <source>Microsoft wave file (*.wav *.WAV)</source>
        <translation>Microsoft-WAV-Datei (*.wav *.WAV)</translation>
    </message>
    <message>
        <source>Save sliced beat samples</source>
        <translation>Samples des zerschnittenen Beats speichern</translation>
    </message>
    <message>
        <source>Where do you want to store the sliced beat samples?</source>
        <translation>Wo sollen die Samples des zerschnittenen Beats gespeichert werden?</translation>
    </message>
    <message>
        <source>&amp;Sample browser</source>
        <translation>&amp;Sample-Browser</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Edit events</source>
        <translation>Ereignisse &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Edit events in &amp;new window</source>
        <translation>Ereignisse in &amp;neuem Fenster bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Init events with this position</source>
        <translation>Ereignisse mit dieser Position &amp;initialisieren</translation>
    </message>
    <message>
        <source>&amp;Link to MIDI controller...</source>
        <translation>Mit MIDI-Controller &amp;verknüpfen...</translation>
    </message>
    <message>
        <source>&amp;Piano roll</source>
        <translation>P&amp;iano-Roll</translation>
    </message>
    <message>
        <source>Event editor options</source>
        <translation>Optionen des Ereignis-Editors</translation>
    </message>
    <message>
        <source>&amp;MIDI settings</source>
        <translation>&amp;MIDI-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Wave settings</source>
        <translation>&amp;Audio-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;General settings</source>
        <translation>All&amp;gemeine Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>O&amp;rdner</translation>
    </message>
    <message>
        <source>Pulsaro songs (*.qxp)</source>
        <translation>Pulsaro-Songs (*.qxp)</translation>
    </message>
    <message>
        <source>Zipped loop package (*.zip)</source>
        <translation>Gezipptes Loop-Paket (*.zip)</translation>
    </message>
    <message>
        <source>Could not open %1</source>
        <translation>%1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 is a zipped loop package: save the song under a .qxp name.</source>
        <translation>%1 ist ein gezipptes Loop-Paket: Speichern Sie den Song unter einem .qxp-Namen.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Zipped loop package</source>
        <translation>Gezipptes Loop-Paket</translation>
    </message>
    <message>
        <source>Zip file (*.zip)</source>
        <translation>ZIP-Datei (*.zip)</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>&amp;Hint panel</source>
        <translation>&amp;Hinweisleiste</translation>
    </message>
    <message>
        <source>Arrange windows</source>
        <translation>Fenster anordnen</translation>
    </message>
    <message>
        <source>&amp;Horizontally</source>
        <translation>&amp;Horizontal</translation>
    </message>
    <message>
        <source>&amp;Vertically</source>
        <translation>&amp;Vertikal</translation>
    </message>
    <message>
        <source>Background wallpaper</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Tiled</source>
        <translation>&amp;Gekachelt</translation>
    </message>
    <message>
        <source>&amp;Open bitmap...</source>
        <translation>Bild ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Choose a background bitmap</source>
        <translation>Hintergrundbild wählen</translation>
    </message>
    <message>
        <source>Couldn&apos;t load %1</source>
        <translation>%1 konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>|The translation could not be read</source>
        <translation>|Die Übersetzung konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Enable wave output</source>
        <translation>Audioausgabe aktivieren</translation>
    </message>
    <message>
        <source>Enable MIDI output</source>
        <translation>MIDI-Ausgabe aktivieren</translation>
    </message>
    <message>
        <source>MIDI remote control</source>
        <translation>MIDI-Fernsteuerung</translation>
    </message>
    <message>
        <source>S&amp;ync as master</source>
        <translation>S&amp;ync als Master</translation>
    </message>
    <message>
        <source>&amp;Panic!</source>
        <translation>&amp;Panik!</translation>
    </message>
    <message>
        <source>Sync as slave</source>
        <translation>Sync als Slave</translation>
    </message>
    <message>
        <source>&amp;Playlist</source>
        <translation>&amp;Playlist</translation>
    </message>
    <message>
        <source>&amp;Effects</source>
        <translation>&amp;Effekte</translation>
    </message>
    <message>
        <source>&amp;Song settings</source>
        <translation>&amp;Song-Einstellungen</translation>
    </message>
    <message>
        <source>Song &amp;info</source>
        <translation>Song-&amp;Info</translation>
    </message>
    <message>
        <source>%1 stems written to %2</source>
        <translation>%1 Stems in %2 gespeichert</translation>
    </message>
    <message>
        <source>%1 stems</source>
        <translation>%1 Stems</translation>
    </message>
    <message>
        <source>MIDI remote controlling</source>
        <translation>MIDI-Fernsteuerung</translation>
    </message>
    <message>
        <source>Controller number (-1: none, 255: pitch bend)</source>
        <translation>Controller-Nummer (-1: keiner, 255: Pitchbend)</translation>
    </message>
    <message>
        <source>Auto detect</source>
        <translation>Automatisch erkennen</translation>
    </message>
    <message>
        <source>Remove conflicts</source>
        <translation>Konflikte entfernen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>WAV rendering</source>
        <translation>WAV-Rendering</translation>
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
        <translation>Rest abschneiden</translation>
    </message>
    <message>
        <source>Leave remainder</source>
        <translation>Rest ausklingen lassen</translation>
    </message>
    <message>
        <source>Wrap remainder</source>
        <translation>Rest an den Anfang legen</translation>
    </message>
    <message>
        <source>use this to render a song</source>
        <translation>für das Rendern eines Songs</translation>
    </message>
    <message>
        <source>use this to render a loop</source>
        <translation>für das Rendern eines Loops</translation>
    </message>
    <message>
        <source>Render to MONO</source>
        <translation>In MONO rendern</translation>
    </message>
    <message>
        <source>Save NFO file</source>
        <translation>NFO-Datei speichern</translation>
    </message>
    <message>
        <source>Save ACIDized</source>
        <translation>Mit ACID-Daten speichern</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Hohe Qualität</translation>
    </message>
    <message>
        <source>more accurate handling of events,
slower rendering</source>
        <translation>genauere Verarbeitung der Ereignisse,
langsameres Rendern</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Hermite curve</source>
        <translation>Hermite-Kurve</translation>
    </message>
    <message>
        <source>16Bit</source>
        <translation>16 Bit</translation>
    </message>
    <message>
        <source>32Bit float (0.24)</source>
        <translation>32 Bit Float (0.24)</translation>
    </message>
    <message>
        <source>32Bit float (16.8)</source>
        <translation>32 Bit Float (16.8)</translation>
    </message>
    <message>
        <source>Remainder</source>
        <translation>Rest</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolation:</translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation>Bittiefe:</translation>
    </message>
    <message>
        <source>Bitrate: %1Kbit</source>
        <translation>Bitrate: %1 kBit</translation>
    </message>
    <message>
        <source>Rendering %1</source>
        <translation>%1 wird gerendert</translation>
    </message>
    <message>
        <source>Bar: %1/%2</source>
        <translation>Takt: %1/%2</translation>
    </message>
    <message>
        <source>Tempo: %1</source>
        <translation>Tempo: %1</translation>
    </message>
    <message>
        <source>Total length: %1.%2sec</source>
        <translation>Gesamtlänge: %1,%2 s</translation>
    </message>
    <message>
        <source>Disk space: %1Kb</source>
        <translation>Speicherplatz: %1 KB</translation>
    </message>
    <message>
        <source>Render stems</source>
        <translation>Stems rendern</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>One file per &amp;channel (before the effect tracks)</source>
        <translation>Eine Datei pro &amp;Kanal (vor den Effektspuren)</translation>
    </message>
    <message>
        <source>One file per effect &amp;track and the master (after their effects)</source>
        <translation>Eine Datei pro Effekt&amp;spur und für den Master (nach ihren Effekten)</translation>
    </message>
    <message>
        <source>The full mix is written beside them, as Mix.wav.</source>
        <translation>Der komplette Mix wird daneben als Mix.wav gespeichert.</translation>
    </message>
    <message>
        <source>&amp;Render</source>
        <translation>&amp;Rendern</translation>
    </message>
    <message>
        <source>Folder for the stems</source>
        <translation>Ordner für die Stems</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Rendering...</source>
        <translation>Wird gerendert...</translation>
    </message>
    <message>
        <source>%1 files written.</source>
        <translation>%1 Dateien gespeichert.</translation>
    </message>
    <message>
        <source>Cancelled: nothing was written.</source>
        <translation>Abgebrochen: Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Nothing was written: %1</source>
        <translation>Es wurde nichts gespeichert: %1</translation>
    </message>
    <message>
        <source>SONG</source>
        <translation>SONG</translation>
    </message>
    <message>
        <source>PAT</source>
        <translation>PAT</translation>
    </message>
    <message>
        <source>Start playing (Space)</source>
        <translation>Wiedergabe starten (Leertaste)</translation>
    </message>
    <message>
        <source>Switch playlist / pattern mode (L)</source>
        <translation>Zwischen Playlist- und Pattern-Modus umschalten (L)</translation>
    </message>
    <message>
        <source>Record live tweakings (R)</source>
        <translation>Live-Änderungen aufnehmen (R)</translation>
    </message>
    <message>
        <source>^b^aTempo (BPM)</source>
        <translation>^b^aTempo (BPM)</translation>
    </message>
    <message>
        <source>&amp;Twice slower</source>
        <translation>&amp;Halb so schnell</translation>
    </message>
    <message>
        <source>Pattern number</source>
        <translation>Pattern-Nummer</translation>
    </message>
    <message>
        <source>VOL</source>
        <translation>VOL</translation>
    </message>
    <message>
        <source>^b^aMaster volume</source>
        <translation>^b^aMaster-Lautstärke</translation>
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
        <translation>TON</translation>
    </message>
    <message>
        <source>^b^aMaster pitch</source>
        <translation>^b^aMaster-Tonhöhe</translation>
    </message>
    <message>
        <source>RES</source>
        <translation>RES</translation>
    </message>
    <message>
        <source>^b^aMaster filter resonance</source>
        <translation>^b^aResonanz des Master-Filters</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>CUT</translation>
    </message>
    <message>
        <source>^b^aMaster filter cutoff</source>
        <translation>^b^aCutoff des Master-Filters</translation>
    </message>
    <message>
        <source>Oscilloscope (click: on / off)</source>
        <translation>Oszilloskop (Klick: ein / aus)</translation>
    </message>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>Panning / volume wheels</source>
        <translation>Regler Panorama / Lautstärke</translation>
    </message>
    <message>
        <source>Pitch / mix wheels</source>
        <translation>Regler Tonhöhe / Mix</translation>
    </message>
    <message>
        <source>Keyboard edit (K)</source>
        <translation>Bearbeiten per Klaviatur (K)</translation>
    </message>
    <message>
        <source>Graph edit (G)</source>
        <translation>Grafisch bearbeiten (G)</translation>
    </message>
    <message>
        <source>Start Trackmoor</source>
        <translation>Trackmoor starten</translation>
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
        <translation>Aktivität am MIDI-Eingang</translation>
    </message>
    <message>
        <source>MIDI sync beat</source>
        <translation>MIDI-Sync-Schlag</translation>
    </message>
    <message>
        <source>Osc 1 coarse</source>
        <translation>Osc 1 grob</translation>
    </message>
    <message>
        <source>Osc 2 coarse</source>
        <translation>Osc 2 grob</translation>
    </message>
    <message>
        <source>Osc 1 fine</source>
        <translation>Osc 1 fein</translation>
    </message>
    <message>
        <source>Osc 2 fine</source>
        <translation>Osc 2 fein</translation>
    </message>
    <message>
        <source>Osc 2 pulse width</source>
        <translation>Pulsbreite Osc 2</translation>
    </message>
    <message>
        <source>Synchronize osc 1 &amp; 2</source>
        <translation>Osc 1 &amp; 2 synchronisieren</translation>
    </message>
    <message>
        <source>Osc 1 shape</source>
        <translation>Wellenform Osc 1</translation>
    </message>
    <message>
        <source>Osc 2 shape</source>
        <translation>Wellenform Osc 2</translation>
    </message>
    <message>
        <source>Filter type</source>
        <translation>Filtertyp</translation>
    </message>
    <message>
        <source>Osc mix</source>
        <translation>Osc-Mix</translation>
    </message>
    <message>
        <source>Distortion type</source>
        <translation>Verzerrungstyp</translation>
    </message>
    <message>
        <source>Distortion amount</source>
        <translation>Verzerrungsstärke</translation>
    </message>
    <message>
        <source>Distortion threshold</source>
        <translation>Verzerrungsschwelle</translation>
    </message>
    <message>
        <source>Filter cutoff</source>
        <translation>Filter-Cutoff</translation>
    </message>
    <message>
        <source>Filter resonance</source>
        <translation>Filter-Resonanz</translation>
    </message>
    <message>
        <source>Filter env amount</source>
        <translation>Filter-Hüllkurvenanteil</translation>
    </message>
    <message>
        <source>LFO amount</source>
        <translation>LFO-Stärke</translation>
    </message>
    <message>
        <source>LFO speed</source>
        <translation>LFO-Geschwindigkeit</translation>
    </message>
    <message>
        <source>LFO target</source>
        <translation>LFO-Ziel</translation>
    </message>
    <message>
        <source>LFO shape</source>
        <translation>LFO-Wellenform</translation>
    </message>
    <message>
        <source>Ring modulation</source>
        <translation>Ringmodulation</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>Sustain</source>
        <translation>Sustain</translation>
    </message>
    <message>
        <source>Sustain level</source>
        <translation>Sustain-Pegel</translation>
    </message>
    <message>
        <source>Step gate</source>
        <translation>Schritt-Gate</translation>
    </message>
    <message>
        <source>Delay gain</source>
        <translation>Delay-Pegel</translation>
    </message>
    <message>
        <source>Vol</source>
        <translation>Vol</translation>
    </message>
    <message>
        <source>Reso</source>
        <translation>Reso</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>FM (1›2)</source>
        <translation>FM (1›2)</translation>
    </message>
    <message>
        <source>Error|Wave output is off.</source>
        <translation>Fehler|Die Audioausgabe ist ausgeschaltet.</translation>
    </message>
    <message>
        <source>Error|No wave output device is chosen.</source>
        <translation>Fehler|Es ist kein Audio-Ausgabegerät gewählt.</translation>
    </message>
    <message>
        <source>Could not open MP3 encoding stream...</source>
        <translation>Der MP3-Encoder-Stream konnte nicht geöffnet werden...</translation>
    </message>
    <message>
        <source>MP3 stream closing failed</source>
        <translation>Schließen des MP3-Streams fehlgeschlagen</translation>
    </message>
    <message>
        <source>MP3 encoding failed</source>
        <translation>MP3-Kodierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cannot write the NFO file next to %1</source>
        <translation>Die NFO-Datei neben %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Error|Problems encountered while slicing the sound file.</source>
        <translation>Fehler|Beim Slicen der Audiodatei sind Probleme aufgetreten.</translation>
    </message>
    <message>
        <source>Error|Cannot load %1: its sample rate of %2 Hz is below the lowest a sample may have (%3 Hz).</source>
        <translation>Fehler|%1 kann nicht geladen werden: Die Samplerate von %2 Hz liegt unter dem Minimum für ein Sample (%3 Hz).</translation>
    </message>
    <message>
        <source>Error|Cannot load %1: it is longer than a sample may be (%2 minutes at 44100 Hz).</source>
        <translation>Fehler|%1 kann nicht geladen werden: Die Datei ist länger, als ein Sample sein darf (%2 Minuten bei 44100 Hz).</translation>
    </message>
    <message>
        <source>Loading: %1</source>
        <translation>Wird geladen: %1</translation>
    </message>
    <message>
        <source>Error|Sorry you need the libpcwave.so in order to render this loop.</source>
        <translation>Fehler|Zum Rendern dieses Loops wird leider die libpcwave.so benötigt.</translation>
    </message>
    <message>
        <source>Error|Sorry the version of your libpcwave.so is obsolete. You need a newer one in order to render this PX script.<byte value="xd"/>A newer one comes with every new release of Pulsaro.</source>
        <translation>Fehler|Ihre Version der libpcwave.so ist leider veraltet. Zum Rendern dieses PX-Skripts wird eine neuere benötigt.<byte value="xd"/>Eine neuere liegt jeder neuen Version von Pulsaro bei.</translation>
    </message>
    <message>
        <source>Error|Sorry could not render this PX script due to a problem with the file...</source>
        <translation>Fehler|Dieses PX-Skript konnte wegen eines Problems mit der Datei leider nicht gerendert werden...</translation>
    </message>
    <message>
        <source>Rendering: %1</source>
        <translation>Rendern: %1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Warning|Not every VST plugin has been designed to be freely remote controlled.<byte value="xd"/>Some of them might crash! Use this feature at your own risks...<byte value="xd"/><byte value="xd"/>Note that this only applies to plugins which have their own editor.</source>
        <translation>Warnung|Nicht jedes VST-Plug-in ist für eine freie Fernsteuerung ausgelegt.<byte value="xd"/>Einige könnten abstürzen! Die Verwendung dieser Funktion erfolgt auf eigene Gefahr...<byte value="xd"/><byte value="xd"/>Dies betrifft nur Plug-ins mit eigenem Editor.</translation>
    </message>
    <message>
        <source>Confirm|The current MIDI remote control mapping<byte value="xd"/>
is about to be deleted...</source>
        <translation>Bestätigen|Die aktuelle Zuordnung der MIDI-Fernsteuerung<byte value="xd"/>
wird gelöscht...</translation>
    </message>
    <message>
        <source>No audio input device is available.</source>
        <translation>Es ist kein Audio-Eingabegerät verfügbar.</translation>
    </message>
    <message>
        <source>Error|The audio device &quot;%1&quot; does not run at 44100 Hz.</source>
        <translation>Fehler|Das Audiogerät „%1“ läuft nicht mit 44100 Hz.</translation>
    </message>
    <message>
        <source>Error|Error while opening the audio device &quot;%1&quot;<byte value="xd"/>%2</source>
        <translation>Fehler|Fehler beim Öffnen des Audiogeräts „%1“<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Error|No audio output device is available.</source>
        <translation>Fehler|Es ist kein Audio-Ausgabegerät verfügbar.</translation>
    </message>
    <message>
        <source>Error|The audio device &quot;%1&quot; is not available.</source>
        <translation>Fehler|Das Audiogerät „%1“ ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The JACK server is not running.</source>
        <translation>Der JACK-Server läuft nicht.</translation>
    </message>
    <message>
        <source>The MIDI device &quot;%1&quot; is not available.</source>
        <translation>Das MIDI-Gerät „%1“ ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The JACK MIDI port could not be created.</source>
        <translation>Der JACK-MIDI-Port konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>There is no MIDI system (ALSA sequencer or JACK server) to open a port on.</source>
        <translation>Es gibt kein MIDI-System (ALSA-Sequencer oder JACK-Server), auf dem ein Port geöffnet werden kann.</translation>
    </message>
    <message>
        <source>Error|There is no MIDI system (ALSA sequencer or JACK server) to open a port on.</source>
        <translation>Fehler|Es gibt kein MIDI-System (ALSA-Sequencer oder JACK-Server), auf dem ein Port geöffnet werden kann.</translation>
    </message>
    <message>
        <source>Error|The JACK server is not running.</source>
        <translation>Fehler|Der JACK-Server läuft nicht.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>Error|Sorry but VST 2 plugins are not supported.</source>
        <translation>Fehler|VST-2-Plug-ins werden leider nicht unterstützt.</translation>
    </message>
    <message>
        <source>Error|Sorry but this DirectX filter doesn&apos;t match<byte value="xd"/>any of the formats supported by Pulsaro.</source>
        <translation>Fehler|Dieser DirectX-Filter entspricht leider<byte value="xd"/>keinem der von Pulsaro unterstützten Formate.</translation>
    </message>
    <message>
        <source>Error|Sorry but this DirectX filter couldn&apos;t be loaded.</source>
        <translation>Fehler|Dieser DirectX-Filter konnte leider nicht geladen werden.</translation>
    </message>
    <message>
        <source>Error|Sorry but this plugin couldn&apos;t be loaded:<byte value="xd"/>it crashed while it was being tried out.</source>
        <translation>Fehler|Dieses Plug-in konnte leider nicht geladen werden:<byte value="xd"/>es ist beim Testen abgestürzt.</translation>
    </message>
    <message>
        <source>Error|Sorry but this plugin couldn&apos;t be loaded:<byte value="xd"/>it did not finish loading in time.</source>
        <translation>Fehler|Dieses Plug-in konnte leider nicht geladen werden:<byte value="xd"/>der Ladevorgang wurde nicht rechtzeitig abgeschlossen.</translation>
    </message>
    <message>
        <source>The channel has no sample to save.</source>
        <translation>Der Kanal hat kein Sample, das gespeichert werden könnte.</translation>
    </message>
    <message>
        <source>could not write %1</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Save the song as a project before packing it.</source>
        <translation>Speichern Sie den Song als Projekt, bevor Sie ihn packen.</translation>
    </message>
    <message>
        <source>Warning|This skin is not compatible with this version of Pulsaro...</source>
        <translation>Warnung|Dieser Skin ist mit dieser Version von Pulsaro nicht kompatibel...</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Processing zip file%1</source>
        <translation>ZIP-Datei wird verarbeitet%1</translation>
    </message>
    <message>
        <source>Warning|These samples were not loaded as sound and are not in the package:%1</source>
        <translation>Warnung|Diese Samples wurden nicht als Klang geladen und sind nicht im Paket enthalten:%1</translation>
    </message>
    <message>
        <source>Confirm|Save changes to %1?</source>
        <translation>Bestätigen|Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>Error|This zipped archive would unpack to %1 MB or more, more than a loop package holds: it is not opened.</source>
        <translation>Fehler|Dieses ZIP-Archiv würde entpackt %1 MB oder mehr belegen, mehr als ein Loop-Paket enthält: Es wird nicht geöffnet.</translation>
    </message>
    <message>
        <source>Error|There is not enough free space to unpack this zipped archive (%1 MB needed).</source>
        <translation>Fehler|Es ist nicht genug freier Speicherplatz vorhanden, um dieses ZIP-Archiv zu entpacken (%1 MB benötigt).</translation>
    </message>
    <message>
        <source>Error|%1 is not a file.</source>
        <translation>Fehler|%1 ist keine Datei.</translation>
    </message>
    <message>
        <source>Error|The file doesn&apos;t exist or has been moved.</source>
        <translation>Fehler|Die Datei existiert nicht oder wurde verschoben.</translation>
    </message>
    <message>
        <source>Error|Beat-grid files (.zgr) can&apos;t be opened by this version.</source>
        <translation>Fehler|Beat-Grid-Dateien (.zgr) können mit dieser Version nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Unzipping: %1</source>
        <translation>Entpacken: %1</translation>
    </message>
    <message>
        <source>Error|Couldn&apos;t find any QXP file in this zipped archive.</source>
        <translation>Fehler|In diesem ZIP-Archiv wurde keine QXP-Datei gefunden.</translation>
    </message>
    <message>
        <source>Error|The file is too large to be a QXP file (over %1 MB).</source>
        <translation>Fehler|Die Datei ist zu groß für eine QXP-Datei (über %1 MB).</translation>
    </message>
    <message>
        <source>Error|Error while reading the QXP file<byte value="xd"/>which may be corrupted.</source>
        <translation>Fehler|Fehler beim Lesen der QXP-Datei,<byte value="xd"/>die möglicherweise beschädigt ist.</translation>
    </message>
    <message>
        <source>Loop loaded... (%1 bars)</source>
        <translation>Loop geladen... (%1 Takte)</translation>
    </message>
    <message>
        <source>Master volume %1%</source>
        <translation>Master-Lautstärke %1 %</translation>
    </message>
    <message>
        <source>Shuffle %1%</source>
        <translation>Shuffle %1 %</translation>
    </message>
    <message>
        <source>Master pitch %1 cents</source>
        <translation>Master-Tonhöhe %1 Cent</translation>
    </message>
    <message>
        <source>Master filter resonance %1%</source>
        <translation>Master-Filterresonanz %1 %</translation>
    </message>
    <message>
        <source>Master filter cutoff %1%</source>
        <translation>Master-Filter-Cutoff %1 %</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 cents</source>
        <translation>%1 Cent</translation>
    </message>
    <message>
        <source>%1 cent</source>
        <translation>%1 Cent</translation>
    </message>
    <message>
        <source>Master pitch %1 cent</source>
        <translation>Master-Tonhöhe %1 Cent</translation>
    </message>
    <message>
        <source>Warning|This project needs the %1 plugin which couldn&apos;t be found...</source>
        <translation>Warnung|Dieses Projekt benötigt das Plug-in %1, das nicht gefunden wurde...</translation>
    </message>
    <message>
        <source>Locating: %1</source>
        <translation>Suche: %1</translation>
    </message>
    <message>
        <source>Confirm|The selected channels<byte value="xd"/>
are about to be deleted...</source>
        <translation>Bestätigen|Die ausgewählten Kanäle<byte value="xd"/>
werden gelöscht...</translation>
    </message>
    <message>
        <source>The audio input &quot;%1&quot; does not run at 44100 Hz.</source>
        <translation>Der Audioeingang „%1“ läuft nicht mit 44100 Hz.</translation>
    </message>
    <message>
        <source>Error while opening the audio input &quot;%1&quot;: %2</source>
        <translation>Fehler beim Öffnen des Audioeingangs „%1“: %2</translation>
    </message>
    <message>
        <source>Error|The Hydrogen drum kit archive could not be read: %1</source>
        <translation>Fehler|Das Hydrogen-Drumkit-Archiv konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Error|The Hydrogen drum kit archive holds a link or an entry outside its folder (%1): it is not opened.</source>
        <translation>Fehler|Das Hydrogen-Drumkit-Archiv enthält einen Link oder einen Eintrag außerhalb seines Ordners (%1): Es wird nicht geöffnet.</translation>
    </message>
    <message>
        <source>Error|The file %1 could not be written while unpacking the Hydrogen drum kit.</source>
        <translation>Fehler|Die Datei %1 konnte beim Entpacken des Hydrogen-Drumkits nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Error|This Hydrogen drum kit archive would unpack to %1 MB or more: it is not opened.</source>
        <translation>Fehler|Dieses Hydrogen-Drumkit-Archiv würde entpackt %1 MB oder mehr belegen: Es wird nicht geöffnet.</translation>
    </message>
    <message>
        <source>Error|There is not enough free space to unpack this Hydrogen drum kit archive (%1 MB needed).</source>
        <translation>Fehler|Es ist nicht genug freier Speicher vorhanden, um dieses Hydrogen-Drumkit-Archiv zu entpacken (%1 MB benötigt).</translation>
    </message>
    <message>
        <source>Sequence beyond 512 bars: %1 groups</source>
        <translation>Sequenz über 512 Takte hinaus: %1 Gruppen</translation>
    </message>
    <message>
        <source>Group lengths: %1 groups lengthened to bars of %2 steps</source>
        <translation>Gruppenlängen: %1 Gruppen auf Takte von %2 Schritten verlängert</translation>
    </message>
    <message>
        <source>Swing</source>
        <translation>Swing</translation>
    </message>
    <message>
        <source>Humanize (time, velocity)</source>
        <translation>Humanisieren (Timing, Anschlagstärke)</translation>
    </message>
    <message>
        <source>Timing: %1 notes moved to the nearest step</source>
        <translation>Timing: %1 Noten auf den nächsten Schritt verschoben</translation>
    </message>
    <message>
        <source>Notes of unknown instruments or outside their pattern: %1</source>
        <translation>Noten unbekannter Instrumente oder außerhalb ihres Patterns: %1</translation>
    </message>
    <message>
        <source>Notes on a step already taken: %1 (the louder kept)</source>
        <translation>Noten auf einem bereits belegten Schritt: %1 (die lautere behalten)</translation>
    </message>
    <message>
        <source>Lead and lag: %1 notes</source>
        <translation>Vorlauf und Verzögerung: %1 Noten</translation>
    </message>
    <message>
        <source>Probability: %1 notes</source>
        <translation>Wahrscheinlichkeit: %1 Noten</translation>
    </message>
    <message>
        <source>Note lengths and note-offs: %1 notes</source>
        <translation>Notenlängen und Note-offs: %1 Noten</translation>
    </message>
    <message>
        <source>Pitch beyond one octave: %1 notes</source>
        <translation>Tonhöhe über eine Oktave hinaus: %1 Noten</translation>
    </message>
    <message>
        <source>Patterns beyond pattern 999: %1</source>
        <translation>Pattern nach Pattern 999: %1</translation>
    </message>
    <message>
        <source>%1 more problems</source>
        <translation>%1 weitere Probleme</translation>
    </message>
    <message>
        <source>Error|%1 could not be read as a Hydrogen song or kit.</source>
        <translation>Fehler|%1 konnte nicht als Hydrogen-Song oder -Kit gelesen werden.</translation>
    </message>
    <message>
        <source>Instruments beyond the channel limit: %1</source>
        <translation>Instrumente über die Kanalgrenze hinaus: %1</translation>
    </message>
    <message>
        <source>Velocity layers (one sample used): %1 instruments</source>
        <translation>Anschlagschichten (ein Sample verwendet): %1 Instrumente</translation>
    </message>
    <message>
        <source>Effect sends: %1 instruments</source>
        <translation>Effekt-Sends: %1 Instrumente</translation>
    </message>
    <message>
        <source>Extra components: %1 instruments</source>
        <translation>Zusätzliche Komponenten: %1 Instrumente</translation>
    </message>
    <message>
        <source>Filters: %1 instruments</source>
        <translation>Filter: %1 Instrumente</translation>
    </message>
    <message>
        <source>Random pitch: %1 instruments</source>
        <translation>Zufällige Tonhöhe: %1 Instrumente</translation>
    </message>
    <message>
        <source>Mute groups beyond 99: %1 instruments</source>
        <translation>Mute-Gruppen über 99 hinaus: %1 Instrumente</translation>
    </message>
    <message>
        <source>Samples: %1 instruments without one</source>
        <translation>Samples: %1 Instrumente ohne Sample</translation>
    </message>
    <message>
        <source>Instrument pitch: %1 instruments</source>
        <translation>Instrumententonhöhe: %1 Instrumente</translation>
    </message>
    <message>
        <source>Tempo: doubled to %1 for 32nd-note steps</source>
        <translation>Tempo: auf %1 verdoppelt für Schritte in 32steln</translation>
    </message>
    <message>
        <source>Tempo: limited to %1</source>
        <translation>Tempo: auf %1 begrenzt</translation>
    </message>
    <message>
        <source>Error|%1 is too big for a Hydrogen song.</source>
        <translation>Fehler|%1 ist zu groß für einen Hydrogen-Song.</translation>
    </message>
    <message>
        <source>Error|The file is not a Hydrogen drum kit.</source>
        <translation>Fehler|Die Datei ist kein Hydrogen-Drumkit.</translation>
    </message>
    <message>
        <source>Error|There is no temporary folder to unpack the Hydrogen drum kit into.</source>
        <translation>Fehler|Es gibt keinen temporären Ordner, in den das Hydrogen-Drumkit entpackt werden kann.</translation>
    </message>
    <message>
        <source>Error|No Hydrogen drum kit (drumkit.xml) was found there.</source>
        <translation>Fehler|Dort wurde kein Hydrogen-Drumkit (drumkit.xml) gefunden.</translation>
    </message>
    <message>
        <source>Error|The drum kit %1 could not be read (over %2 MB or unreadable).</source>
        <translation>Fehler|Das Drumkit %1 konnte nicht gelesen werden (über %2 MB oder unlesbar).</translation>
    </message>
    <message>
        <source>The song&apos;s sequence names a pattern it doesn&apos;t hold: %1</source>
        <translation>Die Abfolge des Songs nennt ein Pattern, das er nicht enthält: %1</translation>
    </message>
    <message>
        <source>Error|The file is not a Hydrogen song.</source>
        <translation>Fehler|Die Datei ist kein Hydrogen-Song.</translation>
    </message>
    <message>
        <source>The sample of the instrument %1 was not found: %2</source>
        <translation>Das Sample des Instruments %1 wurde nicht gefunden: %2</translation>
    </message>
    <message>
        <source>Error|The file is too large to be a Hydrogen file (over %1 MB).</source>
        <translation>Fehler|Die Datei ist zu groß für eine Hydrogen-Datei (über %1 MB).</translation>
    </message>
    <message>
        <source>Error|The file is not readable XML (%1 at byte %2): it may be damaged.</source>
        <translation>Fehler|Die Datei ist kein lesbares XML (%1 bei Byte %2): Sie ist möglicherweise beschädigt.</translation>
    </message>
    <message>
        <source>Hydrogen songs and kits (*.h2song *.h2drumkit drumkit.xml)</source>
        <translation>Hydrogen-Songs und -Kits (*.h2song *.h2drumkit drumkit.xml)</translation>
    </message>
    <message>
        <source>Hydrogen kits</source>
        <translation>Hydrogen-Kits</translation>
    </message>
    <message>
        <source>(none installed)</source>
        <translation>(keine installiert)</translation>
    </message>
    <message>
        <source>Open Hydrogen kit...</source>
        <translation>Hydrogen-Kit öffnen...</translation>
    </message>
    <message>
        <source>Open Hydrogen kit</source>
        <translation>Hydrogen-Kit öffnen</translation>
    </message>
    <message>
        <source>Hydrogen kits (drumkit.xml *.h2drumkit)</source>
        <translation>Hydrogen-Kits (drumkit.xml *.h2drumkit)</translation>
    </message>
    <message>
        <source>Not carried over: %1</source>
        <translation>Nicht übernommen: %1</translation>
    </message>
    <message>
        <source>Error|Hydrogen songs and kits can&apos;t be opened by this version.</source>
        <translation>Fehler|Diese Version kann keine Hydrogen-Songs und -Kits öffnen.</translation>
    </message>
    <message>
        <source> min</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source>While the song has unsaved changes, a copy is kept this often to be restored after a crash</source>
        <translation>Solange der Song ungespeicherte Änderungen hat, wird in diesem Abstand eine Kopie angelegt, die nach einem Absturz wiederhergestellt werden kann</translation>
    </message>
    <message>
        <source>Autosave every</source>
        <translation>Automatisch speichern alle</translation>
    </message>
    <message>
        <source>Autosave failed: %1</source>
        <translation>Automatisches Speichern fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>an untitled song</source>
        <translation>ein unbenannter Song</translation>
    </message>
    <message>
        <source>Recover unsaved changes</source>
        <translation>Ungespeicherte Änderungen wiederherstellen</translation>
    </message>
    <message>
        <source>Pulsaro ended unexpectedly while %1 had unsaved changes. A copy was autosaved at %2.</source>
        <translation>Pulsaro wurde unerwartet beendet, während %1 ungespeicherte Änderungen hatte. Um %2 wurde automatisch eine Kopie gespeichert.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Restored the autosaved copy of %1: save it to keep it</source>
        <translation>Automatisch gespeicherte Kopie von %1 wiederhergestellt: speichern, um sie zu behalten</translation>
    </message>
    <message>
        <source>The session manager refused Pulsaro: %1</source>
        <translation>Der Sitzungsmanager hat Pulsaro abgelehnt: %1</translation>
    </message>
    <message>
        <source>The session path %1 is no absolute folder name.</source>
        <translation>Der Sitzungspfad %1 ist kein absoluter Ordnername.</translation>
    </message>
    <message>
        <source>Could not create the session folder %1: %2</source>
        <translation>Der Sitzungsordner %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>Started a new song in %1</source>
        <translation>Neuer Song in %1 begonnen</translation>
    </message>
    <message>
        <source>No session is open.</source>
        <translation>Es ist keine Sitzung geöffnet.</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>NSM_URL is no OSC address: %1</source>
        <translation>NSM_URL ist keine OSC-Adresse: %1</translation>
    </message>
    <message>
        <source>No port for the session manager&apos;s messages.</source>
        <translation>Kein Port für die Nachrichten des Sitzungsmanagers.</translation>
    </message>
    <message>
        <source>The session client&apos;s thread did not start.</source>
        <translation>Der Thread des Sitzungsclients ist nicht gestartet.</translation>
    </message>
    <message>
        <source>follow</source>
        <translation>folgen</translation>
    </message>
    <message>
        <source>lead</source>
        <translation>führen</translation>
    </message>
    <message>
        <source>Sync to JACK transport</source>
        <translation>Mit JACK-Transport synchronisieren</translation>
    </message>
    <message>
        <source>The JACK transport client could not be started.</source>
        <translation>Der JACK-Transport-Client konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Buffer length (Auto: %1 frames, %2ms)</source>
        <translation>Pufferlänge (automatisch: %1 Frames, %2 ms)</translation>
    </message>
    <message>
        <source>Buffer length (Auto)</source>
        <translation>Pufferlänge (automatisch)</translation>
    </message>
    <message>
        <source>Error|The JACK server refused the audio output to &quot;%1&quot;.</source>
        <translation>Error|Der JACK-Server hat die Audioausgabe an „%1“ abgelehnt.</translation>
    </message>
</context>
<context>
    <name>ui::Lang</name>
    <message>
        <source>Looking for samples</source>
        <translation>Suche nach Samples</translation>
    </message>
    <message>
        <source>Search canceled</source>
        <translation>Suche abgebrochen</translation>
    </message>
    <message>
        <source>Found %1 files</source>
        <translation>%1 Dateien gefunden</translation>
    </message>
</context>
</TS>
