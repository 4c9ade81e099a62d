/*
 * Implements the form's name index, its counters and the line geometry. Add indexes named
 * components by vector position as they arrive, and Find and At look names up through that index.
 * The counters and ClearData walk all components, testing kind and the Data and Artwork fields.
 */
#include "sheets/SheetForm.h"

#include <stdexcept>

#include "model/Errors.h"

// h is half the pen width, so the segment is inset by half a pen inside the box. For example,
// width 100 with pen 4 gives h = 2 and r = 98. With pen 0, the right and bottom ends move in one
// more unit.
TLineSegment TLinePaintSegment(int width, int height, int penWidth, TLineDir direction) {
  const int w = penWidth;
  const int h = w / 2;
  int r = width - w + h;
  int b = height - w + h;
  if (w == 0) {
    --r;
    --b;
  }
  switch (direction) {
    case TLineDir::ldLeft: return {h, h, h, b - h};
    case TLineDir::ldTop: return {h, h, r, h};
    case TLineDir::ldRight: return {r, h, r, b};
    case TLineDir::ldBottom: return {h, b, r, b};
    case TLineDir::ldUpLeftDownRight: return {h, h, r, b};
    case TLineDir::ldDownLeftUpRight: return {h, b, r, h};
  }
  // Reached only for a direction value outside the enumerators.
  return {h, h, h, h};
}

TSheetComponent& TSheetForm::Add(TSheetComponent component) {
  if (!component.Name.empty()) {
    // The index stores positions, not pointers, so it stays correct when the vector reallocates.
    if (!index_.emplace(component.Name, Components.size()).second)
      throw std::logic_error("Two components named " + component.Name + " on one sheet");
  }
  Components.push_back(std::move(component));
  return Components.back();
}

TSheetComponent* TSheetForm::Find(std::string_view name) {
  // The map is keyed by std::string, so each lookup builds a string from the view.
  const auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &Components[it->second];
}

const TSheetComponent* TSheetForm::Find(std::string_view name) const {
  const auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &Components[it->second];
}

TSheetComponent& TSheetForm::At(std::string_view name) {
  TSheetComponent* c = Find(name);
  if (!c)
    throw RangeError("Sheet " + std::to_string(Number) + " has no component " + std::string(name));
  return *c;
}

const TSheetComponent& TSheetForm::At(std::string_view name) const {
  // Delegates to the non-const At, so both report the same RangeError.
  return const_cast<TSheetForm*>(this)->At(name);
}

void TSheetForm::SetText(std::string_view name, std::string text) {
  At(name).Text = std::move(text);
}

const std::string& TSheetForm::Text(std::string_view name) const { return At(name).Text; }

int TSheetForm::Count(TComponentKind kind) const {
  int n = 0;
  for (const TSheetComponent& c : Components) n += c.Kind == kind;
  return n;
}

int TSheetForm::DataLabelCount() const {
  int n = 0;
  for (const TSheetComponent& c : Components) n += c.Kind == TComponentKind::Label && c.Data;
  return n;
}

// Each label is either a data label or a caption, so captions are the rest.
int TSheetForm::CaptionCount() const { return Count(TComponentKind::Label) - DataLabelCount(); }

int TSheetForm::DataPictureCount() const {
  int n = 0;
  for (const TSheetComponent& c : Components)
    n += c.Kind == TComponentKind::Image && c.Artwork.empty();
  return n;
}

void TSheetForm::ClearData() {
  for (TSheetComponent& c : Components) {
    // Captions and artwork images keep their contents.
    if (c.Kind == TComponentKind::Label && c.Data) c.Text.clear();
    if (c.Kind == TComponentKind::Image && c.Artwork.empty()) c.Picture.reset();
  }
}
