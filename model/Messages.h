// The core's way of telling the user something: a callback interface the
// window implements (message boxes) and tests capture.
#pragma once
#include <string>

enum class MessageKind { Plain, Information, Warning, Error };

class MessageSink {
public:
  virtual ~MessageSink() = default;
  virtual void Show(MessageKind kind, const std::string& text) = 0;
  // A Yes/No question; the default answer without a window is No.
  virtual bool Ask(const std::string& text) { return false; }
};

// Installs the sink (nullptr: messages are dropped). Returns the previous one.
MessageSink* SetMessageSink(MessageSink* sink);
MessageSink* GetMessageSink();
// Shows a message through the installed sink. Texts are Windows-1252;
// "\r" in the system's texts is a line break and is passed as "\n".
void ShowMessage(MessageKind kind, const std::string& text);
bool AskQuestion(const std::string& text);
