<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutText</name>
    <message>
        <source>Bumblesnoot is a cartooning program that
will exercise your imagination for hours at a
time.</source>
        <translation>Bumblesnoot est un programme de dessin de visages rigolos qui fera travailler ton imagination pendant des heures.</translation>
    </message>
    <message>
        <source>It is made for children from the age of two.
A face is built by choosing its parts from
pop-up windows of hairs, eyes, noses,
mouths, ears, eyebrows and beards, and it
is coloured in with a click on each region.</source>
        <translation>Il est fait pour les enfants dès deux ans. On compose un visage en choisissant ses parties dans de petites fenêtres&#xa0;: cheveux, yeux, nez, bouches, oreilles, sourcils et barbes, puis on le colorie d’un clic sur chaque zone.</translation>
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
        <translation>Les dessins peuvent être enregistrés sous deux formats. Le format Bumblesnoot (bsn) est très léger&#xa0;: il ne garde que les parties choisies et les clics qui les ont coloriées, 18 octets et 12 de plus par clic, environ 100 octets par dessin. Le format bitmap (bmp) garde le dessin lui-même, pour d’autres programmes&#xa0;: le journal de l’école, une lettre d’information ou une lettre aux grands-parents. Un dessin peut aussi être copié et collé ailleurs.</translation>
    </message>
    <message>
        <source>Pictures print on one page of any printer
that your Linux® system offers, and they
can be coloured with as many colours as
your screen shows: choose a colour, then
click the part of the face it should fill.</source>
        <translation>Les dessins s’impriment sur une page, sur n’importe quelle imprimante de ton système Linux®, et tu peux les colorier avec toutes les couleurs de ton écran&#xa0;: choisis une couleur, puis clique sur la partie du visage à remplir.</translation>
    </message>
    <message>
        <source>The Library Manager is a tool to add,
replace or remove the pre-drawn items, so
that the pop-up windows offer new hairs,
eyes, noses and more.</source>
        <translation>Le Gestionnaire de bibliothèque sert à ajouter, remplacer ou retirer les parties déjà dessinées, pour que les petites fenêtres proposent de nouveaux cheveux, yeux, nez et bien plus.</translation>
    </message>
    <message>
        <source>The Library Manager works with two-colour
(black and white) bitmaps: black lines on
white, made with any paint program that
saves two-colour bitmap files. It shrinks
each new item to a small picture for the
buttons and pop-up windows, and it can
squeeze it or make its thin lines bolder.</source>
        <translation>Le Gestionnaire de bibliothèque utilise des bitmaps en deux couleurs (noir et blanc)&#xa0;: des traits noirs sur fond blanc, faits avec n’importe quel programme de dessin qui enregistre des fichiers bitmap en deux couleurs. Il réduit chaque nouvelle partie en une petite image pour les boutons et les fenêtres, et il peut aussi la tasser ou épaissir ses traits fins.</translation>
    </message>
    <message>
        <source>Like Bumblesnoot, the Library Manager is
very easy to use.</source>
        <translation>Comme Bumblesnoot, le Gestionnaire de bibliothèque est très facile à utiliser.</translation>
    </message>
    <message>
        <source>The Add, Change and Delete buttons work
on the items of an image library, group by
group: hairs, eyes, noses and so on.</source>
        <translation>Les boutons Ajouter, Modifier et Supprimer agissent sur les parties d’une bibliothèque d’images, groupe par groupe&#xa0;: cheveux, yeux, nez, et ainsi de suite.</translation>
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
        <translation>Pour ajouter une partie, appuie sur Ajouter&#xa0;: un modèle de visage s’affiche. Appuie sur Charger pour trouver le bitmap de la nouvelle partie, qui se pose sur le modèle. Fais-la glisser à sa place avec la souris, donne-lui un nom et appuie sur Enregistrer&#xa0;: la partie fait maintenant partie de la bibliothèque, et la fenêtre de choix la proposera la prochaine fois. Chaque partie appartient au groupe choisi dans le Gestionnaire de bibliothèque, et elle est dessinée sur le visage à l’endroit où tu l’as laissée sur le modèle.</translation>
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
        <translation>Pour modifier une partie, choisis-la dans la liste et appuie sur Modifier&#xa0;: son image se charge sur le modèle. Déplace-la avec la souris, appuie sur Charger pour prendre une nouvelle image, ou donne-lui un nouveau nom. Appuie ensuite sur Enregistrer&#xa0;: la bibliothèque est mise à jour, prête pour la prochaine fois que la partie sera choisie.</translation>
    </message>
    <message>
        <source>To delete an item, select it in the list
