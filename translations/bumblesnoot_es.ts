<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutText</name>
    <message>
        <source>Bumblesnoot is a cartooning program that
will exercise your imagination for hours at a
time.</source>
        <translation>Bumblesnoot es un programa para dibujar caras divertidas que pondrá a jugar tu imaginación durante horas.</translation>
    </message>
    <message>
        <source>It is made for children from the age of two.
A face is built by choosing its parts from
pop-up windows of hairs, eyes, noses,
mouths, ears, eyebrows and beards, and it
is coloured in with a click on each region.</source>
        <translation>Está hecho para niños y niñas desde los dos años. Una cara se arma eligiendo sus partes en ventanitas de pelos, ojos, narices, bocas, orejas, cejas y barbas, y se colorea con un clic en cada zona.</translation>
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
        <translation>Los dibujos se pueden guardar de dos formas. El formato Bumblesnoot (bsn) es muy pequeño: solo guarda las partes elegidas y los clics que las colorearon, 18 bytes y 12 más por cada clic, unos 100 bytes por dibujo. El formato de mapa de bits (bmp) guarda el dibujo mismo, para usarlo en otros programas, como el periódico de la escuela, un boletín o una carta a los abuelos. Un dibujo también se puede copiar y pegar en otro sitio.</translation>
    </message>
    <message>
        <source>Pictures print on one page of any printer
that your Linux® system offers, and they
can be coloured with as many colours as
your screen shows: choose a colour, then
click the part of the face it should fill.</source>
        <translation>Los dibujos se imprimen en una página, en cualquier impresora de tu sistema Linux®, y se pueden colorear con todos los colores que muestra tu pantalla: elige un color y haz clic en la parte de la cara que debe llenar.</translation>
    </message>
    <message>
        <source>The Library Manager is a tool to add,
replace or remove the pre-drawn items, so
that the pop-up windows offer new hairs,
eyes, noses and more.</source>
        <translation>El Gestor de la biblioteca sirve para añadir, cambiar o quitar las partes ya dibujadas, para que las ventanitas ofrezcan pelos, ojos, narices y mucho más.</translation>
    </message>
    <message>
        <source>The Library Manager works with two-colour
(black and white) bitmaps: black lines on
white, made with any paint program that
saves two-colour bitmap files. It shrinks
each new item to a small picture for the
buttons and pop-up windows, and it can
squeeze it or make its thin lines bolder.</source>
        <translation>El Gestor de la biblioteca trabaja con mapas de bits de dos colores (blanco y negro): líneas negras sobre blanco, hechas con cualquier programa de dibujo que guarde archivos de mapa de bits de dos colores. Reduce cada parte nueva a un dibujo pequeño para los botones y las ventanitas, y también puede apretarla o hacer más gruesas sus líneas finas.</translation>
    </message>
    <message>
        <source>Like Bumblesnoot, the Library Manager is
very easy to use.</source>
        <translation>Igual que Bumblesnoot, el Gestor de la biblioteca es muy fácil de usar.</translation>
    </message>
    <message>
        <source>The Add, Change and Delete buttons work
on the items of an image library, group by
group: hairs, eyes, noses and so on.</source>
        <translation>Los botones Añadir, Cambiar y Borrar trabajan con las partes de una biblioteca de imágenes, grupo por grupo: pelos, ojos, narices y demás.</translation>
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
        <translation>Para añadir una parte, pulsa Añadir: aparece la plantilla de una cara. Pulsa Cargar para buscar el mapa de bits de la parte nueva, y se coloca sobre la plantilla. Arrástrala a su sitio con el ratón, ponle un nombre y pulsa Guardar: la parte ya está en la biblioteca, y la ventana de selección la ofrecerá la próxima vez. Cada parte pertenece al grupo elegido en el Gestor de la biblioteca, y se dibuja en la cara en el lugar donde la dejaste sobre la plantilla.</translation>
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
        <translation>Para cambiar una parte, elígela en la lista y pulsa Cambiar: su imagen se carga en la plantilla. Muévela a otro sitio con el ratón, pulsa Cargar para tomar una imagen nueva o ponle otro nombre. Después pulsa Guardar, y la biblioteca queda al día, lista para la próxima vez que se elija la parte.</translation>
    </message>
    <message>
        <source>To delete an item, select it in the list
