// Conversion of the core's Windows-1252 texts at the widget boundary.
#pragma once
#include <QString>
#include <string>

QString FromCore(const std::string& text);
std::string ToCore(const QString& text);
