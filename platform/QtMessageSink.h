// The window side of the core's message callback: message boxes.
#pragma once
#include <QString>
#include <string>

#include "model/Messages.h"

class QWidget;

// Converts a Windows-1252 core text for a widget, and back.
QString FromCore(const std::string& text);
std::string ToCore(const QString& text);

class QtMessageSink : public MessageSink {
public:
  explicit QtMessageSink(QWidget* parent = nullptr) : parent_(parent) {}
  void Show(MessageKind kind, const std::string& text) override;
  bool Ask(const std::string& text) override;

private:
  QWidget* parent_;
};
