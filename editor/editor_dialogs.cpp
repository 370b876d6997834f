// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace gv {
namespace {

bool Ask(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButton defaultButton) {
  // The text goes in as it is, CR LF included; Qt lays the pair out as one line break.
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(defaultButton);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text) {
  return Ask(parent, title, text, QMessageBox::Yes);
}

// A slip of the Return key must not lose anything.
bool ConfirmLoss(QWidget* parent, const QString& title, const QString& text) {
  return Ask(parent, title, text, QMessageBox::No);
}

void Inform(QWidget* parent, const QString& title, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
  box->setObjectName("informBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

void Warn(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
  box.exec();
}

QString ChooseFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
  QFileDialog dialog(parent, title, folder, filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt's own dialog everywhere: its name filters ignore letter case, as the scheme files need, and
  // the filter box shows only the text before the pattern.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

// The save dialog; a name typed without an extension gets the first one of the filter ("txt" of
// "Level texts (*.txt)").
QString SaveDialog(QWidget* parent, const QString& title, const QString& suggested, const QString& filter,
                   bool confirmOverwrite) {
  QFileDialog dialog(parent, title, suggested, filter);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const qsizetype star = filter.indexOf(QLatin1String("*."));
  const qsizetype end = star < 0 ? -1 : filter.indexOf(QRegularExpression(QStringLiteral("[ ;)]")), star);
  dialog.setDefaultSuffix(star < 0 ? QStringLiteral("txt") : filter.mid(star + 2, end < 0 ? -1 : end - star - 2));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
  return SaveDialog(parent, title, suggested, filter, /*confirmOverwrite=*/true);
}

QString ChooseNewFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
  return SaveDialog(parent, title, suggested, filter, /*confirmOverwrite=*/false);
}

}  // namespace

QString PictureProblem(const std::string& error) {
  QString text = QString::fromStdString(error);
  if (text.startsWith(QStringLiteral("picture"))) text.prepend(QStringLiteral("The "));
  if (!text.isEmpty() && !text.endsWith('.')) text += '.';
  return text;
}

EditorDialogs StandardEditorDialogs() {
  return {AskYesNo, Warn, ChooseFile, ConfirmLoss, Inform, ChooseSaveFile, ChooseNewFile};
}

}  // namespace gv