and press Delete. When you answer Yes to
the question, the image is removed from
the library.</source>
        <translation>Para borrar una parte, elígela en la lista y pulsa Borrar. Si contestas Sí a la pregunta, la imagen se quita de la biblioteca.</translation>
    </message>
    <message>
        <source>Linux® is the registered trademark of
Linus Torvalds in the U.S. and other
countries.</source>
        <translation>Linux® es una marca registrada de Linus Torvalds en los EE. UU. y otros países.</translation>
    </message>
</context>
<context>
    <name>BSXModule</name>
    <message>
        <source>An error occurred trying to open the default database.</source>
        <translation>Se produjo un error al abrir la biblioteca de imágenes.</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Invalid procedure call or argument</source>
        <translation>Llamada o argumento no válido</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Desbordamiento</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Memoria insuficiente</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <translation>Índice fuera de rango</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Tipos incompatibles</translation>
    </message>
    <message>
        <source>Internal error</source>
        <translation>Error interno</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Nombre de archivo incorrecto</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>No se encontró el archivo</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Error de lectura o escritura</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>No se puede acceder al archivo o la carpeta</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>No se encontró la carpeta</translation>
    </message>
    <message>
        <source>Object variable or With block variable not set</source>
        <translation>Falta una ventana o una imagen</translation>
    </message>
    <message>
        <source>Invalid picture</source>
        <translation>Imagen no válida</translation>
    </message>
    <message>
        <source>Printer error</source>
        <translation>Error de impresora</translation>
    </message>
    <message>
        <source>Problem getting printer information from the system. Make sure the printer is set up correctly.</source>
        <translation>No se pudo obtener la información de la impresora. Compruebe que la impresora está bien configurada.</translation>
    </message>
    <message>
        <source>Unable to initialize the database engine</source>
        <translation>No se pudo iniciar la base de datos</translation>
    </message>
    <message>
        <source>Picture strip has no such cell</source>
        <translation>Falta esa casilla en la tira de imágenes</translation>
    </message>
    <message>
        <source>An unexpected error occurred in subroutine %1.</source>
        <translation>Se produjo un error inesperado en la rutina %1.</translation>
    </message>
    <message>
        <source>Error Code: </source>
        <translation>Código de error: </translation>
    </message>
    <message>
        <source>Error Text: </source>
        <translation>Texto del error: </translation>
    </message>
    <message>
        <source>Please notify Quorlix if this problem persists.</source>
        <translation>Si el problema continúa, avise a Quorlix.</translation>
    </message>
    <message>
        <source>Please make the necessary corrections and try your request again.</source>
        <translation>Corrija el problema y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder.</source>
        <translation>%1 es un archivo, no una carpeta.</translation>
    </message>
    <message>
        <source>%1 could not be created.</source>
        <translation>No se pudo crear %1.</translation>
    </message>
    <message>
        <source>%1 could not be created</source>
        <translation>no se pudo crear %1</translation>
    </message>
    <message>
        <source>the application folder %1 could not be laid out: %2</source>
        <translation>no se pudo preparar la carpeta del programa %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 no es un archivo</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>%1 could not be copied</source>
        <translation>no se pudo copiar %1</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>no se pudo escribir %1</translation>
    </message>
    <message>
        <source>%1 could not be moved in</source>
        <translation>no se pudo mover %1 a su sitio</translation>
    </message>
    <message>
        <source>%1 could not be renamed</source>
        <translation>no se pudo cambiar el nombre de %1</translation>
    </message>
    <message>
        <source>%1 could not be renamed.</source>
        <translation>No se pudo cambiar el nombre de %1.</translation>
    </message>
    <message>
        <source>%1 could not be opened.</source>
        <translation>No se pudo abrir %1.</translation>
    </message>
    <message>
        <source>%1 could not be entered</source>
        <translation>no se pudo entrar en %1</translation>
    </message>
    <message>
        <source>it is a link, which is not followed; name the folder it leads to with --app-folder</source>
        <translation>es un enlace, que no se sigue; indica con --app-folder la carpeta a la que lleva</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>un archivo con ese nombre lo impide</translation>
    </message>
    <message>
        <source>the application folder %1 is incomplete: %2 is missing</source>
        <translation>la carpeta del programa %1 está incompleta: falta %2</translation>
    </message>
    <message>
        <source>the application folder %1 is incomplete: %2 are missing</source>
        <translation>la carpeta del programa %1 está incompleta: faltan %2</translation>
    </message>
    <message>
        <source>the program&apos;s library archive %1 is missing</source>
        <translation>falta el archivo de la biblioteca del programa %1</translation>
    </message>
    <message>
        <source>the program&apos;s data %1 is missing or incomplete</source>
        <translation>los datos del programa %1 faltan o están incompletos</translation>
    </message>
    <message>
        <source>no temporary folder to unpack the library into</source>
        <translation>no hay ninguna carpeta temporal donde descomprimir la biblioteca</translation>
    </message>
    <message>
        <source>the unpack lock cannot be taken.</source>
        <translation>no se puede tomar el bloqueo de descompresión.</translation>
    </message>
    <message>
        <source>The image library is being unpacked by another start of the program, which did not finish within %1 seconds.</source>
        <translation>Otro inicio del programa está descomprimiendo la biblioteca de imágenes y no terminó en %1 segundos.</translation>
    </message>
    <message>
        <source>The image library archive %1 could not be unpacked: the program %2 could not be started.</source>
        <translation>No se pudo descomprimir el archivo de la biblioteca de imágenes %1: no se pudo iniciar el programa %2.</translation>
    </message>
    <message>
        <source>the archive program crashed</source>
        <translation>el programa de descompresión falló</translation>
    </message>
    <message>
        <source>the archive program ended with exit code %1</source>
        <translation>el programa de descompresión terminó con el código %1</translation>
    </message>
    <message>
        <source>The image library was not unpacked: %1</source>
        <translation>La biblioteca de imágenes no se descomprimió: %1</translation>
    </message>
    <message>
        <source>The image library was not unpacked: %1 did not appear within %2 seconds.</source>
        <translation>La biblioteca de imágenes no se descomprimió: %1 no apareció en %2 segundos.</translation>
    </message>
    <message>
        <source>The image library was not unpacked within %1 seconds.</source>
        <translation>La biblioteca de imágenes no se descomprimió en %1 segundos.</translation>
    </message>
    <message>
        <source>%1 is there and is not a regular file</source>
        <translation>%1 ya existe y no es un archivo normal</translation>
    </message>
    <message>
        <source>%1 is the picture file itself</source>
        <translation>%1 es el propio archivo del dibujo</translation>
    </message>
    <message>
        <source>The data file %1 is missing.</source>
        <translation>Falta el archivo de datos %1.</translation>
    </message>
    <message>
        <source>The data file %1 is not the one Bumblesnoot was installed with.</source>
        <translation>El archivo de datos %1 no es el que se instaló con Bumblesnoot.</translation>
    </message>
    <message>
        <source>The database engine is not running.</source>
        <translation>El motor de base de datos no está en marcha.</translation>
    </message>
    <message>
        <source>Database engine error</source>
        <translation>Error del motor de base de datos</translation>
    </message>
    <message>
        <source>The database engine could not be released.</source>
        <translation>No se pudo liberar el motor de base de datos.</translation>
    </message>
    <message>
        <source>The error log is not open.</source>
        <translation>El registro de errores no está abierto.</translation>
    </message>
    <message>
        <source>The table is not open.</source>
        <translation>La tabla no está abierta.</translation>
    </message>
    <message>
        <source>The table has no field %1.</source>
        <translation>La tabla no tiene el campo %1.</translation>
    </message>
    <message>
        <source>The table has no tag %1.</source>
        <translation>La tabla no tiene el índice %1.</translation>
    </message>
    <message>
        <source>There is no screen to centre the window on.</source>
        <translation>No hay ninguna pantalla en la que centrar la ventana.</translation>
    </message>
    <message>
        <source>A table of the image library could not be opened</source>
        <translation>No se pudo abrir una tabla de la biblioteca de imágenes</translation>
    </message>
    <message>
        <source>A table of the image library could not be read</source>
        <translation>No se pudo leer una tabla de la biblioteca de imágenes</translation>
    </message>
    <message>
        <source>A table of the image library could not be written</source>
        <translation>No se pudo escribir una tabla de la biblioteca de imágenes</translation>
    </message>
    <message>
        <source>A table of the image library is damaged</source>
        <translation>Una tabla de la biblioteca de imágenes está dañada</translation>
    </message>
    <message>
        <source>An index of the image library could not be built or written</source>
        <translation>No se pudo crear o escribir un índice de la biblioteca de imágenes</translation>
    </message>
    <message>
        <source>An index of the image library has a key that cannot be read</source>
        <translation>Un índice de la biblioteca de imágenes tiene una clave que no se puede leer</translation>
    </message>
    <message>
        <source>A table of the image library lacks a field</source>
        <translation>A una tabla de la biblioteca de imágenes le falta un campo</translation>
    </message>
    <message>
        <source>A table of the image library lacks an index</source>
        <translation>A una tabla de la biblioteca de imágenes le falta un índice</translation>
    </message>
    <message>
        <source>A record of the image library is not there</source>
        <translation>No se encuentra un registro de la biblioteca de imágenes</translation>
    </message>
    <message>
        <source>The database engine was asked for something it cannot do</source>
        <translation>Se pidió al motor de base de datos algo que no puede hacer</translation>
    </message>
    <message>
        <source>A table of the image library could not be created</source>
        <translation>No se pudo crear una tabla de la biblioteca de imágenes</translation>
    </message>
