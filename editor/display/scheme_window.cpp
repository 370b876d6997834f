// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/scheme_window.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "shared/pictures/picture_library.h"
#include "shared/widgets/access_keys.h"

namespace gv {
namespace {

// Shows the level's four schemes as clickable previews and lets the user pick another file for
// each. A click runs PickScheme, which turns the chosen name into a number, records it through the
// history, has the host refresh its tool pictures and then updates the preview. The level stores
// only the number. The food and wall previews borrow the host's pictures, so they are updated
// after that refresh, while the background is read from its file here.
QString FromPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The scheme folder below the image folder, its name matched without regard to letter case.
std::filesystem::path SchemeFolder(const std::filesystem::path& imageFolder) {
  // With an error code, a missing image folder does not throw here: the iterator starts at its end
  // and the fallback path below is returned.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(imageFolder, ec)) {
    if (entry.is_directory(ec) && QString::fromStdString(entry.path().filename().string())
                                          .compare(QStringLiteral("schemes"), Qt::CaseInsensitive) == 0) {
      return entry.path();
    }
  }
  return imageFolder / "schemes";
}

// A file that cannot be read gives a null image, which the callers test for or pass on as an empty
// preview.
QImage ReadPictureFile(const QString& path) {
  QImageReader reader(path);
  return reader.read();
}

// Qt writes a filter as "text (pattern)".
QString QtFilter(const SchemePickRule& rule) {
  // The food rule becomes "*_food.bmp (Food Scheme) (?_food.bmp)", where the last parentheses hold
  // the pattern. Sizes are passed because a string_view need not end in a null character.
  return QString::fromLatin1(rule.filterText.data(), static_cast<qsizetype>(rule.filterText.size())) + " (" +
         QString::fromLatin1(rule.filterPattern.data(), static_cast<qsizetype>(rule.filterPattern.size())) + ")";
}

}  // namespace

SchemePreview::SchemePreview(QWidget* parent) : QWidget(parent) {}

void SchemePreview::setPicture(const QImage& picture) {
  m_picture = picture;
  update();
}

void SchemePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The picture is drawn unscaled from the top left corner, and whatever exceeds the widget is cut
  // off.
  if (!m_picture.isNull()) painter.drawImage(0, 0, m_picture);
}

// Accepting the press keeps it from passing from a small preview to schBack, its parent. It also
// makes this widget receive the matching release, even when the mouse has left it.
void SchemePreview::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SchemePreview::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Releasing outside the preview abandons the click, as with a push button.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // A click on a label lying on the preview belongs to the label, which does nothing with it.
  if (childAt(event->position().toPoint()) != nullptr) return;
  emit clicked();
}

frmMapsmithSchemes::frmMapsmithSchemes(MapsmithState& state, LevelHistory& history, SchemeWindowHost host,
                                       const EditorDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_history(history), m_host(std::move(host)), m_dialogs(dialogs) {
  setObjectName("frmMapsmithSchemes");
  setWindowTitle("Set Schemes...");
  // Closing the window, by OK or by its title bar, also deletes it, so a pointer kept elsewhere
  // must not outlive the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(422, 451);
  new AccessKeys(this);

  schBack = new SchemePreview(this);
  schBack->setObjectName("schBack");
  schBack->setGeometry(0, 0, 420, 420);
  schBack->setAutoFillBackground(true);

  struct Small {
    // A reference to the member pointer, so that the loop below can set schFood, schWall1 and
    // schWall2 through the table.
    SchemePreview*& preview;
    const char* name;
    int x;
    const char* labelName;
    const char* caption;
    int labelX;
  };
  for (const Small& s : {Small{schFood, "schFood", 96, "Label1", "Food", 80},
                         Small{schWall1, "schWall1", 192, "Label2", "Wall 1", 176},
                         Small{schWall2, "schWall2", 288, "Label3", "Wall 2", 272}}) {
    // As children of schBack the small previews lie on top of the background, with positions
    // relative to it.
    s.preview = new SchemePreview(schBack);
    s.preview->setObjectName(QString::fromLatin1(s.name));
    s.preview->setGeometry(s.x, 104, 22, 22);
    auto* label = new QLabel(QString::fromLatin1(s.caption), schBack);
    label->setObjectName(QString::fromLatin1(s.labelName));
    label->setAlignment(Qt::AlignCenter);
    // A light veil keeps the caption readable on dark and light backgrounds alike.
    label->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 255, 255, 150); border-radius: 3px; }"));
    label->setGeometry(s.labelX, 128, 57, 17);
  }

  auto* note = new QLabel("NOTE: Adjust schemes by clicking on the picture", this);
  note->setObjectName("Label4");
  note->setGeometry(0, 424, 353, 17);
  auto* btnOK = new QPushButton("&OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setGeometry(360, 424, 57, 25);
  connect(btnOK, &QPushButton::clicked, this, &QWidget::close);

  connect(schBack, &SchemePreview::clicked, this, [this] { PickScheme(SchemeSlot::Background); });
  connect(schFood, &SchemePreview::clicked, this, [this] { PickScheme(SchemeSlot::Food); });
  connect(schWall1, &SchemePreview::clicked, this, [this] { PickScheme(SchemeSlot::Wall1); });
  connect(schWall2, &SchemePreview::clicked, this, [this] { PickScheme(SchemeSlot::Wall2); });

  // Load: the background file of the current scheme, the three tool pictures, the dialog's folder.
  const QImage back = backgroundPicture();
  schBack->setPicture(back);
  showToolPictures();
  const auto schemesFolder = SchemeFolder(m_state.ImageFolder);
  // cleanPath drops a trailing slash, so one is added back to mark the path as a folder.
  m_startFolder = QDir::cleanPath(FromPath(schemesFolder)) + "/";
  if (back.isNull()) {
    // Shown once the window is on screen, so the message stands in front of it.
    const std::string backName = "schemes\\" + std::to_string(m_state.WorkLevel.schemes.background) + "_back.bmp";
    const QString text = QStringLiteral("The background picture %1 of this level could not be loaded from %2.\n\n"
                                        "The preview stays empty; click it to choose another background.")
                             .arg(QString::fromStdString(backName), FromPath(m_state.ImageFolder));
    // With `this` as context, the queued call is dropped if the window is destroyed before the
    // event loop reaches it.
    QMetaObject::invokeMethod(this, [this, text] { m_dialogs.warn(this, kMapsmithTitle, text); }, Qt::QueuedConnection);
  }
}

