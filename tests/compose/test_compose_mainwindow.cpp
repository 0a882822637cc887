// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a fixture library, driven through its real controls.
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "LibraryEdits.h"
#include "MainWindowControls.h"
#include "ReferencePictures.h"

#include "app/BSXModule.h"
#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "compose/frmBSXMain.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "library/EngineCheck.h"
#include "library/ItemImages.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "paint/PaintState.h"
#include "raster/AndOverlay.h"
#include "raster/ItemKey.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <QWindow>

#include <memory>

namespace {

// Shared by the three ways of choosing the empty group, which must all give the same text.
const QString EmptyGroupText = QStringLiteral("This group does not have any items that can be selected.");

using reference::rgb32;

// Each pair is a group and an item number: {{4, 3}} is the template with item 3 of group 4 drawn
// in, and an empty list is the bare template.
QImage expectedPicture(const QList<QPair<int, int>>& groupItems) { return reference::fixturePicture(groupItems); }

// The mask drops the alpha byte, so opaque black 0xFF000000 counts as black. The comparison gives
// 1 or 0, which is added to the count.
int blackPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0;
  return n;
}

// A group button shows the item picture at the top left of its white client area.
QImage buttonPicture(const QString& folder, int group, int number) {
  // The folder text is expected to end with a slash. If the file cannot be read, the result is a
  // null image, which showsPicture() refuses.
  const QImage pic =
      rgb32(QImage(folder + QStringLiteral("BSXLIB/PICS/") + FixtureLibrary::item(group, number).picName));
  return pic;
}

