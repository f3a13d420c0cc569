<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Pulsaro</name>
    <message>
        <source>Echoes</source>
        <translation>Echo&apos;s</translation>
    </message>
    <message>
        <source>Delay feedback</source>
        <translation>Delay-feedback</translation>
    </message>
    <message>
        <source>Delay panning</source>
        <translation>Delay-panning</translation>
    </message>
    <message>
        <source>Delay pitch</source>
        <translation>Delay-toonhoogte</translation>
    </message>
    <message>
        <source>Delay resonance</source>
        <translation>Delay-resonantie</translation>
    </message>
    <message>
        <source>Delay cutoff</source>
        <translation>Delay-cutoff</translation>
    </message>
    <message>
        <source>Delay number of echoes</source>
        <translation>Aantal echo&apos;s</translation>
    </message>
    <message>
        <source>Delay steps</source>
        <translation>Delay-stappen</translation>
    </message>
    <message>
        <source>Shuffled</source>
        <translation>Met shuffle</translation>
    </message>
    <message>
        <source>The echoes follow the song&apos;s shuffle</source>
        <translation>De echo&apos;s volgen de shuffle van de song</translation>
    </message>
    <message>
        <source>Ping pong</source>
        <translation>Pingpong</translation>
    </message>
    <message>
        <source>The echoes bounce between left and right</source>
        <translation>De echo&apos;s kaatsen heen en weer tussen links en rechts</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Verschuiving</translation>
    </message>
    <message>
        <source>Shift </source>
        <translation>Verschuiving </translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanaal</translation>
    </message>
    <message>
        <source>The MIDI channel the notes and settings of this channel go out on</source>
        <translation>Het MIDI-kanaal waarop de noten en instellingen van dit kanaal uitgaan</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Noot</translation>
    </message>
    <message>
        <source>none</source>
        <translation>geen</translation>
    </message>
    <message>
        <source>The note sent for this channel&apos;s steps (none: no MIDI output)</source>
        <translation>De noot die voor de stappen van dit kanaal wordt verstuurd (geen: geen MIDI-uitvoer)</translation>
    </message>
    <message>
        <source>Click a number to send this note</source>
        <translation>Klik op een nummer om deze noot te versturen</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programma</translation>
    </message>
    <message>
        <source>Program change sent at song start (none: not sent)</source>
        <translation>Programmawissel die bij de start van de song wordt verstuurd (geen: niet verstuurd)</translation>
    </message>
    <message>
        <source>Bank select sent at song start (none: not sent)</source>
        <translation>Bankselectie die bij de start van de song wordt verstuurd (geen: niet verstuurd)</translation>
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
        <translation>Beginwaarden van controllers</translation>
    </message>
    <message>
        <source>The controller number whose start value is shown</source>
        <translation>Het nummer van de controller waarvan de beginwaarde wordt getoond</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>niet verstuurd</translation>
    </message>
    <message>
        <source>The value sent for this controller at song start</source>
        <translation>De waarde die voor deze controller bij de start van de song wordt verstuurd</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>set to</source>
        <translation>ingesteld op</translation>
    </message>
    <message>
        <source>Note (%1)</source>
        <translation>Noot (%1)</translation>
    </message>
    <message>
        <source>Note (none)</source>
        <translation>Noot (geen)</translation>
    </message>
    <message>
        <source>Mix with</source>
        <translation>Mixen met</translation>
    </message>
    <message>
        <source>Random with</source>
        <translation>Willekeurig met</translation>
    </message>
    <message>
        <source>The &quot;Mix&quot; step row sends this share of each note to that channel.</source>
        <translation>De staprij &quot;Mix&quot; stuurt dit deel van elke noot naar dat kanaal.</translation>
    </message>
    <message>
        <source>Each note plays on this channel or one of the selected ones, at random. A right click turns an entry on or off.</source>
        <translation>Elke noot speelt willekeurig op dit kanaal of op een van de geselecteerde kanalen. Een rechtsklik zet een item aan of uit.</translation>
    </message>
    <message>
        <source>This channel always takes its share of the notes</source>
        <translation>Dit kanaal krijgt altijd zijn deel van de noten</translation>
    </message>
    <message>
        <source>Keys Q to ] play the notes F#4 to F5 on this channel, Enter plays the sample once</source>
        <translation>De toetsen Q tot ] spelen de noten F#4 tot F5 op dit kanaal, Enter speelt de sample één keer</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Stemming</translation>
    </message>
    <message>
        <source>Pitchable</source>
        <translation>Transponeerbaar</translation>
    </message>
    <message>
        <source>The channel follows the song&apos;s main pitch and the step keys</source>
        <translation>Het kanaal volgt de hoofdtoonhoogte van de song en de toetsen van de stappen</translation>
    </message>
    <message>
        <source>Fine tune</source>
        <translation>Fijnstemming</translation>
    </message>
    <message>
        <source>Synthora preset</source>
        <translation>Synthora-preset</translation>
    </message>
    <message>
        <source>Use riff</source>
        <translation>Riff gebruiken</translation>
    </message>
    <message>
        <source>Import the riff from the preset too</source>
        <translation>Ook de riff uit de preset importeren</translation>
    </message>
    <message>
        <source>Riff tempo</source>
        <translation>Rifftempo</translation>
    </message>
    <message>
        <source>%1 BPM</source>
        <translation>%1 BPM</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Toetsenbord</translation>
    </message>
    <message>
        <source>Middle note</source>
        <translation>Middelste noot</translation>
    </message>
    <message>
        <source>Synthora note</source>
        <translation>Synthora-noot</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>Middle note: C5 (60); Synthora note: the preset&apos;s own note</source>
        <translation>Middelste noot: C5 (60); Synthora-noot: de eigen noot van de preset</translation>
    </message>
    <message>
        <source>Cut which group?</source>
        <translation>Welke groep afkappen?</translation>
    </message>
    <message>
        <source>Cut by which group?</source>
        <translation>Afgekapt door welke groep?</translation>
    </message>
    <message>
        <source>Stretch to match the tempo</source>
        <translation>Uitrekken naar het tempo</translation>
    </message>
    <message>
        <source>Use loop points</source>
        <translation>Looppunten gebruiken</translation>
    </message>
    <message>
        <source>Ping pong loop</source>
        <translation>Pingpong-loop</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Omkeren</translation>
    </message>
    <message>
        <source>Reverse stereo</source>
        <translation>Stereo omkeren</translation>
    </message>
    <message>
        <source>Fade left to right</source>
        <translation>Fade van links naar rechts</translation>
    </message>
    <message>
        <source>First effect</source>
        <translation>Eerste effect</translation>
    </message>
    <message>
        <source>Second effect mix</source>
        <translation>Tweede effect: mix</translation>
    </message>
    <message>
        <source>Second effect sine</source>
        <translation>Tweede effect: sinus</translation>
    </message>
    <message>
        <source>Third effect (phaser)</source>
        <translation>Derde effect (phaser)</translation>
    </message>
    <message>
        <source>Stereo delay</source>
        <translation>Stereovertraging</translation>
    </message>
    <message>
        <source>Cutoff</source>
        <translation>Cutoff</translation>
    </message>
    <message>
        <source>Resonance</source>
        <translation>Resonantie</translation>
    </message>
    <message>
        <source>Preamp</source>
        <translation>Voorversterker</translation>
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
        <translation>Galm</translation>
    </message>
    <message>
        <source>Fade out time</source>
        <translation>Uitfadetijd</translation>
    </message>
    <message>
        <source>Load sample...</source>
        <translation>Sample laden...</translation>
    </message>
    <message>
        <source>Load one or more samples into this channel and the ones after it</source>
        <translation>Laadt een of meer samples in dit kanaal en de kanalen erna</translation>
    </message>
    <message>
        <source>Recently loaded samples</source>
        <translation>Onlangs geladen samples</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effecten</translation>
    </message>
    <message>
        <source>Filter and envelope</source>
        <translation>Filter en envelop</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Large stereo</source>
        <translation>Groot stereo</translation>
    </message>
    <message>
        <source>Reverb type</source>
        <translation>Galmtype</translation>
    </message>
    <message>
        <source>Reverb type </source>
        <translation>Galmtype </translation>
    </message>
    <message>
        <source>cut itself</source>
        <translation>kapt zichzelf af</translation>
    </message>
    <message>
        <source>A new note of this channel cuts the one still playing</source>
        <translation>Een nieuwe noot van dit kanaal kapt de noot af die nog klinkt</translation>
    </message>
    <message>
        <source>Lengths</source>
        <translation>Lengtes</translation>
    </message>
    <message>
        <source>Stretch to a length</source>
        <translation>Uitrekken tot een lengte</translation>
    </message>
    <message>
        <source>No stretching</source>
        <translation>Niet uitrekken</translation>
    </message>
    <message>
        <source>4 dots</source>
        <translation>4 stappen</translation>
    </message>
    <message>
        <source>8 dots</source>
        <translation>8 stappen</translation>
    </message>
    <message>
        <source>1 pattern</source>
        <translation>1 patroon</translation>
    </message>
    <message>
        <source>2 patterns</source>
        <translation>2 patronen</translation>
    </message>
    <message>
        <source>4 patterns</source>
        <translation>4 patronen</translation>
    </message>
    <message>
        <source>8 patterns</source>
        <translation>8 patronen</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Afspelen</translation>
    </message>
    <message>
        <source>Loop and direction</source>
        <translation>Loop en richting</translation>
    </message>
    <message>
        <source>Supported sound file (*.wav *.xi *.px *.syn *.flac *.ogg *.mp3)</source>
        <translation>Ondersteund geluidsbestand (*.wav *.xi *.px *.syn *.flac *.ogg *.mp3)</translation>
    </message>
    <message>
        <source>Microsoft wave file (*.wav)</source>
        <translation>Microsoft WAV-bestand (*.wav)</translation>
    </message>
    <message>
        <source>FT2 instrument file (*.xi)</source>
        <translation>FT2-instrumentbestand (*.xi)</translation>
    </message>
    <message>
        <source>Percoda file (*.px)</source>
        <translation>Percoda-bestand (*.px)</translation>
    </message>
    <message>
        <source>Synthora file (*.syn)</source>
        <translation>Synthora-bestand (*.syn)</translation>
    </message>
    <message>
        <source>FLAC file (*.flac)</source>
        <translation>FLAC-bestand (*.flac)</translation>
    </message>
    <message>
        <source>Ogg Vorbis file (*.ogg)</source>
        <translation>Ogg Vorbis-bestand (*.ogg)</translation>
    </message>
    <message>
        <source>MP3 file (*.mp3)</source>
        <translation>MP3-bestand (*.mp3)</translation>
    </message>
    <message>
        <source>Channel settings</source>
        <translation>Kanaalinstellingen</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(geen)</translation>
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
        <translation>  (%1 naar %2)</translation>
    </message>
    <message>
        <source>  (no replacing)</source>
        <translation>  (zonder vervanging)</translation>
    </message>
    <message>
        <source>Draw events</source>
        <translation>Gebeurtenissen tekenen</translation>
    </message>
    <message>
        <source>Delete events</source>
        <translation>Gebeurtenissen verwijderen</translation>
    </message>
    <message>
        <source>Interpolate between events</source>
        <translation>Tussen gebeurtenissen interpoleren</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Tekenen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Interpolate</source>
        <translation>Interpoleren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Piano roll</source>
        <translation>Pianorol</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Gebeurtenissen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>K&amp;nippen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiëren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Plakken</translation>
    </message>
    <message>
        <source>&amp;Delete all</source>
        <translation>Alles &amp;verwijderen</translation>
    </message>
    <message>
        <source>&amp;LFO</source>
        <translation>&amp;LFO</translation>
    </message>
    <message>
        <source>&amp;Snap</source>
        <translation>&amp;Uitlijnen</translation>
    </message>
    <message>
        <source>&amp;Tick</source>
        <translation>&amp;Tick</translation>
    </message>
    <message>
        <source>&amp;Note</source>
        <translation>&amp;Noot</translation>
    </message>
    <message>
        <source>&amp;Bar</source>
        <translation>&amp;Maat</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>&amp;Auto</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Instellingen</translation>
    </message>
    <message>
        <source>Grid &amp;color...</source>
        <translation>Rasterk&amp;leur...</translation>
    </message>
    <message>
        <source>Grid color</source>
        <translation>Rasterkleur</translation>
    </message>
    <message>
        <source>&amp;Raster effect</source>
        <translation>&amp;Rastereffect</translation>
    </message>
    <message>
        <source>&amp;Zoom on selection</source>
        <translation>&amp;Zoomen op selectie</translation>
    </message>
    <message>
        <source>Saw</source>
        <translation>Zaagtand</translation>
    </message>
    <message>
        <source>Rise</source>
        <translation>Stijgend</translation>
    </message>
    <message>
        <source>Sine</source>
        <translation>Sinus</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Blok</translation>
    </message>
    <message>
        <source>Synchronize osc 1 &amp;&amp; 2</source>
        <translation>Osc 1 &amp;&amp; 2 synchroniseren</translation>
    </message>
    <message>
        <source>Oscillator 1 restarts when oscillator 2 wraps</source>
        <translation>Oscillator 1 herstart wanneer oscillator 2 een nieuwe cyclus begint</translation>
    </message>
    <message>
        <source>Oscillator 1</source>
        <translation>Oscillator 1</translation>
    </message>
    <message>
        <source>Oscillator 2</source>
        <translation>Oscillator 2</translation>
    </message>
    <message>
        <source>Mixing</source>
        <translation>Mixen</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Low-pass 2-pole</source>
        <translation>Laagdoorlaat 2-polig</translation>
    </message>
    <message>
        <source>Low-pass 4-pole</source>
        <translation>Laagdoorlaat 4-polig</translation>
    </message>
    <message>
        <source>High-pass</source>
        <translation>Hoogdoorlaat</translation>
    </message>
    <message>
        <source>Band-pass</source>
        <translation>Banddoorlaat</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Uit</translation>
    </message>
    <message>
        <source>Envelope</source>
        <translation>Envelop</translation>
    </message>
    <message>
        <source>LFO</source>
        <translation>LFO</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Toonhoogte</translation>
    </message>
    <message>
        <source>Osc 1 pulse width</source>
        <translation>Pulsbreedte osc 1</translation>
    </message>
    <message>
        <source>Soft square</source>
        <translation>Zacht blok</translation>
    </message>
    <message>
        <source>Distortion</source>
        <translation>Vervorming</translation>
    </message>
    <message>
        <source>Curve 1</source>
        <translation>Curve 1</translation>
    </message>
    <message>
        <source>Curve 2</source>
        <translation>Curve 2</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Uitgang</translation>
    </message>
    <message>
        <source>Load &amp;oscillator shape...</source>
        <translation>&amp;Oscillatorvorm laden...</translation>
    </message>
    <message>
        <source>Events - LFO</source>
        <translation>Gebeurtenissen - LFO</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Einde</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Begin</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Waarde</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereik</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Snelheid</translation>
    </message>
    <message>
        <source>Use ending</source>
        <translation>Einde gebruiken</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Vorm</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Driehoek</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Fase</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 tot %2</translation>
    </message>
    <message>
        <source>The time range the wave fills</source>
        <translation>Het tijdbereik dat de golf vult</translation>
    </message>
    <message>
        <source>A cycle of %1 ticks</source>
        <translation>Een cyclus van %1 ticks</translation>
    </message>
    <message>
        <source>The plug-in shows its own window</source>
        <translation>De plug-in toont zijn eigen venster</translation>
    </message>
    <message>
        <source>Pattern %1 name</source>
        <translation>Naam van patroon %1</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Rij</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Midden</translation>
    </message>
    <message>
        <source>%1% left</source>
        <translation>%1% links</translation>
    </message>
    <message>
        <source>%1% right</source>
        <translation>%1% rechts</translation>
    </message>
    <message>
        <source>Pitch %1 cent</source>
        <translation>Toonhoogte %1 cent</translation>
    </message>
    <message>
        <source>Pitch %1 cents</source>
        <translation>Toonhoogte %1 cent</translation>
    </message>
    <message>
        <source>Shift %1</source>
        <translation>Verschuiving %1</translation>
    </message>
    <message>
        <source>%1 %2/%3</source>
        <translation>%1 %2/%3</translation>
    </message>
    <message>
        <source>Kestrel slides</source>
        <translation>Kestrel-glijdingen</translation>
    </message>
    <message>
        <source>Pattern %1</source>
        <translation>Patroon %1</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>Playlist options</source>
        <translation>Playlistopties</translation>
    </message>
    <message>
        <source>&amp;Insert bar</source>
        <translation>Maat &amp;invoegen</translation>
    </message>
    <message>
        <source>&amp;Remove bar</source>
        <translation>Maat ve&amp;rwijderen</translation>
    </message>
    <message>
        <source>&amp;Stay on top</source>
        <translation>Altijd &amp;bovenaan</translation>
    </message>
    <message>
        <source>&amp;Center grid</source>
        <translation>Raster &amp;centreren</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message>
        <source>pattern %1</source>
        <translation>patroon %1</translation>
    </message>
    <message>
        <source>Bar %1  %2</source>
        <translation>Maat %1  %2</translation>
    </message>
    <message>
        <source>Bar %1</source>
        <translation>Maat %1</translation>
    </message>
    <message>
        <source>Plugin options</source>
        <translation>Plug-in-opties</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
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
        <translation>Opent de eigen editor van de plug-in (indien aanwezig)</translation>
    </message>
    <message>
        <source>&amp;Link to MIDI controllers...</source>
        <translation>&amp;Koppelen aan MIDI-controllers...</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>Omhoog &amp;verplaatsen</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>Omlaag ve&amp;rplaatsen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Over</translation>
    </message>
    <message>
        <source>An error occured while setting up the audio capture.

