// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mapsmith_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "editor/board_tools.h"
#include "editor/level_check.h"
#include "editor/level_commands.h"
#include "editor/level_list_view.h"
#include "editor/level_surface.h"
#include "editor/property_values.h"
#include "editor/status_panels.h"
#include "editor/tool_buttons.h"
#include "editor/tool_windows.h"

namespace gv {
namespace {

// An empty text stays an empty path, which InitPaths takes as "use the program folder's own game
// data".
std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// `m_texts` keeps a reference to the dialogs, so it is given the member `m_dialogs` and not the
// parameter, which has been moved from. CustomizeWindowHint drops the default title bar buttons,
// and only the close button is asked for again, so the window cannot be minimised or maximised
// from there.
frmMapsmith::frmMapsmith(const QString& programFolder, EditorDialogs dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      m_programFolder(programFolder), m_dialogs(std::move(dialogs)), m_texts(m_dialogs, QDir::homePath()),
      m_testPlay(GameProgramBeside(programFolder)) {
  setObjectName("frmMapsmith");
  setWindowTitle(kMapsmithTitle);
  // Provisional: Start sets the paths again once the caller has had the chance to name another
  // game data folder.
  InitPaths(m_state, ToPath(m_programFolder));
  // The order matters. The menus and the central widgets use the actions, and the tool windows are
  // given callbacks that work on the tool buttons made with the tool bar. The history is connected
  // last because showSurfaceState needs the status panels.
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

// Members are destroyed only after this body has run, so both steps are forced here. Once
// disconnected, a late signal from the history can no longer reach showSurfaceState, which would
// use status panels that are already gone.
frmMapsmith::~frmMapsmith() {
  // The tool windows work on this window's state, so they go first.
  m_tools.reset();
  // The history outlives the status bar's panels and tells its last state as it goes.
  m_history.disconnect(this);
}

void frmMapsmith::createActions() {
  // Being the action's parent gives the window ownership but does not arm the shortcut. For that
  // the action must be added to a widget, which the menus do for most actions and addAction does
  // for cancelRectangle.
  auto make = [this](const char* name, const QString& caption, QKeySequence key = {}) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    return action;
  };
  // A menu command: an action whose trigger runs `slot`.
  auto command = [this, make](const char* name, const QString& caption, auto slot, QKeySequence key = {}) {
    QAction* action = make(name, caption, key);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  // Plays the level on the surface as it stands, unsaved changes included; nothing needs to be
  // saved first.
  fileTestPlay = command("fileTestPlay", "&Test Play", [this] {
    if (const auto problem = m_testPlay.Play(m_state.WorkLevel)) m_dialogs.warn(this, kMapsmithTitle, *problem);
  }, Qt::Key_F5);
  // Closing goes through closeEvent, so Exit asks about unsaved work just as the title bar's close
  // button does.
  exitAction = command("exit", "&Exit", &QWidget::close);
  fileImport = command("fileImport", QString::fromUtf8("&Import Level\u2026"), &frmMapsmith::ImportLevel);
  fileExport = command("fileExport", QString::fromUtf8("E&xport Level\u2026"), &frmMapsmith::ExportLevel);
  fileNew = command("fileNew", QString::fromUtf8("&New Level File\u2026"), &frmMapsmith::NewLevelFile);
  fileOpen = command("fileOpen", QString::fromUtf8("&Open Level File\u2026"), &frmMapsmith::OpenLevelFile);
  fileImportAll = command("fileImportAll", QString::fromUtf8("Import All &Levels\u2026"), &frmMapsmith::ImportAllLevels);
  fileExportAll = command("fileExportAll", QString::fromUtf8("Export &All Levels\u2026"), &frmMapsmith::ExportAllLevels);
  editCopy = command("editCopy", "&Copy Level", &frmMapsmith::CopyLevel);
  editPaste = command("editPaste", "&Paste Level Below", &frmMapsmith::PasteLevelBelow);
  // Until a level is clicked, and until one is copied.
  editCopy->setEnabled(false);
  // From here on updateMoveActions sets both, from what m_files allows for the selected level.
  editPaste->setEnabled(false);

  // Qt's undo actions name the step: "&Undo Spread Food".
  editUndo = m_history.stack()->createUndoAction(this, "&Undo");
  editUndo->setObjectName("editUndo");
  editUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  editRedo = m_history.stack()->createRedoAction(this, "&Redo");
  editRedo->setObjectName("editRedo");
  editRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

  lvlSelect = command("lvlSelect", "&Select", &frmMapsmith::lvlSelectClick);
  lvlSave = command("lvlSave", "&Save As...", &frmMapsmith::lvlSaveClick);
  // The lambda is needed: `triggered` carries a checked flag, and a direct connection would pass
  // that flag on as `above`.
  insAbove = command("insAbove", "&Above", [this] { InsertLevel(true); });
  insBelow = command("insBelow", "&Below", [this] { InsertLevel(false); });
  lvlDelete = command("lvlDelete", "&Delete", &frmMapsmith::DeleteLevel);
  lvlMoveUp = command("lvlMoveUp", "Move &Up", [this] { MoveLevel(true); });
  lvlMoveDown = command("lvlMoveDown", "Move Do&wn", [this] { MoveLevel(false); });

  // Made without a slot; createCentralWidgets connects its `toggled` to the surface, which does
  // not exist yet.
  showChar = make("showChar", "&Characters");
  showChar->setCheckable(true);

  // `m_tools` is still null at this point. The lambda captures the window and looks the pointer up
  // only when triggered, which is after createCentralWidgets has filled it.
  lvlSchemes = command("lvlSchemes", "Set &Schemes", [this] { m_tools->openSchemes(); });
  mnuGobProp = command("mnuGobProp", "&Gobbler Properties", [this] { m_tools->openGobProp(); });
  mnuGhostProp = command("mnuGhostProp", "&Ghost Properties", [this] { m_tools->openGhostProp(); });
  mnuItemProp = command("mnuItemProp", "&Item Properties", [this] { m_tools->openItemProp(); });
  mnuLevelProp = command("mnuLevelProp", "&Level Properties", [this] { m_tools->openLevelProp(); });

  NoClickAid = make("NoClickAid", "&No-Click Aid", Qt::Key_F8);
  NoClickAid->setCheckable(true);
  connect(NoClickAid, &QAction::toggled, this, [this](bool on) { m_painting.setNoClickAid(on); });

  // The key is taken only while a rectangle is dragged.
  cancelRectangle = command("cancelRectangle", "Cancel Rectangle", [this] {
    m_painting.cancel();
    // Without a step nothing is recorded in the history, but the preview is cleared and this
    // action is disabled again.
    paintStep(std::nullopt);
  });
  cancelRectangle->setShortcuts(RectangleCancelKeys());
  cancelRectangle->setEnabled(false);
  // No menu holds this action, so it is added to the window itself; otherwise its keys would do
  // nothing.
  addAction(cancelRectangle);

  mnuCheckLevel = command("mnuCheckLevel", "&Check Level", [this] { m_tools->openCheck(); }, Qt::CTRL | Qt::Key_K);

  // The position in this table is the board code that the spread writes: 0 empty, 1 food, 2
  // shield, 3 and 4 the walls. Reordering the rows would put captions on the wrong codes.
  const char* const spreads[][2] = {{"spreadempty", "&Clear/Empty"}, {"spreadfood", "&Food"}, {"spreadshiel", "&Shield"},
                                    {"spreadwall1", "&Wall 1"},     {"spreadwall2", "&Wall 2"}};
  for (std::size_t code = 0; code < m_spreads.size(); ++code) {
    m_spreads[code] = command(spreads[code][0], spreads[code][1], [this, code] {
      const auto c = static_cast<std::int16_t>(code);
      // The board is changed through the history and not directly in `m_state`, so that a spread
      // can be undone as one named step.
      m_history.Change(FromStd(SpreadStepName(c)), [c](LevelRecord& level) { SpreadBoard(level, c); });
    });
  }
}

void frmMapsmith::createMenus() {
  // A null `parentMenu` puts the menu in the menu bar; otherwise it becomes a submenu at the
  // current end of its parent, so the order of the calls below is the order on screen.
  auto menu = [this](QMenu* parentMenu, const char* name, const QString& caption, const QList<QAction*>& actions) {
    QMenu* m = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->addActions(actions);
    return m;
  };
  auto separator = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };
  QMenu* file = menu(nullptr, "file", "&File", {fileNew, fileOpen});
  // Left empty here; showRecentFiles fills it and rebuilds it whenever a level file is opened or
  // made.
  mnuRecent = menu(file, "mnuRecent", "Open &Recent", {});
  separator(file, "fileSepFiles");
  file->addAction(fileTestPlay);
  file->addSeparator();
  file->addActions({fileImport, fileExport, fileImportAll, fileExportAll});
  separator(file, "fileSep0");
  file->addAction(exitAction);
  QMenu* edit = menu(nullptr, "edit", "&Edit", {editUndo, editRedo});
  separator(edit, "editSep0");
  edit->addActions({editCopy, editPaste});
  mnuLevel = menu(nullptr, "mnuLevel", "&Level", {lvlSelect, lvlSave});
  separator(mnuLevel, "sep0");
  menu(mnuLevel, "lvlInsert", "&Insert", {insAbove, insBelow});
  mnuLevel->addAction(lvlDelete);
  separator(mnuLevel, "sep1");
  mnuLevel->addActions({lvlMoveUp, lvlMoveDown});
  menu(nullptr, "view", "&View", {showChar});
  menu(nullptr, "properties", "&Properties", {lvlSchemes, mnuGobProp, mnuGhostProp, mnuItemProp, mnuLevelProp});
  QMenu* aid = menu(nullptr, "aid", "&Aid", {NoClickAid});
  menu(aid, "spread", "&Spreads", {m_spreads.begin(), m_spreads.end()});
  aid->addAction(mnuCheckLevel);
}

void frmMapsmith::createToolBar() {
  Toolbar = addToolBar("Toolbar");
  Toolbar->setObjectName("Toolbar");
  Toolbar->setMovable(false);
  Toolbar->setFloatable(false);
  Toolbar->setIconSize(QSize(kCellPixels, kCellPixels));
  Toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // A main window's context menu offers to hide its tool bars. With this entry invisible and the
  // context menu turned off, the tool bar stays in view.
  Toolbar->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  m_toolButtons = std::make_unique<ToolButtons>(Toolbar, m_state);
}

void frmMapsmith::createCentralWidgets() {
  auto* central = new QWidget(this);
  // The surface starts at x = 128, so the width of 546 leaves it 418 pixels. The list ends at 121,
  // which leaves a gap of 7 between the two.
  central->setObjectName("centralWidget");
  // The list and the surface stand 10 pixels below the toolbar, side by side.
  central->setFixedSize(546, 10 + kSurfacePixels + 4);

  lvlView = new LevelListView(central);
  lvlView->setGeometry(0, 10, 121, kSurfacePixels);
  // The selection can also change without a click, by key or by selectLevel, so the commands
  // follow the selection; the click below only adds the pop-up menu.
  connect(lvlView, &QTreeWidget::itemSelectionChanged, this, &frmMapsmith::updateMoveActions);
  connect(lvlView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { lvlViewNodeClick(item); });

  lvlSurface = new LevelSurface(m_state, m_sprites, m_schemes, central);
  lvlSurface->setObjectName("lvlSurface");
  lvlSurface->move(128, 10);
  connect(lvlSurface, &LevelSurface::cellPressed, this, [this](int x, int y, Qt::KeyboardModifiers keys) {
    paintStep(m_painting.press({x, y}, {keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier)}));
  });
  // Every pointer event goes through paintStep, even when it yields no step, because the rectangle
  // preview may have to follow the pointer.
  connect(lvlSurface, &LevelSurface::cellDragged, this, [this](int x, int y) { paintStep(m_painting.drag({x, y})); });
  connect(lvlSurface, &LevelSurface::cellMoved, this, [this](int x, int y) {
    paintStep(m_painting.move({x, y}));
    // `m_status` is made after this connection, by createStatusBar. That is early enough, since
    // pointer events arrive only once the constructor is done.
    m_status->showCell(x, y);
  });
  connect(lvlSurface, &LevelSurface::buttonsReleased, this, [this] { paintStep(m_painting.release()); });
  // The painter is told whether a button is still held, so that it can tell a drag that left the
  // surface from an idle pointer that is gone.
  connect(lvlSurface, &LevelSurface::pointerLeft, this,
          [this] { m_painting.pointerLeft(QGuiApplication::mouseButtons() != Qt::NoButton); });
  connect(showChar, &QAction::toggled, lvlSurface, &LevelSurface::setShowCharacters);
  setCentralWidget(central);

  // Lets the tool windows refresh and read the tool pictures without knowing this window. Both
  // callbacks use `m_toolButtons`, so createToolBar must have run.
  SchemeWindowHost host{[this] { return RefreshToolbarImages(); }, [this](int k) { return ToolPicture(k); }};
  m_tools = std::make_unique<ToolWindows>(this, m_state, m_history, m_check, lvlSurface, m_dialogs, std::move(host));
  m_tools->setActions({editUndo, editRedo}, {mnuCheckLevel, fileTestPlay});
}

void frmMapsmith::createStatusBar() {
  m_status = std::make_unique<StatusPanels>(statusBar());
  // Filled by hand the first time, since the history's signals are connected only after this
  // method has returned.
  showSurfaceState();
}

void frmMapsmith::showSurfaceState() { m_status->showSurface(m_history.originLevel(), m_history.isModified()); }

// A returned text means that the editor cannot run, and the caller must not enter the event loop.
// Only missing editor pictures lead to that, and they are checked before the window is shown.
// Trouble with the level file is merely told, and the editor starts anyway.
std::optional<QString> frmMapsmith::Start() {
  RemoveOrphanedTestPlayFolders(QDir::tempPath());
  InitPaths(m_state, ToPath(m_programFolder), ToPath(m_gameDataFolder));
  // Needs the image folder set just above, and must come before the thumbnails, which take a
  // sprite loaded here.
  if (const std::string error = LoadEditorSprites(m_sprites, m_state.ImageFolder); !error.empty()) {
    return PictureProblem(error);
  }
  show();
  m_status->fixSizes();
  m_thumbnails = std::make_unique<LevelThumbnails>(m_state.ImageFolder, m_sprites.ShieldPelletSprite);
  // The list gets a bare pointer while this window keeps ownership. It is set before the first
  // outcome fills the list, so that the first rows can already have pictures.
  lvlView->setThumbnails(m_thumbnails.get());
  showOutcome(m_files.Start(m_startFile));
  showRecentFiles();
  setWindowTitle(m_files.Title());
  // The result can be ignored, because LoadLevelToSurface tells the user itself what went wrong.
  LoadLevelToSurface(0);
  return std::nullopt;
}

void frmMapsmith::setRecentSettings(std::unique_ptr<QSettings> settings) {
  m_files.setRecentSettings(std::move(settings));
  showRecentFiles();
}

void frmMapsmith::showRecentFiles() {
  mnuRecent->clear();
  const QStringList& files = m_files.recentFiles();
  for (qsizetype i = 0; i < files.size(); ++i) {
    QAction* action = mnuRecent->addAction(RecentMenuCaption(static_cast<int>(i), files[i]));
    // Object names count from 1 while the caption gets the index from 0: the first entry is
    // "fileRecent1".
    action->setObjectName(QStringLiteral("fileRecent%1").arg(i + 1));
    // The path is captured by value, since by the time of the click the same index may stand for
    // another file.
    connect(action, &QAction::triggered, this, [this, file = files[i]] { OpenRecentFile(file); });
  }
  mnuRecent->setEnabled(!files.isEmpty());
}

// The messages come last: a message box may hold up the rest until it is dismissed, and by then
// the menu and the title should already fit the new file.
void frmMapsmith::showFileOutcome(const ListOutcome& outcome) {
  showRecentFiles();
  setWindowTitle(m_files.Title());
  showOutcome(outcome);
}

void frmMapsmith::OpenLevelFile() {
  const FileDialogText d = m_files.OpenDialog();
  const QString chosen = m_dialogs.chooseFile(this, d.title, d.start, d.filter);
  // An empty name means that the dialog was cancelled; the open file, the title and the recent
  // files then stay as they are.
  if (!chosen.isEmpty()) showFileOutcome(m_files.Open(chosen));
}

void frmMapsmith::OpenRecentFile(const QString& file) { showFileOutcome(m_files.OpenRecent(file)); }

void frmMapsmith::NewLevelFile() {
  const FileDialogText d = m_files.NewDialog();
  const QString chosen = m_dialogs.chooseNewFile(this, d.title, d.start, d.filter);
  if (!chosen.isEmpty()) showFileOutcome(m_files.New(chosen));
}

void frmMapsmith::CopyLevel() { showOutcome(m_list.CopyLevel(SelectedLevelNumber())); }

void frmMapsmith::PasteLevelBelow() { showOutcome(m_list.PasteLevelBelow(SelectedLevelNumber())); }

// The text is chosen and parsed first. After a cancelled or refused import, m_files still gets the
// call, with an empty vector.
void frmMapsmith::ImportAllLevels() { showOutcome(m_files.ImportAll(m_texts.ImportAll(this))); }

void frmMapsmith::ExportAllLevels() {
  const PackExport pack = m_files.ExportAll();
  showOutcome(pack.outcome);
  // With no levels to write, the outcome shown above is all the user sees and no file dialog
  // opens.
  if (!pack.levels.empty()) m_texts.ExportAll(this, pack.levels, pack.packName);
}

QImage frmMapsmith::LevelPicture(int n) const { return lvlView->picture(n); }

// The order is fixed: `select` is a number in the new list, so the list is rebuilt before the
// selection is set, and the messages follow when the window is up to date. A `select` of 0 or less
// leaves the selection alone.
void frmMapsmith::showOutcome(const ListOutcome& outcome) {
  if (outcome.listChanged) {
    lvlView->showLevels(m_list.names(), m_list.listed().levels());
    setLevelMenuEnabled(m_list.levelMenuOpen());
  }
  if (outcome.select > 0) {
    lvlView->selectLevel(outcome.select);
    setLevelMenuEnabled(true);
  }
  updateMoveActions();
  for (const ListMessage& message : outcome.messages) {
    const auto& tell = message.kind == ListMessage::Kind::Notice ? m_dialogs.inform : m_dialogs.warn;
    tell(this, kMapsmithTitle, FromStd(message.text));
  }
}

int frmMapsmith::SelectedLevelNumber() const { return lvlView->SelectedLevelNumber(); }

void frmMapsmith::setLevelMenuEnabled(bool enabled) {
  // This covers the title in the menu bar, the next line the menu itself, which lvlViewNodeClick
  // pops up at the pointer without that title.
  mnuLevel->menuAction()->setEnabled(enabled);
  mnuLevel->setEnabled(enabled);
  updateMoveActions();
}

// Asks m_files afresh each time and keeps no state of its own, so it can be called after any
// change of list or selection.
void frmMapsmith::updateMoveActions() {
  const SelectionCommands allowed = m_files.ForSelection(SelectedLevelNumber());
  lvlMoveUp->setEnabled(allowed.moveUp);
  lvlMoveDown->setEnabled(allowed.moveDown);
  editCopy->setEnabled(allowed.copy);
  editPaste->setEnabled(allowed.paste);
}

void frmMapsmith::lvlViewNodeClick(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  setLevelMenuEnabled(true);
  // popup returns at once, unlike exec; the chosen command then runs through its own action.
  mnuLevel->popup(QCursor::pos());
}

void frmMapsmith::lvlSelectClick() {
  const int s = SelectedLevelNumber();
  if (m_dialogs.askYesNo(this, kLoadQuestionTitle, FromStd(LoadQuestion(s)))) LoadLevelToSurface(s);
}

// The target is the level selected in the list, which need not be the one the surface was loaded
// from. Answering No to either question leaves the file untouched.
void frmMapsmith::lvlSaveClick() {
  const int s = SelectedLevelNumber();
  if (!m_dialogs.askYesNo(this, kSaveQuestionTitle, FromStd(SaveQuestion(s)))) return;
  // A level the game cannot play as drawn is saved only when the designer means it.
  if (const auto question = SaveWithProblemsQuestion(s, levels::LevelFlaws(m_state.WorkLevel, typedLevelName()))) {
    if (!m_dialogs.askYesNo(this, kSaveQuestionTitle, FromStd(*question))) return;
  }
  SaveLevel();
}

// False means that the level did not reach the surface. A failure to load its pictures is reported
// but still returns true, since the level itself is there to work on.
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
  // Read once, so that the question and the deletion concern the same level. 0 means that none is
  // selected.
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
  std::string error = m_toolButtons->Refresh(m_schemes);
  // The surface is repainted only after a full success; an empty text is what callers take as
  // success.
  if (error.empty()) lvlSurface->update();
  return error;
}

QImage frmMapsmith::ToolPicture(int k) const { return m_toolButtons->picture(k); }

void frmMapsmith::paintStep(const std::optional<PaintStep>& step) {
  if (step) m_history.Change(FromStd(step->name), step->change, step->stroke);
  const std::optional<CellRectangle> r = m_painting.rectangle();
  // QRect takes both corners as inclusive, as the cell rectangle does: left 2 and right 4 cover 3
  // cells. Without a rectangle the null QRect removes the preview.
  lvlSurface->setRectanglePreview(r ? QRect(QPoint(r->left, r->top), QPoint(r->right, r->bottom)) : QRect());
  cancelRectangle->setEnabled(m_painting.draggingRectangle());
}

void frmMapsmith::workLevelChanged(const LevelRecord& before, LevelChangeKind kind) {
  lvlSurface->showChange(before);
  // Undo and Redo: the tools and every open window show the level as it is now. (A Select leaves
  // the property windows as they are, and the scheme window refreshes after its own picks.)
  if (kind == LevelChangeKind::History) showWholeLevel(before);
}

void frmMapsmith::showWholeLevel(const LevelRecord& before) {
  // Reloading the tool pictures is needed only when the schemes differ, so most undo steps skip
  // it. The tool windows are told which case it was.
  const bool schemes = before.schemes != m_state.WorkLevel.schemes;
  if (schemes) {
    if (const std::string error = RefreshToolbarImages(); !error.empty()) reportPictureFailure(error);
  }
  m_tools->showLevel(schemes);
}

void frmMapsmith::ImportLevel() {
  const std::optional<LevelRecord> imported = m_texts.Import(this);
  // Copied before the change, which overwrites WorkLevel; showWholeLevel needs the old schemes to
  // compare with.
  const LevelRecord before = m_state.WorkLevel;
  // One step, so that Undo brings back the work the import replaced.
  if (imported && m_history.Change("Import Level", [&](LevelRecord& level) { level = *imported; })) {
    // workLevelChanged does this only for Undo and Redo, so the import has to refresh the tools
    // and the open windows itself.
    showWholeLevel(before);
  }
}

void frmMapsmith::ExportLevel() { m_texts.Export(this, m_state.WorkLevel); }

LevelCheckPanel* frmMapsmith::checkPanel() const { return m_tools->checkPanel(); }

// `m_tools` is null until createCentralWidgets has made it and again after the destructor's reset;
// an empty name stands in for both times.
std::string frmMapsmith::typedLevelName() const { return m_tools ? m_tools->typedLevelName() : std::string(); }

// The question is asked only when there is unsaved work. If the user declines, the event is
// ignored before closeAll, so the tool windows stay open along with this one.
void frmMapsmith::closeEvent(QCloseEvent* event) {
  if (m_list.SurfaceHasUnsavedWork() &&
      !m_dialogs.confirmLoss(this, kExitQuestionTitle, FromStd(ExitQuestion(m_history.originLevel())))) {
    event->ignore();
    return;
  }
  // Closing the main window ends the program: every other window closes with it.
  m_tools->closeAll();
  event->accept();
}

}  // namespace gv