// Compares from the top left corner and only where the two images overlap, so the white around a
// small picture does not matter and a picture larger than the button is judged by the part that
// fits. Alpha is masked out.
bool showsPicture(const PictureBox* button, const QImage& picture) {
  const QImage& shown = button->image();
  // Without this guard a null image would have no pixels to compare, and the function would report
  // a match.
  if (shown.isNull() || picture.isNull()) return false;
  for (int y = 0; y < std::min(shown.height(), picture.height()); ++y)
    for (int x = 0; x < std::min(shown.width(), picture.width()); ++x)
      if ((shown.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

// One program run: fake platform, fixture library, the loaded and shown window.
struct Session {
  // When the fixture fails, form stays null, so each test must check app.ok() before it touches
  // the window.
  explicit Session(const FixtureOptions& options = {}) : app(options) {
    if (!app.ok()) return;
    form = frmBSXMain::loadMainWindow();
    form->show();
  }
  // The shared hooks often capture locals of the test, so they are cleared before the window is
  // deleted. The window goes in this body, while app and fake still exist, as members are
  // destroyed after it.
  ~Session() {
    mainWindowHooks() = MainWindowHooks{};
    composition().demoRunning = 0;
    delete form.data();
  }
  QString library() const { return app.folder() + QStringLiteral("BSXLIB/"); }

  // The order of these members matters: fake is built before app and destroyed after it, so
  // messages raised while the fixture starts or ends have somewhere to go.
  FakePlatform fake;
  FixtureApp app;
  QPointer<frmBSXMain> form;
};

}  // namespace

// Each test holds a Session on the stack and has no init() or cleanup(), which lets it choose its
// own FixtureOptions. The usual path is to change the composition through Globals or a real
// control, call subRedraw(), and compare pictureImage() with a reference picture, the message list
// or the global state.
class ComposeMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void loadGivesBareTemplate();
  void itemDrawsItsBlackPixels();
  void holderSharesCachedBits();
  void secondItemReplacesFirst();
  void missingItemChangesNothing();
  void imageOnlyKeepsButton();
  void groupWithoutItemZero();
  void partsMenuCaptions();
  void menuCommands_data();
  void menuCommands();
  void menuStates_data();
  void menuStates();
  void frameSetsOnScreen();
  void doubleScaleSameLayout();
  void emptyGroupAttention();
  void groupWithItemsOpensSelection();
  void demoPressOnlyStops();
  void statusHints();
  void unsafeNamesRefused_data();
  void unsafeNamesRefused();
  void templateNameRefused();
  void templateCutShortRefused();
  void noTemplateRecordStaysWhite();
  void imageNames_data();
  void imageNames();
  void exitClosesTables();
  void redrawWithoutWindowReported();
  void captionShowsNameAsItIs();
};

void ComposeMainWindowTest::captionShowsNameAsItIs() {
  Session s;
  QVERIFY(s.app.ok());
  s.form->subSetPictureName(QStringLiteral("a[*].bsn"));
  // In a widget's title Qt treats "[*]" as the place for the modified mark and takes it out. The
  // title of the native window is therefore read, as that is what the user sees. The window handle
  // exists because the session has shown the window.
  QVERIFY(s.form->windowHandle());
  QCOMPARE(s.form->windowHandle()->title(), QStringLiteral("Bumblesnoot (a[*].bsn)"));
}

void ComposeMainWindowTest::loadGivesBareTemplate() {
  Session s;
  QVERIFY2(s.app.ok(), qPrintable(s.app.error()));
  QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (Untitled.bsn)"));
  // No group has an item chosen after loading, so each entry must equal a default one.
  for (const CurrentItem& c : composition().currentItems) QCOMPARE(c, CurrentItem{});
  QCOMPARE(paintState().pointCount, short(0));
  QCOMPARE(paintState().paintColor, 0x00FFFFFFu);
  QCOMPARE(s.form->pictureImage(), expectedPicture({}));
  QCOMPARE(controls(s.form).picImageWindow->geometry(), QRect(120, 19, 405, 388));
  QCOMPARE(s.form->centralWidget()->size(), QSize(642, 442));
  // The client area is 442 high, so its last row is 441 and the status line must reach down to it.
  QCOMPARE(controls(s.form).fldMsgLine->geometry().bottom(), 441);
  QVERIFY(!(s.form->windowFlags() & Qt::WindowMaximizeButtonHint));
  // Equal limits make the size fixed, which goes with the missing maximize button checked above.
  QCOMPARE(s.form->minimumSize(), s.form->maximumSize());
  QCOMPARE(s.form->centralWidget()->y(), s.form->menuBar()->height());
  // Buttons: item 0's picture, or the logo for the empty group 3.
  for (int g = 0; g < 7; ++g) {
    // Group 3 has no item 0 whose picture could be shown, so its button falls back to the logo.
    if (g == 3)
      QVERIFY(showsPicture(controls(s.form).picOptionButton[3], controls(s.form).picLogo->picture()));
    else
      QVERIFY2(
          showsPicture(controls(s.form).picOptionButton[static_cast<size_t>(g)], buttonPicture(s.app.folder(), g, 0)),
          qPrintable(QString::number(g)));
  }
  QVERIFY(s.fake.messages.isEmpty());
}

void ComposeMainWindowTest::itemDrawsItsBlackPixels() {
  Session s;
  QVERIFY(s.app.ok());
  // The arguments are group, item, and two switches: the first loads the image for the
  // composition, the second changes the group's button. The picture itself changes with
  // subRedraw(), which draws all the loaded items together.
  Globals::subLoadItem(4, 3, true, true);
  Globals::subRedraw();
  const FixtureItem it = FixtureLibrary::item(4, 3);
  // The extra parentheses keep the commas of the braces from being taken as further macro
  // arguments.
  QCOMPARE(composition().currentItems[4], (CurrentItem{3, short(it.x), short(it.y), short(it.w), short(it.h)}));
  const QImage picture = s.form->pictureImage();
  QCOMPARE(picture, expectedPicture({{4, 3}}));
  // The reference comparison alone would also pass if neither picture showed the item; more black
  // than the bare template shows that something was drawn.
  QVERIFY(blackPixels(picture) > blackPixels(expectedPicture({})));
  QVERIFY(showsPicture(controls(s.form).picOptionButton[4], buttonPicture(s.app.folder(), 4, 3)));
  // What the screen shows is that image.
  const QImage grabbed = controls(s.form).picImageWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Compares the widget's own painting with the stored image, so a right image drawn at a wrong
  // offset or scale would fail here.
  QCOMPARE(grabbed, picture);
  QVERIFY(s.fake.messages.isEmpty());
}

void ComposeMainWindowTest::secondItemReplacesFirst() {
  Session s;
  QVERIFY(s.app.ok());
  Globals::subLoadItem(0, 0, true, true);
  Globals::subLoadItem(1, 1, true, true);
  Globals::subRedraw();
  QCOMPARE(s.form->pictureImage(), expectedPicture({{0, 0}, {1, 1}}));
  // Loading item 2 into group 0 must remove item 0 from the picture while group 1 keeps its item.
  Globals::subLoadItem(0, 2, true, true);
  Globals::subRedraw();
  QCOMPARE(s.form->pictureImage(), expectedPicture({{0, 2}, {1, 1}}));
  QCOMPARE(composition().currentItems[0].item, short(2));
}

// The holder and the button keep the cache's one bit a pixel, not a copy of
// their own; the button shows it.
void ComposeMainWindowTest::holderSharesCachedBits() {
  Session s;
  QVERIFY(s.app.ok());
  Globals::subLoadItem(4, 3, true, true);
  const FixtureItem it = FixtureLibrary::item(4, 3);
  const QImage holder = controls(s.form).picCurrPics[4]->picture();
  QVERIFY(raster::isTwoColour(holder));
  // QImage shares its data until someone writes to it, so equal addresses prove one common buffer,
  // where equal pixels could also come from two copies. constBits() is used because bits() would
  // detach and make a copy by itself.
  QCOMPARE(holder.constBits(), library::loadItemBitmap(BSXModule::folders().images, it.imageName).constBits());
  QCOMPARE(raster::toRgb32(holder), FixtureLibrary::itemImage(4, 3).convertToFormat(QImage::Format_RGB32));
  PictureBox* button = controls(s.form).picOptionButton[4];
  QCOMPARE(button->picture().constBits(), library::loadItemBitmap(BSXModule::folders().pics, it.picName).constBits());
  // The button's image may be larger than the item picture, so just the part of the picture's size
  // is cut out and compared in 32 bit colour.
  QCOMPARE(button->image().copy(QRect(QPoint(0, 0), button->picture().size())), raster::toRgb32(button->picture()));
}

void ComposeMainWindowTest::missingItemChangesNothing() {
  Session s;
  QVERIFY(s.app.ok());
  Globals::subLoadItem(0, 1, true, true);
  Globals::subRedraw();
  const CurrentItems before = composition().currentItems;
  // Copied in depth, as this image is compared after another redraw. The button's image is copied
  // for the same reason.
  const QImage picture = s.form->pictureImage().copy();
  const QImage holder = controls(s.form).picCurrPics[0]->picture();
  const QImage button = controls(s.form).picOptionButton[0]->image().copy();
  // Item 3 is one past the last in its group and group 3 is empty. Both calls ask for image and
  // button, and both must leave all four saved states alone without a message.
  Globals::subLoadItem(0, 3, true, true);  // group 0 has items 0-2
  Globals::subLoadItem(3, 0, true, true);  // group 3 has none
  Globals::subRedraw();
  QCOMPARE(composition().currentItems, before);
  QCOMPARE(s.form->pictureImage(), picture);
  QCOMPARE(controls(s.form).picCurrPics[0]->picture(), holder);
  QCOMPARE(controls(s.form).picOptionButton[0]->image(), button);
  QVERIFY(s.fake.messages.isEmpty());
}

void ComposeMainWindowTest::imageOnlyKeepsButton() {
  Session s;
  QVERIFY(s.app.ok());
  // With the button switch off, the new item becomes current while the button goes on showing item
  // 0 from loading.
  Globals::subLoadItem(4, 2, true, false);
  QCOMPARE(composition().currentItems[4].item, short(2));
  QVERIFY(showsPicture(controls(s.form).picOptionButton[4], buttonPicture(s.app.folder(), 4, 0)));
  // The opposite case: just the button is asked for, and it must change to item 1.
  Globals::subLoadItem(4, 1, false, true);
  QVERIFY(showsPicture(controls(s.form).picOptionButton[4], buttonPicture(s.app.folder(), 4, 1)));
}

void ComposeMainWindowTest::groupWithoutItemZero() {
  Session s;
  QVERIFY(s.app.ok());
  // Both groups get made-up entries. For group 3, which has no item 0, setting up the buttons must
  // put the item back to -1; for group 2 it must keep 0.
  composition().currentItems[3] = {4, 1, 2, 3, 4};
  composition().currentItems[2] = {0, 1, 2, 3, 4};
  s.form->subInitButtonPics();
  QCOMPARE(composition().currentItems[3].item, short(-1));
  QCOMPARE(composition().currentItems[2].item, short(0));  // a group with item 0 keeps its current item
  QVERIFY(showsPicture(controls(s.form).picOptionButton[3], controls(s.form).picLogo->picture()));
  QVERIFY(!controls(s.form).picLogo->picture().isNull());
}

void ComposeMainWindowTest::partsMenuCaptions() {
  FixtureOptions options;
  // Names chosen so that the access keys run out. Hair takes H, Hat takes a, Eyes takes E and Ears
  // takes r. Hare then has only its blanks, Rah finds its letters and the blank taken, and Tea
  // takes T. Upper and lower case count as the same key.
  options.groupNames = QStringList{"Hair", "Hat", "Eyes", "Ears", "Hare", "Rah", "Tea"};
  Session s(options);
  QVERIFY(s.app.ok());
  // The names come blank padded to the field's 20 characters, and a blank is
  // a key like any other: Hare (all letters taken) gets the first blank, Rah none.
  auto pad = [](const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' ')); };
  // A mark adds one character to the 20 of the field, which gives 21. Rah gets no mark and stays
  // at 20.
  const QStringList expected = {pad("&Hair", 21), pad("H&at", 21), pad("&Eyes", 21), pad("Ea&rs", 21),
                                pad("Hare&", 21), pad("Rah", 20),  pad("&Tea", 21)};
  for (int i = 0; i < 7; ++i) QCOMPARE(controls(s.form).PartsOption[static_cast<size_t>(i)]->text(), expected[i]);
}

