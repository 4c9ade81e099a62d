#include "platform/QtMessageSink.h"

#include <QMessageBox>

#include "model/Cp1252.h"

QString FromCore(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string ToCore(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

void QtMessageSink::Show(MessageKind kind, const std::string& text) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (kind) {
    case MessageKind::Plain: icon = QMessageBox::NoIcon; break;
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
  }
  QMessageBox box(icon, QStringLiteral("Veskgen"), FromCore(text), QMessageBox::Ok, parent_);
  box.exec();
}

bool QtMessageSink::Ask(const std::string& text) {
  return QMessageBox::warning(parent_, QStringLiteral("Veskgen"), FromCore(text),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
