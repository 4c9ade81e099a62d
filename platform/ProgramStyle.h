// The look every window of the programs shares: the Fusion style (palette
// colours on buttons are honoured everywhere) and one installed sans-serif
// font 11 pixels high, so the fixed field offsets of the lists fit; and the
// wheel guard (platform/WheelGuard.h) for every drop-down list and number
// box, the focus frame of empty lists (platform/TabRowDelegate.h), Return
// on a focused button and keys held down acting once (platform/KeyFilter.h),
// and scroll areas following the cursor of a text or the current row of a
// list (platform/FocusScrollArea.h).
// Each program calls it once at its start.
#pragma once
class QApplication;
void ApplyProgramStyle(QApplication& app);
