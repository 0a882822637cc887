<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutText</name>
    <message>
        <source>Bumblesnoot is a cartooning program that
will exercise your imagination for hours at a
time.</source>
        <translation>Bumblesnoot ist ein Malprogramm für lustige Gesichter, mit dem deine Fantasie stundenlang spielen kann.</translation>
    </message>
    <message>
        <source>It is made for children from the age of two.
A face is built by choosing its parts from
pop-up windows of hairs, eyes, noses,
mouths, ears, eyebrows and beards, and it
is coloured in with a click on each region.</source>
        <translation>Es ist für Kinder ab zwei Jahren gemacht. Ein Gesicht entsteht, indem man seine Teile aus kleinen Fenstern aussucht: Haare, Augen, Nasen, Münder, Ohren, Augenbrauen und Bärte. Mit einem Klick auf jede Fläche wird es bunt.</translation>
    </message>
    <message>
        <source>Pictures can be saved in two formats. The
Bumblesnoot format (bsn) is very compact:
it keeps only the parts chosen and the
clicks that coloured them: 18 bytes and 12
more for each click, about 100 bytes a
picture. The bitmap format (bmp) keeps the
picture itself, for use in other programs,
such as a school newspaper, a newsletter
or a letter to a grandparent. A picture
can also be copied and pasted elsewhere.</source>
        <translation>Bilder lassen sich auf zwei Arten speichern. Das Bumblesnoot-Format (bsn) ist sehr klein: Es merkt sich nur die gewählten Teile und die Klicks, mit denen sie angemalt wurden, 18 Byte und 12 mehr für jeden Klick, also etwa 100 Byte für ein Bild. Das Bitmap-Format (bmp) speichert das Bild selbst, für andere Programme, etwa für die Schülerzeitung, einen Rundbrief oder einen Brief an Oma und Opa. Ein Bild kann auch kopiert und anderswo eingefügt werden.</translation>
    </message>
    <message>
        <source>Pictures print on one page of any printer
that your Linux® system offers, and they
can be coloured with as many colours as
your screen shows: choose a colour, then
click the part of the face it should fill.</source>
        <translation>Bilder werden auf einer Seite gedruckt, auf jedem Drucker, den dein Linux®-System anbietet. Du kannst sie mit so vielen Farben anmalen, wie dein Bildschirm zeigt: Wähle eine Farbe und klicke dann auf den Teil des Gesichts, den sie füllen soll.</translation>
    </message>
    <message>
        <source>The Library Manager is a tool to add,
replace or remove the pre-drawn items, so
that the pop-up windows offer new hairs,
eyes, noses and more.</source>
        <translation>Mit „Bibliothek verwalten“ kannst du die fertig gezeichneten Teile hinzufügen, ersetzen oder entfernen, damit die kleinen Fenster neue Haare, Augen, Nasen und mehr anbieten.</translation>
    </message>
    <message>
        <source>The Library Manager works with two-colour
(black and white) bitmaps: black lines on
white, made with any paint program that
saves two-colour bitmap files. It shrinks
each new item to a small picture for the
buttons and pop-up windows, and it can
squeeze it or make its thin lines bolder.</source>
        <translation>„Bibliothek verwalten“ arbeitet mit zweifarbigen Bitmaps (schwarz und weiß): schwarze Linien auf Weiß, gemalt mit einem beliebigen Malprogramm, das zweifarbige Bitmap-Dateien speichert. Jedes neue Teil wird zu einem kleinen Bild für die Knöpfe und Fenster verkleinert; es kann auch gestaucht werden, und dünne Linien können kräftiger werden.</translation>
    </message>
    <message>
        <source>Like Bumblesnoot, the Library Manager is
very easy to use.</source>
        <translation>Wie Bumblesnoot ist auch „Bibliothek verwalten“ ganz leicht zu bedienen.</translation>
    </message>
    <message>
        <source>The Add, Change and Delete buttons work
on the items of an image library, group by
group: hairs, eyes, noses and so on.</source>
        <translation>Die Knöpfe Hinzufügen, Ändern und Löschen wirken auf die Teile einer Bildbibliothek, Gruppe für Gruppe: Haare, Augen, Nasen und so weiter.</translation>
    </message>
    <message>
        <source>To add an item, press Add: a template of a
