#include "editor/mapsmith_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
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
#include "editor/level_check.h"
#include "editor/level_check_panel.h"
#include "editor/level_commands.h"
#include "editor/level_prop.h"
#include "editor/level_text_files.h"
#include "editor/property_values.h"
#include "editor/property_window.h"
#include "editor/level_surface.h"
#include "shared/levelfile/level_file.h"
#include "shared/pictures/picture_library.h"

namespace gv {
namespace {

constexpr QSize kToolPictureSize(22, 22);

constexpr const char* kLevelTextFilter = "Level texts (*.txt);;All files (*)";

std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

frmMapsmith::frmMapsmith(const QString& programFolder, EditorDialogs dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      m_programFolder(programFolder), m_dialogs(std::move(dialogs)), m_textFolder(QDir::homePath()),
      m_testPlay(GameProgramBeside(programFolder)) {
  setObjectName("frmMapsmith");
  setWindowTitle(kMapsmithTitle);
  InitPaths(m_state, ToPath(m_programFolder));
  createActions();
  createMenus();
  createToolBar();
  createCentralWidgets();
  createStatusBar();
  connect(&m_history, &LevelHistory::levelChanged, this, &frmMapsmith::workLevelChanged);
  connect(&m_history, &LevelHistory::surfaceStateChanged, this, &frmMapsmith::showSurfaceState);
  setDifficultyEstimator(AutoPlayerEstimator());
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
  delete m_checkPanel;
}

void frmMapsmith::createActions() {
  auto make = [this](const char* name, const QString& caption) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  fileTestPlay = make("fileTestPlay", "&Test Play");
  fileTestPlay->setShortcut(QKeySequence(Qt::Key_F5));
  connect(fileTestPlay, &QAction::triggered, this, &frmMapsmith::fileTestPlayClick);
  exitAction = make("exit", "&Exit");
  connect(exitAction, &QAction::triggered, this, &QWidget::close);
  fileImport = make("fileImport", QString::fromUtf8("&Import Level\u2026"));
  connect(fileImport, &QAction::triggered, this, &frmMapsmith::ImportLevel);
  fileExport = make("fileExport", QString::fromUtf8("E&xport Level\u2026"));
  connect(fileExport, &QAction::triggered, this, &frmMapsmith::ExportLevel);

  // Qt's undo actions name the step: "&Undo Spread Food".
  editUndo = m_history.stack()->createUndoAction(this, "&Undo");
  editUndo->setObjectName("editUndo");
  editUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  editRedo = m_history.stack()->createRedoAction(this, "&Redo");
  editRedo->setObjectName("editRedo");
  editRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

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
  lvlMoveUp = make("lvlMoveUp", "Move &Up");
  connect(lvlMoveUp, &QAction::triggered, this, [this] { MoveLevel(true); });
  lvlMoveDown = make("lvlMoveDown", "Move Do&wn");
  connect(lvlMoveDown, &QAction::triggered, this, [this] { MoveLevel(false); });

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
  connect(NoClickAid, &QAction::toggled, this, [this](bool on) { m_painting.setNoClickAid(on); });

  // Escape drops a rectangle being dragged; the key is taken only while one is.
  cancelRectangle = make("cancelRectangle", "Cancel Rectangle");
  cancelRectangle->setShortcut(QKeySequence(Qt::Key_Escape));
  cancelRectangle->setEnabled(false);
  addAction(cancelRectangle);
  connect(cancelRectangle, &QAction::triggered, this, [this] {
    m_painting.cancel();
    paintStep(std::nullopt);
  });

  mnuCheckLevel = make("mnuCheckLevel", "&Check Level");
  mnuCheckLevel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  connect(mnuCheckLevel, &QAction::triggered, this, &frmMapsmith::openCheckLevel);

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
  file->addAction(fileTestPlay);
  file->addSeparator();
  file->addAction(fileImport);
  file->addAction(fileExport);
  file->addSeparator()->setObjectName("fileSep0");
  file->addAction(exitAction);

  edit = menu(nullptr, "edit", "&Edit");
  edit->addAction(editUndo);
  edit->addAction(editRedo);

  mnuLevel = menu(nullptr, "mnuLevel", "&Level");
  mnuLevel->addAction(lvlSelect);
  mnuLevel->addAction(lvlSave);
  mnuLevel->addSeparator()->setObjectName("sep0");
  lvlInsert = menu(mnuLevel, "lvlInsert", "&Insert");
  lvlInsert->addAction(insAbove);
  lvlInsert->addAction(insBelow);
  mnuLevel->addAction(lvlDelete);
  mnuLevel->addSeparator()->setObjectName("sep1");
  mnuLevel->addAction(lvlMoveUp);
  mnuLevel->addAction(lvlMoveDown);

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
  aid->addAction(mnuCheckLevel);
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
    action->setToolTip(FromStd(ToolTipText(buttons[i].label, buttons[i].tool)));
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
  connect(lvlView, &QTreeWidget::itemSelectionChanged, this, &frmMapsmith::updateMoveActions);
  connect(lvlView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { lvlViewNodeClick(item); });

  lvlSurface = new LevelSurface(m_state, m_sprites, m_schemes, central);
  lvlSurface->setObjectName("lvlSurface");
  lvlSurface->move(128, 10);
  connect(lvlSurface, &LevelSurface::cellPressed, this, [this](int x, int y, Qt::KeyboardModifiers keys) {
    paintStep(m_painting.press({x, y}, {keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier)}));
  });
  connect(lvlSurface, &LevelSurface::cellDragged, this, [this](int x, int y) { paintStep(m_painting.drag({x, y})); });
  connect(lvlSurface, &LevelSurface::cellMoved, this, [this](int x, int y) {
    paintStep(m_painting.move({x, y}));
    m_positionPanel->setText(FromStd(CellPositionText(x, y)));
  });
  connect(lvlSurface, &LevelSurface::buttonsReleased, this, [this] { paintStep(m_painting.release()); });
  connect(lvlSurface, &LevelSurface::pointerLeft, this,
          [this] { m_painting.pointerLeft(QGuiApplication::mouseButtons() != Qt::NoButton); });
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
  m_surfacePanel = new QLabel(this);
  m_surfacePanel->setObjectName("Panel2");
  m_surfacePanel->setToolTip("The level on the surface, and whether it has changes that are not in the level file");
  m_surfacePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statusBar()->addWidget(m_surfacePanel, 1);
  showSurfaceState();
}

void frmMapsmith::showSurfaceState() {
  m_surfacePanel->setText(FromStd(SurfaceStatusText(m_history.originLevel(), m_history.isModified())));
}

std::optional<QString> frmMapsmith::Start() {
  InitPaths(m_state, ToPath(m_programFolder), ToPath(m_gameDataFolder));
  if (const std::string error = LoadEditorSprites(m_sprites, m_state.ImageFolder); !error.empty()) {
    return PictureProblem(error);
  }
  show();
  m_list.setFile(m_state.LevelFile());
  showOutcome(m_list.Open());
  LoadLevelToSurface(0);
  return std::nullopt;
}

void frmMapsmith::showOutcome(const ListOutcome& outcome) {
  if (outcome.listChanged) {
    lvlView->clear();
    QList<QTreeWidgetItem*> nodes;
    for (const std::string& name : m_list.names()) {
      // Names are single bytes, shown as Latin-1 exactly as stored, trailing blanks included.
      auto* node = new QTreeWidgetItem(QStringList{QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))});
      node->setToolTip(0, node->text(0).trimmed());
      nodes.append(node);
    }
    lvlView->addTopLevelItems(nodes);
    setLevelMenuEnabled(m_list.levelMenuOpen());
  }
  if (outcome.select > 0 && outcome.select <= lvlView->topLevelItemCount()) {
    lvlView->setCurrentItem(lvlView->topLevelItem(outcome.select - 1));
    setLevelMenuEnabled(true);
  }
  for (const ListMessage& message : outcome.messages) {
    const auto& tell = message.kind == ListMessage::Kind::Notice ? m_dialogs.inform : m_dialogs.warn;
    tell(this, kMapsmithTitle, FromStd(message.text));
  }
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
  updateMoveActions();
}