</context>
<context>
    <name>QtPlatform</name>
    <message>
        <source>Print Setup</source>
        <translation>Configurar impresión</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>cmdline</name>
    <message>
        <source>Usage: </source>
        <translation>Uso: </translation>
    </message>
    <message>
        <source>--thumbnail takes IN OUT SIZE.</source>
        <translation>--thumbnail necesita IN OUT SIZE.</translation>
    </message>
    <message>
        <source>the thumbnail size must be a whole number from 1 to %1, not &quot;%2&quot;.</source>
        <translation>el tamaño de la miniatura debe ser un número entero de 1 a %1, no «%2».</translation>
    </message>
    <message>
        <source>only one picture can be opened at a time.</source>
        <translation>solo se puede abrir un dibujo a la vez.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Mostrar esta ayuda y salir.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Mostrar la versión y salir.</translation>
    </message>
    <message>
        <source>Use FOLDER as the application folder (library, artwork, BSX.INI).</source>
        <translation>Usar FOLDER como carpeta del programa (biblioteca, imágenes, BSX.INI).</translation>
    </message>
    <message>
        <source>Render the picture IN as a PNG file OUT at most SIZE pixels wide and high, without a window, and exit.</source>
        <translation>Guardar el dibujo IN, sin ventana, como archivo PNG OUT de como mucho SIZE píxeles de ancho y de alto, y salir.</translation>
    </message>
    <message>
        <source>Open in the child lock: full screen, and only a grown-up gets out.</source>
        <translation>Abrir con el bloqueo infantil: pantalla completa, y solo un adulto puede salir.</translation>
    </message>
    <message>
        <source>Bumblesnoot: build a cartoon face from pre-drawn parts, colour it, save it and print it.</source>
        <translation>Bumblesnoot: arma una cara divertida con piezas ya dibujadas, coloréala, guárdala e imprímela.</translation>
    </message>
    <message>
        <source>A picture (.bsn) to open at start.</source>
        <translation>Un dibujo (.bsn) que se abre al empezar.</translation>
    </message>