void ComposeMainWindowTest::menuCommands_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QKeySequence>("shortcut");
  QTest::newRow("FILENEW") << "FILENEW"
                           << "&New" << QKeySequence(Qt::CTRL | Qt::Key_W);
  QTest::newRow("FILEOPEN") << "FILEOPEN"
                            << "&Open..." << QKeySequence(Qt::CTRL | Qt::Key_O);
  QTest::newRow("FILESAVE") << "FILESAVE"
                            << "&Save..." << QKeySequence(Qt::CTRL | Qt::Key_S);
  QTest::newRow("FILEPRINT") << "FILEPRINT"
                             << "&Print" << QKeySequence(Qt::CTRL | Qt::Key_P);
  // An empty key sequence means that the entry must have no shortcut.
  QTest::newRow("FILEPRINTSETUP") << "FILEPRINTSETUP"
                                  << "P&rint Setup..." << QKeySequence();
  QTest::newRow("FILEEXIT") << "FILEEXIT"
                            << "E&xit" << QKeySequence(Qt::Key_F3);
  QTest::newRow("EDITCOPY") << "EDITCOPY"
                            << "&Copy" << QKeySequence(Qt::CTRL | Qt::Key_Insert);
  // The group numbers start at 0 and the function keys at 1, so entry N has Shift+F(N + 1): entry
  // 4 has Shift+F5.
  QTest::newRow("PartsOption0") << "PartsOption0"
                                << "&Hair" << QKeySequence(Qt::SHIFT | Qt::Key_F1);
  // The mark is on the second letter because Eyes, earlier in the list, has already taken E.
  QTest::newRow("PartsOption4") << "PartsOption4"
                                << "E&ars" << QKeySequence(Qt::SHIFT | Qt::Key_F5);
  QTest::newRow("PartsOption6") << "PartsOption6"
                                << "&Beards" << QKeySequence(Qt::SHIFT | Qt::Key_F7);
  QTest::newRow("OPTIONSLIBRARYMANAGER") << "OPTIONSLIBRARYMANAGER"
                                         << "&Library Manager" << QKeySequence(Qt::CTRL | Qt::Key_L);
  QTest::newRow("OPTIONSDEMOMODE") << "OPTIONSDEMOMODE"
                                   << "&Demo Mode" << QKeySequence(Qt::CTRL | Qt::Key_D);
  QTest::newRow("HELPABOUT") << "HELPABOUT"
                             << "&About Bumblesnoot..." << QKeySequence(Qt::CTRL | Qt::Key_A);
}

