#include "editor/mapsmith_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "editor/board_tools.h"
#include "editor/display/scheme_window.h"
#include "editor/ghost_prop.h"
#include "editor/gob_prop.h"
#include "editor/item_prop.h"
#include "editor/level_commands.h"
#include "editor/level_prop.h"
#include "editor/level_surface.h"
#include "shared/levelfile/level_file.h"
#include "shared/pictures/picture_library.h"

namespace gv {
namespace {

constexpr QSize kToolPictureSize(22, 22);

std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// The eraser is an icon: pure white is keyed out like in every other picture, and whatever
// transparency the icon has of its own is kept.
PictureResult LoadToolIcon(const std::filesystem::path& imageFolder, std::string_view name) {
  PictureResult result;
  const auto path = ResolvePictureName(imageFolder, name);
  if (!path) {
    result.error = "picture \"" + std::string(name) + "\" is missing from \"" + imageFolder.string() + "\"";
    return result;
  }
  QImageReader reader(QString::fromStdString(path->string()));
  QImage image = reader.read();
  if (image.isNull()) {
    result.error = "picture \"" + path->string() + "\" cannot be read: " + reader.errorString().toStdString();
    return result;
  }
  if (image.size() != kToolPictureSize) {
    image = image.scaled(kToolPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == kWhiteKey) line[x] = 0;
    }
  }
  result.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return result;
}

}  // namespace

frmMapsmith::frmMapsmith(const QString& programFolder, EditorDialogs dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      m_programFolder(programFolder), m_dialogs(std::move(dialogs)) {
  setObjectName("frmMapsmith");
  setWindowTitle(kMapsmithTitle);
  InitPaths(m_state, ToPath(m_programFolder));
  createActions();
  createMenus();
  createToolBar();
  createCentralWidgets();
  createStatusBar();
  // A fixed single border: the window keeps the size its parts need.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmMapsmith::~frmMapsmith() {
  // The tool windows work on this window's state, so they go first.
  delete m_gobProp;
  delete m_ghostProp;
  delete m_itemProp;
  delete m_levelProp;
  delete m_schemeWindow;
}

void frmMapsmith::createActions() {
  auto make = [this](const char* name, const QString& caption) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  exitAction = make("exit", "&Exit");
  connect(exitAction, &QAction::triggered, this, &QWidget::close);

  lvlSelect = make("lvlSelect", "&Select");
  connect(lvlSelect, &QAction::triggered, this, &frmMapsmith::lvlSelectClick);
  lvlSave = make("lvlSave", "&Save As...");
  connect(lvlSave, &QAction::triggered, this, &frmMapsmith::lvlSaveClick);
  insAbove = make("insAbove", "&Above");
  connect(insAbove, &QAction::triggered, this, [this] { InsertLevel(true); });
  insBelow = make("insBelow", "&Below");
  connect(insBelow, &QAction::triggered, this, [this] { InsertLevel(false); });
  lvlDelete = make("lvlDelete", "&Delete");
  connect(lvlDelete, &QAction::triggered, this, &frmMapsmith::DeleteLevel);

  showChar = make("showChar", "&Characters");
  showChar->setCheckable(true);

  lvlSchemes = make("lvlSchemes", "Set &Schemes");
  connect(lvlSchemes, &QAction::triggered, this, &frmMapsmith::openSchemes);
  mnuGobProp = make("mnuGobProp", "&Gobbler Properties");
  connect(mnuGobProp, &QAction::triggered, this, [this] { openPropertyWindow(m_gobProp); });
  mnuGhostProp = make("mnuGhostProp", "&Ghost Properties");
  connect(mnuGhostProp, &QAction::triggered, this, [this] { openPropertyWindow(m_ghostProp); });
  mnuItemProp = make("mnuItemProp", "&Item Properties");
  connect(mnuItemProp, &QAction::triggered, this, [this] { openPropertyWindow(m_itemProp); });
  mnuLevelProp = make("mnuLevelProp", "&Level Properties");
  connect(mnuLevelProp, &QAction::triggered, this, [this] { openPropertyWindow(m_levelProp); });

  NoClickAid = make("NoClickAid", "&No-Click Aid");
  NoClickAid->setCheckable(true);
  NoClickAid->setShortcut(QKeySequence(Qt::Key_F8));

  struct Spread {
    const char* name;
    const char* caption;
    std::int16_t code;
  };
  const std::array<Spread, 5> spreads{{{"spreadempty", "&Clear/Empty", 0},
                                       {"spreadfood", "&Food", 1},
                                       {"spreadshiel", "&Shield", 2},
                                       {"spreadwall1", "&Wall 1", 3},
                                       {"spreadwall2", "&Wall 2", 4}}};
  for (std::size_t i = 0; i < spreads.size(); ++i) {
    m_spreads[i] = make(spreads[i].name, spreads[i].caption);
    const std::int16_t code = spreads[i].code;
    connect(m_spreads[i], &QAction::triggered, this, [this, code] { spread(code); });
  }
}

void frmMapsmith::createMenus() {
  auto menu = [this](QMenu* parentMenu, const char* name, const QString& caption) {
    QMenu* m = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  file = menu(nullptr, "file", "&File");
  file->addAction(exitAction);

  mnuLevel = menu(nullptr, "mnuLevel", "&Level");
  mnuLevel->addAction(lvlSelect);
  mnuLevel->addAction(lvlSave);
  mnuLevel->addSeparator()->setObjectName("sep0");
  lvlInsert = menu(mnuLevel, "lvlInsert", "&Insert");
  lvlInsert->addAction(insAbove);
  lvlInsert->addAction(insBelow);
  mnuLevel->addAction(lvlDelete);

  view = menu(nullptr, "view", "&View");
  view->addAction(showChar);

  properties = menu(nullptr, "properties", "&Properties");
  properties->addAction(lvlSchemes);
  properties->addAction(mnuGobProp);
  properties->addAction(mnuGhostProp);
  properties->addAction(mnuItemProp);
  properties->addAction(mnuLevelProp);

  aid = menu(nullptr, "aid", "&Aid");
  aid->addAction(NoClickAid);
  spreadMenu = menu(aid, "spread", "&Spreads");
  for (QAction* action : m_spreads) spreadMenu->addAction(action);
}

void frmMapsmith::createToolBar() {
  Toolbar = addToolBar("Toolbar");
  Toolbar->setObjectName("Toolbar");
  Toolbar->setMovable(false);
  Toolbar->setFloatable(false);
  Toolbar->setIconSize(kToolPictureSize);
  Toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Toolbar->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);

  struct Button {
    const char* name;
    const char* label;
    std::int16_t tool;
  };
  const std::array<Button, 5> buttons{{{"Button1", "Food", 1},
                                       {"Button2", "Shield", 2},
                                       {"Button3", "Wall 1", 3},
                                       {"Button4", "Wall 2", 4},
                                       {"Button5", "Erase", 0}}};
  // The buttons stay pressed one at a time, so the designer always sees what the mouse paints;
  // Erase is the tool at start-up.
  auto* tools = new QActionGroup(this);
  tools->setExclusive(true);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QAction* action = Toolbar->addAction(QString::fromLatin1(buttons[i].label));
    action->setObjectName(QString::fromLatin1(buttons[i].name));
    action->setCheckable(true);
    action->setChecked(buttons[i].tool == m_state.CurrentTool);
    tools->addAction(action);
    const std::int16_t tool = buttons[i].tool;
    connect(action, &QAction::triggered, this, [this, tool] { m_state.CurrentTool = tool; });
    m_toolButtons[i] = action;
  }
}