and press Delete. When you answer Yes to
the question, the image is removed from
the library.</source>
        <translation>Pour supprimer une partie, choisis-la dans la liste et appuie sur Supprimer. Si tu réponds Oui à la question, l’image est retirée de la bibliothèque.</translation>
    </message>
    <message>
        <source>Linux® is the registered trademark of
Linus Torvalds in the U.S. and other
countries.</source>
        <translation>Linux® est une marque déposée de Linus Torvalds aux États-Unis et dans d’autres pays.</translation>
    </message>
</context>
<context>
    <name>BSXModule</name>
    <message>
        <source>An error occurred trying to open the default database.</source>
        <translation>Une erreur est survenue à l&apos;ouverture de la bibliothèque d&apos;images.</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Appel ou argument non valable</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Dépassement de capacité</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Indice hors limites</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Types incompatibles</translation>
    </message>
    <message>
        <source>Internal error</source>
        <translation>Erreur interne</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Nom de fichier incorrect</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Erreur de lecture ou d&apos;écriture</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Accès impossible au fichier ou au dossier</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Dossier introuvable</translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation>Une fenêtre ou une image manque</translation>
    </message>
    <message>
        <source>Invalid picture</source>
        <translation>Image non valable</translation>
    </message>
    <message>
        <source>Printer error</source>
        <translation>Erreur d&apos;imprimante</translation>
    </message>
    <message>
        <source>Problem getting printer information from the system. Make sure the printer is set up correctly.</source>
        <translation>Impossible d&apos;obtenir les informations de l&apos;imprimante. Vérifiez que l&apos;imprimante est bien configurée.</translation>
    </message>
    <message>
        <source>Unable to initialize the database engine</source>
        <translation>Impossible de démarrer la base de données</translation>
    </message>
    <message>
        <source>Picture strip has no such cell</source>
        <translation>Cette case manque dans la bande d&apos;images</translation>
    </message>
    <message>
        <source>An unexpected error occurred in subroutine %1.</source>
        <translation>Une erreur inattendue est survenue dans la routine %1.</translation>
    </message>
    <message>
        <source>Error Code: </source>
        <translation>Code d&apos;erreur : </translation>
    </message>
    <message>
        <source>Error Text: </source>
        <translation>Texte de l&apos;erreur : </translation>
    </message>
    <message>
        <source>Please notify Quorlix if this problem persists.</source>
        <translation>Si le problème persiste, merci de prévenir Quorlix.</translation>
    </message>
    <message>
        <source>Please make the necessary corrections and try your request again.</source>
        <translation>Corrigez le problème, puis réessayez.</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder.</source>
        <translation>%1 est un fichier, pas un dossier.</translation>
    </message>
    <message>
        <source>%1 could not be created.</source>
        <translation>%1 n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>%1 could not be created</source>
        <translation>%1 n’a pas pu être créé</translation>
    </message>
    <message>
        <source>the application folder %1 could not be laid out: %2</source>
        <translation>le dossier du programme %1 n’a pas pu être préparé : %2</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 n’est pas un fichier</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n’est pas un dossier</translation>
    </message>
    <message>
        <source>%1 could not be copied</source>
        <translation>%1 n’a pas pu être copié</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 n’a pas pu être écrit</translation>
    </message>
    <message>
        <source>%1 could not be moved in</source>
        <translation>%1 n’a pas pu y être déplacé</translation>
    </message>
    <message>
        <source>%1 could not be renamed</source>
        <translation>%1 n’a pas pu être renommé</translation>
    </message>
    <message>
        <source>%1 could not be renamed.</source>
        <translation>%1 n’a pas pu être renommé.</translation>
    </message>
    <message>
        <source>%1 could not be opened.</source>
        <translation>%1 n’a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>%1 could not be entered</source>
        <translation>impossible d’entrer dans %1</translation>
    </message>
    <message>
        <source>it is a link, which is not followed; name the folder it leads to with --app-folder</source>
        <translation>c’est un lien, qui n’est pas suivi ; indique le dossier vers lequel il pointe avec --app-folder</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>un fichier de ce nom est déjà là</translation>
    </message>
    <message>
        <source>the application folder %1 is incomplete: %2 is missing</source>
        <translation>le dossier du programme %1 est incomplet : %2 manque</translation>
    </message>
    <message>
        <source>the application folder %1 is incomplete: %2 are missing</source>
        <translation>le dossier du programme %1 est incomplet : %2 manquent</translation>
    </message>
    <message>
        <source>the program&apos;s library archive %1 is missing</source>
        <translation>l’archive de la bibliothèque du programme %1 manque</translation>
    </message>
    <message>
        <source>the program&apos;s data %1 is missing or incomplete</source>
        <translation>les données du programme %1 manquent ou sont incomplètes</translation>
    </message>
    <message>
        <source>no temporary folder to unpack the library into</source>
        <translation>aucun dossier temporaire où décompresser la bibliothèque</translation>
    </message>
    <message>
        <source>the unpack lock cannot be taken.</source>
        <translation>le verrou de décompression ne peut pas être pris.</translation>
    </message>
    <message>
        <source>The image library is being unpacked by another start of the program, which did not finish within %1 seconds.</source>
        <translation>La bibliothèque d’images est en cours de décompression par un autre lancement du programme, qui n’a pas fini en %1 secondes.</translation>
    </message>
    <message>
        <source>The image library archive %1 could not be unpacked: the program %2 could not be started.</source>
        <translation>L’archive de la bibliothèque d’images %1 n’a pas pu être décompressée : le programme %2 n’a pas pu être lancé.</translation>
    </message>
    <message>
        <source>the archive program crashed</source>
        <translation>le programme de décompression a planté</translation>
    </message>
    <message>
        <source>the archive program ended with exit code %1</source>
        <translation>le programme de décompression s’est terminé avec le code %1</translation>
    </message>
    <message>
        <source>The image library was not unpacked: %1</source>
        <translation>La bibliothèque d’images n’a pas été décompressée : %1</translation>
    </message>
    <message>
        <source>The image library was not unpacked: %1 did not appear within %2 seconds.</source>
        <translation>La bibliothèque d’images n’a pas été décompressée : %1 n’est pas apparu en %2 secondes.</translation>
    </message>
    <message>
        <source>The image library was not unpacked within %1 seconds.</source>
        <translation>La bibliothèque d’images n’a pas été décompressée en %1 secondes.</translation>
    </message>
    <message>
        <source>%1 is there and is not a regular file</source>
        <translation>%1 existe déjà et n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1 is the picture file itself</source>
        <translation>%1 est le fichier du dessin lui-même</translation>
    </message>
    <message>
        <source>The data file %1 is missing.</source>
        <translation>Le fichier de données %1 manque.</translation>
    </message>
    <message>
        <source>The data file %1 is not the one Bumblesnoot was installed with.</source>
        <translation>Le fichier de données %1 n’est pas celui installé avec Bumblesnoot.</translation>
    </message>
    <message>
        <source>The database engine is not running.</source>
        <translation>Le moteur de base de données ne fonctionne pas.</translation>
    </message>
    <message>
        <source>Database engine error</source>
        <translation>Erreur du moteur de base de données</translation>
    </message>
    <message>
        <source>The database engine could not be released.</source>
        <translation>Le moteur de base de données n’a pas pu être libéré.</translation>
    </message>
    <message>
        <source>The error log is not open.</source>
        <translation>Le journal des erreurs n’est pas ouvert.</translation>
    </message>
    <message>
        <source>The table is not open.</source>
        <translation>La table n’est pas ouverte.</translation>
    </message>
    <message>
        <source>The table has no field %1.</source>
        <translation>La table n’a pas de champ %1.</translation>
    </message>
    <message>
        <source>The table has no tag %1.</source>
        <translation>La table n’a pas d’index %1.</translation>
    </message>
    <message>
        <source>There is no screen to centre the window on.</source>
        <translation>Il n’y a pas d’écran où centrer la fenêtre.</translation>
    </message>
    <message>
        <source>A table of the image library could not be opened</source>
        <translation>Une table de la bibliothèque d’images n’a pas pu être ouverte</translation>
    </message>
    <message>
        <source>A table of the image library could not be read</source>
        <translation>Une table de la bibliothèque d’images n’a pas pu être lue</translation>
    </message>
    <message>
        <source>A table of the image library could not be written</source>
        <translation>Une table de la bibliothèque d’images n’a pas pu être écrite</translation>
    </message>
    <message>
        <source>A table of the image library is damaged</source>
        <translation>Une table de la bibliothèque d’images est endommagée</translation>
    </message>
    <message>
        <source>An index of the image library could not be built or written</source>
        <translation>Un index de la bibliothèque d’images n’a pas pu être construit ou écrit</translation>
    </message>
    <message>
        <source>An index of the image library has a key that cannot be read</source>
        <translation>Un index de la bibliothèque d’images a une clé illisible</translation>
    </message>
    <message>
        <source>A table of the image library lacks a field</source>
        <translation>Il manque un champ à une table de la bibliothèque d’images</translation>
    </message>
    <message>
        <source>A table of the image library lacks an index</source>
        <translation>Il manque un index à une table de la bibliothèque d’images</translation>
    </message>
    <message>
        <source>A record of the image library is not there</source>
        <translation>Un enregistrement de la bibliothèque d’images est introuvable</translation>
    </message>
    <message>
        <source>The database engine was asked for something it cannot do</source>
        <translation>On a demandé au moteur de base de données une chose qu’il ne peut pas faire</translation>
    </message>
    <message>
        <source>A table of the image library could not be created</source>
        <translation>Une table de la bibliothèque d’images n’a pas pu être créée</translation>
    </message>
