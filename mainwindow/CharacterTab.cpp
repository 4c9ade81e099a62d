// The Character tab: the player name and the character's summary.
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwindow/Tveskgen.h"
#include "model/CharacterRecord.h"
#include "platform/QtMessageSink.h"

void Tveskgen::BuildCharacterTab() {
  auto* layout = new QGridLayout(CharacterTab);
  Label64 = new QLabel("Player:", CharacterTab);
  Label64->setObjectName("Label64");
  PlayerNameEdit = new ActiveEdit(CharacterTab);
  PlayerNameEdit->setObjectName("PlayerNameEdit");
  PlayerNameEdit->setMaxLength(30);
  PlayerNameLock = new ActiveCheckBox("Lock Player Name", CharacterTab);
  PlayerNameLock->setObjectName("PlayerNameLock");
  layout->addWidget(Label64, 0, 0);
  layout->addWidget(PlayerNameEdit, 0, 1);
  layout->addWidget(PlayerNameLock, 0, 2);
  CharacterSummary = new QLabel(CharacterTab);
  CharacterSummary->setObjectName("CharacterSummary");
  CharacterSummary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(CharacterSummary, 1, 0, 1, 3);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(1, 1);
  LightCaptionOnHover(PlayerNameEdit, Label64);
  connect(PlayerNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    CurrentCharacter.PlayerName.set(ToCore(text));
  });
}

void Tveskgen::RefreshCharacterDisplay() {
  const TCharacterRecord& c = CurrentCharacter;
  CharacterSummary->setText(FromCore(c.Name.str()));
  PlayerNameEdit->setText(FromCore(c.PlayerName.str()));
}
