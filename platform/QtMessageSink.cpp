#include "platform/QtMessageSink.h"

#include "model/Cp1252.h"

QString FromCore(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string ToCore(const QString& text) { return Utf8ToCp1252(text.toStdString()); }
