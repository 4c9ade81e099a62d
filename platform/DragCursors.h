// The two cursors of the draggable pictures, drawn by the program: an open
// hand over a picture that can be dragged, a closed hand while dragging.
#pragma once
#include <QCursor>

QCursor DragCursor();      // over a draggable picture
QCursor DraggingCursor();  // while a picture is being dragged