void ComposeMainWindowTest::menuCommands() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QKeySequence, shortcut);
  Session s;
  QVERIFY(s.app.ok());
  auto* action = s.form->findChild<QAction*>(name);
  QVERIFY(action);
  // Trimmed because the names in the Parts menu are padded with blanks; the other captions are not
  // changed by it.
  QCOMPARE(action->text().trimmed(), caption);
  QCOMPARE(action->shortcut(), shortcut);
  // The menu bar in order.
  QStringList titles;
  for (QAction* menu : s.form->menuBar()->actions()) titles << menu->text();
  QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Parts", "&Options", "&Help"}));
  // The window's bold font is for its controls; menus keep the desktop's menu font.
  QVERIFY(controls(s.form).fldMsgLine->font().bold());
  // QApplication::font() with a widget gives the default font for that widget's class, so a font
  // inherited from the window would differ here.
  QCOMPARE(s.form->menuBar()->font(), QApplication::font(s.form->menuBar()));
  for (QMenu* menu : {controls(s.form).FILEMENU, controls(s.form).PARTSMENU})
    QCOMPARE(menu->font(), QApplication::font(menu));
}

void ComposeMainWindowTest::menuStates_data() {
  QTest::addColumn<bool>("demo");
  QTest::newRow("normal") << false;
  QTest::newRow("demo running") << true;
}

