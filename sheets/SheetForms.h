// The eleven sheet forms of a printed character and the set of them that
// lives for the whole run.
//   TSheet1  cover page               TSheet7  extra skill page
//   TSheet2  character profile        TSheet8  extra priest page
//   TSheet3  combat profile           TSheet9  extra armour profile (blank)
//   TSheet4  Shek-Pvar page           TSheet10 background and pictures
//   TSheet5  extra Shek-Pvar page     TSheet11 personal traits and notes
//   TSheet6  priest page
// Sheets 5, 7 and 8 are continuation sheets: one form serves every further
// page of its kind and is refilled just before each page is drawn.
#pragma once
#include <array>

#include "sheets/SheetForm.h"

struct TSheet1 : TSheetForm { TSheet1(); };
struct TSheet2 : TSheetForm { TSheet2(); };
struct TSheet3 : TSheetForm { TSheet3(); };
struct TSheet4 : TSheetForm { TSheet4(); };
struct TSheet5 : TSheetForm { TSheet5(); };
struct TSheet6 : TSheetForm { TSheet6(); };
struct TSheet7 : TSheetForm { TSheet7(); };
struct TSheet8 : TSheetForm { TSheet8(); };
struct TSheet9 : TSheetForm { TSheet9(); };
struct TSheet10 : TSheetForm { TSheet10(); };
struct TSheet11 : TSheetForm { TSheet11(); };

// The picture boxes of the background sheet: lefts of the three 321 x 321
// boxes at top 30.
constexpr int kBackgroundBoxLefts[3] = {30, 368, 706};
constexpr int kBackgroundBoxTop = 30;
constexpr int kBackgroundBoxSize = 321;
// The spans the emblems are fitted in: (start, width).
constexpr int kGuildImageStart = 236, kGuildImageSpan = 113;
constexpr int kGodImageStart = 916, kGodImageSpan = 105;
constexpr int kConvocationImageStart = 912, kConvocationImageSpan = 105;

class TSheetSet {
 public:
  TSheet1 Sheet1;
  TSheet2 Sheet2;
  TSheet3 Sheet3;
  TSheet4 Sheet4;
  TSheet5 Sheet5;
  TSheet6 Sheet6;
  TSheet7 Sheet7;
  TSheet8 Sheet8;
  TSheet9 Sheet9;
  TSheet10 Sheet10;
  TSheet11 Sheet11;
  // The form of a sheet number 1..11 (RangeError otherwise).
  TSheetForm& Sheet(int number);
  const TSheetForm& Sheet(int number) const;
};
