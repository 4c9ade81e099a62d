// Where printed sheets go: a print job of pages, each page a canvas. The
// printer and PDF files have their implementation on QPrinter; the tests
// record the pages.
#pragma once
#include <string>

#include "platform/SheetCanvas.h"

class TPageSink {
 public:
  virtual ~TPageSink() = default;
  // One job; a sink can run several jobs one after another (one per copy
  // and per character). The title is Windows-1252 text (it holds the
  // character's name). Throws std::runtime_error when the job cannot start.
  virtual void BeginDocument(const std::string& title) = 0;
  virtual void NewPage() = 0;
  // NewPage and EndDocument throw std::runtime_error, naming the cause, when
  // the job cannot go on or be finished (a file sink then keeps nothing).
  virtual void EndDocument() = 0;
  // Ends a job after a failure; what was sent may be discarded. Does
  // nothing when no job is running (also after a failed EndDocument).
  virtual void Abort() = 0;
  // The page in device pixels and its orientation as the user set it.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  virtual bool Landscape() const = 0;
  // The copies of each job that the program itself prints into the job,
  // where the printer makes none of its own (a PDF file): the job then
  // holds its pages that many times, collated (1 2 3, 1 2 3) or each paper
  // repeated (1 1, 2 2, 3 3). A printer that makes copies itself says 1.
  virtual int Copies() const { return 1; }
  virtual bool Collate() const { return true; }
  // True where the program itself puts the papers last first (the print
  // dialog's Reverse, for a PDF file); a printer that orders them says false.
  virtual bool Reverse() const { return false; }
  // The canvas of the current page, valid between BeginDocument and the end.
  virtual TSheetCanvas& Canvas() = 0;
};