void ComposeMainWindowTest::menuStates() {
  QFETCH(bool, demo);
  Session s;
  QVERIFY(s.app.ok());
  s.form->subSetMenuState(demo);
  frmBSXMain& f = *s.form;
  // These entries must be the opposite of the demo flag. A menu is switched through its
  // menuAction(), so Edit and Parts are checked by that action beside the entries they hold.
  for (QAction* a : {controls(&f).FILENEW, controls(&f).FILEOPEN, controls(&f).FILESAVE, controls(&f).FILEPRINT,
                     controls(&f).FILEPRINTSETUP, controls(&f).EDITMENU->menuAction(), controls(&f).EDITCOPY,
                     controls(&f).PARTSMENU->menuAction(), controls(&f).OPTIONSLIBRARYMANAGER})
    QVERIFY2(a->isEnabled() == !demo, qPrintable(a->objectName() + a->text()));
  for (QAction* a : controls(&f).PartsOption) QCOMPARE(a->isEnabled(), !demo);
  // These stay enabled in both rows: stopping the demo, leaving the program and the About box
  // remain possible while it runs.
  for (QAction* a : {controls(&f).OPTIONSDEMOMODE, controls(&f).FILEEXIT, controls(&f).HELPABOUT})
    QVERIFY(a->isEnabled());
  QCOMPARE(controls(&f).OPTIONSDEMOMODE->isChecked(), demo);
  // Back to normal restores the table's first column.
  s.form->subSetMenuState(false);
  // Checked after switching back, so the row that started with the demo shows that the disabled
  // state can be undone completely.
  QVERIFY(controls(&f).EDITCOPY->isEnabled() && controls(&f).PARTSMENU->menuAction()->isEnabled() &&
          !controls(&f).OPTIONSDEMOMODE->isChecked());
}

void ComposeMainWindowTest::frameSetsOnScreen() {
  Session s;
  QVERIFY(s.app.ok());
  const FrameSet& set = s.form->frameSets()[0];
  // Each coloured ring is 3 pixels wide, so the rectangle grows by 3 on each side: 77, then 83,
  // then 89. The black border adds 2 more on each side, which gives 93, and moves the corner from
  // (12, 11) to (10, 9).
  QCOMPARE(set.inner(), QRect(18, 17, 77, 77));
  QCOMPARE(set.middle(), QRect(15, 14, 83, 83));
  QCOMPARE(set.outer(), QRect(12, 11, 89, 89));
  QCOMPARE(set.border(), QRect(10, 9, 93, 93));
  QCOMPARE(s.form->frameSets()[8].outer(), QRect(111, 10, 423, 406));

  const QImage client = s.form->centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(client.size(), QSize(642, 442));
  const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), black(0, 0, 0);
  // Across the middle of button 0: black, red, blue, green bands of 3, the button, and back.
  const QList<QPair<int, QColor>> row = {{10, black}, {11, black}, {12, red},    {14, red},   {15, blue}, {17, blue},
                                         {18, green}, {20, green}, {92, green},  {94, green}, {95, blue}, {97, blue},
                                         {98, red},   {100, red},  {101, black}, {102, black}};
  for (const auto& [x, colour] : row) QCOMPARE(QColor(client.pixel(x, 55)), colour);
  // The same bands downwards at x = 56. The frames begin one pixel higher than they begin to the
  // left, so each number is one smaller than its partner in the row.
  const QList<QPair<int, QColor>> column = {{10, black}, {11, red},   {13, red}, {14, blue}, {16, blue},  {17, green},
                                            {19, green}, {91, green}, {97, red}, {99, red},  {100, black}};
  for (const auto& [y, colour] : column) QCOMPARE(QColor(client.pixel(56, y)), colour);
  // The button's own first pixel is no frame colour.
  QVERIFY(QColor(client.pixel(21, 55)) != green);
}

// At a device pixel ratio of 2 every pixel of the client area becomes a sharp
// 2 x 2 block of the same colour: nothing moves, nothing blurs.
void ComposeMainWindowTest::doubleScaleSameLayout() {
  Session s;
  QVERIFY(s.app.ok());
  QWidget* client = s.form->centralWidget();
  QImage one(client->size(), QImage::Format_RGB32);
  client->render(&one);
  QImage two(client->size() * 2, QImage::Format_RGB32);
  // The image has twice the pixels, but with this ratio the painter still works in the same
  // logical coordinates, as on a high density screen.
  two.setDevicePixelRatio(2);
  client->render(&two);
  two.setDevicePixelRatio(1);
  // The fast transformation repeats the nearest pixel and mixes nothing, so the 642 by 442 image
  // becomes 1284 by 884 with each pixel as a plain 2 by 2 block.
  const QImage expected = one.scaled(one.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      if (two.pixel(x, y) != expected.pixel(x, y))
        QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2): %3 instead of %4")
                             .arg(x)
                             .arg(y)
                             .arg(two.pixel(x, y), 8, 16)
                             .arg(expected.pixel(x, y), 8, 16)));
}

