// The arithmetic of the Preview tab, without widgets: the image size at a
// zoom, centring it in the view, the zoom list's items and turning pages.
#pragma once
#include <optional>
#include <string>
#include <vector>

// The page the preview shows, by position in the page list (1-based).
struct TPreviewState {
  int Page = 1;
  int FirstPage = 1;
  int PageCount = 0;
};

// The items of the zoom list, top to bottom.
extern const std::vector<std::string> kPreviewZoomItems;
constexpr const char* kFitToScreen = "Fit To Screen";
constexpr double kMaxFitZoom = 200.0;

struct TImageSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TImageSize&, const TImageSize&) = default;
};

// round(form size x zoom / 100), halves to even, at least 1 by 1 (a zoom
// of 0 from a window without height still gives an image to draw on).
TImageSize PreviewImageSize(int formWidth, int formHeight, double zoomPercent);
// The image's left (or top) in a view of client pixels: 0 when it does not
// fit, else centred, round((client - image) / 2).
int CentredOffset(int client, int image);
// "Fit To Screen": the client height over the form height in percent, at
// most 200.
double FitToScreenZoom(int clientHeight, int formHeight);
// The zoom of an item: the number before its "%"; none for "Fit To Screen".
std::optional<double> ZoomOfItem(const std::string& item);
// The item showing a zoom: the zoom with no decimals and "%", when the list
// has it; "Fit To Screen" otherwise.
std::string ZoomItemFor(double zoomPercent);

// Next and Back: one page on, one page back; at either end the page stays.
int NextPreviewPage(const TPreviewState& state);
int PreviousPreviewPage(const TPreviewState& state);
// "Page 2/5".
std::string PreviewPageText(const TPreviewState& state);