face is shown. Press Load to find the
bitmap of the new item, and it is placed on
the template. Drag it into place with the
mouse, give it a name and press Save: the
item is now part of the library, and the
pop-up selection window offers it the next
time Bumblesnoot is used. Each item
belongs to the group chosen in the Library
Manager, and it is drawn on the face at
the place where you left it on the
template.</source>
        <translation>Um ein Teil hinzuzufügen, drücke Hinzufügen: Eine Vorlage eines Gesichts erscheint. Drücke Laden, um die Bitmap des neuen Teils zu suchen; es wird auf die Vorlage gelegt. Zieh es mit der Maus an seinen Platz, gib ihm einen Namen und drücke Speichern: Nun gehört das Teil zur Bibliothek, und beim nächsten Mal bietet das Auswahlfenster es an. Jedes Teil gehört zu der Gruppe, die in „Bibliothek verwalten“ gewählt ist, und es wird an der Stelle ins Gesicht gemalt, an der du es auf der Vorlage gelassen hast.</translation>
    </message>
    <message>
        <source>To change an item, select it in the list
and press Change: its image is loaded onto
the template. Move it to a new place with
the mouse, or press Load to take a new
image for it, or give it a new name. Then
press Save, and the library is updated
with the changes, ready for the next time
the item is chosen.</source>
        <translation>Um ein Teil zu ändern, wähle es in der Liste aus und drücke Ändern: Sein Bild wird auf die Vorlage geladen. Schieb es mit der Maus an einen neuen Platz, drücke Laden für ein neues Bild oder gib ihm einen neuen Namen. Drücke dann Speichern: Die Bibliothek wird geändert und ist bereit, wenn das Teil das nächste Mal gewählt wird.</translation>
    </message>
    <message>
        <source>To delete an item, select it in the list
and press Delete. When you answer Yes to
the question, the image is removed from
the library.</source>
        <translation>Um ein Teil zu löschen, wähle es in der Liste aus und drücke Löschen. Wenn du die Frage mit Ja beantwortest, wird das Bild aus der Bibliothek entfernt.</translation>
    </message>
    <message>
        <source>Linux® is the registered trademark of
Linus Torvalds in the U.S. and other
countries.</source>
        <translation>Linux® ist eine eingetragene Marke von Linus Torvalds in den USA und anderen Ländern.</translation>
    </message>