</context>
<context>
    <name>QtPlatform</name>
    <message>
        <source>Print Setup</source>
        <translation>Configuration de l&apos;impression</translation>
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
        <translation>Utilisation : </translation>
    </message>
    <message>
        <source>--thumbnail takes IN OUT SIZE.</source>
        <translation>--thumbnail attend IN OUT SIZE.</translation>
    </message>
    <message>
        <source>the thumbnail size must be a whole number from 1 to %1, not &quot;%2&quot;.</source>
        <translation>la taille de la vignette doit être un nombre entier de 1 à %1, et non « %2 ».</translation>
    </message>
    <message>
        <source>only one picture can be opened at a time.</source>
        <translation>on ne peut ouvrir qu&apos;une image à la fois.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Afficher la version et quitter.</translation>
    </message>
    <message>
        <source>Use FOLDER as the application folder (library, artwork, BSX.INI).</source>
        <translation>Utiliser FOLDER comme dossier du programme (bibliothèque, images, BSX.INI).</translation>
    </message>
    <message>
        <source>Render the picture IN as a PNG file OUT at most SIZE pixels wide and high, without a window, and exit.</source>
        <translation>Enregistrer l&apos;image IN, sans fenêtre, dans le fichier PNG OUT d&apos;au plus SIZE pixels de large et de haut, puis quitter.</translation>
    </message>
    <message>
        <source>Open in the child lock: full screen, and only a grown-up gets out.</source>
        <translation>Ouvrir avec le verrou enfant : plein écran, et seul un adulte peut en sortir.</translation>
    </message>
    <message>
        <source>Bumblesnoot: build a cartoon face from pre-drawn parts, colour it, save it and print it.</source>
        <translation>Bumblesnoot : composer un visage rigolo avec des morceaux déjà dessinés, le colorier, l&apos;enregistrer et l&apos;imprimer.</translation>
    </message>
    <message>
        <source>A picture (.bsn) to open at start.</source>
        <translation>Une image (.bsn) à ouvrir au démarrage.</translation>
    </message>
