#include "platform/PageControl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/FocusScrollArea.h"
#include "platform/PageKeys.h"

namespace {
constexpr int kTextPadding = 4;  // beside a tab's text, as a QTabBar pads it
constexpr int kMargin = 2;        // left of the first tab of a row

// What a holder shows: the page, never smaller than the size it is held
// at, nor than its layout's least size.
class PageBox : public QWidget {
 public:
  PageBox(QWidget* page, QWidget* parent) : QWidget(parent), page_(page) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
  }
  QWidget* Page() const { return page_; }
  void Hold(QSize size) {
    if (size == held_) return;
    held_ = size;
    updateGeometry();
  }
  QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo(held_); }

 private:
  QWidget* page_;
  QSize held_{0, 0};
};

// The scroll area a page is shown in. In less room than the designed page
// size a page that scrolls in it is held at that size, and scrolls.
class PageHolder : public FocusScrollArea {
 public:
  PageHolder(QWidget* page, TPageScroll scroll, QWidget* parent)
      : FocusScrollArea(parent), box_(new PageBox(page, this)), scroll_(scroll) {
    setObjectName(page->objectName() + "Holder");
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(box_);
    box_->installEventFilter(this);
  }
  QWidget* Page() const { return box_->Page(); }
  void SetDesignedPageSize(QSize size) {
    if (scroll_ == TPageScroll::Itself || size == designed_) return;
    designed_ = size;
    Hold(this->size());
  }

 protected:
  // Also called for the viewport's resizing: the room is the holder's.
  void resizeEvent(QResizeEvent* e) override {
    Hold(size());
    FocusScrollArea::resizeEvent(e);
  }
  // The page's least size changed (the page was built, or got longer
  // texts).
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_ && event->type() == QEvent::LayoutRequest) Hold(size());
    return FocusScrollArea::eventFilter(watched, event);
  }

 private:
  void Hold(QSize room) {
    if (!designed_.isValid()) return;
    const bool down = room.height() < designed_.height();
    const bool across = room.width() < designed_.width();
    const QSize least = Page()->minimumSizeHint();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    QSize held = designed_;
    // Held at its designed height, the page scrolls down; its width is what
    // the bar leaves, unless its layout needs more: it then keeps to the
    // room's height instead, as far as its layout lets it. The same across.
    if (down && !across) {
      if (least.width() > room.width() - barWidth)
        held.setHeight(0);
      else
        held.setWidth(std::min(held.width(), room.width() - barWidth));
    }
    if (across && !down) {
      if (least.height() > room.height() - barHeight)
        held.setWidth(0);
      else
        held.setHeight(std::min(held.height(), room.height() - barHeight));
    }
    box_->Hold(held);
  }

  PageBox* box_;
  TPageScroll scroll_;
  QSize designed_;
};
}  // namespace

MultiRowTabBar::MultiRowTabBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
}

int MultiRowTabBar::AddTab(const QString& text) {
  tabs_.push_back({text, true, {}});
  if (current_ < 0) current_ = 0;
  Relayout();
  return count() - 1;
}

void MultiRowTabBar::SetTabText(int index, const QString& text) {
  if (index < 0 || index >= count()) return;
  tabs_[index].text = text;
  tabs_[index].size = QSize();
  Relayout();
}

QString MultiRowTabBar::TabText(int index) const {
  return index >= 0 && index < count() ? tabs_[index].text : QString();
}

void MultiRowTabBar::SetTabVisible(int index, bool visible) {
  if (index < 0 || index >= count() || tabs_[index].visible == visible) return;
  tabs_[index].visible = visible;
  Relayout();
}

bool MultiRowTabBar::IsTabVisible(int index) const {
  return index >= 0 && index < count() && tabs_[index].visible;
}

void MultiRowTabBar::SetCurrentIndex(int index) {
  if (index == current_) return;
  current_ = index;
  Relayout();
}

QRect MultiRowTabBar::TabRect(int index) const {
  return IsTabVisible(index) ? tabs_[index].rect : QRect();
}

