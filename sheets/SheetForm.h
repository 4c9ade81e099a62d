// A sheet form: one page of a printed character as data. Its components
// (outlined shapes, labels, pictures and thin lines) are kept in drawing
// order with an index by name; the fillers write label texts and pictures by
// name, and DrawSheet paints the form scaled onto any canvas. Every form is
// 1055 by 1490 layout units.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/SheetCanvas.h"

constexpr int kSheetWidth = 1055;
constexpr int kSheetHeight = 1490;

enum class TComponentKind { Shape, Label, Image, Line };
enum class TShapeKind { Rectangle, RoundRect, Ellipse };

// The one segment a line component draws along an edge or a diagonal of its
// bounds.
enum class TLineDir { ldLeft, ldTop, ldRight, ldBottom, ldUpLeftDownRight, ldDownLeftUpRight };

struct TLineSegment {
  int X1, Y1, X2, Y2;
  friend bool operator==(const TLineSegment&, const TLineSegment&) = default;
};

// The line control: a segment of a width x height box drawn with a pen of
// penWidth, placed as the control paints itself on a form of its own (the
// pen's half width inside the box; ldLeft ends without that offset).
TLineSegment TLinePaintSegment(int width, int height, int penWidth, TLineDir direction);

struct TSheetComponent {
  TComponentKind Kind = TComponentKind::Label;
  std::string Name;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  // Shapes and lines.
  int PenWidth = 1;
  TShapeKind Shape = TShapeKind::Rectangle;
  TLineDir Direction = TLineDir::ldLeft;
  // Labels: Windows-1252 text; a data label is one the fillers write, a
  // caption keeps its design text.
  std::string Text;
  bool Data = false;
  int FontHeight = -15;
  bool Bold = false;
  TTextAlign Align = TTextAlign::Left;
  bool WordWrap = false;
  // Images: a built-in drawing, or a picture the fillers set (a data
  // picture).
  std::string Artwork;
  TPictureRef Picture;
};

class TSheetForm {
 public:
  explicit TSheetForm(int number) : Number(number) {}
  virtual ~TSheetForm() = default;

  int Number;  // 1..11
  int Width = kSheetWidth;
  int Height = kSheetHeight;
  std::vector<TSheetComponent> Components;

  // Appends a component; a second component of the same name is a design
  // fault (std::logic_error). Unnamed components are not indexed.
  TSheetComponent& Add(TSheetComponent component);
  // The named component, or nullptr.
  TSheetComponent* Find(std::string_view name);
  const TSheetComponent* Find(std::string_view name) const;
  // The named component; an unknown name is a RangeError.
  TSheetComponent& At(std::string_view name);
  const TSheetComponent& At(std::string_view name) const;
  // Writes a label's text (RangeError for an unknown name).
  void SetText(std::string_view name, std::string text);
  const std::string& Text(std::string_view name) const;

  // Counts by kind; labels by data or caption.
  int Count(TComponentKind kind) const;
  int DataLabelCount() const;
  int CaptionCount() const;
  int DataPictureCount() const;
  int ShapeCount() const { return Count(TComponentKind::Shape); }
  int LineCount() const { return Count(TComponentKind::Line); }
  // Empties every data label and data picture (the blank sheet).
  void ClearData();

 private:
  std::unordered_map<std::string, std::size_t> index_;
};
