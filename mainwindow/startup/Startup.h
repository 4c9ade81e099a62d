#pragma once
class QApplication;
// Starts the program in the running application and runs its message loop.
int RunVeskgen(QApplication& app);
