// The page keys of a window with pages, the same in both programs: Ctrl+Tab
// and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the
// previous one, wherever the focus is in the window.
//
// They are taken before any control of the window sees them: a control
// that has a use of its own for the key never gets it (a drop-down list
// looks for an item starting with the key's text, the TAB that Ctrl+Tab
// types, and steps through its items on PgDn and PgUp whatever the
// modifiers; a list or a text moves its cursor), nor does a shortcut of the
// window. A key pressed in another window (a dialog, the open list of a
// drop-down list) is that window's own.
#pragma once
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// 1 for a key that shows the next page, -1 for one that shows the previous
// page, 0 for any other key. The keypad's PgDn and PgUp count as the
// others; a key with Alt or Meta is none.
int PageKeyStep(const QKeyEvent& key);

// Runs step(1) or step(-1) for each page key pressed in the window of
// pages (its top-level window) while pages is visible and enabled; the key
// is eaten. The keys of a hidden or disabled control of pages pass on as
// any key. Stops when pages is destroyed.
void InstallPageKeys(QWidget* pages, std::function<void(int step)> step);