</context>
<context>
    <name>BSXModule</name>
    <message>
        <source>An error occurred trying to open the default database.</source>
        <translation>Beim Öffnen der Bildbibliothek ist ein Fehler aufgetreten.</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Ungültiger Aufruf oder ungültiges Argument</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genug Speicher</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Index außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen passen nicht zusammen</translation>
    </message>
    <message>
        <source>Internal error</source>
        <translation>Interner Fehler</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Fehler beim Lesen oder Schreiben</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Kein Zugriff auf Datei oder Ordner</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation>Ein Fenster oder Bild fehlt</translation>
    </message>
    <message>
        <source>Invalid picture</source>
        <translation>Ungültiges Bild</translation>
    </message>
    <message>
        <source>Printer error</source>
        <translation>Druckerfehler</translation>
    </message>
    <message>
        <source>Problem getting printer information from the system. Make sure the printer is set up correctly.</source>
        <translation>Der Drucker konnte nicht abgefragt werden. Bitte prüfen Sie, ob der Drucker richtig eingerichtet ist.</translation>
    </message>
    <message>
        <source>Unable to initialize the database engine</source>
        <translation>Die Datenbank konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Picture strip has no such cell</source>
        <translation>Dieses Einzelbild fehlt im Bildstreifen</translation>
    </message>
    <message>
        <source>An unexpected error occurred in subroutine %1.</source>
        <translation>In der Routine %1 ist ein unerwarteter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Error Code: </source>
        <translation>Fehlernummer: </translation>
    </message>
    <message>
        <source>Error Text: </source>
        <translation>Fehlertext: </translation>
    </message>
    <message>
        <source>Please notify Quorlix if this problem persists.</source>
        <translation>Bitte benachrichtigen Sie Quorlix, wenn der Fehler wieder auftritt.</translation>
    </message>
    <message>
        <source>Please make the necessary corrections and try your request again.</source>
        <translation>Bitte beheben Sie das Problem und versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder.</source>
        <translation>%1 ist eine Datei, kein Ordner.</translation>
    </message>
    <message>
        <source>%1 could not be created.</source>
        <translation>%1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1 could not be created</source>
        <translation>%1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>the application folder %1 could not be laid out: %2</source>
        <translation>der Programmordner %1 konnte nicht eingerichtet werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 ist keine Datei</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 could not be copied</source>
        <translation>%1 konnte nicht kopiert werden</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 could not be moved in</source>
        <translation>%1 konnte nicht hineinverschoben werden</translation>
    </message>
    <message>
        <source>%1 could not be renamed</source>
        <translation>%1 konnte nicht umbenannt werden</translation>
    </message>
    <message>
        <source>%1 could not be renamed.</source>
        <translation>%1 konnte nicht umbenannt werden.</translation>
    </message>
    <message>
        <source>%1 could not be opened.</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>%1 could not be entered</source>
        <translation>%1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>it is a link, which is not followed; name the folder it leads to with --app-folder</source>
        <translation>es ist eine Verknüpfung, der nicht gefolgt wird; gib den Ordner, auf den sie zeigt, mit --app-folder an</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>eine Datei dieses Namens ist im Weg</translation>
    </message>
    <message>
        <source>the application folder %1 is incomplete: %2 is missing</source>
        <translation>der Programmordner %1 ist unvollständig: %2 fehlt</translation>
    </message>
    <message>
        <source>the application folder %1 is incomplete: %2 are missing</source>
        <translation>der Programmordner %1 ist unvollständig: %2 fehlen</translation>
    </message>
    <message>
        <source>the program&apos;s library archive %1 is missing</source>
        <translation>das Bildarchiv des Programms %1 fehlt</translation>
    </message>
    <message>
        <source>the program&apos;s data %1 is missing or incomplete</source>
        <translation>die Daten des Programms %1 fehlen oder sind unvollständig</translation>
    </message>
    <message>
        <source>no temporary folder to unpack the library into</source>
        <translation>kein vorläufiger Ordner zum Entpacken der Bibliothek</translation>
    </message>
    <message>
        <source>the unpack lock cannot be taken.</source>
        <translation>die Sperre zum Entpacken kann nicht gesetzt werden.</translation>
    </message>
    <message>
        <source>The image library is being unpacked by another start of the program, which did not finish within %1 seconds.</source>
        <translation>Die Bildbibliothek wird gerade von einem anderen Start des Programms entpackt, der nicht innerhalb von %1 Sekunden fertig wurde.</translation>
    </message>
    <message>
        <source>The image library archive %1 could not be unpacked: the program %2 could not be started.</source>
        <translation>Das Archiv der Bildbibliothek %1 konnte nicht entpackt werden: das Programm %2 ließ sich nicht starten.</translation>
    </message>
    <message>
        <source>the archive program crashed</source>
        <translation>das Entpackprogramm ist abgestürzt</translation>
    </message>
    <message>
        <source>the archive program ended with exit code %1</source>
        <translation>das Entpackprogramm endete mit dem Code %1</translation>
    </message>
    <message>
        <source>The image library was not unpacked: %1</source>
        <translation>Die Bildbibliothek wurde nicht entpackt: %1</translation>
    </message>
    <message>
        <source>The image library was not unpacked: %1 did not appear within %2 seconds.</source>
        <translation>Die Bildbibliothek wurde nicht entpackt: %1 erschien nicht innerhalb von %2 Sekunden.</translation>
    </message>
    <message>
        <source>The image library was not unpacked within %1 seconds.</source>
        <translation>Die Bildbibliothek wurde nicht innerhalb von %1 Sekunden entpackt.</translation>
    </message>
    <message>
        <source>%1 is there and is not a regular file</source>
        <translation>%1 ist schon da und ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is the picture file itself</source>
        <translation>%1 ist die Bilddatei selbst</translation>
    </message>
    <message>
        <source>The data file %1 is missing.</source>
        <translation>Die Datendatei %1 fehlt.</translation>
    </message>
    <message>
        <source>The data file %1 is not the one Bumblesnoot was installed with.</source>
        <translation>Die Datendatei %1 ist nicht die, mit der Bumblesnoot installiert wurde.</translation>
    </message>
    <message>
        <source>The database engine is not running.</source>
        <translation>Die Datenbank läuft nicht.</translation>
    </message>
    <message>
        <source>Database engine error</source>
        <translation>Fehler der Datenbank</translation>
    </message>
    <message>
        <source>The database engine could not be released.</source>
        <translation>Die Datenbank konnte nicht freigegeben werden.</translation>
    </message>
    <message>
        <source>The error log is not open.</source>
        <translation>Das Fehlerprotokoll ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>The table is not open.</source>
        <translation>Die Tabelle ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>The table has no field %1.</source>
        <translation>Die Tabelle hat kein Feld %1.</translation>
    </message>
    <message>
        <source>The table has no tag %1.</source>
        <translation>Die Tabelle hat keinen Index %1.</translation>
    </message>
    <message>
        <source>There is no screen to centre the window on.</source>
        <translation>Es gibt keinen Bildschirm, auf dem das Fenster mittig stehen könnte.</translation>
    </message>
    <message>
        <source>A table of the image library could not be opened</source>
        <translation>Eine Tabelle der Bildbibliothek konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>A table of the image library could not be read</source>
        <translation>Eine Tabelle der Bildbibliothek konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>A table of the image library could not be written</source>
        <translation>Eine Tabelle der Bildbibliothek konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>A table of the image library is damaged</source>
        <translation>Eine Tabelle der Bildbibliothek ist beschädigt</translation>
    </message>
    <message>
        <source>An index of the image library could not be built or written</source>
        <translation>Ein Index der Bildbibliothek konnte nicht aufgebaut oder geschrieben werden</translation>
    </message>
    <message>
        <source>An index of the image library has a key that cannot be read</source>
        <translation>Ein Index der Bildbibliothek hat einen Schlüssel, der nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>A table of the image library lacks a field</source>
        <translation>Einer Tabelle der Bildbibliothek fehlt ein Feld</translation>
    </message>
    <message>
        <source>A table of the image library lacks an index</source>
        <translation>Einer Tabelle der Bildbibliothek fehlt ein Index</translation>
    </message>
    <message>
        <source>A record of the image library is not there</source>
        <translation>Ein Eintrag der Bildbibliothek ist nicht da</translation>
    </message>
    <message>
        <source>The database engine was asked for something it cannot do</source>
        <translation>Die Datenbank wurde um etwas gebeten, das sie nicht kann</translation>
    </message>
    <message>
        <source>A table of the image library could not be created</source>
        <translation>Eine Tabelle der Bildbibliothek konnte nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>QtPlatform</name>
    <message>
        <source>Print Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>cmdline</name>
    <message>
        <source>Usage: </source>
        <translation>Aufruf: </translation>
    </message>
    <message>
        <source>--thumbnail takes IN OUT SIZE.</source>
        <translation>--thumbnail braucht IN OUT SIZE.</translation>
    </message>
    <message>
        <source>the thumbnail size must be a whole number from 1 to %1, not &quot;%2&quot;.</source>
        <translation>die Vorschaugröße muss eine ganze Zahl von 1 bis %1 sein, nicht „%2“.</translation>
    </message>
    <message>
        <source>only one picture can be opened at a time.</source>
        <translation>es kann nur ein Bild auf einmal geöffnet werden.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Use FOLDER as the application folder (library, artwork, BSX.INI).</source>
        <translation>FOLDER als Programmordner verwenden (Bibliothek, Bilder, BSX.INI).</translation>
    </message>
    <message>
        <source>Render the picture IN as a PNG file OUT at most SIZE pixels wide and high, without a window, and exit.</source>
        <translation>Das Bild IN ohne Fenster als PNG-Datei OUT von höchstens SIZE Pixeln Breite und Höhe speichern und beenden.</translation>
    </message>
    <message>
        <source>Open in the child lock: full screen, and only a grown-up gets out.</source>
        <translation>Mit Kindersicherung öffnen: ganzer Bildschirm, und nur ein Erwachsener kommt heraus.</translation>
    </message>
    <message>
        <source>Bumblesnoot: build a cartoon face from pre-drawn parts, colour it, save it and print it.</source>
        <translation>Bumblesnoot: ein lustiges Gesicht aus fertigen Teilen bauen, ausmalen, speichern und drucken.</translation>
    </message>
    <message>
        <source>A picture (.bsn) to open at start.</source>
        <translation>Ein Bild (.bsn), das beim Start geöffnet wird.</translation>
    </message>
