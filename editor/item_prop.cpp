// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/item_prop.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/property_values.h"

namespace gv {
namespace {

QPushButton* ItemOption(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Needed for the group to hold a choice and for RefreshItemProp to find it with isChecked.
  button->setCheckable(true);
  return button;
}

}  // namespace

ItemProp::ItemProp(MapsmithState& state, LevelHistory& history, QWidget* parent)
    : PropertyWindow(state, history, "ItemProp", "Item Properties", parent) {
  // propNo is 1 for the appear time, 2 for the delay and 3 for the amount, as the cases in
  // SetItemProp expect. Text without a 16-bit value is dropped.
  auto into = [this](std::int16_t propNo) {
    return [this, propNo](std::string_view text) {
      if (const auto v = BoxInt16(text)) SetItemProp(propNo, *v);
    };
  };

  auto* fItem = new QGroupBox("&Item", this);
  fItem->setObjectName("fItem");
  auto* fItemChoose = new QGroupBox(fItem);
  fItemChoose->setObjectName("fItemChoose");
  QPushButton* beer = ItemOption("oItemBeer", "Beer", fItemChoose);
  QPushButton* berry = ItemOption("oItemBerry", "Berry", fItemChoose);
  QPushButton* cherry = ItemOption("oItemCherry", "Cherry", fItemChoose);
  QPushButton* life = ItemOption("oItemLife", "Life", fItemChoose);
  // This order, not the one on screen, gives the item numbers: Cherry stands in the first row but
  // is number 3. It must match WorkLevel.items and kItems.
  m_items = {beer, berry, cherry, life};
  auto* group = new QButtonGroup(this);
  auto* chooseLayout = new QGridLayout(fItemChoose);
  chooseLayout->setSpacing(2);
  // Beer and Cherry in the first row, Berry and Life in the second.
  chooseLayout->addWidget(beer, 0, 0);
  chooseLayout->addWidget(cherry, 0, 1);
  chooseLayout->addWidget(berry, 1, 0);
  chooseLayout->addWidget(life, 1, 1);
  for (QPushButton* option : m_items) {
    group->addButton(option);
    connect(option, &QPushButton::clicked, this, &ItemProp::RefreshItemProp);
  }

  // SelectedItem is read at each call, so the same three boxes follow whichever item is chosen;
  // outside 1 to 4 there is no number to give.
  auto held = [this](std::int16_t ItemSetup::*field) {
    return [this, field]() -> std::optional<int> {
      const int k = m_state.SelectedItem;
      if (k < 1 || k > 4) return std::nullopt;
      return m_state.WorkLevel.items[static_cast<std::size_t>(k - 1)].*field;
    };
  };
  txtItemAppearTime = numberBox("txtItemAppearTime", 48, into(1), held(&ItemSetup::appearTime));
  txtItemDelay = numberBox("txtItemDelay", 48, into(2), held(&ItemSetup::delay), BoxField::ItemDelay);
  txtItemAmount = numberBox("txtItemAmount", 48, into(3), held(&ItemSetup::amount));

  auto* boxes = new QGridLayout;
  boxes->addWidget(namedLabel("lAppearTime", "Appear Time", fItem), 0, 0);
  boxes->addWidget(txtItemAppearTime, 0, 1);
  boxes->addWidget(namedLabel("lItemDelay", "Delay", fItem), 1, 0);
  boxes->addWidget(txtItemDelay, 1, 1);
  boxes->addWidget(namedLabel("lItemAmount", "Amount", fItem), 2, 0);
  boxes->addWidget(txtItemAmount, 2, 1);

  auto* frameLayout = new QVBoxLayout(fItem);
  frameLayout->addWidget(fItemChoose);
  frameLayout->addLayout(boxes);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(fItem);
  fixSize();

  // Always opens on beer.
  beer->setChecked(true);
  // Checking beer from code emits no clicked, so the refresh is called directly.
  RefreshItemProp();
  RefreshItemProp();
}

// The selection is set before any box is filled, because a fill may store through SetItemProp,
// which writes to SelectedItem. The setup is copied for the same reason: a store from one box must
// not change what the next one shows.
void ItemProp::RefreshItemProp() {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i]->isChecked()) {
      m_state.SelectedItem = static_cast<std::int16_t>(i + 1);
      break;
    }
  }
  const int k = m_state.SelectedItem;
  const ItemSetup shown = (k >= 1 && k <= 4) ? m_state.WorkLevel.items[static_cast<std::size_t>(k - 1)] : ItemSetup{};
  fillBox(txtItemAppearTime, shown.appearTime);
  fillBox(txtItemDelay, shown.delay);
  fillBox(txtItemAmount, shown.amount);
}

// Runs for the boxes' input. With SelectedItem 3, PropNo 2 and Value 50, the step is called
// "Cherry Delay" and items[2].delay becomes 50. Without a selected item nothing is stored.
void ItemProp::SetItemProp(std::int16_t PropNo, std::int16_t Value) {
  const int k = m_state.SelectedItem;
  if (k < 1 || k > 4) return;
  static constexpr const char* kItems[] = {"Beer", "Berry", "Cherry", "Life"};
  static constexpr const char* kFields[] = {"Appear Time", "Delay", "Amount"};
  const QString step = QStringLiteral("%1 %2").arg(kItems[k - 1], PropNo >= 1 && PropNo <= 3 ? kFields[PropNo - 1] : "");
  store(step, [&](LevelRecord& level) {
    // The whole setup is taken out and put back, so the two other fields keep their values; a
    // PropNo outside 1 to 3 puts it back unchanged.
    ItemSetup item = level.items[static_cast<std::size_t>(k - 1)];
    switch (PropNo) {
      case 1: item.appearTime = Value; break;
      case 2: item.delay = Value; break;
      case 3: item.amount = Value; break;
      default: break;
    }
    level.items[static_cast<std::size_t>(k - 1)] = item;
  });
}

// The chosen item stays chosen; only its three numbers are read again from the working level.
void ItemProp::showLevel() {
  showWithoutStoring([this] { RefreshItemProp(); });
}

}  // namespace gv
