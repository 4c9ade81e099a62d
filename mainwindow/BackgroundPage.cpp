#include "mainwindow/BackgroundPage.h"

#include <QVBoxLayout>

#include "platform/EditRules.h"

BackgroundPage::BackgroundPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "BackgroundTab", "Background", TPageShown::WithCharacter, parent) {}

void BackgroundPage::Build() {
  auto* layout = new QVBoxLayout(this);
  // Its file holds Windows-1252 lines: the memo takes nothing else.
  BackgroundMemo = new TextMemo("Background", context.UI(), this);
  BackgroundMemo->setObjectName("BackgroundMemo");
  // Tab and Shift+Tab move the focus, as in every other control; a TAB
  // comes into the text only by pasting.
  BackgroundMemo->setTabChangesFocus(true);
  layout->addWidget(BackgroundMemo);
}

QString BackgroundPage::Text() const { return BackgroundMemo->Text(); }

void BackgroundPage::SetText(const QString& text) { BackgroundMemo->setPlainText(text); }