Your sound card may not meet the requirements for sound capture, or another audio application holds the device. If so, switch on that application&apos;s option to close its audio device automatically.</source>
        <translation>Er is een fout opgetreden bij het voorbereiden van de audio-opname.

Mogelijk is je geluidskaart niet geschikt voor opnemen, of houdt een andere audiotoepassing het apparaat bezet. Zet in dat geval de optie van die toepassing aan die haar audioapparaat automatisch vrijgeeft.</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>record</source>
        <translation>opnemen</translation>
    </message>
    <message>
        <source>listen to</source>
        <translation>beluisteren</translation>
    </message>
    <message>
        <source>save to disk</source>
        <translation>op schijf opslaan</translation>
    </message>
    <message>
        <source>wave editor</source>
        <translation>golfvormeditor</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>annuleren</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Lengte:</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Probleem</translation>
    </message>
    <message>
        <source>%1 (don&apos;t forget to save your sample to disk)</source>
        <translation>%1 (vergeet je sample niet op schijf op te slaan)</translation>
    </message>
    <message>
        <source>Save your recorded sample as</source>
        <translation>Opgenomen sample opslaan als</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>WAV-bestanden (*.wav)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Quick recording box</source>
        <translation>Snelle opname</translation>
    </message>
    <message>
        <source> QXP loop files</source>
        <translation> QXP-loopbestanden</translation>
    </message>
    <message>
        <source>Sample browser</source>
        <translation>Samplebrowser</translation>
    </message>
    <message>
        <source>Clearing</source>
        <translation>Wissen</translation>
    </message>
    <message>
        <source>Hold the left button to listen; drag to take the sample file to another program</source>
        <translation>Houd de linkerknop ingedrukt om te luisteren; sleep om het samplebestand naar een ander programma te brengen</translation>
    </message>
    <message>
        <source>No sample: load one or drop a file here</source>
        <translation>Geen sample: laad er een of zet hier een bestand neer</translation>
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
        <translation>loop</translation>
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
        <translation>TOONHOOGTE</translation>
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
        <translation>Ondersteund geluidsbestand (*.wav *.flac *.ogg *.mp3 *.xi *.px *.syn)</translation>
    </message>
    <message>
        <source>^b^aChannel volume</source>
        <translation>^b^aKanaalvolume</translation>
    </message>
    <message>
        <source>^b^aChannel panning</source>
        <translation>^b^aKanaalpanning</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Panning</source>
        <translation>Panning</translation>
    </message>
    <message>
        <source>FX Track (plugin) </source>
        <translation>FX-spoor (plug-in) </translation>
    </message>
    <message>
        <source>FX Track (plugin) |Right click opens the effects of this track</source>
        <translation>FX-spoor (plug-in) |Rechtsklik opent de effecten van dit spoor</translation>
    </message>
    <message>
        <source>Channel options</source>
        <translation>Kanaalopties</translation>
    </message>
    <message>
        <source>Channel &amp;color...</source>
        <translation>Kanaal&amp;kleur...</translation>
    </message>
    <message>
        <source>&amp;Save modified sample as...</source>
        <translation>Gewijzigde sample op&amp;slaan als...</translation>
    </message>
    <message>
        <source>&amp;Record new sample...</source>
        <translation>Nieuwe sample &amp;opnemen...</translation>
    </message>
    <message>
        <source>Re&amp;load sample</source>
        <translation>Sample opnieuw &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Load Kestrel state...</source>
        <translation>Kestrel-status l&amp;aden...</translation>
    </message>
    <message>
        <source>Save &amp;Kestrel state as...</source>
        <translation>&amp;Kestrel-status opslaan als...</translation>
    </message>
    <message>
        <source>&amp;Interpolate all Kestrel events</source>
        <translation>Alle Kestrel-gebeurtenissen &amp;interpoleren</translation>
    </message>
    <message>
        <source>Channel settings - %1</source>
        <translation>Kanaalinstellingen - %1</translation>
    </message>
    <message>
        <source>Channel color</source>
        <translation>Kanaalkleur</translation>
    </message>
    <message>
        <source>Wave file (*.wav)</source>
        <translation>WAV-bestand (*.wav)</translation>
    </message>
    <message>
        <source>Save Kestrel state</source>
        <translation>Kestrel-status opslaan</translation>
    </message>
    <message>
        <source>Kestrel state (*.kst)</source>
        <translation>Kestrel-status (*.kst)</translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation>Kan %1 niet schrijven.</translation>
    </message>
    <message>
        <source>Load Kestrel state</source>
        <translation>Kestrel-status laden</translation>
    </message>
    <message>
        <source>Cannot read %1.</source>
        <translation>Kan %1 niet lezen.</translation>
    </message>
    <message>
        <source>Plugins of %1</source>
        <translation>Plug-ins van %1</translation>
    </message>
    <message>
        <source>Show it on open</source>
        <translation>Tonen bij openen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Info (you can paste any RTF data (like bitmaps) too)</source>
        <translation>Info (je kunt ook RTF-gegevens plakken, zoals afbeeldingen)</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Pattern length</source>
        <translation>Patroonlengte</translation>
    </message>
    <message>
        <source>Repeat block (visual)</source>
        <translation>Herhalingsblok (visueel)</translation>
    </message>
    <message>
        <source>Timebase (PPQ)</source>
        <translation>Tijdbasis (PPQ)</translation>
    </message>
    <message>
        <source>Kestrel delay line</source>
        <translation>Kestrel-delaylijn</translation>
    </message>
    <message>
        <source>Delay volume</source>
        <translation>Delay-volume</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Geluid</translation>
    </message>
    <message>
        <source>Logarithmic levels</source>
        <translation>Logaritmische niveaus</translation>
    </message>
    <message>
        <source>For more realistic envelopes</source>
        <translation>Voor realistischere envelopes</translation>
    </message>
    <message>
        <source>Song settings</source>
        <translation>Songinstellingen</translation>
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
        <translation>Samples zoeken</translation>
    </message>
    <message>
        <source>Search canceled</source>
        <translation>Zoeken geannuleerd</translation>
    </message>
    <message>
        <source>Found %1 files</source>
        <translation>%1 bestanden gevonden</translation>
    </message>
    <message>
        <source>How many bars is this loop made of?</source>
        <translation>Uit hoeveel maten bestaat deze loop?</translation>
    </message>
    <message>
        <source>1 bar</source>
        <translation>1 maat</translation>
    </message>
    <message>
        <source>%1 bars</source>
        <translation>%1 maten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Mute (right click: solo)</source>
        <translation>Dempen (rechtsklik: solo)</translation>
    </message>
    <message>
        <source>Select (right click: add to the selection)</source>
        <translation>Selecteren (rechtsklik: aan de selectie toevoegen)</translation>
    </message>
    <message>
        <source>^b^aVolume</source>
        <translation>^b^aVolume</translation>
    </message>
    <message>
        <source>^b^aPanning</source>
        <translation>^b^aPanning</translation>
    </message>
    <message>
        <source>CPU usage (click: refresh faster or slower)</source>
        <translation>CPU-belasting (klik: sneller of trager verversen)</translation>
    </message>
    <message>
        <source> (%1 samples)</source>
        <translation> (%1 samples)</translation>
    </message>
    <message>
        <source>Find VST plugins in:</source>
        <translation>VST-plug-ins zoeken in:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Bladeren...</translation>
    </message>
    <message>
        <source>Find samples in:</source>
        <translation>Samples zoeken in:</translation>
    </message>
    <message>
        <source>Path to add to the sample browser</source>
        <translation>Pad om aan de samplebrowser toe te voegen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Choose the folder of the selected row</source>
        <translation>Kies de map van de geselecteerde rij</translation>
    </message>
    <message>
        <source>Double-click a row to choose its folder; the sample browser lists these folders.</source>
        <translation>Dubbelklik op een rij om de map te kiezen; de samplebrowser toont deze mappen.</translation>
    </message>
    <message>
        <source>Select a directory</source>
        <translation>Kies een map</translation>
    </message>
    <message>
        <source>Select the directory where your VST plugins are located...</source>
        <translation>Kies de map waarin uw VST-plug-ins staan...</translation>
    </message>
    <message>
        <source>Change browser directory</source>
        <translation>Browsermap wijzigen</translation>
    </message>
    <message>
        <source>Select a directory where to browse for samples...</source>
        <translation>Kies een map om samples in te zoeken...</translation>
    </message>
    <message>
        <source>&amp;Easy move</source>
        <translation>&amp;Eenvoudig verplaatsen</translation>
    </message>
    <message>
        <source>Auto &amp;maximize window</source>
        <translation>Venster automatisch &amp;maximaliseren</translation>
    </message>
    <message>
        <source>S&amp;top at screen bottom</source>
        <translation>S&amp;toppen aan onderkant scherm</translation>
    </message>
    <message>
        <source>Always full height</source>
        <translation>Altijd volledige hoogte</translation>
    </message>
    <message>
        <source>&amp;Startup splash screen</source>
        <translation>&amp;Opstartscherm</translation>
    </message>
    <message>
        <source>&amp;Use both mouse buttons</source>
        <translation>Beide &amp;muisknoppen gebruiken</translation>
    </message>
    <message>
        <source>&amp;Position leds over knobs</source>
        <translation>&amp;Positie-LED&apos;s boven de knoppen</translation>
    </message>
    <message>
        <source>No &amp;dir in sample browser</source>
        <translation>Geen &amp;mappen in samplebrowser</translation>
    </message>
    <message>
        <source>Auto zip empty channels</source>
        <translation>Lege kanalen automatisch inklappen</translation>
    </message>
    <message>
        <source>Auto scroll long patterns</source>
        <translation>Lange patronen automatisch scrollen</translation>
    </message>
    <message>
        <source>Scrolls when playing long patterns</source>
        <translation>Scrolt mee bij het afspelen van lange patronen</translation>
    </message>
    <message>
        <source>&amp;Preview in open dialog</source>
        <translation>&amp;Voorbeluisteren in het openvenster</translation>
    </message>
    <message>
        <source>Auto set channel &amp;name</source>
        <translation>Kanaal&amp;naam automatisch instellen</translation>
    </message>
    <message>
        <source>Auto close audio &amp;output</source>
        <translation>Audio-&amp;uitgang automatisch sluiten</translation>
    </message>
    <message>
        <source>Closes the audio output when losing focus
