// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/window/about_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace gv {
namespace {

// Places in pixels (twips / 15 at 96 dots per inch).
constexpr QPoint kPicturePlaces[] = {{48, 12},  {174, 12},  {16, 72},  {208, 72},  {16, 136},
                                     {208, 136}, {18, 192}, {207, 207}, {42, 291}, {180, 294}};
// In pixels. Every picture place plus its 32 pixel side stays inside: the rightmost ends at 208 +
// 32 = 240, the lowest at 294 + 32 = 326.
constexpr QSize kBoxSize(251, 348);
constexpr QPoint kBoxPlace(156, 129);

// The label belongs to `parent`, which deletes it. Its text is white because the box behind it is
// black.
QLabel* Text(QWidget* parent, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setWordWrap(true);
  label->setGeometry(place);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
  return label;
}

}  // namespace

frmAbout::frmAbout(const std::vector<AboutPicture>& pictures, const QString& heavyFamily, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About Gobbler Vortex"));
  setModal(false);
  setFixedSize(kBoxSize);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);

  QFont small = font();
  // A size in pixels, not points, keeps the texts in step with their fixed rectangles whatever the
  // screen's dots per inch.
  small.setPixelSize(10);

  // Stops at the shorter of the two lists: missing pictures leave their places black, surplus ones
  // are not shown.
  for (std::size_t i = 0; i < pictures.size() && i < std::size(kPicturePlaces); ++i) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture%1").arg(i + 1));
    picture->setPixmap(QPixmap::fromImage(pictures[i].image));
    picture->setToolTip(pictures[i].tooltip);
    picture->setGeometry(QRect(kPicturePlaces[i], QSize(32, 32)));
  }

  QLabel* name = Text(this, QStringLiteral("Gobbler Vortex"), QRect(56, 51, 145, 22));
  QFont heavy(heavyFamily);
  heavy.setPixelSize(13);  // 9.75 points at 96 dots per inch
  heavy.setWeight(QFont::Black);
  name->setFont(heavy);
  name->setObjectName(QStringLiteral("lblName"));

  const QString credit = QStringLiteral("Made by the Gobbler Vortex team.");
  const QString notice = QStringLiteral(
      "Every picture, sound and tune in this game was made for it by the Gobbler Vortex team. The heavy lettering is the Lato "
      "font by \u0141ukasz Dziedzic, used under the SIL Open Font License. If you find a credit missing, tell us "
      "and we will add it.");
  const QString closeHint = QStringLiteral("Click anywhere inside the form to close the About box.");
  const QString secondCredit =
      QStringLiteral("\u00A9 the Gobbler Vortex team. Free software under the GPL-3.0-or-later.");

  QLabel* texts[] = {
      Text(this, credit, QRect(56, 75, 145, 30)),
      Text(this, notice, QRect(56, 107, 145, 117)),
      Text(this, closeHint, QRect(57, 231, 145, 36)),
      Text(this, secondCredit, QRect(4, 267, kBoxSize.width() - 8, 24)),
  };
  // Paired with `texts` by index, so both lists must keep the same order and length.
  const char* names[] = {"lblCredit", "lblNotice", "lblClose", "lblSecondCredit"};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    texts[i]->setFont(small);
    texts[i]->setObjectName(QString::fromLatin1(names[i]));
  }
  // Must come after the last label is made: findChildren sees only those that exist now, and a
  // label without the filter would not pass its clicks to Press and Release.
  for (QLabel* label : findChildren<QLabel*>()) label->installEventFilter(this);
}

void frmAbout::Open() {
  // Only a hidden box is placed; one already open stays where the player dragged it.
  if (!isVisible()) {
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // The place counts from the screen's own corner: on a screen that starts at (1920, 0) the box
    // opens at (2076, 129).
    if (screen != nullptr) move(screen->geometry().topLeft() + kBoxPlace);
  }
  show();
  raise();
  activateWindow();
}

// The latest press decides: a right press while the left button is held clears the flag, and that
// click no longer closes the box.
void frmAbout::Press(const QMouseEvent& event) { m_pressed = event.button() == Qt::LeftButton; }

void frmAbout::Release(const QMouseEvent& event, QPoint at) {
  // A click: pressed and released inside the box, wherever (a press dragged out and back counts).
  const bool click = m_pressed && event.button() == Qt::LeftButton && rect().contains(at);
  m_pressed = false;
  if (click) close();
}

void frmAbout::mousePressEvent(QMouseEvent* event) {
  Press(*event);
  event->accept();
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  Release(*event, event->position().toPoint());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  // The box says a click anywhere inside it closes it: on its pictures and texts too. They keep
  // their tooltips, so they still see the mouse; their clicks are the box's.
  auto* child = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click, not as a press; left out, its
    // release would find no press noted.
    case QEvent::MouseButtonDblClick:
      Press(*static_cast<QMouseEvent*>(event));
      // Handled here for good: passed on, the label would ignore the press and Qt would offer it
      // to the box a second time.
      return true;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The label pressed also gets the release, even outside itself, in its own coordinates:
      // (-60, 5) on the name label at (56, 51) is (-4, 56) in the box, so no click. The fallback
      // (-1, -1) lies outside too, and only clears the press.
      Release(*mouse, child != nullptr ? child->mapTo(this, mouse->position().toPoint()) : QPoint(-1, -1));
      return true;
    }
    default: return QDialog::eventFilter(watched, event);
  }
}

}  // namespace gv