void ComposeMainWindowTest::emptyGroupAttention() {
  Session s;
  QVERIFY(s.app.ok());
  int opened = 0;
  mainWindowHooks().showSelections = [&](frmBSXMain&) { ++opened; };
  // Set to another group before each of the three tries, so that finding 3 afterwards proves that
  // this try changed it.
  composition().currentGroup = 0;
  QTest::mouseClick(controls(s.form).picOptionButton[3], Qt::LeftButton);
  QCOMPARE(s.fake.messages.size(), 1);
  QCOMPARE(s.fake.messages[0].text, EmptyGroupText);
  QCOMPARE(s.fake.messages[0].caption, QStringLiteral("Attention"));
  QCOMPARE(s.fake.messages[0].buttons, Platform::Buttons::Ok);
  QCOMPARE(s.fake.messages[0].icon, Platform::Icon::None);
  QCOMPARE(composition().currentGroup, short(3));

  composition().currentGroup = 0;
  // The menu entry must lead to the same message as the button. The message list grows through the
  // test, so each try looks at the next index.
  controls(s.form).PartsOption[3]->trigger();
  QCOMPARE(s.fake.messages.size(), 2);
  QCOMPARE(s.fake.messages[1].text, EmptyGroupText);
  QCOMPARE(s.fake.messages[1].caption, QStringLiteral("Attention"));
  QCOMPARE(composition().currentGroup, short(3));

  // And by its shortcut, Shift+F4.
  composition().currentGroup = 0;
  // A shortcut needs the active window, so the key is sent after the window has become active.
  QApplication::setActiveWindow(s.form);
  QVERIFY(QTest::qWaitForWindowActive(s.form));
  QTest::keyClick(s.form, Qt::Key_F4, Qt::ShiftModifier);
  QCOMPARE(s.fake.messages.size(), 3);
  QCOMPARE(s.fake.messages[2].caption, QStringLiteral("Attention"));
  QCOMPARE(composition().currentGroup, short(3));
  // None of the three tries may have reached the selections hook.
  QCOMPARE(opened, 0);
}

void ComposeMainWindowTest::groupWithItemsOpensSelection() {
  Session s;
  QVERIFY(s.app.ok());
  QList<short> opened;
  // Reads the current group at the moment the hook runs, so the test also proves that the group is
  // set before the selections are asked for.
  mainWindowHooks().showSelections = [&](frmBSXMain&) { opened << composition().currentGroup; };
  // The right mouse button has to work like the left one.
  QTest::mouseClick(controls(s.form).picOptionButton[5], Qt::RightButton);
  controls(s.form).PartsOption[2]->trigger();
  QCOMPARE(opened, (QList<short>{5, 2}));
  QVERIFY(s.fake.messages.isEmpty());
}

void ComposeMainWindowTest::demoPressOnlyStops() {
  Session s;
  QVERIFY(s.app.ok());
  int opened = 0;
  mainWindowHooks().showSelections = [&](frmBSXMain&) { ++opened; };
  // The demo state has two parts, the global flag and the menu state, and the test sets both as
  // they are while a demo runs.
  composition().demoRunning = -1;
  s.form->subSetMenuState(true);
  QTest::mouseClick(controls(s.form).picOptionButton[1], Qt::LeftButton);
  QCOMPARE(opened, 0);
  QCOMPARE(composition().demoRunning, short(0));
  // The button's group becomes current although its selections are not shown.
  QCOMPARE(composition().currentGroup, short(1));
  QVERIFY(controls(s.form).PARTSMENU->menuAction()->isEnabled());
  QTest::mouseClick(controls(s.form).picOptionButton[1], Qt::LeftButton);
  // The same click now opens the selections, which shows that the first one was used up by
  // stopping the demo.
  QCOMPARE(opened, 1);
}

void ComposeMainWindowTest::statusHints() {
  FixtureOptions options;
  Session s(options);
  QVERIFY(s.app.ok());
  QLabel* line = controls(s.form).fldMsgLine;
  QTest::mouseMove(controls(s.form).picOptionButton[4], QPoint(30, 30));
  // The hint keeps the name's padding: "Ears" is followed by 16 blanks to fill 20 characters, and
  // then by the blank that begins " Selections".
  QTRY_COMPARE(line->text(), QStringLiteral("Click Here To Display ") + QString("Ears").leftJustified(20) +
                                 QStringLiteral(" Selections"));
  // A point below the picture, whose last row is 19 + 388 - 1 = 406, and on none of the controls,
  // so the hint must be cleared.
  QTest::mouseMove(s.form->centralWidget(), QPoint(300, 415));
  QTRY_COMPARE(line->text(), QString());
  QTest::mouseMove(controls(s.form).picPaintButton, QPoint(30, 30));
  QTRY_COMPARE(line->text(), QStringLiteral("Click Here To Select A Paint Color"));
  QTest::mouseMove(controls(s.form).picImageWindow, QPoint(200, 200));
  QTRY_COMPARE(line->text(), QStringLiteral("Select A Color And Click Here To Paint Picture"));
  // During the demo the line keeps the demo's text.
  composition().demoRunning = -1;
  line->setText(QStringLiteral("Click Mouse To Stop Demo"));
  QTest::mouseMove(controls(s.form).picOptionButton[0], QPoint(30, 30));
  QTest::mouseMove(s.form->centralWidget(), QPoint(300, 415));
  // The text is expected to stay as it is, so a repeated check would pass at once. The wait gives
  // the two mouse moves time to change the line if they were going to.
  QTest::qWait(20);
  QCOMPARE(line->text(), QStringLiteral("Click Mouse To Stop Demo"));
}

