// The Background tab: the character's background text in one memo.
#pragma once
#include "mainwindow/TabPage.h"

class TextMemo;

class BackgroundPage : public TTabPage {
  Q_OBJECT

 public:
  explicit BackgroundPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  QString Text() const;
  void SetText(const QString& text);

 private:
  TextMemo* BackgroundMemo = nullptr;
};
