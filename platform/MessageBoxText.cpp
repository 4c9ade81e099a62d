#include "platform/MessageBoxText.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

namespace {

// The label of a message box's text. Its lines wrap at word boundaries and,
// where a word is wider than the line, anywhere inside it; nothing is added
// to the text for that, so what is selected or copied is the text itself.
// It asks no more width than its widest line, at most widest pixels.
// QLabel lays its text out again with word wrap alone whenever it is
// resized or its text or font change: the wrap mode is set on its document
// again after each of those, before its size is told, it is drawn or the
// mouse selects in it. The document is the one a selectable text has.
class TMessageText : public QLabel {
 public:
  TMessageText(const QString& text, int widest, QWidget* parent)
      : QLabel(parent), widest_(widest) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
  }

  QSize minimumSizeHint() const override {
    const QMargins margins = contentsMargins();
    int widestLine = 0;
    for (const QString& line : text().split('\n'))
      widestLine = std::max(widestLine, fontMetrics().horizontalAdvance(line) + 1);
    const int width = std::min(widestLine, widest_) + margins.left() + margins.right() +
                      2 * margin() + std::max(0, indent());
    return {width, heightForWidth(width)};
  }
  QSize sizeHint() const override { return minimumSizeHint(); }
  int heightForWidth(int width) const override {
    KeepWrapping();
    return QLabel::heightForWidth(width);
  }

 protected:
  bool event(QEvent* e) override {
    const bool handled = QLabel::event(e);
    switch (e->type()) {
      case QEvent::Resize:
      case QEvent::FontChange:
      case QEvent::ApplicationFontChange:
      case QEvent::ContentsRectChange:
      case QEvent::StyleChange:
        KeepWrapping();
        break;
      default:
        break;
    }
    return handled;
  }
  void paintEvent(QPaintEvent* e) override {
    KeepWrapping();
    QLabel::paintEvent(e);
  }

 private:
  void KeepWrapping() const {
    auto* document = findChild<QTextDocument*>();
    if (!document) return;
    // Lets the label lay out what it has to first (a height is asked of it
    // only after that).
    QLabel::heightForWidth(std::max(1, width()));
    QTextOption option = document->defaultTextOption();
    if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere) return;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
  }

  int widest_;
};

// The width a title bar needs for title: the text in a bold font a fifth
// larger than the application's (what title bars commonly use), and room for
// the window's icon and three buttons.
int TitleBarWidth(const QWidget& box, const QString& title) {
  QFont font = box.font();
  font.setBold(true);
  if (font.pixelSize() > 0)
    font.setPixelSize(font.pixelSize() * 6 / 5);
  else
    font.setPointSizeF(font.pointSizeF() * 1.2);
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(title) + 4 * (metrics.height() + 12);
}

// The width of the free area of box's screen.
int FreeWidth(const QWidget& box) {
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().width() : 800;
}

}  // namespace

void KeepTitleWidth(QWidget& box, QWidget& row) {
  // The margins of the box's layout; those the style gives a layout where
  // the box makes its layout only when first shown (an input box).
  int margins = 0;
  if (const QLayout* layout = box.layout()) {
    margins = layout->contentsMargins().left() + layout->contentsMargins().right();
  } else {
    const QStyle* style = box.style();
    margins = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box) +
              style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &box);
  }
  row.setMinimumWidth(std::min(TitleBarWidth(box, box.windowTitle()), FreeWidth(box)) - margins);
}

void SetMessageBoxText(QMessageBox& box, const QString& text) {
  const int free = FreeWidth(box);
  // The box's own label keeps the text (the box's text() reads it) but is
  // hidden: it wraps only at word boundaries.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  auto* own = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!own || !box.layout()) return;
  // As wide as half the free area at most (500 pixels; the width a box
  // takes before it wraps its lines).
  auto* label = new TMessageText(text, std::max(100, std::min(free / 2, 500)), &box);
  label->setAlignment(own->alignment());
  // Selectable, as the box's own is: the wrapping is done on the document a
  // selectable text has.
  label->setTextInteractionFlags(own->textInteractionFlags() | Qt::TextSelectableByMouse);
  label->setIndent(own->indent());
  label->setMargin(own->margin());
  label->setContentsMargins(own->contentsMargins());
  delete box.layout()->replaceWidget(own, label);
  own->hide();
  own->setObjectName(QString());
  label->setObjectName(QStringLiteral("qt_msgbox_label"));
  // The row of buttons spans the box.
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) KeepTitleWidth(box, *buttons);
}
