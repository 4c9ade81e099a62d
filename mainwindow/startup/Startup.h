#pragma once
class QApplication;
// Starts the program in the running application and runs its message loop;
// commandLineFile (null: none) is the first argument the application left,
// a character file to open, as the system gave its bytes.
int RunVeskgen(QApplication& app, const char* commandLineFile);
