#include "model/Messages.h"

namespace {
MessageSink* g_sink = nullptr;
}

MessageSink* SetMessageSink(MessageSink* sink) {
  MessageSink* old = g_sink;
  g_sink = sink;
  return old;
}

MessageSink* GetMessageSink() { return g_sink; }

void ShowMessage(MessageKind kind, const std::string& text) {
  if (g_sink) g_sink->Show(kind, text);
}

bool AskQuestion(const std::string& text) { return g_sink ? g_sink->Ask(text) : false; }
