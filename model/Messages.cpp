#include "model/Messages.h"

#include <cassert>

#include "model/AddonRows.h"

namespace {
MessageSink* g_sink = nullptr;

// A message or question lets the window run meanwhile, which may read
// another add-on file: debug builds check that none comes during a walk of
// AddonRows (ForEachAddonRow), which the rows it hands out would not
// outlive.
void CheckNoAddonRowWalk() { assert(AddonRowWalks == 0 && "a message during a walk of AddonRows"); }
}  // namespace

MessageSink* SetMessageSink(MessageSink* sink) {
  MessageSink* old = g_sink;
  g_sink = sink;
  return old;
}

MessageSink* GetMessageSink() { return g_sink; }

void ShowMessage(MessageKind kind, const std::string& text) {
  CheckNoAddonRowWalk();
  if (g_sink) g_sink->Show(kind, text);
}

bool AskQuestion(const std::string& text) {
  CheckNoAddonRowWalk();
  return g_sink ? g_sink->Ask(text) : false;
}