</context>
<context>
    <name>compose</name>
    <message>
        <source>Child lock is on: ask a grown-up to unlock</source>
        <translation>Le verrou enfant est mis : demande à un adulte</translation>
    </message>
    <message>
        <source>Child Lock keeps a young child in Bumblesnoot: the window fills the screen and stays on top, and Exit, the close box and F3 do nothing.

To unlock, hold Ctrl and Shift down together and type the word &quot;%1&quot;.</source>
        <translation>Le verrou enfant garde un jeune enfant dans Bumblesnoot : la fenêtre remplit l&apos;écran et reste devant, et Quitter, la case de fermeture et F3 ne font rien.

Pour déverrouiller, maintenez Ctrl et Maj enfoncées et tapez le mot « %1 ».</translation>
    </message>
</context>
<context>
    <name>demo</name>
    <message>
        <source>Click Mouse To Stop Demo</source>
        <translation>Clique avec la souris pour arrêter la démo</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>%1 already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation>%1 existe déjà.<byte value="xd"/>Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Bumblesnoot Pictures (*.bsn)|*.bsn|Bitmap Pictures (*.bmp)|*.bmp|All Files (*.*)|*.*</source>
        <translation>Images Bumblesnoot (*.bsn)|*.bsn|Images bitmap (*.bmp)|*.bmp|Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>|PNG Pictures (*.png)|*.png</source>
        <translation>|Images PNG (*.png)|*.png</translation>
    </message>
    <message>
        <source>Load Picture</source>
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Watch how you made it: click to stop</source>
        <translation>Regarde comment tu l&apos;as fait : clique pour arrêter</translation>
    </message>
    <message>
        <source>Picture Saved</source>
        <translation>Image enregistrée</translation>
    </message>
    <message>
        <source>Bitmap File Created</source>
        <translation>Fichier bitmap créé</translation>
    </message>
    <message>
        <source>PNG File Created</source>
        <translation>Fichier PNG créé</translation>
    </message>
    <message>
        <source>This file was not saved in &quot;.BSN&quot; format.</source>
        <translation>Ce fichier n&apos;a pas été enregistré au format « .BSN ».</translation>
    </message>
    <message>
        <source>Saved as &quot;%1&quot;</source>
        <translation>Enregistré sous « %1 »</translation>
    </message>