(cool for programs that need the sound card meanwhile)</source>
        <translation>Sluit de audio-uitgang wanneer het venster de focus verliest
(handig voor programma&apos;s die de geluidskaart intussen nodig hebben)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Engels</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Frans</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Nederlands</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Duits</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Uiterlijk</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Skin</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Vensters</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Bestanden</translation>
    </message>
    <message>
        <source>Associate QXP files</source>
        <translation>QXP-bestanden koppelen</translation>
    </message>
    <message>
        <source>Opens project files with this program from the desktop</source>
        <translation>Opent projectbestanden vanaf het bureaublad met dit programma</translation>
    </message>
    <message>
        <source>Environment settings</source>
        <translation>Omgevingsinstellingen</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Algemeen</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Mappen</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Apparaten</translation>
    </message>
    <message>
        <source>Master sync output</source>
        <translation>Uitgang mastersynchronisatie</translation>
    </message>
    <message>
        <source>Remote control input</source>
        <translation>Ingang afstandsbediening</translation>
    </message>
    <message>
        <source>Slave sync input</source>
        <translation>Ingang slavesynchronisatie</translation>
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
        <translation>Gebruik dit alleen als het slave-apparaat
de klok niet kan volgen</translation>
    </message>
    <message>
        <source>Bank select method</source>
        <translation>Methode voor bankselectie</translation>
    </message>
    <message>
        <source>Master sync delay (ms)</source>
        <translation>Vertraging mastersynchronisatie (ms)</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>Afstandsbediening</translation>
    </message>
    <message>
        <source>Auto accept controller</source>
        <translation>Controller automatisch accepteren</translation>
    </message>
    <message>
        <source>Auto accept detected controller
in remote control box</source>
        <translation>Gedetecteerde controller automatisch accepteren