void frmMapsmith::updateMoveActions() {
  // The first level has none above it, the last none below.
  const int s = SelectedLevelNumber();
  lvlMoveUp->setEnabled(s > 1);
  lvlMoveDown->setEnabled(s > 0 && s < m_state.ListedLevelCount);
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
  if (!m_dialogs.askYesNo(this, kSaveQuestionTitle, FromStd(SaveQuestion(s)))) return;
  // A level the game cannot play as drawn is saved only when the designer means it.
  if (const auto question = SaveWithProblemsQuestion(s, levels::LevelFlaws(m_state.WorkLevel, typedLevelName()))) {
    if (!m_dialogs.askYesNo(this, kSaveQuestionTitle, FromStd(*question))) return;
  }
  SaveLevel();
}

bool frmMapsmith::LoadLevelToSurface(int n) {
  const ListOutcome outcome = m_list.LoadLevelToSurface(n);
  showOutcome(outcome);
  if (!outcome.done) return false;
  if (const std::string error = RefreshToolbarImages(); !error.empty()) reportPictureFailure(error);
  return true;
}

void frmMapsmith::SaveLevel() { showOutcome(m_list.SaveLevel(SelectedLevelNumber())); }

void frmMapsmith::InsertLevel(bool above) { showOutcome(m_list.InsertLevel(SelectedLevelNumber(), above)); }