</context>
<context>
    <name>compose</name>
    <message>
        <source>Child lock is on: ask a grown-up to unlock</source>
        <translation>Kindersicherung ist an: frag einen Erwachsenen</translation>
    </message>
    <message>
        <source>Child Lock keeps a young child in Bumblesnoot: the window fills the screen and stays on top, and Exit, the close box and F3 do nothing.

To unlock, hold Ctrl and Shift down together and type the word &quot;%1&quot;.</source>
        <translation>Die Kindersicherung hält ein kleines Kind in Bumblesnoot: Das Fenster füllt den Bildschirm und bleibt vorn, und Beenden, das Schließfeld und F3 tun nichts.

Zum Entsperren halten Sie Strg und Umschalt gedrückt und tippen das Wort „%1“.</translation>
    </message>
</context>
<context>
    <name>demo</name>
    <message>
        <source>Click Mouse To Stop Demo</source>
        <translation>Klick mit der Maus, um die Vorführung zu beenden</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>%1 already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation>%1 gibt es schon.<byte value="xd"/>Möchten Sie es ersetzen?</translation>
    </message>
    <message>
        <source>Bumblesnoot Pictures (*.bsn)|*.bsn|Bitmap Pictures (*.bmp)|*.bmp|All Files (*.*)|*.*</source>
        <translation>Bumblesnoot-Bilder (*.bsn)|*.bsn|Bitmap-Bilder (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>|PNG Pictures (*.png)|*.png</source>
        <translation>|PNG-Bilder (*.png)|*.png</translation>
    </message>
    <message>
        <source>Load Picture</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Watch how you made it: click to stop</source>
        <translation>Schau, wie du es gemacht hast: Klick zum Anhalten</translation>
    </message>
    <message>
        <source>Picture Saved</source>
        <translation>Bild gespeichert</translation>
    </message>
    <message>
        <source>Bitmap File Created</source>
        <translation>Bitmap-Datei erstellt</translation>
    </message>
    <message>
        <source>PNG File Created</source>
        <translation>PNG-Datei erstellt</translation>
    </message>
    <message>
        <source>This file was not saved in &quot;.BSN&quot; format.</source>
        <translation>Diese Datei wurde nicht im Format „.BSN“ gespeichert.</translation>
    </message>
    <message>
        <source>Saved as &quot;%1&quot;</source>
        <translation>Gespeichert als „%1“</translation>
    </message>
</context>
<context>
    <name>frmBSXMain</name>
    <message>
        <source>This group does not have any items that can be selected.</source>
        <translation>In dieser Gruppe gibt es noch keine Teile zum Aussuchen.</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Click Here To Select A Paint Color</source>
        <translation>Hier klicken, um eine Farbe auszusuchen</translation>
    </message>
    <message>
        <source>Select A Color And Click Here To Paint Picture</source>
        <translation>Such eine Farbe aus und klick hier, um das Bild auszumalen</translation>
    </message>
    <message>
        <source>Click Here To Display %1 Selections</source>
        <translation>Hier klicken für: %1</translation>
    </message>
    <message>
        <source>Paint</source>
        <translation>Malen</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>&amp;Gallery...</source>
        <translation>&amp;Galerie...</translation>
    </message>
    <message>
        <source>Show &amp;How I Made It</source>
        <translation>&amp;Zeig, wie ich es gemacht habe</translation>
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
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Drucker&amp;einrichtung...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Parts</source>
        <translation>&amp;Teile</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Library Manager</source>
        <translation>&amp;Bibliothek verwalten</translation>
    </message>
    <message>
        <source>&amp;Demo Mode</source>
        <translation>&amp;Vorführung</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Bumblesnoot...</source>
        <translation>Ü&amp;ber Bumblesnoot...</translation>
    </message>
    <message>
        <source>Print &amp;Colouring Page</source>
        <translation>&amp;Malvorlage drucken</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Child Lock</source>
        <translation>&amp;Kindersicherung</translation>
    </message>
    <message>
        <source>&amp;Child Lock...</source>
        <translation>&amp;Kindersicherung...</translation>
    </message>
    <message>
        <source>&amp;Music</source>
        <translation>&amp;Musik</translation>
    </message>
    <message>
        <source>Save &amp;For Me</source>
        <translation>Für mich &amp;aufheben</translation>
    </message>
    <message>
        <source>C&amp;rayon Box</source>
        <translation>&amp;Stiftekasten</translation>
    </message>
    <message>
        <source>&amp;Sounds</source>
        <translation>&amp;Geräusche</translation>
    </message>
    <message>
        <source>Surprise Me</source>
        <translation>Überraschung</translation>
    </message>
</context>
<context>
    <name>frmInfo</name>
    <message>
        <source>Bumblesnoot Information</source>
        <translation>Über Bumblesnoot</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>frmLibMgr</name>
    <message>
        <source>Library Manager</source>
        <translation>Bibliothek verwalten</translation>
    </message>
    <message>
        <source>Item:</source>
        <translation>Teil:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Gruppe:</translation>
    </message>
    <message>
        <source>Image:</source>
        <translation>Bild:</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>Ä&amp;ndern</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Library</source>
        <translation>&amp;Bibliothek</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 ?</source>
        <translation>Möchten Sie %1 wirklich löschen?</translation>
    </message>
    <message>
        <source>Please Confirm...</source>
        <translation>Bitte bestätigen...</translation>
    </message>
    <message>
        <source>Delete request cancelled.</source>
        <translation>Löschen abgebrochen.</translation>
    </message>
    <message>
        <source>Could not locate record to be deleted.</source>
        <translation>Der zu löschende Eintrag wurde nicht gefunden.</translation>
    </message>
</context>
<context>
    <name>frmPrtBanner</name>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>frmSelectImage</name>
    <message>
        <source>Click On [LOAD] To Select An Image To Be Loaded</source>
        <translation>Klicken Sie auf [LADEN], um ein Bild auszuwählen</translation>
    </message>
    <message>
        <source>Drag The Image To The Position Where You Want It To Be Placed</source>
        <translation>Ziehen Sie das Bild an die Stelle, an der es sitzen soll</translation>
    </message>
    <message>
        <source>Change [Image Name] Or Click [SAVE] Button To Save Image</source>
        <translation>Ändern Sie den [Bildnamen] oder klicken Sie auf [SPEICHERN]</translation>
    </message>
    <message>
        <source>Library Manager - Add/Change Images</source>
        <translation>Bibliothek verwalten - Bilder hinzufügen/ändern</translation>
    </message>
    <message>
        <source>Image Name</source>
        <translation>Bildname</translation>
    </message>
    <message>
        <source>Item Number</source>
        <translation>Teilnummer</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>Bilddatei</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Squeeze</source>
        <translation>Stauchen</translation>
    </message>
    <message>
        <source>Enhance</source>
        <translation>Verstärken</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Load Bitmap File</source>
        <translation>Bitmap-Datei laden</translation>
    </message>
    <message>
        <source>Unable to locate selected image</source>
        <translation>Das gewählte Bild wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>%1 added to library.</source>
        <translation>%1 wurde zur Bibliothek hinzugefügt.</translation>
    </message>
    <message>
        <source>Unable to locate image record in library. Changes were unsuccessful.</source>
        <translation>Der Eintrag des Bildes wurde in der Bibliothek nicht gefunden. Die Änderungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Achtung!</translation>
    </message>
    <message>
        <source>%1 updated in library.</source>
        <translation>%1 wurde in der Bibliothek geändert.</translation>
    </message>
</context>
<context>
    <name>frmSelections</name>
    <message>
        <source>Select Image...</source>
        <translation>Bild aussuchen...</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Teile</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>&amp;Nehmen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>presents</source>
        <translation>präsentiert</translation>
    </message>
    <message>
        <source>Pictures and tunes: the Bumblesnoot team</source>
        <translation>Bilder und Lieder: das Bumblesnoot-Team</translation>
    </message>
    <message>
        <source>Traditional tunes, arranged for children</source>
        <translation>Alte Volkslieder, für Kinder gesetzt</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Los geht&apos;s</translation>
    </message>
</context>
<context>
    <name>libmgr</name>
    <message>
        <source>This drawing has a gap: colour may run out here</source>
        <translation>Diese Zeichnung hat eine Lücke: Hier kann Farbe auslaufen</translation>
    </message>
</context>
<context>
    <name>paint</name>
    <message>
        <source>The maximum number of paint points have been used. No more colors can be used on this picture.</source>
        <translation>Es wurden schon so viele Farben gemalt, wie möglich sind. In diesem Bild geht keine weitere Farbe mehr.</translation>
    </message>
    <message>
        <source>Warning...</source>
        <translation>Achtung...</translation>
    </message>
</context>
</TS>