</context>
<context>
    <name>compose</name>
    <message>
        <source>Child lock is on: ask a grown-up to unlock</source>
        <translation>El bloqueo infantil está puesto: pide ayuda a un adulto</translation>
    </message>
    <message>
        <source>Child Lock keeps a young child in Bumblesnoot: the window fills the screen and stays on top, and Exit, the close box and F3 do nothing.

To unlock, hold Ctrl and Shift down together and type the word &quot;%1&quot;.</source>
        <translation>El bloqueo infantil mantiene a un niño pequeño en Bumblesnoot: la ventana llena la pantalla y se queda delante, y Salir, el botón de cerrar y F3 no hacen nada.

Para desbloquear, mantenga pulsadas Ctrl y Mayús y escriba la palabra «%1».</translation>
    </message>
</context>
<context>
    <name>demo</name>
    <message>
        <source>Click Mouse To Stop Demo</source>
        <translation>Haz clic con el ratón para parar la demostración</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>%1 already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation>%1 ya existe.<byte value="xd"/>¿Quiere reemplazarlo?</translation>
    </message>
    <message>
        <source>Bumblesnoot Pictures (*.bsn)|*.bsn|Bitmap Pictures (*.bmp)|*.bmp|All Files (*.*)|*.*</source>
        <translation>Dibujos de Bumblesnoot (*.bsn)|*.bsn|Imágenes de mapa de bits (*.bmp)|*.bmp|Todos los archivos (*.*)|*.*</translation>
    </message>
    <message>
        <source>|PNG Pictures (*.png)|*.png</source>
        <translation>|Imágenes PNG (*.png)|*.png</translation>
    </message>
    <message>
        <source>Load Picture</source>
        <translation>Abrir un dibujo</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Guardar el dibujo</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galería</translation>
    </message>
    <message>
        <source>Watch how you made it: click to stop</source>
        <translation>Mira cómo lo hiciste: haz clic para parar</translation>
    </message>
    <message>
        <source>Picture Saved</source>
        <translation>Dibujo guardado</translation>
    </message>
    <message>
        <source>Bitmap File Created</source>
        <translation>Archivo de mapa de bits creado</translation>
    </message>
    <message>
        <source>PNG File Created</source>
        <translation>Archivo PNG creado</translation>
    </message>
    <message>
        <source>This file was not saved in &quot;.BSN&quot; format.</source>
        <translation>Este archivo no se guardó en formato «.BSN».</translation>
    </message>
    <message>
        <source>Saved as &quot;%1&quot;</source>
        <translation>Guardado como «%1»</translation>
    </message>