void frmMapsmith::createCentralWidgets() {
  auto* central = new QWidget(this);
  central->setObjectName("centralWidget");
  // The list and the surface stand 10 pixels below the toolbar, side by side.
  central->setFixedSize(546, 10 + kSurfacePixels + 4);

  lvlView = new QTreeWidget(central);
  lvlView->setObjectName("lvlView");
  lvlView->setGeometry(0, 10, 121, kSurfacePixels);
  lvlView->setHeaderHidden(true);
  lvlView->setRootIsDecorated(false);
  lvlView->setColumnCount(1);
  lvlView->setSelectionMode(QAbstractItemView::SingleSelection);
  // Stored names keep their trailing blanks; clip rather than elide them.
  lvlView->setTextElideMode(Qt::ElideNone);
  lvlView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(lvlView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { lvlViewNodeClick(item); });

  lvlSurface = new LevelSurface(m_state, m_sprites, m_schemes, central);
  lvlSurface->setObjectName("lvlSurface");
  lvlSurface->move(128, 10);
  connect(lvlSurface, &LevelSurface::cellPressed, this, &frmMapsmith::surfaceCellPressed);
  connect(lvlSurface, &LevelSurface::cellMoved, this, &frmMapsmith::surfaceCellMoved);
  connect(showChar, &QAction::toggled, lvlSurface, &LevelSurface::setShowCharacters);

  setCentralWidget(central);
}