void ComposeMainWindowTest::unsafeNamesRefused_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("name");
  // The items' images are in a folder inside the library, so this name points at the bitmap that
  // the test writes one level up.
  QTest::newRow("image up a folder") << "IMAGE_NAME"
                                     << "../OUT.BMP";
  QTest::newRow("image backslash") << "IMAGE_NAME"
                                   << "..\\OUT.BMP";
  QTest::newRow("image slash") << "IMAGE_NAME"
                               << "/tmp/OUT.BMP";
  QTest::newRow("image dot dot") << "IMAGE_NAME"
                                 << "..";
  // A harmless name without a file, which must give the same error as the refused ones.
  QTest::newRow("image missing") << "IMAGE_NAME"
                                 << "NOFILE.BMP";
  QTest::newRow("picture up a folder") << "PIC_NAME"
                                       << "../OUT.BMP";
  QTest::newRow("picture subfolder") << "PIC_NAME"
                                     << "X\\OUT.BMP";
}

void ComposeMainWindowTest::unsafeNamesRefused() {
  QFETCH(QString, field);
  QFETCH(QString, name);
  Session s;
  QVERIFY(s.app.ok());
  // A real bitmap where the name points, so only the refusal keeps it out.
  QVERIFY(FixtureLibrary::itemImage(0, 0).save(s.library() + QStringLiteral("OUT.BMP"), "BMP"));
  const QImage holder = controls(s.form).picCurrPics[2]->picture();
  const QImage button = controls(s.form).picOptionButton[2]->image().copy();
  // Changes the stored record of item 0 in group 2, so the name arrives through the normal load
  // and not as an argument.
  setItemField(2, 0, field.toLatin1().constData(), name);
  Globals::subLoadItem(2, 0, true, true);
  QCOMPARE(s.fake.messages.size(), 1);
  QCOMPARE(s.fake.messages[0].text,
           reportErrorMessage(53, QStringLiteral("File not found"), QStringLiteral("Globals.subLoadItem()")));
  // The placement is taken before the files, the image before the picture.
  QCOMPARE(composition().currentItems[2].item, short(0));
  // Checked for the image field alone: with a bad PIC_NAME the image has already been loaded by
  // the time the error comes.
  if (field == QLatin1String("IMAGE_NAME")) QCOMPARE(controls(s.form).picCurrPics[2]->picture(), holder);
  QCOMPARE(controls(s.form).picOptionButton[2]->image(), button);
  if (field == QLatin1String("PIC_NAME")) {
    // Setting up all the buttons reads the same record again by another way, and that way must
    // report the name too, under its own routine.
    s.form->subInitButtonPics();
    QCOMPARE(s.fake.messages.size(), 2);
    QCOMPARE(s.fake.messages[1].text,
             reportErrorMessage(53, QStringLiteral("File not found"), QStringLiteral("Globals.subSetButtonPic()")));
  }
}

void ComposeMainWindowTest::templateNameRefused() {
  FixtureOptions options;
  options.rtImage = QStringLiteral("../RT.BMP");  // the fixture writes it into the library folder
  Session s(options);
  QVERIFY(s.app.ok());
  QVERIFY(QFile::exists(s.library() + QStringLiteral("RT.BMP")));
  // The template is loaded while the session opens its window, so the message is already there
  // before the test does anything itself.
  QCOMPARE(s.fake.messages.size(), 1);
  QCOMPARE(s.fake.messages[0].text, reportErrorMessage(53, QStringLiteral("File not found"),
                                                       QStringLiteral("frmBSXMain.subLoadRunTimeTemplate()")));
  QCOMPARE(s.form->pictureImage().pixel(202, 52), qRgb(255, 255, 255));           // the head outline is not there
  QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (Untitled.bsn)"));  // the load went on
}

// A template whose rows are not all in its file would show whatever memory
// held where they are missing; it is refused, and the template shown stays.
void ComposeMainWindowTest::templateCutShortRefused() {
  Session s;
  QVERIFY(s.app.ok());
  QVERIFY(s.fake.messages.isEmpty());
  const QImage before = s.form->pictureImage();
  QFile file(s.library() + QStringLiteral("IMAGES/RTIMAGE.BMP"));
  QVERIFY(file.open(QIODevice::ReadWrite));
  // Takes 200 bytes off the end, so the header still promises rows that the file no longer holds.
  QVERIFY(file.resize(file.size() - 200));
  file.close();
  // Loads the template a second time, now from the shortened file; the picture from the first load
  // must stay.
  s.form->subLoadRunTimeTemplate();
  QCOMPARE(s.fake.messages.size(), 1);
  QCOMPARE(s.fake.messages[0].text, reportErrorMessage(481, QStringLiteral("Invalid picture"),
                                                       QStringLiteral("frmBSXMain.subLoadRunTimeTemplate()")));
  QCOMPARE(s.form->pictureImage(), before);
}

