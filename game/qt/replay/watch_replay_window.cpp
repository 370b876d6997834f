// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/replay/watch_replay_window.h"

#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "game/world/display/status_text.h"
#include "game/world/replay/replay_store.h"
#include "shared/widgets/access_keys.h"

namespace gv {
namespace {

// Lists the kept replays and turns the chosen row into a request in the session. Open reads the
// folder afresh each time, and Fill stores each file's path in its row, from which btnWatch_Click
// takes it back. The Watch button and the activation of a row end in that same slot, and a choice
// counts only while choosing is allowed and a row is current. These values are the tree's column
// numbers, so their order must match the header labels.
enum Column { kDate, kScore, kLevel, kPack };
constexpr int kFileRole = Qt::UserRole;

QString PathText(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

}  // namespace

frmWatchReplay::frmWatchReplay(World& world, QWidget* parent) : QWidget(parent, Qt::Window), m_world(world) {
  setObjectName(QStringLiteral("frmWatchReplay"));
  setWindowTitle(QStringLiteral("Watch Replay"));

  auto* caption = new QLabel(QStringLiteral("&Replays kept of your last games and of the hall of fame:"), this);
  m_lstReplays = new QTreeWidget(this);
  m_lstReplays->setObjectName(QStringLiteral("lstReplays"));
  m_lstReplays->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Score"), QStringLiteral("Level"), QStringLiteral("Pack")});
  m_lstReplays->setRootIsDecorated(false);
  m_lstReplays->setUniformRowHeights(true);
  m_lstReplays->setAllColumnsShowFocus(true);
  m_lstReplays->header()->setStretchLastSection(true);
  // Gives the caption's access key a target: Alt+R moves the focus to the list.
  caption->setBuddy(m_lstReplays);
  m_lblEmpty = new QLabel(QStringLiteral("No replay is kept yet: every game you play leaves one."), this);
  m_lblEmpty->setObjectName(QStringLiteral("lblEmpty"));

  m_btnWatch = new QPushButton(QStringLiteral("&Watch"), this);
  m_btnWatch->setObjectName(QStringLiteral("btnWatch"));
  m_btnWatch->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_btnWatch);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(m_lstReplays, 1);
  layout->addWidget(m_lblEmpty);
  layout->addLayout(buttons);

  connect(m_btnWatch, &QPushButton::clicked, this, &frmWatchReplay::btnWatch_Click);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(m_lstReplays, &QTreeWidget::itemActivated, this, &frmWatchReplay::btnWatch_Click);
  // Keeps the Watch button in step with the selection, also when clearing the list leaves no
  // current row.
  connect(m_lstReplays, &QTreeWidget::currentItemChanged, this, &frmWatchReplay::UpdateButtons);
  new AccessKeys(this);
  resize(460, 300);
}

std::filesystem::path frmWatchReplay::folder() const { return ReplayFolder(m_world.session); }

void frmWatchReplay::Open() {
  Fill();
  show();
  raise();
  activateWindow();
  m_lstReplays->setFocus(Qt::OtherFocusReason);
}

// The flag is kept as well as shown on the button, since btnWatch_Click checks it again.
void frmWatchReplay::SetChoosingAllowed(bool allowed) {
  m_allowed = allowed;
  UpdateButtons();
}

void frmWatchReplay::Fill() {
  m_lstReplays->clear();
  for (const ReplayListing& listing : ListReplays(folder())) {
    // Making the item with the tree as parent appends it and hands it over; the next clear()
    // deletes it.
    auto* item = new QTreeWidgetItem(m_lstReplays);
    item->setData(kDate, kFileRole, PathText(listing.file));
    if (!listing.reading.ok()) {
      // Listed all the same: choosing it says what is wrong with it.
      item->setText(kDate, QString::fromStdString(listing.file.filename().string()));
      item->setText(kPack, QStringLiteral("(damaged)"));
      // A damaged file has no usable result to show, but its path is already stored, so the row
      // can still be chosen.
      continue;
    }
    const Replay& r = listing.reading.replay;
    item->setText(kDate, QDateTime::fromSecsSinceEpoch(r.recordedAt).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    const std::string score = ScoreText(r.result.score);
    // ScoreText can return an empty text, which would leave the cell blank; such a score shows as
    // 0.
    item->setText(kScore, score.empty() ? QStringLiteral("0") : QString::fromStdString(score));
    item->setText(kLevel, QString::number(r.result.level));
    item->setText(kPack, QString::fromStdString(r.pack));
    item->setTextAlignment(kScore, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(kLevel, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The pack column is left out because, as the last section, it stretches over the remaining
  // width.
  for (int c = kDate; c < kPack; ++c) m_lstReplays->resizeColumnToContents(c);
  const bool empty = m_lstReplays->topLevelItemCount() == 0;
  m_lblEmpty->setVisible(empty);
  if (!empty) m_lstReplays->setCurrentItem(m_lstReplays->topLevelItem(0));
  UpdateButtons();
}

void frmWatchReplay::UpdateButtons() { m_btnWatch->setEnabled(m_allowed && m_lstReplays->currentItem() != nullptr); }

void frmWatchReplay::btnWatch_Click() {
  const QTreeWidgetItem* item = m_lstReplays->currentItem();
  // Activating a row reaches this slot even while the button is disabled, so both conditions are
  // tested here too.
  if (item == nullptr || !m_allowed) return;
  // Undoes the decoding done by PathText, giving back the file name in the system's encoding.
  m_world.session.replayRequested = QFile::encodeName(item->data(kDate, kFileRole).toString()).toStdString();
  close();
}

}  // namespace gv
