#include "mainwindow/batch/BatchDialog.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "mainwindow/batch/BatchTexts.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"

TDialogForm::TDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DialogForm");
  setWindowTitle("Generating Amount");
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setBackgroundRole(QPalette::Button);
  Memo1->viewport()->setBackgroundRole(QPalette::Button);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFocusPolicy(Qt::NoFocus);  // the focus starts in the amount
  Memo1->setTabStopDistance(QFontMetricsF(Memo1->font()).horizontalAdvance("Using Addon File:  "));
  layout->addWidget(Memo1);

  GroupBox1 = new QGroupBox("Enter number of characters to generate:", this);
  GroupBox1->setObjectName("GroupBox1");
  auto* group = new QVBoxLayout(GroupBox1);
  auto* row = new QHBoxLayout;
  Edit1 = new ActiveEdit(GroupBox1);
  Edit1->setObjectName("Edit1");
  Edit1->setMaxLength(8);
  // Digits only: every other key is swallowed, pasted text too.
  Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit1));
  ActiveCheckBox1 = new ActiveCheckBox("Save to disk", GroupBox1);
  ActiveCheckBox1->setObjectName("ActiveCheckBox1");
  ActiveCheckBox1->setChecked(true);
  row->addWidget(Edit1);
  row->addWidget(ActiveCheckBox1);
  group->addLayout(row);
  auto* buttons = new QHBoxLayout;
  ActiveButton1 = new ActiveButton("OK", GroupBox1);
  ActiveButton1->setObjectName("ActiveButton1");
  ActiveButton1->setDefault(true);  // Enter in the edit closes with OK
  ActiveButton2 = new ActiveButton("Cancel", GroupBox1);
  ActiveButton2->setObjectName("ActiveButton2");
  buttons->addStretch(1);
  buttons->addWidget(ActiveButton1);
  buttons->addWidget(ActiveButton2);
  group->addLayout(buttons);
  layout->addWidget(GroupBox1);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ActiveButton1, &QPushButton::clicked, this, [this] { ActiveButton1Click(); });
  connect(ActiveButton2, &QPushButton::clicked, this, [this] { ActiveButton2Click(); });
}

void TDialogForm::SetSummary(const std::vector<std::string>& lines) {
  QStringList texts;
  for (const std::string& line : lines) texts << FromCore(line);
  Memo1->setPlainText(texts.join('\n'));
  const int height = SummaryMemoHeight(static_cast<int>(lines.size()),
                                       QFontInfo(Memo1->font()).pixelSize());
  Memo1->setFixedHeight(height + 2 * static_cast<int>(Memo1->document()->documentMargin()));
  Memo1->setMinimumWidth(360);
}

void TDialogForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Typing replaces the amount of the last batch; Return presses OK.
  Edit1->setFocus();
  Edit1->selectAll();
}

QString TDialogForm::AmountText() const { return Edit1->text(); }

bool TDialogForm::SaveToDisk() const { return ActiveCheckBox1->isChecked(); }

void TDialogForm::ActiveButton1Click() { done(QDialog::Accepted); }

void TDialogForm::ActiveButton2Click() { done(QDialog::Rejected); }