in het afstandsbedieningsvenster</translation>
    </message>
    <message>
        <source>Delete mapping</source>
        <translation>Toewijzingen wissen</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Uitvoerapparaat</translation>
    </message>
    <message>
        <source>Mixing buffer</source>
        <translation>Mixbuffer</translation>
    </message>
    <message>
        <source>Use polling</source>
        <translation>Polling gebruiken</translation>
    </message>
    <message>
        <source>Use hardware buffer</source>
        <translation>Hardwarebuffer gebruiken</translation>
    </message>
    <message>
        <source>Try this to improve performances</source>
        <translation>Probeer dit om de prestaties te verbeteren</translation>
    </message>
    <message>
        <source>Linear interpolation</source>
        <translation>Lineaire interpolatie</translation>
    </message>
    <message>
        <source>Better quality when stretching samples</source>
        <translation>Betere kwaliteit bij het uitrekken van samples</translation>
    </message>
    <message>
        <source>Click removal</source>
        <translation>Klikverwijdering</translation>
    </message>
    <message>
        <source>Remove undesirable clicks
when basses are cut abruptly</source>
        <translation>Verwijdert ongewenste klikken
wanneer bassen abrupt worden afgekapt</translation>
    </message>
    <message>
        <source>Surround effect</source>
        <translation>Surroundeffect</translation>
    </message>
    <message>
        <source>Cheap surround effect</source>
        <translation>Eenvoudig surroundeffect</translation>
    </message>
    <message>
        <source>CPU usage</source>
        <translation>CPU-belasting</translation>
    </message>
    <message>
        <source>(set at %1Hz %2Bit %3)</source>
        <translation>(ingesteld op %1 Hz %2 bit %3)</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>STEREO</translation>
    </message>
    <message>
        <source>(not opened)</source>
        <translation>(niet geopend)</translation>
    </message>
    <message>
        <source>underruns: %1</source>
        <translation>onderbrekingen: %1</translation>
    </message>
    <message>
        <source>Buffer length (%1ms)</source>
        <translation>Bufferlengte (%1 ms)</translation>
    </message>
    <message>
        <source>Humanize</source>
        <translation>Humaniseren</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Hoeveelheid</translation>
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
        <translation>Hoeveelheid %1%</translation>
    </message>
    <message>
        <source>Render to MP3 file</source>
        <translation>Renderen naar MP3-bestand</translation>
    </message>
    <message>
        <source>Render to wave file</source>
        <translation>Renderen naar WAV-bestand</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nieuw</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Openen...</translation>
    </message>
    <message>
        <source>&amp;BeatSlicer...</source>
        <translation>&amp;BeatSlicer...</translation>
    </message>
    <message>
        <source>&amp;Record sample...</source>
        <translation>Sample opne&amp;men...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Op&amp;slaan</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Opslaan &amp;als...</translation>
    </message>
    <message>
        <source>Render to</source>
        <translation>Renderen naar</translation>
    </message>
    <message>
        <source>&amp;Wave file...</source>
        <translation>&amp;WAV-bestand...</translation>
    </message>
    <message>
        <source>MP3 file...</source>
        <translation>MP3-bestand...</translation>
    </message>
    <message>
        <source>&amp;Stems...</source>
        <translation>&amp;Stems (losse sporen)...</translation>
    </message>
    <message>
        <source>&amp;Zipped loop package...</source>
        <translation>&amp;Gezipt looppakket...</translation>
    </message>
    <message>
        <source>&amp;Collect samples...</source>
        <translation>Samples &amp;verzamelen...</translation>
    </message>
    <message>
        <source>&amp;Click marked samples...</source>
        <translation>Samples met &amp;klikmarkering...</translation>
    </message>
    <message>
        <source>&amp;MIDI file...</source>
        <translation>&amp;MIDI-bestand...</translation>
    </message>
    <message>
        <source>E&amp;xport to MIDI clipboard</source>
        <translation>E&amp;xporteren naar MIDI-klembord</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>Recente bestanden</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>A&amp;fsluiten</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Be&amp;werken</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Ongedaan maken</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Opn&amp;ieuw</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>&amp;Alles selecteren</translation>
    </message>
    <message>
        <source>Copy &amp;whole pattern</source>
        <translation>He&amp;le patroon kopiëren</translation>
    </message>
    <message>
        <source>Shift left</source>
        <translation>Naar links schuiven</translation>
    </message>
    <message>
        <source>Shift right</source>
        <translation>Naar rechts schuiven</translation>
    </message>
    <message>
        <source>&amp;Random</source>
        <translation>&amp;Willekeurig</translation>
    </message>
    <message>
        <source>&amp;Humanize...</source>
        <translation>&amp;Humaniseren...</translation>
    </message>
    <message>
        <source>&amp;16 notes per pattern</source>
        <translation>&amp;16 noten per patroon</translation>
    </message>
    <message>
        <source>&amp;32 notes per pattern</source>
        <translation>&amp;32 noten per patroon</translation>
    </message>
    <message>
        <source>&amp;64 notes per pattern</source>
        <translation>&amp;64 noten per patroon</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Vullen</translation>
    </message>
    <message>
        <source>Fill each &amp;8 notes</source>
        <translation>Elke &amp;8 noten vullen</translation>
    </message>
    <message>
        <source>Fill each &amp;4 notes</source>
        <translation>Elke &amp;4 noten vullen</translation>
    </message>
    <message>
        <source>Fill each &amp;2 notes</source>
        <translation>Elke &amp;2 noten vullen</translation>
    </message>
    <message>
        <source>Fill each note</source>
        <translation>Elke noot vullen</translation>
    </message>
    <message>
        <source>&amp;Patterns</source>
        <translation>&amp;Patronen</translation>
    </message>
    <message>
        <source>&amp;Go to next empty</source>
        <translation>Naar volgende &amp;lege gaan</translation>
    </message>
    <message>
        <source>&amp;Insert blank</source>
        <translation>Lege &amp;invoegen</translation>
    </message>
    <message>
        <source>&amp;Remove current</source>
        <translation>Huidige &amp;verwijderen</translation>
    </message>
    <message>
        <source>&amp;Select unused</source>
        <translation>Ongebruikte &amp;selecteren</translation>
    </message>
    <message>
        <source>&amp;Channels</source>
        <translation>&amp;Kanalen</translation>
    </message>
    <message>
        <source>&amp;Add one</source>
        <translation>&amp;Toevoegen</translation>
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
        <translation>Kanaal &amp;invoegen</translation>
    </message>
    <message>
        <source>&amp;Clone selected</source>
        <translation>Selectie &amp;klonen</translation>
    </message>
    <message>
        <source>&amp;Delete selected...</source>
        <translation>Selectie &amp;verwijderen...</translation>
    </message>
    <message>
        <source>Move selected up</source>
        <translation>Selectie omhoog</translation>
    </message>
    <message>
        <source>Move selected down</source>
        <translation>Selectie omlaag</translation>
    </message>
    <message>
        <source>&amp;Zip selected</source>
        <translation>Selectie inkla&amp;ppen</translation>
    </message>
    <message>
        <source>&amp;Unzip all</source>
        <translation>Alles &amp;uitklappen</translation>
    </message>
    <message>
        <source>Cut itself</source>
        <translation>Zichzelf afkappen</translation>
    </message>
    <message>
        <source>Stretch to 1 bar</source>
        <translation>Uitrekken tot 1 maat</translation>
    </message>
    <message>
        <source>&amp;DrumKits</source>
        <translation>&amp;Drumkits</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opties</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtra</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>He&amp;lp</translation>
    </message>
    <message>
        <source>&amp;Clone channel</source>
        <translation>Kanaal &amp;klonen</translation>
    </message>
    <message>
        <source>&amp;Delete channel...</source>
        <translation>Kanaal &amp;verwijderen...</translation>
    </message>
    <message>
        <source>Audio output</source>
        <translation>Audio-uitgang</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>Skins</translation>
    </message>
    <message>
        <source>Position leds</source>
        <translation>Positie-LED&apos;s</translation>
    </message>
    <message>
        <source>Couldn&apos;t start %1</source>
        <translation>Kan %1 niet starten</translation>
    </message>
    <message>
        <source>%1 kit loaded</source>
        <translation>Kit %1 geladen</translation>
    </message>
    <message>
        <source>MIDI file</source>
        <translation>MIDI-bestand</translation>
    </message>
    <message>
        <source>MIDI file (*.mid)</source>
        <translation>MIDI-bestand (*.mid)</translation>
    </message>
    <message>
        <source>Rendered %1</source>
        <translation>%1 gerenderd</translation>
    </message>
    <message>
        <source>Trackmoor started</source>
        <translation>Trackmoor gestart</translation>
    </message>
    <message>
        <source>Trackmoor is already running</source>
        <translation>Trackmoor draait al</translation>
    </message>
    <message>
        <source>Trackmoor is not installed here (no &quot;Trackmoor path&quot; in the settings)</source>
        <translation>Trackmoor is hier niet geïnstalleerd (geen &quot;Trackmoor path&quot; in de instellingen)</translation>
    </message>
    <message>
        <source>Audio output: %1, blocks of %2 frames</source>
        <translation>Audio-uitgang: %1, blokken van %2 frames</translation>
    </message>
    <message>
        <source> (raised to the device&apos;s period)</source>
        <translation> (verhoogd tot de periode van het apparaat)</translation>
    </message>
    <message>
        <source>, chosen for you: change it in Options &gt; Wave settings (F6)</source>
        <translation>, voor u gekozen: wijzig dit in Opties &gt; Audio-instellingen (F6)</translation>
    </message>
    <message>
        <source>No audio output (%1): choose a device in Options &gt; Audio output</source>
        <translation>Geen audio-uitgang (%1): kies een apparaat in Opties &gt; Audio-uitgang</translation>
    </message>
    <message>
        <source>No audio output device is chosen: choose one in Options &gt; Audio output</source>
        <translation>Er is geen audio-uitvoerapparaat gekozen: kies er een in Opties &gt; Audio-uitgang</translation>
    </message>
    <message>
        <source>Received %1</source>
        <translation>%1 ontvangen</translation>
    </message>
    <message>
        <source>Pattern %1: %2</source>
        <translation>Patroon %1: %2</translation>
    </message>
    <message>
        <source>Collect samples</source>
        <translation>Samples verzamelen</translation>
    </message>
    <message>
        <source>%1 sample(s) copied to %2</source>
        <translation>%1 sample(s) gekopieerd naar %2</translation>
    </message>
    <message>
        <source>These samples were not loaded as sound and were not copied:</source>
        <translation>Deze samples zijn niet als geluid geladen en zijn niet gekopieerd:</translation>
    </message>
    <message>
        <source>Save click marked samples</source>
        <translation>Samples met klikmarkering opslaan</translation>
    </message>
    <message>
        <source>%1 click marked sample(s) written to %2</source>
        <translation>%1 sample(s) met klikmarkering weggeschreven naar %2</translation>
    </message>
    <message>
        <source>The MIDI data could not be placed on the clipboard.</source>
        <translation>De MIDI-gegevens konden niet op het klembord worden gezet.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>Pulsaro songs (*.qxp *.QXP *.zip *.ZIP *.zgr *.ZGR)</source>
        <translation>Pulsaro-songs (*.qxp *.QXP *.zip *.ZIP *.zgr *.ZGR)</translation>
    </message>
    <message>
        <source>Open loop file</source>
        <translation>Loopbestand openen</translation>
    </message>
    <message>
        <source>Microsoft wave file (*.wav *.WAV)</source>
        <translation>Microsoft WAV-bestand (*.wav *.WAV)</translation>
    </message>
    <message>
        <source>Save sliced beat samples</source>
        <translation>Samples van de gesneden beat opslaan</translation>
    </message>
    <message>
        <source>Where do you want to store the sliced beat samples?</source>
        <translation>Waar wilt u de samples van de gesneden beat opslaan?</translation>
    </message>
    <message>
        <source>&amp;Sample browser</source>
        <translation>&amp;Samplebrowser</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Resetten</translation>
    </message>
    <message>
        <source>&amp;Edit events</source>
        <translation>Gebeurtenissen be&amp;werken</translation>
    </message>
    <message>
        <source>Edit events in &amp;new window</source>
        <translation>Gebeurtenissen bewerken in &amp;nieuw venster</translation>
    </message>
    <message>
        <source>&amp;Init events with this position</source>
        <translation>Gebeurtenissen met deze positie &amp;initialiseren</translation>
    </message>
    <message>
        <source>&amp;Link to MIDI controller...</source>
        <translation>&amp;Koppelen aan MIDI-controller...</translation>
    </message>
    <message>
        <source>&amp;Piano roll</source>
        <translation>Pi&amp;anorol</translation>
    </message>
    <message>
        <source>Event editor options</source>
        <translation>Opties van de gebeurteniseditor</translation>
    </message>
    <message>
        <source>&amp;MIDI settings</source>
        <translation>&amp;MIDI-instellingen</translation>
    </message>
    <message>
        <source>&amp;Wave settings</source>
        <translation>&amp;Audio-instellingen</translation>
    </message>
    <message>
        <source>&amp;General settings</source>
        <translation>Al&amp;gemene instellingen</translation>
    </message>
    <message>
        <source>&amp;Directories</source>
        <translation>&amp;Mappen</translation>
    </message>
    <message>
        <source>Pulsaro songs (*.qxp)</source>
        <translation>Pulsaro-songs (*.qxp)</translation>
    </message>
    <message>
        <source>Zipped loop package (*.zip)</source>
        <translation>Gezipt looppakket (*.zip)</translation>
    </message>
    <message>
        <source>Could not open %1</source>
        <translation>Kan %1 niet openen</translation>
    </message>
    <message>
        <source>%1 is a zipped loop package: save the song under a .qxp name.</source>
        <translation>%1 is een gezipt looppakket: sla de song op onder een .qxp-naam.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Kan %1 niet schrijven: %2</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Opslaan als</translation>
    </message>
    <message>
        <source>Zipped loop package</source>
        <translation>Gezipt looppakket</translation>
    </message>
    <message>
        <source>Zip file (*.zip)</source>
        <translation>ZIP-bestand (*.zip)</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Wijzigingen in %1 opslaan?</translation>
    </message>
    <message>
        <source>&amp;Hint panel</source>
        <translation>&amp;Hintbalk</translation>
    </message>
    <message>
        <source>Arrange windows</source>
        <translation>Vensters schikken</translation>
    </message>
    <message>
        <source>&amp;Horizontally</source>
        <translation>&amp;Horizontaal</translation>
    </message>
    <message>
        <source>&amp;Vertically</source>
        <translation>&amp;Verticaal</translation>
    </message>
    <message>
        <source>Background wallpaper</source>
        <translation>Achtergrondafbeelding</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Weergave</translation>
    </message>
    <message>
        <source>&amp;Tiled</source>
        <translation>&amp;Getegeld</translation>
    </message>
    <message>
        <source>&amp;Open bitmap...</source>
        <translation>Afbeelding &amp;openen...</translation>
    </message>
    <message>
        <source>Choose a background bitmap</source>
        <translation>Kies een achtergrondafbeelding</translation>
    </message>
    <message>
        <source>Couldn&apos;t load %1</source>
        <translation>Kan %1 niet laden</translation>
    </message>
    <message>
        <source>|The translation could not be read</source>
        <translation>|De vertaling kon niet worden gelezen</translation>
    </message>
    <message>
        <source>Enable wave output</source>
        <translation>Audio-uitgang inschakelen</translation>
    </message>
    <message>
        <source>Enable MIDI output</source>
        <translation>MIDI-uitgang inschakelen</translation>
    </message>
    <message>
        <source>MIDI remote control</source>
        <translation>MIDI-afstandsbediening</translation>
    </message>
    <message>
        <source>S&amp;ync as master</source>
        <translation>S&amp;ynchroniseren als master</translation>
    </message>
    <message>
        <source>&amp;Panic!</source>
        <translation>&amp;Paniek!</translation>
    </message>
    <message>
        <source>Sync as slave</source>
        <translation>Synchroniseren als slave</translation>
    </message>
    <message>
        <source>&amp;Playlist</source>
        <translation>&amp;Playlist</translation>
    </message>
    <message>
        <source>&amp;Effects</source>
        <translation>&amp;Effecten</translation>
    </message>
    <message>
        <source>&amp;Song settings</source>
        <translation>&amp;Songinstellingen</translation>
    </message>
    <message>
        <source>Song &amp;info</source>
        <translation>Song&amp;info</translation>
    </message>
    <message>
        <source>%1 stems written to %2</source>
        <translation>%1 stems opgeslagen in %2</translation>
    </message>
    <message>
        <source>%1 stems</source>
        <translation>%1 stems</translation>
    </message>
    <message>
        <source>MIDI remote controlling</source>
        <translation>MIDI-afstandsbediening</translation>
    </message>
    <message>
        <source>Controller number (-1: none, 255: pitch bend)</source>
        <translation>Controllernummer (-1: geen, 255: pitchbend)</translation>
    </message>
    <message>
        <source>Auto detect</source>
        <translation>Automatisch detecteren</translation>
    </message>
    <message>
        <source>Remove conflicts</source>
        <translation>Conflicten verwijderen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Resetten</translation>
    </message>
    <message>
        <source>WAV rendering</source>
        <translation>WAV renderen</translation>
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
        <translation>Restant afkappen</translation>
    </message>
    <message>
        <source>Leave remainder</source>
        <translation>Restant laten uitklinken</translation>
    </message>
    <message>
        <source>Wrap remainder</source>
        <translation>Restant naar het begin</translation>
    </message>
    <message>
        <source>use this to render a song</source>
        <translation>gebruik dit om een song te renderen</translation>
    </message>
    <message>
        <source>use this to render a loop</source>
        <translation>gebruik dit om een loop te renderen</translation>
    </message>
    <message>
        <source>Render to MONO</source>
        <translation>Renderen in MONO</translation>
    </message>
    <message>
        <source>Save NFO file</source>
        <translation>NFO-bestand opslaan</translation>
    </message>
    <message>
        <source>Save ACIDized</source>
        <translation>ACID-gegevens opslaan</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Hoge kwaliteit</translation>
    </message>
    <message>
        <source>more accurate handling of events,
