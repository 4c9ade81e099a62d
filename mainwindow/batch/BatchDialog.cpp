/*
 * Builds the dialog a batch run starts with: a read-only summary that the caller supplies through
 * SetSummary, an amount field, a "Save to disk" check, and OK and Cancel. The caller reads the
 * choices through AmountText and SaveToDisk.
 */
#include "mainwindow/batch/BatchDialog.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "mainwindow/batch/BatchTexts.h"
#include "platform/EditRules.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"

TDialogForm::TDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DialogForm");
  setWindowTitle("Generating Amount");
  auto* layout = new QVBoxLayout(this);
  summaryMemo = new QPlainTextEdit(this);
  summaryMemo->setObjectName("Memo1");
  summaryMemo->setReadOnly(true);
  summaryMemo->setFrameShape(QFrame::NoFrame);
  // The memo is drawn on the button colour with no frame, scroll bar or wrapping, so it reads as
  // part of the dialog rather than as an edit.
  summaryMemo->setBackgroundRole(QPalette::Button);
  summaryMemo->viewport()->setBackgroundRole(QPalette::Button);
  summaryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  summaryMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  summaryMemo->setFocusPolicy(Qt::NoFocus);  // the focus starts in the amount
  // Tab stops are as wide as that label plus two blanks, so the values after a tab line up when
  // the labels before them are no wider.
  summaryMemo->setTabStopDistance(
      QFontMetricsF(summaryMemo->font()).horizontalAdvance("Using Addon File:  "));
  layout->addWidget(summaryMemo);

  amountGroup = new QGroupBox("Enter number of characters to generate:", this);
  amountGroup->setObjectName("GroupBox1");
  auto* group = new QVBoxLayout(amountGroup);
  auto* row = new QHBoxLayout;
  amountEdit = new ActiveEdit(amountGroup);
  amountEdit->setObjectName("Edit1");
  // At most eight digits, so the amount never exceeds 99,999,999. The field can still be empty,
  // and AmountText returns it unparsed.
  amountEdit->setMaxLength(8);
  // Digits only, typed or pasted, by the number rule of every field. Its
  // validator alone: Return goes on to the default button.
  new EditRuleValidator(amountEdit, TKeyRule::Digits);
  saveToDiskCheck = new ActiveCheckBox("Save to disk", amountGroup);
  saveToDiskCheck->setObjectName("ActiveCheckBox1");
  saveToDiskCheck->setChecked(true);
  row->addWidget(amountEdit);
  row->addWidget(saveToDiskCheck);
  group->addLayout(row);
  auto* buttons = new QHBoxLayout;
  okButton = new ActiveButton("OK", amountGroup);
  okButton->setObjectName("ActiveButton1");
  okButton->setDefault(true);  // Enter in the edit closes with OK
  cancelButton = new ActiveButton("Cancel", amountGroup);
  cancelButton->setObjectName("ActiveButton2");
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  group->addLayout(buttons);
  layout->addWidget(amountGroup);
  // The dialog takes its layout's size and cannot be resized, so it follows the summary's height
  // once SetSummary fixes it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(okButton, &QPushButton::clicked, this, [this] { ActiveButton1Click(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { ActiveButton2Click(); });
}

void TDialogForm::SetSummary(const std::vector<std::string>& lines) {
  QStringList texts;
  for (const std::string& line : lines) texts << FromCore(line);
  summaryMemo->setPlainText(texts.join('\n'));
  // The height comes from SummaryMemoHeight for the line count and font pixel size. The document
  // margin is added for the top and for the bottom.
  const int height = SummaryMemoHeight(static_cast<int>(lines.size()),
                                       QFontInfo(summaryMemo->font()).pixelSize());
  summaryMemo->setFixedHeight(height +
                              2 * static_cast<int>(summaryMemo->document()->documentMargin()));
  summaryMemo->setMinimumWidth(360);
}

void TDialogForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Typing replaces the amount of the last batch; Return presses OK.
  amountEdit->setFocus();
  amountEdit->selectAll();
}

QString TDialogForm::AmountText() const { return amountEdit->text(); }

bool TDialogForm::SaveToDisk() const { return saveToDiskCheck->isChecked(); }

// done sets the dialog's result, so a caller that runs the dialog sees Accepted or Rejected.
void TDialogForm::ActiveButton1Click() { done(QDialog::Accepted); }

void TDialogForm::ActiveButton2Click() { done(QDialog::Rejected); }
