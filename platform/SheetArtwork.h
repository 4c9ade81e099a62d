// The built-in drawings of the character sheets (cover, profile title and
// the combat sheet's pictures), drawn as vectors at any resolution.
#pragma once
#include <QRect>
#include <string_view>
#include <vector>

class QPainter;

// Paints the named drawing stretched into rect; an unknown name paints
// nothing.
void PaintSheetArtwork(QPainter& painter, const QRect& rect, std::string_view name);
// The names of the drawings.
const std::vector<std::string_view>& SheetArtworkNames();