</context>
<context>
    <name>frmBSXMain</name>
    <message>
        <source>This group does not have any items that can be selected.</source>
        <translation>Ce groupe n&apos;a encore aucun morceau à choisir.</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Click Here To Select A Paint Color</source>
        <translation>Clique ici pour choisir une couleur</translation>
    </message>
    <message>
        <source>Select A Color And Click Here To Paint Picture</source>
        <translation>Choisis une couleur et clique ici pour colorier l&apos;image</translation>
    </message>
    <message>
        <source>Click Here To Display %1 Selections</source>
        <translation>Clique ici pour voir : %1</translation>
    </message>
    <message>
        <source>Paint</source>
        <translation>Peinture</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>&amp;Gallery...</source>
        <translation>&amp;Galerie...</translation>
    </message>
    <message>
        <source>Show &amp;How I Made It</source>
        <translation>&amp;Montre comment je l&apos;ai fait</translation>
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
        <source>&amp;Save...</source>
        <translation>&amp;Enregistrer...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>&amp;Configurer l&apos;imprimante...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Parts</source>
        <translation>&amp;Parties</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Library Manager</source>
        <translation>&amp;Gestionnaire de bibliothèque</translation>
    </message>
    <message>
        <source>&amp;Demo Mode</source>
        <translation>Mode &amp;démo</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;About Bumblesnoot...</source>
        <translation>À &amp;propos de Bumblesnoot...</translation>
    </message>
    <message>
        <source>Print &amp;Colouring Page</source>
        <translation>Imprimer la &amp;page à colorier</translation>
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
        <source>&amp;Child Lock</source>
        <translation>&amp;Verrou enfant</translation>
    </message>
    <message>
        <source>&amp;Child Lock...</source>
        <translation>Verrou &amp;enfant...</translation>
    </message>
    <message>
        <source>&amp;Music</source>
        <translation>M&amp;usique</translation>
    </message>
    <message>
        <source>Save &amp;For Me</source>
        <translation>Gar&amp;der pour moi</translation>
    </message>
    <message>
        <source>C&amp;rayon Box</source>
        <translation>Boîte de &amp;crayons</translation>
    </message>
    <message>
        <source>&amp;Sounds</source>
        <translation>&amp;Sons</translation>
    </message>
    <message>
        <source>Surprise Me</source>
        <translation>Surprise</translation>
    </message>