slower rendering</source>
        <translation>nauwkeuriger verwerken van gebeurtenissen,
trager renderen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Geen</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Lineair</translation>
    </message>
    <message>
        <source>Hermite curve</source>
        <translation>Hermite-curve</translation>
    </message>
    <message>
        <source>16Bit</source>
        <translation>16 bit</translation>
    </message>
    <message>
        <source>32Bit float (0.24)</source>
        <translation>32 bit float (0.24)</translation>
    </message>
    <message>
        <source>32Bit float (16.8)</source>
        <translation>32 bit float (16.8)</translation>
    </message>
    <message>
        <source>Remainder</source>
        <translation>Restant</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formaat</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolatie:</translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation>Bitdiepte:</translation>
    </message>
    <message>
        <source>Bitrate: %1Kbit</source>
        <translation>Bitrate: %1 kbit</translation>
    </message>
    <message>
        <source>Rendering %1</source>
        <translation>%1 renderen</translation>
    </message>
    <message>
        <source>Bar: %1/%2</source>
        <translation>Maat: %1/%2</translation>
    </message>
    <message>
        <source>Tempo: %1</source>
        <translation>Tempo: %1</translation>
    </message>
    <message>
        <source>Total length: %1.%2sec</source>
        <translation>Totale lengte: %1,%2 s</translation>
    </message>
    <message>
        <source>Disk space: %1Kb</source>
        <translation>Schijfruimte: %1 kB</translation>
    </message>
    <message>
        <source>Render stems</source>
        <translation>Stems renderen</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Map:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Bladeren...</translation>
    </message>
    <message>
        <source>One file per &amp;channel (before the effect tracks)</source>
        <translation>Eén bestand per &amp;kanaal (vóór de effectsporen)</translation>
    </message>
    <message>
        <source>One file per effect &amp;track and the master (after their effects)</source>
        <translation>Eén bestand per effect&amp;spoor en de master (na hun effecten)</translation>
    </message>
    <message>
        <source>The full mix is written beside them, as Mix.wav.</source>
        <translation>De volledige mix wordt ernaast opgeslagen als Mix.wav.</translation>
    </message>
    <message>
        <source>&amp;Render</source>
        <translation>&amp;Renderen</translation>
    </message>
    <message>
        <source>Folder for the stems</source>
        <translation>Map voor de stems</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>De map %1 kan niet worden aangemaakt.</translation>
    </message>
    <message>
        <source>Rendering...</source>
        <translation>Bezig met renderen...</translation>
    </message>
    <message>
        <source>%1 files written.</source>
        <translation>%1 bestanden opgeslagen.</translation>
    </message>
    <message>
        <source>Cancelled: nothing was written.</source>
        <translation>Geannuleerd: er is niets opgeslagen.</translation>
    </message>
    <message>
        <source>Nothing was written: %1</source>
        <translation>Er is niets opgeslagen: %1</translation>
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
        <translation>Afspelen starten (spatie)</translation>
    </message>
    <message>
        <source>Switch playlist / pattern mode (L)</source>
        <translation>Wisselen tussen playlist- en patroonmodus (L)</translation>
    </message>
    <message>
        <source>Record live tweakings (R)</source>
        <translation>Live bijregelen opnemen (R)</translation>
    </message>
    <message>
        <source>^b^aTempo (BPM)</source>
        <translation>^b^aTempo (BPM)</translation>
    </message>
    <message>
        <source>&amp;Twice slower</source>
        <translation>&amp;Half zo snel</translation>
    </message>
    <message>
        <source>Pattern number</source>
        <translation>Patroonnummer</translation>
    </message>
    <message>
        <source>VOL</source>
        <translation>VOL</translation>
    </message>
    <message>
        <source>^b^aMaster volume</source>
        <translation>^b^aMastervolume</translation>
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
        <translation>TOON</translation>
    </message>
    <message>
        <source>^b^aMaster pitch</source>
        <translation>^b^aMastertoonhoogte</translation>
    </message>
    <message>
        <source>RES</source>
        <translation>RES</translation>
    </message>
    <message>
        <source>^b^aMaster filter resonance</source>
        <translation>^b^aResonantie van het masterfilter</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>CUT</translation>
    </message>
    <message>
        <source>^b^aMaster filter cutoff</source>
        <translation>^b^aCutoff van het masterfilter</translation>
    </message>
    <message>
        <source>Oscilloscope (click: on / off)</source>
        <translation>Oscilloscoop (klik: aan / uit)</translation>
    </message>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>Panning / volume wheels</source>
        <translation>Draaiknoppen panning / volume</translation>
    </message>
    <message>
        <source>Pitch / mix wheels</source>
        <translation>Draaiknoppen toonhoogte / mix</translation>
    </message>
    <message>
        <source>Keyboard edit (K)</source>
        <translation>Bewerken met toetsenbord (K)</translation>
    </message>
    <message>
        <source>Graph edit (G)</source>
        <translation>Grafisch bewerken (G)</translation>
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
        <translation>PATROON</translation>
    </message>
    <message>
        <source>MIDI input activity</source>
        <translation>Activiteit MIDI-ingang</translation>
    </message>
    <message>
        <source>MIDI sync beat</source>
        <translation>MIDI-synchronisatietel</translation>
    </message>
    <message>
        <source>Osc 1 coarse</source>
        <translation>Osc 1 grof</translation>
    </message>
    <message>
        <source>Osc 2 coarse</source>
        <translation>Osc 2 grof</translation>
    </message>
    <message>
        <source>Osc 1 fine</source>
        <translation>Osc 1 fijn</translation>
    </message>
    <message>
        <source>Osc 2 fine</source>
        <translation>Osc 2 fijn</translation>
    </message>
    <message>
        <source>Osc 2 pulse width</source>
        <translation>Pulsbreedte osc 2</translation>
    </message>
    <message>
        <source>Synchronize osc 1 &amp; 2</source>
        <translation>Osc 1 &amp; 2 synchroniseren</translation>
    </message>
    <message>
        <source>Osc 1 shape</source>
        <translation>Vorm osc 1</translation>
    </message>
    <message>
        <source>Osc 2 shape</source>
        <translation>Vorm osc 2</translation>
    </message>
    <message>
        <source>Filter type</source>
        <translation>Filtertype</translation>
    </message>
    <message>
        <source>Osc mix</source>
        <translation>Osc-mix</translation>
    </message>
    <message>
        <source>Distortion type</source>
        <translation>Vervormingstype</translation>
    </message>
    <message>
        <source>Distortion amount</source>
        <translation>Mate van vervorming</translation>
    </message>
    <message>
        <source>Distortion threshold</source>
        <translation>Vervormingsdrempel</translation>
    </message>
    <message>
        <source>Filter cutoff</source>
        <translation>Filtercutoff</translation>
    </message>
    <message>
        <source>Filter resonance</source>
        <translation>Filterresonantie</translation>
    </message>
    <message>
        <source>Filter env amount</source>
        <translation>Filterenvelop-mate</translation>
    </message>
    <message>
        <source>LFO amount</source>
        <translation>LFO-mate</translation>
    </message>
    <message>
        <source>LFO speed</source>
        <translation>LFO-snelheid</translation>
    </message>
    <message>
        <source>LFO target</source>
        <translation>LFO-doel</translation>
    </message>
    <message>
        <source>LFO shape</source>
        <translation>LFO-vorm</translation>
    </message>
    <message>
        <source>Ring modulation</source>
        <translation>Ringmodulatie</translation>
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
        <translation>Sustainniveau</translation>
    </message>
    <message>
        <source>Step gate</source>
        <translation>Stapgate</translation>
    </message>
    <message>
        <source>Delay gain</source>
        <translation>Delay-versterking</translation>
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
        <translation>Toon</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Vlaggen</translation>
    </message>
    <message>
        <source>FM (1›2)</source>
        <translation>FM (1›2)</translation>
    </message>
    <message>
        <source>Error|Wave output is off.</source>
        <translation>Fout|De audio-uitvoer staat uit.</translation>
    </message>
    <message>
        <source>Error|No wave output device is chosen.</source>
        <translation>Fout|Er is geen audio-uitvoerapparaat gekozen.</translation>
    </message>
    <message>
        <source>Could not open MP3 encoding stream...</source>
        <translation>Kan de MP3-coderingsstroom niet openen...</translation>
    </message>
    <message>
        <source>MP3 stream closing failed</source>
        <translation>Afsluiten van de MP3-stroom is mislukt</translation>
    </message>
    <message>
        <source>MP3 encoding failed</source>
        <translation>MP3-codering is mislukt</translation>
    </message>
    <message>
        <source>Cannot write the NFO file next to %1</source>
        <translation>Kan het NFO-bestand niet naast %1 schrijven</translation>
    </message>
    <message>
        <source>Error|Problems encountered while slicing the sound file.</source>
        <translation>Fout|Er zijn problemen opgetreden bij het slicen van het audiobestand.</translation>
    </message>
    <message>
        <source>Error|Cannot load %1: its sample rate of %2 Hz is below the lowest a sample may have (%3 Hz).</source>
        <translation>Fout|Kan %1 niet laden: de samplefrequentie van %2 Hz is lager dan het minimum voor een sample (%3 Hz).</translation>
    </message>
    <message>
        <source>Error|Cannot load %1: it is longer than a sample may be (%2 minutes at 44100 Hz).</source>
        <translation>Fout|Kan %1 niet laden: het bestand is langer dan een sample mag zijn (%2 minuten bij 44100 Hz).</translation>
    </message>
    <message>
        <source>Loading: %1</source>
        <translation>Laden: %1</translation>
    </message>
    <message>
        <source>Error|Sorry you need the libpcwave.so in order to render this loop.</source>
        <translation>Fout|Sorry, u hebt libpcwave.so nodig om deze loop te renderen.</translation>
    </message>
    <message>
        <source>Error|Sorry the version of your libpcwave.so is obsolete. You need a newer one in order to render this PX script.<byte value="xd"/>A newer one comes with every new release of Pulsaro.</source>
        <translation>Fout|Sorry, uw versie van libpcwave.so is verouderd. U hebt een nieuwere nodig om dit PX-script te renderen.<byte value="xd"/>Bij elke nieuwe release van Pulsaro zit een nieuwere versie.</translation>
    </message>
    <message>
        <source>Error|Sorry could not render this PX script due to a problem with the file...</source>
        <translation>Fout|Sorry, dit PX-script kon door een probleem met het bestand niet worden gerenderd...</translation>
    </message>
    <message>
        <source>Rendering: %1</source>
        <translation>Renderen: %1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Waarschuwing</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bevestigen</translation>
    </message>
    <message>
        <source>Warning|Not every VST plugin has been designed to be freely remote controlled.<byte value="xd"/>Some of them might crash! Use this feature at your own risks...<byte value="xd"/><byte value="xd"/>Note that this only applies to plugins which have their own editor.</source>
        <translation>Waarschuwing|Niet elke VST-plug-in is ontworpen om vrij op afstand te worden bediend.<byte value="xd"/>Sommige kunnen vastlopen! Gebruik deze functie op eigen risico...<byte value="xd"/><byte value="xd"/>Dit geldt alleen voor plug-ins met een eigen editor.</translation>
    </message>
    <message>
        <source>Confirm|The current MIDI remote control mapping<byte value="xd"/>
