/*
 * Shows the up-to-three JPEG pictures stored beside the current character file, lets the user
 * replace or delete them, and draws the statistics and skills cards as pictures 2 and 3. Build
 * creates the thumbnail labels and routes their mouse events through eventFilter to the handlers.
 * Thumbnails are decoded at box size and kept in pictures_; a null entry means no picture.
 * ImageClick reads the full view from disk and only while that picture's thumbnail loaded. Every
 * change on disk ends in LoadCharacterPictures, so the screen follows the files and
 * fullViewPicture_ is refreshed or cleared.
 */
#include "mainwindow/pictures/PicturesPage.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/CharacterFile.h"
#include "files/FileNaming.h"
#include "mainwindow/pictures/PictureCards.h"
#include "model/ConfigRecord.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "platform/FocusScrollArea.h"
#include "platform/HotTracking.h"
#include "platform/JpegImage.h"
#include "platform/QtMessageSink.h"

namespace {
// A 152-pixel label at (1, 1) inside a sunken frame leaves a 1-pixel border on each side.
constexpr int kPanel = 155;
const QString kPictureFilter = "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)";
// The box a thumbnail is drawn in: it is decoded at this size.
constexpr QSize kThumbnailSize{152, 152};
}  // namespace

PicturesPage::PicturesPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "PictureTab", "Pictures", TPageShown::WithCharacter, parent) {}

void PicturesPage::Build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  column->addLayout(top);
  const char* deletes[] = {"Delete 1", "Delete 2", "Delete 3"};
  for (int n = 1; n <= 3; ++n) {
    auto* cell = new QVBoxLayout;
    cell->setSpacing(2);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedSize(kPanel, kPanel);
    auto* thumbnail = new QLabel(panel);
    // Thumbnails are named Image6..Image8, delete buttons ActiveButton3..5 and create buttons
    // ActiveButton6..7.
    thumbnail->setObjectName(QString("Image%1").arg(n + 5));
    thumbnail->setToolTip("Doubleclick to chose a new picture");
    thumbnail->setScaledContents(true);
    thumbnail->setAlignment(Qt::AlignCenter);
    thumbnail->setGeometry(1, 1, 152, 152);
    // Thumbnail clicks reach this page only through eventFilter.
    thumbnail->installEventFilter(this);
    thumbnails_[static_cast<std::size_t>(n - 1)] = thumbnail;
    cell->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    auto* remove = new ActiveButton(deletes[n - 1], this);
    remove->setObjectName(QString("ActiveButton%1").arg(n + 2));
    buttons->addWidget(remove);
    connect(remove, &QPushButton::clicked, this, [this, n] { DeleteClick(n); });
    buttons_[static_cast<std::size_t>(n - 1)] = remove;
    if (n > 1) {
      auto* create = new ActiveButton(QString("Create %1").arg(n), this);
      create->setObjectName(QString("ActiveButton%1").arg(n + 4));
      buttons->addWidget(create);
      connect(create, &QPushButton::clicked, this, [this, n] { CreateCard(n); });
      // Create 2 and Create 3 go to indices 3 and 4, after the three delete buttons at 0..2.
      buttons_[static_cast<std::size_t>(n + 1)] = create;
    }
    cell->addLayout(buttons);
    top->addLayout(cell);
  }
  saveFirstNote = new QLabel(
      "Make sure you have a character saved or loaded before you choose a picture for it.", this);
  saveFirstNote->setObjectName("Label270");
  saveFirstNote->setWordWrap(true);
  saveFirstNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  top->addWidget(saveFirstNote, 1);

  // The keys scroll a picture larger than the view.
  fullViewScroll = new ViewScrollArea(this);
  fullViewScroll->setObjectName("ScrollBox3");
  fullView = new QLabel;
  fullView->setObjectName("Image9");
  fullView->setScaledContents(true);
  fullView->setCursor(context.State().DragCursor22());
  fullView->installEventFilter(this);
  fullViewScroll->setWidget(fullView);
  column->addWidget(fullViewScroll, 1);
}

void PicturesPage::Show() {
  LoadCharacterPictures();
  // This must come after the reload, which would otherwise bring back the last full view; on
  // showing the tab, the full view is always empty.
  ClearFullView();
}

QString PicturesPage::PicturePath(int n) const {
  const TWindowState& s = context.State();
  // With no current file, there is no path, and callers treat that as "do nothing".
  if (s.CurrentFileName.isEmpty()) return {};
  return QString::fromStdString(
      PictureFileName((s.CurrentFileFolder + s.CurrentFileName).toStdString(), n));
}

