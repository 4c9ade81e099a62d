/*
 * Widget-free helpers for the Preview tab: they scale the sheet to an image size, centre it, turn
 * zoom list items into numbers and back, and move between pages in a TPreviewState. Only
 * ZoomItemFor reads kPreviewZoomItems, matching text exactly, so each percent item must be spelled
 * as std::to_string of a whole number followed by "%".
 */
#include "mainwindow/printing/PreviewRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

const std::vector<std::string> kPreviewZoomItems = {"200%", "150%", "100%", "75%",
                                                    "50%",  "25%",  kFitToScreen};

namespace {
// In the default rounding mode std::nearbyint rounds halves to even, so 2.5 gives 2 and 3.5 gives
// 4.
int RoundToInt(double value) { return static_cast<int>(std::nearbyint(value)); }
}  // namespace

TImageSize PreviewImageSize(int formWidth, int formHeight, double zoomPercent) {
  return {std::max(1, RoundToInt(formWidth * zoomPercent / 100.0)),
          std::max(1, RoundToInt(formHeight * zoomPercent / 100.0))};
}

int CentredOffset(int client, int image) {
  if (client < image) return 0;
  // Example: a client of 500 and an image of 301 give 99.5, which rounds to the even 100.
  return RoundToInt((client - image) / 2.0);
}

double FitToScreenZoom(int clientHeight, int formHeight) {
  if (formHeight <= 0) return kMaxFitZoom;
  return std::min(kMaxFitZoom, static_cast<double>(clientHeight) / formHeight * 100.0);
}

std::optional<double> ZoomOfItem(const std::string& item) {
  const auto percent = item.find('%');
  if (percent == std::string::npos) return std::nullopt;
  const std::string number = item.substr(0, percent);
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // Rejects an item that is only "%" and any item with text after the number, such as "12x%".
  if (number.empty() || end != number.c_str() + number.size()) return std::nullopt;
  return value;
}

std::string ZoomItemFor(double zoomPercent) {
  const std::string text = std::to_string(RoundToInt(zoomPercent)) + "%";
  const bool listed = std::find(kPreviewZoomItems.begin(), kPreviewZoomItems.end(), text) !=
                      kPreviewZoomItems.end();
  return listed ? text : kFitToScreen;
}

int NextPreviewPage(const TPreviewState& state) {
  return state.Page < state.PageCount ? state.Page + 1 : state.Page;
}

int PreviousPreviewPage(const TPreviewState& state) {
  return state.FirstPage < state.Page ? state.Page - 1 : state.Page;
}

std::string PreviewPageText(const TPreviewState& state) {
  return "Page " + std::to_string(state.Page) + "/" + std::to_string(state.PageCount);
}