void frmMapsmith::DeleteLevel() {
  const int s = SelectedLevelNumber();
  if (s == 0) return;
  // A level deleted cannot be undone: the question comes first, with No as its default.
  if (!m_dialogs.confirmLoss(this, kDeleteQuestionTitle, FromStd(DeleteQuestion(s)))) return;
  showOutcome(m_list.DeleteLevel(s));
}

void frmMapsmith::MoveLevel(bool up) { showOutcome(m_list.MoveLevel(SelectedLevelNumber(), up)); }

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
  PictureResult eraser = LoadKeyedIcon(m_state.ImageFolder, "schemes\\erase.ico", kToolPictureSize);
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

void frmMapsmith::paintStep(const std::optional<PaintStep>& step) {
  if (step) m_history.Change(FromStd(step->name), step->change, step->stroke);
  const std::optional<CellRectangle> r = m_painting.rectangle();
  lvlSurface->setRectanglePreview(r ? QRect(QPoint(r->left, r->top), QPoint(r->right, r->bottom)) : QRect());
  cancelRectangle->setEnabled(m_painting.draggingRectangle());
}

void frmMapsmith::spread(std::int16_t code) {
  m_history.Change(FromStd(SpreadStepName(code)), [code](LevelRecord& level) { SpreadBoard(level, code); });
}

void frmMapsmith::workLevelChanged(const LevelRecord& before, LevelChangeKind kind) {
  lvlSurface->showChange(before);
  // Undo and Redo: the tools and every open window show the level as it is now. (A Select leaves
  // the property windows as they are, and the scheme window refreshes after its own picks.)
  if (kind == LevelChangeKind::History) showWholeLevel(before);
}

void frmMapsmith::showWholeLevel(const LevelRecord& before) {
  if (before.schemes != m_state.WorkLevel.schemes) {
    if (const std::string error = RefreshToolbarImages(); !error.empty()) reportPictureFailure(error);
    if (m_schemeWindow) m_schemeWindow->showLevel();
  }
  for (PropertyWindow* window : propertyWindows()) {
    if (window) window->showLevel();
  }
}

void frmMapsmith::ImportLevel() {
  const QString chosen = m_dialogs.chooseFile(this, "Import Level", m_textFolder, kLevelTextFilter);
  if (chosen.isEmpty()) return;
  m_textFolder = QFileInfo(chosen).absolutePath();
  const ImportedLevel imported = ImportLevelText(ToPath(chosen));
  if (!imported.level) {
    m_dialogs.warn(this, kMapsmithTitle,
                   "The level was not imported.\n\n" + FromStd(imported.problem) + "\n\nThe surface is unchanged.");
    return;
  }
  const LevelRecord before = m_state.WorkLevel;
  // One step, so that Undo brings back the work the import replaced.
  if (m_history.Change("Import Level", [&](LevelRecord& level) { level = *imported.level; })) showWholeLevel(before);
}