QString PicturesPage::ExistingPicture(int n) const {
  const TWindowState& s = context.State();
  if (s.CurrentFileName.isEmpty()) return {};
  return QtPath(FindCharacterPicture(CorePath(s.CurrentFileFolder + s.CurrentFileName), n));
}

QString PicturesPage::PictureTarget(int n) const {
  const QString existing = ExistingPicture(n);
  // Reusing the existing name keeps one file per picture, even when its name differs in case.
  return existing.isEmpty() ? PicturePath(n) : existing;
}

void PicturesPage::ClearThumbnail(int n) {
  QLabel* thumbnail = thumbnails_[static_cast<std::size_t>(n - 1)];
  thumbnail->clear();
  // ThumbnailRect may have shrunk the label, so it gets the whole box back.
  thumbnail->setGeometry(1, 1, 152, 152);
  pictures_[static_cast<std::size_t>(n - 1)] = QImage();
}

void PicturesPage::ClearFullView() {
  fullView->clear();
  // Size 0 leaves the scroll area nothing to scroll.
  fullView->resize(0, 0);
  fullViewPicture_ = 0;
}

void PicturesPage::LoadCharacterPictures() {
  for (int n = 1; n <= 3; ++n) {
    ClearThumbnail(n);
    const QString file = ExistingPicture(n);
    if (file.isEmpty()) continue;
    // A file that is no readable JPEG shows as such; the others still load.
    // The thumbnail is decoded at the size of its box.
    QLabel* thumbnail = thumbnails_[static_cast<std::size_t>(n - 1)];
    // The size is checked before anything is decoded.
    if (PictureFileTooLarge(file)) {
      thumbnail->setText("Picture larger\nthan " + PictureFileLimitText());
      continue;
    }
    QSize original;
    // original receives the file's own size, which the aspect fit needs because image is already
    // box-sized.
    const QImage image = LoadJpeg(file, kThumbnailSize, &original);
    if (image.isNull()) {
      thumbnail->setText("Not a readable\nJPEG picture");
      continue;
    }
    pictures_[static_cast<std::size_t>(n - 1)] = image;
    thumbnail->setGeometry(ThumbnailRect(original.width(), original.height()));
    thumbnail->setPixmap(QPixmap::fromImage(image));
  }
  // The full view shows the picture now in its file, or nothing once the
  // file is gone.
  if (fullViewPicture_ != 0) ImageClick(fullViewPicture_);
}

void PicturesPage::ImageClick(int n) {
  // The full view is read again, at most at kFullViewPictureSize: only the
  // thumbnails stay in memory.
  const QImage image = pictures_[static_cast<std::size_t>(n - 1)].isNull()
                           ? QImage()
                           : LoadJpeg(ExistingPicture(n), kFullViewPictureSize);
  if (image.isNull()) {
    ClearFullView();
    return;
  }
  fullView->setPixmap(QPixmap::fromImage(image));
  fullView->resize(image.size());
  fullViewPicture_ = n;
}

void PicturesPage::ImageDblClick(int n) {
  RunGuarded(context.UI(), [&] {
    const QString target = PictureTarget(n);
    // Empty when no character file is current.
    if (target.isEmpty()) return;
    const QString chosen =
        context.UI().OpenFileDialog("Open", QFileInfo(target).absolutePath(), kPictureFilter);
    if (chosen.isEmpty()) return;
    // The picture chosen as its own replacement stays as it is.
    if (QFileInfo::exists(target) &&
        QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) {
      LoadCharacterPictures();
      return;
    }
    if (PictureFileTooLarge(chosen)) {
      context.UI().Message(MessageKind::Error, "\"" + chosen + "\" is larger than " +
                                                   PictureFileLimitText() + " and is not read.");
      return;
    }
    // A file that cannot be read, or written as the picture (a full disk),
    // is reported with the reason; the thumbnails show what is on disk.
    const std::string bytes = ReadWholeFile(chosen.toStdString());
    if (DecodeJpeg(QByteArray::fromStdString(bytes), kThumbnailSize).isNull()) {
      context.UI().Message(MessageKind::Error,
                           "\"" + chosen + "\" is not a readable JPEG picture.");
      return;
    }
    try {
      WriteFileAtomic(target.toStdString(), bytes);
    } catch (const std::exception&) {
      LoadCharacterPictures();
      throw;
    }
    LoadCharacterPictures();
  });
}

