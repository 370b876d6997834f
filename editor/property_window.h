#pragma once
// The common shape of the property windows: a fixed-size tool window beside the main window that
// writes every change straight into the working level.

#include <QWidget>
#include <functional>
#include <string_view>

#include "editor/mapsmith_state.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace gv {

class PropertyWindow : public QWidget {
  Q_OBJECT
public:
  PropertyWindow(MapsmithState& state, const char* objectName, const QString& caption, QWidget* parent);

signals:
  /// Something of the working level changed.
  void levelChanged();

protected:
  /// A text box whose every change (typing or filling) hands its text to `store`.
  QLineEdit* numberBox(const char* objectName, int width, std::function<void(std::string_view)> store);
  /// Sets a box's text to a number.
  static void fillBox(QLineEdit* box, int value);
  /// Fixes the window's size to what its layout needs.
  void fixSize();
  /// A label with the object name its control is known by.
  static QLabel* namedLabel(const char* objectName, const QString& text, QWidget* parent);
  /// The start-cell row: "x, y", the column box, ",", the row box.
  static QHBoxLayout* positionRow(const char* labelName, const char* commaName, QLineEdit* x, QLineEdit* y,
                                  QWidget* parent);

  MapsmithState& m_state;
};

}  // namespace gv
