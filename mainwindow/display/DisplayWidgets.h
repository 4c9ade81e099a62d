// Helpers of the display tabs: owner-drawn row lists, bold headings, column
// captions and the error guard of their handlers.
#pragma once
#include <QLabel>
#include <QListWidget>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/display/DisplayRows.h"
#include "platform/QtMessageSink.h"
#include "platform/TabRowDelegate.h"
#include "platform/UserInterface.h"

// The narrow font of a fixed pixel size the row lists are drawn in.
void UseRowFont(QWidget* list);
// A list of TAB-separated rows drawn at the given columns, 16-pixel rows,
// one selected row at most.
QListWidget* NewRowList(QWidget* parent, const char* name, std::vector<TabColumn> columns,
                        TabRowDelegate** delegate = nullptr);
// Replaces a list's rows (signals blocked: this is no user selection).
void FillRows(QListWidget* list, const std::vector<std::string>& rows);
// Same, with the rule number of each row as its Qt::UserRole data.
void FillNumberedRows(QListWidget* list, const std::vector<TDisplayRow>& rows);
// The text of every row of a list, for tests and lock rules.
QStringList RowTexts(const QListWidget* list);
// The content widget of a page that scrolls when the window is too small
// for it: a frameless scroll area filling the page.
QWidget* ScrollingContent(QWidget* page);
// A bold caption above a list.
QLabel* Heading(QWidget* parent, const QString& text);
// Captions centred over list columns: (text, column x, column width).
QWidget* ColumnCaptions(QWidget* parent, const std::vector<std::tuple<QString, int, int>>& columns);
// Moves the captions of ColumnCaptions over their columns with offsets and
// widths multiplied by scale (see TabRowDelegate::SetScale).
void ScaleColumnCaptions(QWidget* captions, double scale);
// A list whose rows are designed for a list designWidth pixels wide spreads
// its columns, and their captions, over a wider list.
void SpreadColumnsOverWidth(QListWidget* list, TabRowDelegate* rows, QWidget* captions,
                            int designWidth);
