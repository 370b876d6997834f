#include "editor/editor_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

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

}  // namespace

QString PictureProblem(const std::string& error) {
  QString text = QString::fromStdString(error);
  if (text.startsWith(QStringLiteral("picture"))) text.prepend(QStringLiteral("The "));
  if (!text.isEmpty() && !text.endsWith('.')) text += '.';
  return text;
}

EditorDialogs StandardEditorDialogs() { return {AskYesNo, Warn, ChooseFile, ConfirmLoss, Inform}; }

}  // namespace gv