void frmMapsmith::createStatusBar() {
  statusBar()->setObjectName("StatusBar");
  statusBar()->setSizeGripEnabled(false);
  m_positionPanel = new QLabel("18, 18", this);
  m_positionPanel->setObjectName("Panel1");
  m_positionPanel->setToolTip("Mouse Position on Level Surfaces");
  m_positionPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_positionPanel->setMinimumWidth(50);
  statusBar()->addWidget(m_positionPanel);
}

std::optional<QString> frmMapsmith::Start() {
  InitPaths(m_state, ToPath(m_programFolder), ToPath(m_gameDataFolder));
  if (const std::string error = LoadEditorSprites(m_sprites, m_state.ImageFolder); !error.empty()) {
    return PictureProblem(error);
  }
  show();
  if (const FileStatus list = LoadLevelList(); !list) {
    QString text = "The level list could not be read.\n\n" + FromStd(list.Message());
    if (list.problem == FileProblem::Missing) text += "\n\nInsert Below on the Level menu creates the file.";
    m_dialogs.warn(this, kMapsmithTitle, text);
  }
  LoadLevelToSurface(0);
  return std::nullopt;
}

FileStatus frmMapsmith::LoadLevelList() {
  const FileResult<LevelList> list = ReadLevelList(m_state.LevelFile());
  if (!list) return list.status;
  m_state.ListedLevelCount = list.value.levelCount;
  lvlView->clear();
  QList<QTreeWidgetItem*> nodes;
  for (const std::string& name : list.value.names) {
    // Names are single bytes, shown as Latin-1 exactly as stored, trailing blanks included.
    auto* node = new QTreeWidgetItem(QStringList{QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))});
    node->setToolTip(0, node->text(0).trimmed());
    nodes.append(node);
  }
  lvlView->addTopLevelItems(nodes);
  setLevelMenuEnabled(false);
  return FileStatus::Ok();
}

int frmMapsmith::SelectedLevelNumber() const {
  for (int i = 0; i < lvlView->topLevelItemCount(); ++i) {
    if (lvlView->topLevelItem(i)->isSelected()) return i + 1;
  }
  return 0;
}

void frmMapsmith::setLevelMenuEnabled(bool enabled) {
  mnuLevel->menuAction()->setEnabled(enabled);
  mnuLevel->setEnabled(enabled);
}

void frmMapsmith::lvlViewNodeClick(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  setLevelMenuEnabled(true);
  mnuLevel->popup(QCursor::pos());
}

void frmMapsmith::lvlSelectClick() {
  const int s = SelectedLevelNumber();
  if (m_dialogs.askYesNo(this, kLoadQuestionTitle, FromStd(LoadQuestion(s)))) LoadLevelToSurface(s);
}

void frmMapsmith::lvlSaveClick() {
  const int s = SelectedLevelNumber();
  if (m_dialogs.askYesNo(this, kSaveQuestionTitle, FromStd(SaveQuestion(s)))) SaveLevel();
}

bool frmMapsmith::LoadLevelToSurface(int n) {
  if (n == 0) {
    m_state.WorkLevel = BlankLevel();
  } else {
    if (n < 1 || n > m_state.ListedLevelCount) return false;
    const FileResult<LevelRecord> level = ReadLevelRecord(m_state.LevelFile(), n);
    if (!level) {
      reportCommandFailure(QStringLiteral("Level %1 could not be loaded.").arg(n), level.status,
                           "The surface still shows your current work.");
      return false;
    }
    m_state.WorkLevel = level.value;
  }
  lvlSurface->update();
  if (const std::string error = RefreshToolbarImages(); !error.empty()) reportPictureFailure(error);
  return true;
}

void frmMapsmith::SaveLevel() {
  const int s = SelectedLevelNumber();
  if (s == 0) return;
  const FileStatus status = gv::SaveLevel(m_state.LevelFile(), s, m_state.WorkLevel, m_faults);
  if (!status) {
    reportCommandFailure(QStringLiteral("Level %1 was not saved.").arg(s), status,
                         "The level file is unchanged; your work is still on the surface.");
    return;
  }
  if (const FileStatus list = LoadLevelList(); !list) {
    reportCommandFailure("The level was saved, but the level list could not be read again.", list, {});
  }
}

void frmMapsmith::InsertLevel(bool above) {
  const int s = SelectedLevelNumber();
  const auto p = InsertPosition(s, above);
  if (!p) return;
  const FileStatus status = gv::InsertLevel(m_state.LevelFile(), *p, BlankLevel(), m_faults);
  if (!status) {
    reportCommandFailure(QStringLiteral("No level was inserted as level %1.").arg(*p), status,
                         "The level file and the list are unchanged.");
    return;
  }
  if (const FileStatus list = LoadLevelList(); !list) {
    reportCommandFailure("The level was inserted, but the level list could not be read again.", list, {});
  }
}