</context>
<context>
    <name>frmBSXMain</name>
    <message>
        <source>This group does not have any items that can be selected.</source>
        <translation>Este grupo todavía no tiene piezas para elegir.</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Click Here To Select A Paint Color</source>
        <translation>Haz clic aquí para elegir un color</translation>
    </message>
    <message>
        <source>Select A Color And Click Here To Paint Picture</source>
        <translation>Elige un color y haz clic aquí para pintar el dibujo</translation>
    </message>
    <message>
        <source>Click Here To Display %1 Selections</source>
        <translation>Haz clic aquí para ver: %1</translation>
    </message>
    <message>
        <source>Paint</source>
        <translation>Pintar</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Dibujo</translation>
    </message>
    <message>
        <source>&amp;Gallery...</source>
        <translation>Ga&amp;lería...</translation>
    </message>
    <message>
        <source>Show &amp;How I Made It</source>
        <translation>&amp;Mira cómo lo hice</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Configurar i&amp;mpresora...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Parts</source>
        <translation>&amp;Piezas</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>&amp;Library Manager</source>
        <translation>Gestor de la &amp;biblioteca</translation>
    </message>
    <message>
        <source>&amp;Demo Mode</source>
        <translation>Modo &amp;demostración</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;About Bumblesnoot...</source>
        <translation>&amp;Acerca de Bumblesnoot...</translation>
    </message>
    <message>
        <source>Print &amp;Colouring Page</source>
        <translation>Imprimir página para &amp;colorear</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>&amp;Child Lock</source>
        <translation>Bloqueo &amp;infantil</translation>
    </message>
    <message>
        <source>&amp;Child Lock...</source>
        <translation>Bloqueo &amp;infantil...</translation>
    </message>
    <message>
        <source>&amp;Music</source>
        <translation>&amp;Música</translation>
    </message>
    <message>
        <source>Save &amp;For Me</source>
        <translation>Guardar &amp;para mí</translation>
    </message>
    <message>
        <source>C&amp;rayon Box</source>
        <translation>Caja de &amp;ceras</translation>
    </message>
    <message>
        <source>&amp;Sounds</source>
        <translation>&amp;Sonidos</translation>
    </message>
    <message>
        <source>Surprise Me</source>
        <translation>Sorpresa</translation>
    </message>
</context>
<context>
    <name>frmInfo</name>
    <message>
        <source>Bumblesnoot Information</source>
        <translation>Acerca de Bumblesnoot</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
