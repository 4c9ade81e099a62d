#include "mainwindow/BackgroundPage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

BackgroundPage::BackgroundPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "BackgroundTab", "Background", TPageShown::WithCharacter, parent) {}

void BackgroundPage::Build() {
  auto* layout = new QVBoxLayout(this);
  BackgroundMemo = new QPlainTextEdit(this);
  BackgroundMemo->setObjectName("BackgroundMemo");
  // Tab and Shift+Tab move the focus, as in every other control; a TAB
  // comes into the text only by pasting.
  BackgroundMemo->setTabChangesFocus(true);
  layout->addWidget(BackgroundMemo);
}

QString BackgroundPage::Text() const { return BackgroundMemo->toPlainText(); }

void BackgroundPage::SetText(const QString& text) { BackgroundMemo->setPlainText(text); }
