// For scripts that drive a program by its keys under an X server and look at
// the screen: where the focus is, as lines added to a text file, each
// written out at once.
//   focus X Y WIDTH HEIGHT NAME   where the focus is after a key pressed in
//                                 the program, or after the focus moved
//                                 otherwise: the control, and the part of
//                                 it its window shows, in screen pixels
//                                 (0 0 0 0 when it shows none; the name
//                                 "none" when no control has the focus)
//   mark X Y WIDTH HEIGHT         just before a focus line, for a control
//                                 that shows the focus at a place of its
//                                 own (a text's cursor, a list's current
//                                 row): what its window shows of that
//                                 place, in screen pixels (0 0 0 0: none)
//   page NAME                     a page of a page control was shown
// One key (with its Ctrl, Shift or Alt) gives one focus line, written once
// the program is done with it (a scroll area scrolls the control it gave
// the focus into view after giving it, and follows a moved cursor after
// that). NAME is the object's name, or its class where it has none (for a
// button, followed by a blank and its text); it may hold blanks. A file that cannot be opened
// leaves the program without the log. Installed after the windows: the
// filters of the application see an event in the reverse order of their
// installing, and a window's filter may take a key (the page keys).
#pragma once
class QApplication;
class QString;
void InstallFocusLog(QApplication& app, const QString& path);