void ComposeMainWindowTest::noTemplateRecordStaysWhite() {
  FixtureOptions options;
  // Leaves the control record out of the fixture, so there is no template to name and the picture
  // starts as plain white without an error.
  options.ctlRecord = false;
  Session s(options);
  QVERIFY(s.app.ok());
  QVERIFY(s.fake.messages.isEmpty());
  QImage white(405, 388, QImage::Format_RGB32);
  white.fill(Qt::white);
  QCOMPARE(s.form->pictureImage(), white);
  Globals::subLoadItem(2, 0, true, false);
  Globals::subRedraw();
  QVERIFY(blackPixels(s.form->pictureImage()) > 0);
  Globals::subRedraw();
  // Takes the item out of the composition directly. The redraw must then give pure white, which
  // shows that it starts from an empty ground and does not draw over the last picture.
  composition().currentItems[2].item = -1;
  Globals::subRedraw();
  QCOMPARE(s.form->pictureImage(), white);
}

void ComposeMainWindowTest::imageNames_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<bool>("reported");
  // The name is cut at the first dot, digits at its end are dropped, and the first letter is made
  // large and the rest small: BEARD39.BMP becomes BEARD39, then BEARD, then Beard.
  QTest::newRow("BEARD39.BMP") << "BEARD39.BMP"
                               << "Beard" << false;
  QTest::newRow("eyes.bmp") << "eyes.bmp"
                            << "Eyes" << false;
  // Digits at the front are kept, so the first character is a 2 and the letters after it all
  // become small.
  QTest::newRow("2EYES01.BMP") << "2EYES01.BMP"
                               << "2eyes" << false;
  // The whole name counts as digits at the end, so nothing is left, and that is not an error.
  QTest::newRow("123.BMP") << "123.BMP"
                           << "" << false;
  QTest::newRow("no dot") << "nose7"
                          << "Nose" << false;
  QTest::newRow("two dots") << "HAT.OLD.BMP"
                            << "Hat" << false;
  // With nothing in front of the dot the result is empty too, but this time a message is expected,
  // unlike for 123.BMP.
  QTest::newRow("empty") << ""
                         << "" << true;
  QTest::newRow("leading dot") << ".BMP"
                               << "" << true;
}

void ComposeMainWindowTest::imageNames() {
  QFETCH(QString, fileName);
  QFETCH(QString, expected);
  QFETCH(bool, reported);
  Session s;
  QVERIFY(s.app.ok());
  QCOMPARE(Globals::fncSetImageName(fileName), expected);
  const auto& fake = s.fake;
  QCOMPARE(fake.messages.size(), reported ? 1 : 0);
  if (reported) QVERIFY(fake.messages[0].text.contains(QStringLiteral("Globals.fncSetImageName()")));
}

void ComposeMainWindowTest::exitClosesTables() {
  Session s;
  QVERIFY(s.app.ok());
  // Makes sure that the table was open beforehand, as the check after the exit would otherwise
  // prove nothing.
  QVERIFY(BSXModule::groupDtl());
  controls(s.form).FILEEXIT->trigger();
  QVERIFY(!BSXModule::groupDtl());
  QVERIFY(!BSXModule::engine());
  // The tables are closed when the action returns, while the window may be destroyed later in the
  // event loop, so its pointer is polled.
  QTRY_VERIFY(s.form.isNull());
}

void ComposeMainWindowTest::redrawWithoutWindowReported() {
  Session s;
  QVERIFY(s.app.ok());
  // Deleting the window early sets the session's pointer to null, so the session's own delete at
  // the end does nothing.
  delete s.form.data();
  Globals::subRedraw();
  Globals::subSetButtonPic(0);
  // Each call must turn the missing window into one reported message that names its routine, and
  // then return normally.
  QCOMPARE(s.fake.messages.size(), 2);
  QVERIFY(s.fake.messages[0].text.startsWith(
      QStringLiteral("An unexpected error occurred in subroutine Globals.subRedraw().")));
  QVERIFY(s.fake.messages[1].text.contains(QStringLiteral("Globals.subSetButtonPic()")));
}

QTEST_MAIN(ComposeMainWindowTest)
#include "test_compose_mainwindow.moc"