void frmMapsmith::ExportLevel() {
  const QString suggested = QDir(m_textFolder).filePath(FromStd(LevelTextFileName(m_state.WorkLevel)));
  const QString chosen = m_dialogs.chooseSaveFile(this, "Export Level", suggested, kLevelTextFilter);
  if (chosen.isEmpty()) return;
  m_textFolder = QFileInfo(chosen).absolutePath();
  if (const std::string problem = ExportLevelText(ToPath(chosen), m_state.WorkLevel); !problem.empty()) {
    m_dialogs.warn(this, kMapsmithTitle, "The level was not exported.\n\n" + FromStd(problem));
  }
}

std::array<PropertyWindow*, 4> frmMapsmith::propertyWindows() const {
  return {m_gobProp.data(), m_ghostProp.data(), m_itemProp.data(), m_levelProp.data()};
}

template <class Window>
void frmMapsmith::openPropertyWindow(QPointer<Window>& window) {
  if (!window) {
    window = new Window(m_state, m_history, this);
    window->useEditActions({editUndo, editRedo});
    if constexpr (std::is_same_v<Window, LevelProp>) {
      // A name too long for its field changes nothing stored, but the check has to say so.
      connect(window, &LevelProp::nameTyped, &m_check, &LevelCheckController::refresh);
      connect(window, &QObject::destroyed, &m_check, &LevelCheckController::refresh, Qt::QueuedConnection);
    }
  }
  window->show();
  window->raise();
  window->activateWindow();
}

void frmMapsmith::openSchemes() {
  if (!m_schemeWindow) {
    SchemeWindowHost host{[this] { return RefreshToolbarImages(); }, [this](int k) { return ToolPicture(k); }};
    m_schemeWindow = new frmMapsmithSchemes(m_state, m_history, std::move(host), m_dialogs, this);
    m_schemeWindow->addActions({editUndo, editRedo});
  }
  m_schemeWindow->show();
  m_schemeWindow->raise();
  m_schemeWindow->activateWindow();
}

void frmMapsmith::openCheckLevel() {
  if (!m_checkPanel) {
    m_checkPanel = new LevelCheckPanel(this);
    m_checkPanel->addActions({editUndo, editRedo, mnuCheckLevel, fileTestPlay});
    connect(m_checkPanel, &LevelCheckPanel::cellsMarked, lvlSurface,
            [this](const std::vector<levels::BoardCell>& cells) { lvlSurface->setMarkedCells(cells); });
    // The marks belong to the window: they go with it.
    connect(m_checkPanel, &QObject::destroyed, lvlSurface, [this] {
      lvlSurface->setMarkedCells({});
      m_check.detach();
    });
    m_check.attach(m_checkPanel);
    // Beside the main window, so that the surface and its marks stay in view.
    m_checkPanel->adjustSize();
    m_checkPanel->move(frameGeometry().topRight() + QPoint(8, 0));
  }
  m_checkPanel->show();
  m_checkPanel->raise();
  m_checkPanel->activateWindow();
}

LevelCheckPanel* frmMapsmith::checkPanel() const { return m_checkPanel.data(); }

std::string frmMapsmith::typedLevelName() const {
  if (!m_levelProp) return {};
  return NameBytesFromCodePoints(m_levelProp->typedName().toStdU32String());
}

void frmMapsmith::fileTestPlayClick() {
  if (const auto problem = m_testPlay.Play(m_state.WorkLevel)) m_dialogs.warn(this, kMapsmithTitle, *problem);
}

void frmMapsmith::closeEvent(QCloseEvent* event) {
  if (m_list.SurfaceHasUnsavedWork() &&
      !m_dialogs.confirmLoss(this, kExitQuestionTitle, FromStd(ExitQuestion(m_history.originLevel())))) {
    event->ignore();
    return;
  }
  // Closing the main window ends the program: every other window closes with it.
  for (QWidget* tool :
       std::initializer_list<QWidget*>{m_gobProp, m_ghostProp, m_itemProp, m_levelProp, m_schemeWindow, m_checkPanel}) {
    if (tool) tool->close();
  }
  event->accept();
}

}  // namespace gv