QStyleOptionTab MultiRowTabBar::TabOption(int index) const {
  QStyleOptionTab opt;
  opt.initFrom(this);
  opt.shape = QTabBar::RoundedNorth;
  opt.text = tabs_[index].text;
  opt.rect = tabs_[index].rect;
  opt.position = QStyleOptionTab::Middle;
  // The focus is drawn round the current tab's text alone (paintEvent).
  opt.state &= ~QStyle::State_HasFocus;
  if (index == current_) opt.state |= QStyle::State_Selected;
  return opt;
}

QSize MultiRowTabBar::TabSize(int index) const {
  // Measuring shapes the text: each tab is measured once for its text, font
  // and style, as a tab not selected, so choosing a tab changes no size.
  const Tab& tab = tabs_[index];
  if (!tab.size.isValid()) tab.size = MeasureTab(index);
  return tab.size;
}

void MultiRowTabBar::ForgetTabSizes() {
  for (const Tab& tab : tabs_) tab.size = QSize();
}

QSize MultiRowTabBar::MeasureTab(int index) const {
  // Measured as the style measures a tab of a QTabBar.
  QStyleOptionTab opt = TabOption(index);
  opt.state &= ~QStyle::State_Selected;
  const QFontMetrics fm(font());
  const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
  const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
  const QSize contents(fm.size(Qt::TextShowMnemonic, opt.text).width() + hspace + kTextPadding,
                       fm.height() + vspace);
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this);
}

int MultiRowTabBar::Layout(int width, QVector<Tab>* tabs) const {
  // Which tab lies in which row depends on the width alone: the rows are
  // made as if every tab were shown, then the shown tabs of each row are
  // packed from its left. A tab that appears or goes, or a click, moves no
  // tab to another row, and the rows keep their order (the current tab is
  // shown by its look, not by moving its row).
  QVector<QVector<int>> rows(1);
  int x = kMargin;
  int rowHeight = 0;
  for (int i = 0; i < tabs->size(); ++i) {
    const QSize size = TabSize(i);
    if (x > kMargin && x + size.width() > width) {
      rows.push_back({});
      x = kMargin;
    }
    rows.back().push_back(i);
    x += size.width();
    rowHeight = std::max(rowHeight, size.height());
  }
  int y = 0;
  for (const QVector<int>& row : rows) {
    x = kMargin;
    bool shown = false;
    for (int i : row) {
      Tab& tab = (*tabs)[i];
      tab.rect = QRect();
      if (!tab.visible) continue;
      tab.rect = QRect(QPoint(x, y), TabSize(i));
      x += tab.rect.width();
      shown = true;
    }
    if (shown) y += rowHeight;
  }
  return y;
}

int MultiRowTabBar::RowCount() const {
  QVector<int> tops;
  for (const Tab& tab : tabs_)
    if (tab.visible && !tops.contains(tab.rect.top())) tops << tab.rect.top();
  return static_cast<int>(tops.size());
}

void MultiRowTabBar::Relayout() {
  Layout(width(), &tabs_);
  updateGeometry();
  update();
}

int MultiRowTabBar::heightForWidth(int width) const {
  QVector<Tab> copy = tabs_;
  return Layout(width, &copy);
}

QSize MultiRowTabBar::sizeHint() const {
  int w = kMargin;
  for (int i = 0; i < count(); ++i)
    if (tabs_[i].visible) w += TabSize(i).width();
  return {w, heightForWidth(width() > 0 ? width() : w)};
}

QSize MultiRowTabBar::minimumSizeHint() const { return {100, heightForWidth(width())}; }

void MultiRowTabBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int before = height();
  Layout(width(), &tabs_);
  if (heightForWidth(width()) != before) updateGeometry();
}

bool MultiRowTabBar::event(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
    ForgetTabSizes();
    Relayout();
  }
  return QWidget::event(e);
}

void MultiRowTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The selected tab last, so its raised edge lies over its neighbours.
  // Each tab is drawn within its own row: the style draws a selected tab
  // reaching down to the page, which would cover the tabs of a row below.
  int lastRowTop = 0;
  for (const Tab& tab : tabs_)
    if (tab.visible) lastRowTop = std::max(lastRowTop, tab.rect.top());
  auto paintTab = [&](int i) {
    const QStyleOptionTab opt = TabOption(i);
    const QRect r = tabs_[i].rect;
    p.setClipRect(r.top() == lastRowTop ? QRect(r.left() - 2, r.top(), r.width() + 4, height())
                                        : QRect(r.left() - 2, r.top(), r.width() + 4, r.height()));
    style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
  };
  for (int i = 0; i < count(); ++i)
    if (tabs_[i].visible && i != current_) paintTab(i);
  if (!IsTabVisible(current_)) return;
  paintTab(current_);
  // With the focus, a focus frame round the current tab's text, as a
  // QTabBar draws it.
  if (hasFocus()) {
    const QStyleOptionTab tab = TabOption(current_);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = style()->subElementRect(QStyle::SE_TabBarTabText, &tab, this).adjusted(-2, 0, 2, 0);
    p.setClipRect(tabs_[current_].rect);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &p, this);
  }
}

void MultiRowTabBar::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers held = e->modifiers() & ~Qt::KeypadModifier;
  const int key = e->key();
  if (held == Qt::NoModifier &&
      (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End)) {
    emit tabKey(key);
    return;
  }
  QWidget::keyPressEvent(e);
}

void MultiRowTabBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  for (int i = 0; i < count(); ++i)
    if (tabs_[i].visible && tabs_[i].rect.contains(e->position().toPoint())) {
      emit tabClicked(i);
      return;
    }
}

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  bar_ = new MultiRowTabBar(this);
  bar_->setObjectName("PageTabs");
  stack_ = new QStackedWidget(this);
  frame_ = new QFrame(this);
  frame_->setFrameShape(QFrame::StyledPanel);
  auto* frameLayout = new QVBoxLayout(frame_);
  frameLayout->setContentsMargins(1, 1, 1, 1);
  frameLayout->addWidget(stack_);
  layout->addWidget(bar_);
  layout->addWidget(frame_, 1);
  connect(bar_, &MultiRowTabBar::tabClicked, this, [this](int i) { RequestIndex(i); });
  // Ctrl+Tab and Ctrl+PgDn step through the visible pages only, wherever the
  // focus is in the window (a button beside the pages included).
  InstallPageKeys(this, [this](int step) { Step(step); });
  // The arrow keys on the tabs (the tab bar has the focus) choose the tab
  // beside the current one, Home and End the first and the last.
  connect(bar_, &MultiRowTabBar::tabKey, this, [this](int key) {
    const int current = currentIndex();
    int next = -1;
    switch (key) {
      case Qt::Key_Home: next = NextVisible(-1, 1); break;
      case Qt::Key_End: next = NextVisible(count(), -1); break;
      // Not round from the last tab to the first, as Ctrl+Tab goes.
      case Qt::Key_Right: next = NextVisible(current, 1); if (next <= current) next = -1; break;
      case Qt::Key_Left: next = NextVisible(current, -1); if (next >= current) next = -1; break;
      default: break;
    }
    if (next >= 0) RequestIndex(next);
  });
  // The focus mark of a control of a page that scrolls is scrolled into
  // view when the control gets the focus from the keyboard or the program,
  // also from outside the page (Tab from the command bar); a click leaves
  // the page where the user sees it.
  qApp->installEventFilter(this);
  focusChanged_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    const Qt::FocusReason reason = focusReason_;
    focusReason_ = Qt::OtherFocusReason;
    if (!now || !stack_->isAncestorOf(now) || reason == Qt::MouseFocusReason ||
        reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
      return;
    ScrollFocusIntoView(now, stack_);
  });
}

PageControl::~PageControl() {
  // The pages are destroyed after this object has ceased to be a
  // PageControl, and destroying them moves the focus: what watches the
  // focus stops first.
  disconnect(focusChanged_);
  qApp->removeEventFilter(this);
}

bool PageControl::eventFilter(QObject* watched, QEvent* event) {
  // Why the focus comes (the focus change that follows does not tell).
  if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
      stack_->isAncestorOf(static_cast<QWidget*>(watched)))
    focusReason_ = static_cast<QFocusEvent*>(event)->reason();
  return QWidget::eventFilter(watched, event);
}