is about to be deleted...</source>
        <translation>Bevestigen|De huidige toewijzing van de MIDI-afstandsbediening<byte value="xd"/>
wordt verwijderd...</translation>
    </message>
    <message>
        <source>No audio input device is available.</source>
        <translation>Er is geen audio-invoerapparaat beschikbaar.</translation>
    </message>
    <message>
        <source>Error|The audio device &quot;%1&quot; does not run at 44100 Hz.</source>
        <translation>Fout|Het audioapparaat &quot;%1&quot; draait niet op 44100 Hz.</translation>
    </message>
    <message>
        <source>Error|Error while opening the audio device &quot;%1&quot;<byte value="xd"/>%2</source>
        <translation>Fout|Fout bij het openen van het audioapparaat &quot;%1&quot;<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Error|No audio output device is available.</source>
        <translation>Fout|Er is geen audio-uitvoerapparaat beschikbaar.</translation>
    </message>
    <message>
        <source>Error|The audio device &quot;%1&quot; is not available.</source>
        <translation>Fout|Het audioapparaat &quot;%1&quot; is niet beschikbaar.</translation>
    </message>
    <message>
        <source>The JACK server is not running.</source>
        <translation>De JACK-server draait niet.</translation>
    </message>
    <message>
        <source>The MIDI device &quot;%1&quot; is not available.</source>
        <translation>Het MIDI-apparaat &quot;%1&quot; is niet beschikbaar.</translation>
    </message>
    <message>
        <source>The JACK MIDI port could not be created.</source>
        <translation>De JACK-MIDI-poort kon niet worden aangemaakt.</translation>
    </message>
    <message>
        <source>There is no MIDI system (ALSA sequencer or JACK server) to open a port on.</source>
        <translation>Er is geen MIDI-systeem (ALSA-sequencer of JACK-server) om een poort op te openen.</translation>
    </message>
    <message>
        <source>Error|There is no MIDI system (ALSA sequencer or JACK server) to open a port on.</source>
        <translation>Fout|Er is geen MIDI-systeem (ALSA-sequencer of JACK-server) om een poort op te openen.</translation>
    </message>
    <message>
        <source>Error|The JACK server is not running.</source>
        <translation>Fout|De JACK-server draait niet.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>aan</translation>
    </message>
    <message>
        <source>off</source>
        <translation>uit</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Overig</translation>
    </message>
    <message>
        <source>Error|Sorry but VST 2 plugins are not supported.</source>
        <translation>Fout|Sorry, VST 2-plug-ins worden niet ondersteund.</translation>
    </message>
    <message>
        <source>Error|Sorry but this DirectX filter doesn&apos;t match<byte value="xd"/>any of the formats supported by Pulsaro.</source>
        <translation>Fout|Sorry, dit DirectX-filter past bij geen<byte value="xd"/>enkel formaat dat Pulsaro ondersteunt.</translation>
    </message>
    <message>
        <source>Error|Sorry but this DirectX filter couldn&apos;t be loaded.</source>
        <translation>Fout|Sorry, dit DirectX-filter kon niet worden geladen.</translation>
    </message>
    <message>
        <source>Error|Sorry but this plugin couldn&apos;t be loaded:<byte value="xd"/>it crashed while it was being tried out.</source>
        <translation>Fout|Sorry, deze plug-in kon niet worden geladen:<byte value="xd"/>hij is vastgelopen tijdens het testen.</translation>
    </message>
    <message>
        <source>Error|Sorry but this plugin couldn&apos;t be loaded:<byte value="xd"/>it did not finish loading in time.</source>
        <translation>Fout|Sorry, deze plug-in kon niet worden geladen:<byte value="xd"/>het laden werd niet op tijd voltooid.</translation>
    </message>
    <message>
        <source>The channel has no sample to save.</source>
        <translation>Het kanaal heeft geen sample om op te slaan.</translation>
    </message>
    <message>
        <source>could not write %1</source>
        <translation>kan %1 niet schrijven</translation>
    </message>
    <message>
        <source>Save the song as a project before packing it.</source>
        <translation>Sla de song eerst op als project voordat u hem inpakt.</translation>
    </message>
    <message>
        <source>Warning|This skin is not compatible with this version of Pulsaro...</source>
        <translation>Waarschuwing|Deze skin is niet compatibel met deze versie van Pulsaro...</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versie %1</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Afbeeldingen (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle bestanden (*)</translation>
    </message>
    <message>
        <source>Processing zip file%1</source>
        <translation>Zip-bestand verwerken%1</translation>
    </message>
    <message>
        <source>Warning|These samples were not loaded as sound and are not in the package:%1</source>
        <translation>Waarschuwing|Deze samples zijn niet als geluid geladen en zitten niet in het pakket:%1</translation>
    </message>
    <message>
        <source>Confirm|Save changes to %1?</source>
        <translation>Bevestigen|Wijzigingen in %1 opslaan?</translation>
    </message>
    <message>
        <source>Error|This zipped archive would unpack to %1 MB or more, more than a loop package holds: it is not opened.</source>
        <translation>Fout|Dit zip-archief zou uitgepakt %1 MB of meer beslaan, meer dan een looppakket bevat: het wordt niet geopend.</translation>
    </message>
    <message>
        <source>Error|There is not enough free space to unpack this zipped archive (%1 MB needed).</source>
        <translation>Fout|Er is niet genoeg vrije ruimte om dit zip-archief uit te pakken (%1 MB nodig).</translation>
    </message>
    <message>
        <source>Error|%1 is not a file.</source>
        <translation>Fout|%1 is geen bestand.</translation>
    </message>
    <message>
        <source>Error|The file doesn&apos;t exist or has been moved.</source>
        <translation>Fout|Het bestand bestaat niet of is verplaatst.</translation>
    </message>
    <message>
        <source>Error|Beat-grid files (.zgr) can&apos;t be opened by this version.</source>
        <translation>Fout|Beatgrid-bestanden (.zgr) kunnen met deze versie niet worden geopend.</translation>
    </message>
    <message>
        <source>Unzipping: %1</source>
        <translation>Uitpakken: %1</translation>
    </message>
    <message>
        <source>Error|Couldn&apos;t find any QXP file in this zipped archive.</source>
        <translation>Fout|Er is geen QXP-bestand gevonden in dit zip-archief.</translation>
    </message>
    <message>
        <source>Error|The file is too large to be a QXP file (over %1 MB).</source>
        <translation>Fout|Het bestand is te groot voor een QXP-bestand (meer dan %1 MB).</translation>
    </message>
    <message>
        <source>Error|Error while reading the QXP file<byte value="xd"/>which may be corrupted.</source>
        <translation>Fout|Fout bij het lezen van het QXP-bestand,<byte value="xd"/>dat mogelijk beschadigd is.</translation>
    </message>
    <message>
        <source>Loop loaded... (%1 bars)</source>
        <translation>Loop geladen... (%1 maten)</translation>
    </message>
    <message>
        <source>Master volume %1%</source>
        <translation>Hoofdvolume %1%</translation>
    </message>
    <message>
        <source>Shuffle %1%</source>
        <translation>Shuffle %1%</translation>
    </message>
    <message>
        <source>Master pitch %1 cents</source>
        <translation>Hoofdtoonhoogte %1 cent</translation>
    </message>
    <message>
        <source>Master filter resonance %1%</source>
        <translation>Resonantie hoofdfilter %1%</translation>
    </message>
    <message>
        <source>Master filter cutoff %1%</source>
        <translation>Cutoff hoofdfilter %1%</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1 cents</source>
        <translation>%1 cent</translation>
    </message>
    <message>
        <source>%1 cent</source>
        <translation>%1 cent</translation>
    </message>
    <message>
        <source>Master pitch %1 cent</source>
        <translation>Hoofdtoonhoogte %1 cent</translation>
    </message>
    <message>
        <source>Warning|This project needs the %1 plugin which couldn&apos;t be found...</source>
        <translation>Waarschuwing|Dit project heeft de plug-in %1 nodig, maar die is niet gevonden...</translation>
    </message>
    <message>
        <source>Locating: %1</source>
        <translation>Zoeken: %1</translation>
    </message>
    <message>
        <source>Confirm|The selected channels<byte value="xd"/>
are about to be deleted...</source>
        <translation>Bevestigen|De geselecteerde kanalen<byte value="xd"/>
worden verwijderd...</translation>
    </message>
    <message>
        <source>The audio input &quot;%1&quot; does not run at 44100 Hz.</source>
        <translation>De audio-ingang &quot;%1&quot; draait niet op 44100 Hz.</translation>
    </message>
    <message>
        <source>Error while opening the audio input &quot;%1&quot;: %2</source>
        <translation>Fout bij het openen van de audio-ingang &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Error|The Hydrogen drum kit archive could not be read: %1</source>
        <translation>Fout|Het Hydrogen-drumkitarchief kon niet worden gelezen: %1</translation>
    </message>
    <message>
        <source>Error|The Hydrogen drum kit archive holds a link or an entry outside its folder (%1): it is not opened.</source>
        <translation>Fout|Het Hydrogen-drumkitarchief bevat een koppeling of een item buiten zijn map (%1): het wordt niet geopend.</translation>
    </message>
    <message>
        <source>Error|The file %1 could not be written while unpacking the Hydrogen drum kit.</source>
        <translation>Fout|Het bestand %1 kon niet worden geschreven tijdens het uitpakken van de Hydrogen-drumkit.</translation>
    </message>
    <message>
        <source>Error|This Hydrogen drum kit archive would unpack to %1 MB or more: it is not opened.</source>
        <translation>Fout|Dit Hydrogen-drumkitarchief zou uitgepakt %1 MB of meer beslaan: het wordt niet geopend.</translation>
    </message>
    <message>
        <source>Error|There is not enough free space to unpack this Hydrogen drum kit archive (%1 MB needed).</source>
        <translation>Fout|Er is niet genoeg vrije ruimte om dit Hydrogen-drumkitarchief uit te pakken (%1 MB nodig).</translation>
    </message>
    <message>
        <source>Sequence beyond 512 bars: %1 groups</source>
        <translation>Reeks voorbij 512 maten: %1 groepen</translation>
    </message>
    <message>
        <source>Group lengths: %1 groups lengthened to bars of %2 steps</source>
        <translation>Groepslengtes: %1 groepen verlengd tot maten van %2 stappen</translation>
    </message>
    <message>
        <source>Swing</source>
        <translation>Swing</translation>
    </message>
    <message>
        <source>Humanize (time, velocity)</source>
        <translation>Humaniseren (timing, aanslagsterkte)</translation>
    </message>
    <message>
        <source>Timing: %1 notes moved to the nearest step</source>
        <translation>Timing: %1 noten naar de dichtstbijzijnde stap verschoven</translation>
    </message>
    <message>
        <source>Notes of unknown instruments or outside their pattern: %1</source>
        <translation>Noten van onbekende instrumenten of buiten hun patroon: %1</translation>
    </message>
    <message>
        <source>Notes on a step already taken: %1 (the louder kept)</source>
        <translation>Noten op een al bezette stap: %1 (de luidste behouden)</translation>
    </message>
    <message>
        <source>Lead and lag: %1 notes</source>
        <translation>Voor- en naijlen: %1 noten</translation>
    </message>
    <message>
        <source>Probability: %1 notes</source>
        <translation>Waarschijnlijkheid: %1 noten</translation>
    </message>
    <message>
        <source>Note lengths and note-offs: %1 notes</source>
        <translation>Nootlengtes en note-offs: %1 noten</translation>
    </message>
    <message>
        <source>Pitch beyond one octave: %1 notes</source>
        <translation>Toonhoogte voorbij één octaaf: %1 noten</translation>
    </message>
    <message>
        <source>Patterns beyond pattern 999: %1</source>
        <translation>Patronen voorbij patroon 999: %1</translation>
    </message>
    <message>
        <source>%1 more problems</source>
        <translation>%1 andere problemen</translation>
    </message>
    <message>
        <source>Error|%1 could not be read as a Hydrogen song or kit.</source>
        <translation>Fout|%1 kon niet als Hydrogen-song of -kit worden gelezen.</translation>
    </message>
    <message>
        <source>Instruments beyond the channel limit: %1</source>
        <translation>Instrumenten voorbij de kanaallimiet: %1</translation>
    </message>
    <message>
        <source>Velocity layers (one sample used): %1 instruments</source>
        <translation>Aanslaglagen (één sample gebruikt): %1 instrumenten</translation>
    </message>
    <message>
        <source>Effect sends: %1 instruments</source>
        <translation>Effectsends: %1 instrumenten</translation>
    </message>
    <message>
        <source>Extra components: %1 instruments</source>
        <translation>Extra componenten: %1 instrumenten</translation>
    </message>
    <message>
        <source>Filters: %1 instruments</source>
        <translation>Filters: %1 instrumenten</translation>
    </message>
    <message>
        <source>Random pitch: %1 instruments</source>
        <translation>Willekeurige toonhoogte: %1 instrumenten</translation>
    </message>
    <message>
        <source>Mute groups beyond 99: %1 instruments</source>
        <translation>Mutegroepen voorbij 99: %1 instrumenten</translation>
    </message>
    <message>
        <source>Samples: %1 instruments without one</source>
        <translation>Samples: %1 instrumenten zonder sample</translation>
    </message>
    <message>
        <source>Instrument pitch: %1 instruments</source>
        <translation>Toonhoogte van instrumenten: %1 instrumenten</translation>
    </message>
    <message>
        <source>Tempo: doubled to %1 for 32nd-note steps</source>
        <translation>Tempo: verdubbeld tot %1 voor stappen van 32ste noten</translation>
    </message>
    <message>
        <source>Tempo: limited to %1</source>
        <translation>Tempo: beperkt tot %1</translation>
    </message>
    <message>
        <source>Error|%1 is too big for a Hydrogen song.</source>
        <translation>Fout|%1 is te groot voor een Hydrogen-song.</translation>
    </message>
    <message>
        <source>Error|The file is not a Hydrogen drum kit.</source>
        <translation>Fout|Het bestand is geen Hydrogen-drumkit.</translation>
    </message>
    <message>
        <source>Error|There is no temporary folder to unpack the Hydrogen drum kit into.</source>
        <translation>Fout|Er is geen tijdelijke map om de Hydrogen-drumkit in uit te pakken.</translation>
    </message>
    <message>
        <source>Error|No Hydrogen drum kit (drumkit.xml) was found there.</source>
        <translation>Fout|Daar is geen Hydrogen-drumkit (drumkit.xml) gevonden.</translation>
    </message>
    <message>
        <source>Error|The drum kit %1 could not be read (over %2 MB or unreadable).</source>
        <translation>Fout|De drumkit %1 kon niet worden gelezen (meer dan %2 MB of onleesbaar).</translation>
    </message>
    <message>
        <source>The song&apos;s sequence names a pattern it doesn&apos;t hold: %1</source>
        <translation>De volgorde van de song noemt een patroon dat de song niet bevat: %1</translation>
    </message>
    <message>
        <source>Error|The file is not a Hydrogen song.</source>
        <translation>Fout|Het bestand is geen Hydrogen-song.</translation>
    </message>
    <message>
        <source>The sample of the instrument %1 was not found: %2</source>
        <translation>Het sample van het instrument %1 is niet gevonden: %2</translation>
    </message>
    <message>
        <source>Error|The file is too large to be a Hydrogen file (over %1 MB).</source>
        <translation>Fout|Het bestand is te groot voor een Hydrogen-bestand (meer dan %1 MB).</translation>
    </message>
    <message>
        <source>Error|The file is not readable XML (%1 at byte %2): it may be damaged.</source>
        <translation>Fout|Het bestand is geen leesbare XML (%1 bij byte %2): het is misschien beschadigd.</translation>
    </message>
    <message>
        <source>Hydrogen songs and kits (*.h2song *.h2drumkit drumkit.xml)</source>
        <translation>Hydrogen-songs en -kits (*.h2song *.h2drumkit drumkit.xml)</translation>
    </message>
    <message>
        <source>Hydrogen kits</source>
        <translation>Hydrogen-kits</translation>
    </message>
    <message>
        <source>(none installed)</source>
        <translation>(geen geïnstalleerd)</translation>
    </message>
    <message>
        <source>Open Hydrogen kit...</source>
        <translation>Hydrogen-kit openen...</translation>
    </message>
    <message>
        <source>Open Hydrogen kit</source>
        <translation>Hydrogen-kit openen</translation>
    </message>
    <message>
        <source>Hydrogen kits (drumkit.xml *.h2drumkit)</source>
        <translation>Hydrogen-kits (drumkit.xml *.h2drumkit)</translation>
    </message>
    <message>
        <source>Not carried over: %1</source>
        <translation>Niet overgenomen: %1</translation>
    </message>
    <message>
        <source>Error|Hydrogen songs and kits can&apos;t be opened by this version.</source>
        <translation>Fout|Deze versie kan geen Hydrogen-songs en -kits openen.</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>While the song has unsaved changes, a copy is kept this often to be restored after a crash</source>
        <translation>Zolang de song niet-opgeslagen wijzigingen heeft, wordt zo vaak een kopie bewaard om na een crash te herstellen</translation>
    </message>
    <message>
        <source>Autosave every</source>
        <translation>Automatisch opslaan elke</translation>
    </message>
    <message>
        <source>Autosave failed: %1</source>
        <translation>Automatisch opslaan mislukt: %1</translation>
    </message>
    <message>
        <source>an untitled song</source>
        <translation>een naamloze song</translation>
    </message>
    <message>
        <source>Recover unsaved changes</source>
        <translation>Niet-opgeslagen wijzigingen herstellen</translation>
    </message>
    <message>
        <source>Pulsaro ended unexpectedly while %1 had unsaved changes. A copy was autosaved at %2.</source>
        <translation>Pulsaro is onverwacht gestopt terwijl %1 niet-opgeslagen wijzigingen had. Om %2 is automatisch een kopie opgeslagen.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerpen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Restored the autosaved copy of %1: save it to keep it</source>
        <translation>Automatisch opgeslagen kopie van %1 hersteld: sla op om te bewaren</translation>
    </message>
    <message>
        <source>The session manager refused Pulsaro: %1</source>
        <translation>De sessiebeheerder heeft Pulsaro geweigerd: %1</translation>
    </message>
    <message>
        <source>The session path %1 is no absolute folder name.</source>
        <translation>Het sessiepad %1 is geen absolute mapnaam.</translation>
    </message>
    <message>
        <source>Could not create the session folder %1: %2</source>
        <translation>Kan de sessiemap %1 niet aanmaken: %2</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geopend</translation>
    </message>
    <message>
        <source>Started a new song in %1</source>
        <translation>Nieuwe song begonnen in %1</translation>
    </message>
    <message>
        <source>No session is open.</source>
        <translation>Er is geen sessie geopend.</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 opgeslagen</translation>
    </message>
    <message>
        <source>NSM_URL is no OSC address: %1</source>
        <translation>NSM_URL is geen OSC-adres: %1</translation>
    </message>
    <message>
        <source>No port for the session manager&apos;s messages.</source>
        <translation>Geen poort voor de berichten van de sessiebeheerder.</translation>
    </message>
    <message>
        <source>The session client&apos;s thread did not start.</source>
        <translation>De thread van de sessieclient is niet gestart.</translation>
    </message>
    <message>
        <source>follow</source>
        <translation>volgen</translation>
    </message>
    <message>
        <source>lead</source>
        <translation>leiden</translation>
    </message>
    <message>
        <source>Sync to JACK transport</source>
        <translation>Synchroniseren met JACK-transport</translation>
    </message>
    <message>
        <source>The JACK transport client could not be started.</source>
        <translation>De JACK-transportclient kon niet worden gestart.</translation>
    </message>
    <message>
        <source>Buffer length (Auto: %1 frames, %2ms)</source>
        <translation>Bufferlengte (automatisch: %1 frames, %2 ms)</translation>
    </message>
    <message>
        <source>Buffer length (Auto)</source>
        <translation>Bufferlengte (automatisch)</translation>
    </message>
    <message>
        <source>Error|The JACK server refused the audio output to &quot;%1&quot;.</source>
        <translation>Error|De JACK-server weigerde de audio-uitvoer naar &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>ui::Lang</name>
    <message>
        <source>Looking for samples</source>
        <translation>Samples zoeken</translation>
    </message>
    <message>
        <source>Search canceled</source>
        <translation>Zoeken geannuleerd</translation>
    </message>
    <message>
        <source>Found %1 files</source>
        <translation>%1 bestanden gevonden</translation>
    </message>
</context>
</TS>