void frmMapsmith::DeleteLevel() {
  const int s = SelectedLevelNumber();
  if (s == 0) return;
  const FileStatus status = gv::DeleteLevel(m_state.LevelFile(), s, m_faults);
  if (!status) {
    reportCommandFailure(QStringLiteral("Level %1 was not deleted.").arg(s), status,
                         "The level file and the list are unchanged.");
    return;
  }
  if (const FileStatus list = LoadLevelList(); !list) {
    reportCommandFailure("The level was deleted, but the level list could not be read again.", list, {});
  }
}

void frmMapsmith::reportCommandFailure(const QString& what, const FileStatus& status, const QString& unchanged) {
  QString text = what + "\n\n" + FromStd(status.Message());
  if (!unchanged.isEmpty()) text += "\n\n" + unchanged;
  m_dialogs.warn(this, kMapsmithTitle, text);
}

void frmMapsmith::reportPictureFailure(const std::string& error) {
  m_dialogs.warn(this, kMapsmithTitle,
                 PictureProblem(error) + "\n\nThe surface and the tools keep showing the previous pictures.");
}

std::string frmMapsmith::RefreshToolbarImages() {
  const SchemeFileNames names = SchemeFileNamesFor(m_state.WorkLevel.schemes);
  // The toolbar asks for the food and wall files under the scheme names the game uses.
  std::array<QImage, 5> pictures;
  const std::array<std::string, 4> bitmaps{names.food, "item\\protect.bmp", names.wall1, names.wall2};
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    PictureResult picture = LoadPicture(m_state.ImageFolder, bitmaps[i], kToolPictureSize, /*keyed=*/true);
    if (!picture) return picture.error;
    pictures[i] = picture.image;
  }
  PictureResult eraser = LoadToolIcon(m_state.ImageFolder, "schemes\\erase.ico");
  if (!eraser) return eraser.error;
  pictures[4] = eraser.image;

  // All or nothing: the toolbar and the surface always show the same scheme pictures.
  if (std::string error = LoadSchemes(m_schemes, m_state.ImageFolder, m_state.WorkLevel.schemes); !error.empty()) {
    return error;
  }
  m_toolPictures = pictures;
  for (std::size_t i = 0; i < m_toolButtons.size(); ++i) {
    m_toolButtons[i]->setIcon(QIcon(QPixmap::fromImage(m_toolPictures[i])));
  }
  lvlSurface->update();
  return {};
}

QImage frmMapsmith::ToolPicture(int k) const {
  if (k < 1 || k > 5) return {};
  return m_toolPictures[static_cast<std::size_t>(k - 1)];
}

void frmMapsmith::surfaceCellPressed(int x, int y) { paintCell(x, y); }

void frmMapsmith::surfaceCellMoved(int x, int y) {
  if (NoClickAid->isChecked()) paintCell(x, y);
  m_positionPanel->setText(FromStd(CellPositionText(x, y)));
}

void frmMapsmith::paintCell(int x, int y) {
  if (SetBoardCell(m_state.WorkLevel, x, y, m_state.CurrentTool)) {
    lvlSurface->update(QRect(kCellPixels * x, kCellPixels * y, kCellPixels, kCellPixels));
  }
}

void frmMapsmith::spread(std::int16_t code) {
  SpreadBoard(m_state.WorkLevel, code);
  lvlSurface->update();
}

template <class Window>
void frmMapsmith::openPropertyWindow(QPointer<Window>& window) {
  if (!window) {
    window = new Window(m_state, this);
    connect(window, &PropertyWindow::levelChanged, lvlSurface, qOverload<>(&QWidget::update));
  }
  window->show();
  window->raise();
  window->activateWindow();
}

void frmMapsmith::openSchemes() {
  if (!m_schemeWindow) {
    SchemeWindowHost host{[this] { return RefreshToolbarImages(); }, [this](int k) { return ToolPicture(k); }};
    m_schemeWindow = new frmMapsmithSchemes(m_state, std::move(host), m_dialogs, this);
    connect(m_schemeWindow, &frmMapsmithSchemes::levelChanged, lvlSurface, qOverload<>(&QWidget::update));
  }
  m_schemeWindow->show();
  m_schemeWindow->raise();
  m_schemeWindow->activateWindow();
}

void frmMapsmith::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program: every other window closes with it, with no question.
  for (QWidget* tool : std::initializer_list<QWidget*>{m_gobProp, m_ghostProp, m_itemProp, m_levelProp, m_schemeWindow}) {
    if (tool) tool->close();
  }
  event->accept();
}

}  // namespace gv