void PicturesPage::ImageRightClick(int n) {
  const QString file = ExistingPicture(n);
  if (file.isEmpty()) return;
  // Only the right-click path asks first; DeleteClick removes the file at once.
  if (!context.UI().Question("Delete the picture file \"" + file + "\" from disk?")) return;
  RemovePicture(n, file);
}

void PicturesPage::DeleteClick(int n) {
  const QString file = ExistingPicture(n);
  if (file.isEmpty()) return;
  RemovePicture(n, file);
}

void PicturesPage::RemovePicture(int n, const QString& file) {
  std::error_code ec;
  // The error_code overload reports failure in ec instead of throwing.
  std::filesystem::remove(CorePath(file), ec);
  if (ec) {
    // The picture is still there and stays shown.
    context.UI().Message(MessageKind::Error, "Cannot delete the picture file \"" + file +
                                                 "\": " + QString::fromStdString(ec.message()));
    return;
  }
  // The full view is cleared whichever picture it showed.
  ClearThumbnail(n);
  ClearFullView();
}

bool PicturesPage::ShownCharacterIsFiles() const {
  const TWindowState& s = context.State();
  try {
    TCharacterRecord stored;
    // A nonzero result means the file could not be loaded, so it counts as not matching.
    if (LoadCharacterFile((s.CurrentFileFolder + s.CurrentFileName).toStdString(), stored, false) !=
        0)
      return false;
    // The stored and shown characters are taken as the same when the creation value and the name
    // both match.
    return stored.Created == CurrentCharacter.Created &&
           stored.Name.str() == CurrentCharacter.Name.str();
  } catch (const std::exception&) {
    return false;
  }
}

void PicturesPage::CreateCard(int n) {
  RunGuarded(context.UI(), [&] {
    if (PicturePath(n).isEmpty()) return;
    // Cards go beside the file of the character they show, never beside
    // another character's file (after a batch the shown character may be
    // one that was never saved there).
    if (!ShownCharacterIsFiles()) {
      context.UI().Message(MessageKind::Information,
                           "The character shown is not the one saved in \"" +
                               context.State().CurrentFileName +
                               "\".\nSave it before making its cards.");
      return;
    }
    QString family = FromCore(Config.PictureFont.str());
    if (family.isEmpty()) family = "Arial";
    const QImage card = DrawCard(
        n == 2 ? StatisticsCard(CurrentCharacter, family) : SkillsCard(CurrentCharacter, family),
        family, kCardSize);
    const QString target = PictureTarget(n);
    const bool exists = QFileInfo::exists(target);
    // Declining the overwrite still reloads the thumbnails below.
    if (!exists || context.UI().Question("Picture file exists, overwrite?")) {
      if (!SaveJpeg(card, target, 75))
        context.UI().Message(MessageKind::Error, "Cannot write the picture \"" + target + "\".");
    }
    LoadCharacterPictures();
  });
}

void PicturesPage::Image9MouseDown(QMouseEvent* e) {
  // The scroll speed from the options is kept within 1..4 before it is used.
  drag_.Press(*e, *fullViewScroll, std::clamp<int>(Config.ScrollSpeed, 1, 4),
              context.State().DragCursor23());
}

void PicturesPage::Image9MouseMove(QMouseEvent* e) {
  drag_.Move(*e, *fullViewScroll, std::clamp<int>(Config.ScrollSpeed, 1, 4));
}

void PicturesPage::Image9MouseUp(QMouseEvent* e) { drag_.Release(*e); }

bool PicturesPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
  // Only mouse events are handled here; everything else goes to the base class.
  if (!isMouse) return TTabPage::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (watched == fullView) {
    if (type == QEvent::MouseButtonPress) Image9MouseDown(mouse);
    if (type == QEvent::MouseMove) Image9MouseMove(mouse);
    if (type == QEvent::MouseButtonRelease) Image9MouseUp(mouse);
    // Events are never consumed here: after handling, the base class still sees them.
    return TTabPage::eventFilter(watched, event);
  }
  for (int n = 1; n <= 3; ++n) {
    if (watched != thumbnails_[static_cast<std::size_t>(n - 1)]) continue;
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) ImageRightClick(n);
    // Qt delivers a press before a double-click, so double-clicking shows the picture in the full
    // view before the replace dialog opens.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) ImageClick(n);
    if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) ImageDblClick(n);
  }
  return TTabPage::eventFilter(watched, event);
}