</context>
<context>
    <name>frmLibMgr</name>
    <message>
        <source>Library Manager</source>
        <translation>Gestor de la biblioteca</translation>
    </message>
    <message>
        <source>Item:</source>
        <translation>Pieza:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <source>Image:</source>
        <translation>Imagen:</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Muestra</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Añadir</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>&amp;Cambiar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Borrar</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Library</source>
        <translation>&amp;Biblioteca</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 ?</source>
        <translation>¿Seguro que quiere borrar %1?</translation>
    </message>
    <message>
        <source>Please Confirm...</source>
        <translation>Confirme, por favor...</translation>
    </message>
    <message>
        <source>Delete request cancelled.</source>
        <translation>Se canceló el borrado.</translation>
    </message>
    <message>
        <source>Could not locate record to be deleted.</source>
        <translation>No se encontró el elemento que se iba a borrar.</translation>
    </message>
</context>
<context>
    <name>frmPrtBanner</name>
    <message>
        <source>Printing</source>
        <translation>Imprimiendo</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Dibujo</translation>
    </message>
</context>
<context>
    <name>frmSelectImage</name>
    <message>
        <source>Click On [LOAD] To Select An Image To Be Loaded</source>
        <translation>Haga clic en [CARGAR] para elegir una imagen</translation>
    </message>
    <message>
        <source>Drag The Image To The Position Where You Want It To Be Placed</source>
        <translation>Arrastre la imagen hasta el lugar donde debe ir</translation>
    </message>
    <message>
        <source>Change [Image Name] Or Click [SAVE] Button To Save Image</source>
        <translation>Cambie el [Nombre de la imagen] o haga clic en [GUARDAR]</translation>
    </message>
    <message>
        <source>Library Manager - Add/Change Images</source>
        <translation>Gestor de la biblioteca - Añadir/cambiar imágenes</translation>
    </message>
    <message>
        <source>Image Name</source>
        <translation>Nombre de la imagen</translation>
    </message>
    <message>
        <source>Item Number</source>
        <translation>Número de pieza</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Image File</source>
        <translation>Archivo de imagen</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Muestra</translation>
    </message>
    <message>
        <source>Squeeze</source>
        <translation>Estrechar</translation>
    </message>
    <message>
        <source>Enhance</source>
        <translation>Reforzar</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>C&amp;argar</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Load Bitmap File</source>
        <translation>Cargar un archivo de mapa de bits</translation>
    </message>
    <message>
        <source>Unable to locate selected image</source>
        <translation>No se encontró la imagen elegida</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>%1 added to library.</source>
        <translation>%1 se añadió a la biblioteca.</translation>
    </message>
    <message>
        <source>Unable to locate image record in library. Changes were unsuccessful.</source>
        <translation>No se encontró la imagen en la biblioteca. Los cambios no se guardaron.</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>¡Atención!</translation>
    </message>
    <message>
        <source>%1 updated in library.</source>
        <translation>%1 se cambió en la biblioteca.</translation>
    </message>
</context>
<context>
    <name>frmSelections</name>
    <message>
        <source>Select Image...</source>
        <translation>Elige una imagen...</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Piezas</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>&amp;Elegir</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>presents</source>
        <translation>presenta</translation>
    </message>
    <message>
        <source>Pictures and tunes: the Bumblesnoot team</source>
        <translation>Dibujos y canciones: el equipo de Bumblesnoot</translation>
    </message>
    <message>
        <source>Traditional tunes, arranged for children</source>
        <translation>Canciones tradicionales, arregladas para niños</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Empezar</translation>
    </message>
</context>
<context>
    <name>libmgr</name>
    <message>
        <source>This drawing has a gap: colour may run out here</source>
        <translation>Este dibujo tiene un hueco: el color puede salirse por aquí</translation>
    </message>
</context>
<context>
    <name>paint</name>
    <message>
        <source>The maximum number of paint points have been used. No more colors can be used on this picture.</source>
        <translation>Ya se usaron todos los toques de color posibles. No se pueden añadir más colores a este dibujo.</translation>
    </message>
    <message>
        <source>Warning...</source>
        <translation>Atención...</translation>
    </message>
</context>
</TS>