int PageControl::addTab(QWidget* page, const QString& text, TPageScroll scroll) {
  // A page is as large as the room it is shown in, but never smaller than
  // its layout's least size (nor, scrolling in its holder, than its
  // designed size): in less room (a small screen) it scrolls instead of
  // being cut or squeezed. Tab and Shift+Tab scroll the control they reach
  // into view; the holder itself takes no focus.
  auto* holder = new PageHolder(page, scroll, stack_);
  holder->SetDesignedPageSize(designedPage_);
  const int index = stack_->addWidget(holder);
  bar_->AddTab(text);
  if (stack_->count() == 1) bar_->SetCurrentIndex(0);
  return index;
}

void PageControl::SetDesignedWindowSize(std::function<QSize()> clientSize) {
  designedWindowSize_ = std::move(clientSize);
  UpdateDesignedPageSize();
}

void PageControl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  UpdateDesignedPageSize();
}

void PageControl::UpdateDesignedPageSize() {
  if (!designedWindowSize_ || !isVisible()) return;
  // The border round this control in the window and the frame round the
  // pages stay as they are at any window size; the tab bar has as many
  // rows as the width needs.
  const QSize control = designedWindowSize_() - (window()->size() - size());
  const QSize frame = frame_->size() - stack_->size();
  const QSize page = control - frame - QSize(0, bar_->heightForWidth(control.width()));
  if (page == designedPage_) return;
  designedPage_ = page;
  for (int i = 0; i < count(); ++i)
    static_cast<PageHolder*>(stack_->widget(i))->SetDesignedPageSize(page);
}

int PageControl::count() const { return stack_->count(); }

QWidget* PageControl::widget(int index) const {
  auto* holder = static_cast<PageHolder*>(stack_->widget(index));
  return holder ? holder->Page() : nullptr;
}

QScrollArea* PageControl::Holder(int index) const {
  return qobject_cast<QScrollArea*>(stack_->widget(index));
}

int PageControl::indexOf(const QWidget* page) const {
  for (int i = 0; page && i < count(); ++i)
    if (widget(i) == page) return i;
  return -1;
}
void PageControl::setTabText(int index, const QString& text) {
  bar_->SetTabText(index, text);
  UpdateDesignedPageSize();
}
QString PageControl::tabText(int index) const { return bar_->TabText(index); }
bool PageControl::isTabVisible(int index) const { return bar_->IsTabVisible(index); }
int PageControl::currentIndex() const { return stack_->currentIndex(); }
QWidget* PageControl::currentWidget() const { return widget(currentIndex()); }

void PageControl::setTabVisible(int index, bool visible) {
  bar_->SetTabVisible(index, visible);
  if (!visible && index == currentIndex()) setCurrentIndex(NextVisible(-1, 1));
}

void PageControl::setCurrentIndex(int index) {
  if (!isTabVisible(index) || index == currentIndex()) return;
  stack_->setCurrentIndex(index);
  bar_->SetCurrentIndex(index);
  emit currentChanged(index);
}

void PageControl::setCurrentWidget(QWidget* page) { setCurrentIndex(indexOf(page)); }

int PageControl::NextVisible(int from, int step) const {
  const int n = count();
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + step * k) % n + n) % n;
    if (isTabVisible(i)) return i;
  }
  return -1;
}

void PageControl::Step(int step) {
  const int next = NextVisible(currentIndex(), step);
  if (next < 0) return;
  // The focus in the page left goes to the page shown (its first control
  // the Tab key reaches), not to whatever follows the hidden page.
  QWidget* focus = QApplication::focusWidget();
  const bool inPage = focus && stack_->isAncestorOf(focus);
  QWidget* before = currentWidget();
  RequestIndex(next);
  QWidget* page = currentWidget();
  if (!inPage || page == before) return;
  // The window's focus chain, in which a page's controls need not follow
  // the page (a page built when first shown).
  for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
    if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) &&
        w->isEnabled()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

void PageControl::RequestIndex(int index) {
  if (!isTabVisible(index) || index == currentIndex()) return;
  if (changing_ && !changing_(currentIndex(), index)) return;
  setCurrentIndex(index);
}