QImage frmMapsmithSchemes::backgroundPicture() const {
  const std::string backName = "schemes\\" + std::to_string(m_state.WorkLevel.schemes.background) + "_back.bmp";
  const auto backFile = ResolvePictureName(m_state.ImageFolder, backName);
  // An unresolved name and an unreadable file both end as a null image; the constructor warns
  // about it, while showLevel just empties the preview.
  return backFile ? ReadPictureFile(FromPath(*backFile)) : QImage();
}

// Reads the background by the level's present number but takes the other three from the host, so
// the host's tool pictures must already match the level.
void frmMapsmithSchemes::showLevel() {
  schBack->setPicture(backgroundPicture());
  showToolPictures();
}

void frmMapsmithSchemes::showToolPictures() {
  // Number 2, the shield pellet, is left out because no scheme changes it.
  schFood->setPicture(m_host.ToolPicture(1));
  schWall1->setPicture(m_host.ToolPicture(3));
  schWall2->setPicture(m_host.ToolPicture(4));
}

void frmMapsmithSchemes::PickScheme(SchemeSlot slot) {
  const SchemePickRule& rule = PickRuleFor(slot);
  const QString chosen = m_dialogs.chooseFile(this, "Choose Schemes...", m_startFolder, QtFilter(rule));
  // A cancelled dialog returns an empty name, and the level stays as it is.
  if (chosen.isEmpty()) return;
  // The view passed to PickedSchemeNumber points into these bytes, so they need a named variable
  // that outlives the call.
  const QByteArray bytes = chosen.toUtf8();
  const auto number = PickedSchemeNumber(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), slot);
  // A name without the slot's ending is ignored before the history is touched, so it leaves no
  // undo step.
  if (!number) return;

  // The number is a single digit, 0 to 9, so the narrowing loses nothing.
  const auto value = static_cast<std::uint8_t>(*number);
  // Indexed by the slot's value, so the names must stay in the order of SchemeSlot.
  static constexpr const char* kSteps[] = {"Background Scheme", "Food Scheme", "Wall 1 Scheme", "Wall 2 Scheme"};
  m_history.Change(kSteps[static_cast<int>(slot)], [&](LevelRecord& level) {
    SchemeSet& schemes = level.schemes;
    switch (slot) {
      case SchemeSlot::Background: schemes.background = value; break;
      case SchemeSlot::Food: schemes.food = value; break;
      case SchemeSlot::Wall1: schemes.wall1 = value; break;
      case SchemeSlot::Wall2: schemes.wall2 = value; break;
    }
  });

  // The level has already changed here, so a failed refresh leaves the new number recorded and
  // skips the preview update.
  const std::string error = m_host.RefreshToolbarImages();
  if (!error.empty()) {
    m_dialogs.warn(this, kMapsmithTitle,
                   PictureProblem(error) +
                       "\n\nThe level now records this scheme number, but the editor keeps showing the previous "
                       "pictures until the scheme's files are there.");
    return;
  }
  if (slot == SchemeSlot::Background) {
    // The chosen file itself is shown, not the one the number resolves to; if it cannot be read,
    // the previous preview stays.
    const QImage picked = ReadPictureFile(chosen);
    if (!picked.isNull()) schBack->setPicture(picked);
  } else {
    showToolPictures();
  }
}

}  // namespace gv