</context>
<context>
    <name>frmInfo</name>
    <message>
        <source>Bumblesnoot Information</source>
        <translation>À propos de Bumblesnoot</translation>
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
        <translation>Gestionnaire de bibliothèque</translation>
    </message>
    <message>
        <source>Item:</source>
        <translation>Morceau :</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Groupe :</translation>
    </message>
    <message>
        <source>Image:</source>
        <translation>Image :</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Library</source>
        <translation>&amp;Bibliothèque</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 ?</source>
        <translation>Voulez-vous vraiment supprimer %1 ?</translation>
    </message>
    <message>
        <source>Please Confirm...</source>
        <translation>Confirmation...</translation>
    </message>
    <message>
        <source>Delete request cancelled.</source>
        <translation>Suppression annulée.</translation>
    </message>
    <message>
        <source>Could not locate record to be deleted.</source>
        <translation>L&apos;élément à supprimer est introuvable.</translation>
    </message>
</context>
<context>
    <name>frmPrtBanner</name>
    <message>
        <source>Printing</source>
        <translation>Impression</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
</context>
<context>
    <name>frmSelectImage</name>
    <message>
        <source>Click On [LOAD] To Select An Image To Be Loaded</source>
        <translation>Cliquez sur [CHARGER] pour choisir une image</translation>
    </message>
    <message>
        <source>Drag The Image To The Position Where You Want It To Be Placed</source>
        <translation>Faites glisser l&apos;image à l&apos;endroit où elle doit aller</translation>
    </message>
    <message>
        <source>Change [Image Name] Or Click [SAVE] Button To Save Image</source>
        <translation>Changez le [Nom de l&apos;image] ou cliquez sur [ENREGISTRER]</translation>
    </message>
    <message>
        <source>Library Manager - Add/Change Images</source>
        <translation>Gestionnaire de bibliothèque - Ajouter/modifier des images</translation>
    </message>
    <message>
        <source>Image Name</source>
        <translation>Nom de l&apos;image</translation>
    </message>
    <message>
        <source>Item Number</source>
        <translation>Numéro du morceau</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>Fichier image</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Squeeze</source>
        <translation>Tasser</translation>
    </message>
    <message>
        <source>Enhance</source>
        <translation>Renforcer</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Charger</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Load Bitmap File</source>
        <translation>Charger un fichier bitmap</translation>
    </message>
    <message>
        <source>Unable to locate selected image</source>
        <translation>L&apos;image choisie est introuvable</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>%1 added to library.</source>
        <translation>%1 a été ajouté à la bibliothèque.</translation>
    </message>
    <message>
        <source>Unable to locate image record in library. Changes were unsuccessful.</source>
        <translation>L&apos;image est introuvable dans la bibliothèque. Les modifications n&apos;ont pas été enregistrées.</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Attention !</translation>
    </message>
    <message>
        <source>%1 updated in library.</source>
        <translation>%1 a été modifié dans la bibliothèque.</translation>
    </message>
</context>
<context>
    <name>frmSelections</name>
    <message>
        <source>Select Image...</source>
        <translation>Choisis une image...</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Morceaux</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>&amp;Choisir</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>presents</source>
        <translation>présente</translation>
    </message>
    <message>
        <source>Pictures and tunes: the Bumblesnoot team</source>
        <translation>Images et musiques : l&apos;équipe Bumblesnoot</translation>
    </message>
    <message>
        <source>Traditional tunes, arranged for children</source>
        <translation>Airs traditionnels, arrangés pour les enfants</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;C&apos;est parti</translation>
    </message>
</context>
<context>
    <name>libmgr</name>
    <message>
        <source>This drawing has a gap: colour may run out here</source>
        <translation>Ce dessin a un trou : la couleur peut déborder ici</translation>
    </message>
</context>
<context>
    <name>paint</name>
    <message>
        <source>The maximum number of paint points have been used. No more colors can be used on this picture.</source>
        <translation>Toutes les touches de couleur possibles ont été utilisées. On ne peut plus ajouter de couleur à cette image.</translation>
    </message>
    <message>
        <source>Warning...</source>
        <translation>Attention...</translation>
    </message>
</context>
</TS>
