// A page control whose tabs wrap into as many rows as the width needs, so
// every visible tab can be clicked at any window size; a tab stays where it
// is whatever is chosen, and which row holds it depends on the width alone.
// Hidden pages can never become current: not by a click, the keyboard, the
// wheel or code. The tabs are a stop of the Tab key: the current tab's text
// is framed while they have the focus, and Left, Right, Home and End choose
// a tab.
#pragma once
#include <QRect>
#include <QStyleOptionTab>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>

class QFrame;
class QScrollArea;
class QStackedWidget;

class MultiRowTabBar : public QWidget {
  Q_OBJECT

 public:
  explicit MultiRowTabBar(QWidget* parent = nullptr);
  int AddTab(const QString& text);
  int count() const { return static_cast<int>(tabs_.size()); }
  void SetTabText(int index, const QString& text);
  QString TabText(int index) const;
  void SetTabVisible(int index, bool visible);
  bool IsTabVisible(int index) const;
  void SetCurrentIndex(int index);
  int CurrentIndex() const { return current_; }
  // The rectangle of a visible tab in bar coordinates (empty when hidden).
  QRect TabRect(int index) const;
  int RowCount() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  void tabClicked(int index);
  // Left, Right, Home or End pressed on the tabs.
  void tabKey(int key);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;

 private:
  struct Tab {
    QString text;
    bool visible = true;
    QRect rect;
    // The measured size (empty: to be measured).
    mutable QSize size;
  };
  QStyleOptionTab TabOption(int index) const;
  QSize TabSize(int index) const;
  QSize MeasureTab(int index) const;
  void ForgetTabSizes();
  // Lays the visible tabs out in rows for a width; returns the height.
  int Layout(int width, QVector<Tab>* tabs) const;
  void Relayout();
  QVector<Tab> tabs_;
  int current_ = -1;
};

// Where a page scrolls when the room is less than it was designed for: in
// its holder, which keeps it at its designed size (a page laid out in one
// piece), or in a scroll area of its own, filling the holder at any size
// (a page designed to scroll part of itself, such as a long column of
// sections or a picture larger than the page).
enum class TPageScroll { InHolder, Itself };

// The tab pages with their multi-row tab bar above them. The interface
// follows QTabWidget where it has the same meaning. Each page sits in a
// scroll area of its own (its holder), which scrolls only when the room is
// less than the page needs: its layout's least size, and for a page that
// scrolls in its holder, the size it has in the window of the designed
// size.
class PageControl : public QWidget {
  Q_OBJECT

 public:
  explicit PageControl(QWidget* parent = nullptr);
  ~PageControl() override;
  int addTab(QWidget* page, const QString& text, TPageScroll scroll = TPageScroll::InHolder);
  // The client size of the window (of which this control takes all room
  // but a fixed border) at which the pages are laid out as designed: below
  // it a page that scrolls in its holder keeps that layout. Asked again
  // whenever the control is resized.
  void SetDesignedWindowSize(std::function<QSize()> clientSize);
  int count() const;
  QWidget* widget(int index) const;
  int indexOf(const QWidget* page) const;
  void setTabText(int index, const QString& text);
  QString tabText(int index) const;
  // Hiding the current page makes the first visible page current.
  void setTabVisible(int index, bool visible);
  bool isTabVisible(int index) const;
  // A hidden page is refused: the current page stays.
  void setCurrentIndex(int index);
  void setCurrentWidget(QWidget* page);
  int currentIndex() const;
  QWidget* currentWidget() const;
  MultiRowTabBar* tabBar() const { return bar_; }
  // The scroll area a page is shown in.
  QScrollArea* Holder(int index) const;
  // Makes the next (1) or previous (-1) visible page current, wrapping
  // (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn, Ctrl+PgUp anywhere in the window).
  void Step(int step);
  // Asked before the user (a click on a tab or a key) changes the page:
  // false keeps the current page. Changes made from code are not asked.
  void SetChanging(std::function<bool(int from, int to)> changing) {
    changing_ = std::move(changing);
  }
  // A page change the user asked for: goes through the changing question.
  void RequestIndex(int index);

 signals:
  void currentChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateDesignedPageSize();
  // The next visible page in a direction (wrapping), or -1.
  int NextVisible(int from, int step) const;
  MultiRowTabBar* bar_;
  QFrame* frame_;
  QStackedWidget* stack_;
  std::function<bool(int, int)> changing_;
  std::function<QSize()> designedWindowSize_;
  QSize designedPage_;
  Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
  QMetaObject::Connection focusChanged_;
};
