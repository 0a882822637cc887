// The program's first window. A plain stand-in until the main window exists.
#include "app/BSXModule.h"

#include "app/Globals.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace BSXModule {

void subShowFirstWindow() {
  auto* window = new QWidget;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Bumblesnoot"));
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(new QLabel(QStringLiteral("Bumblesnoot"), window));
  window->resize(405, 388);
  // Closing the first window is the end of the program: the tables close with it.
  QObject::connect(window, &QObject::destroyed, [] { subCloseDBMS(); });
  Globals::subCenterForm(window);
  window->show();
}

}  // namespace BSXModule
