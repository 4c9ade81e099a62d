// JPEG pictures through libjpeg-turbo.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <string_view>

// The largest picture file read: a larger one is refused before a byte of
// it is read.
constexpr qint64 kMaxPictureFileSize = qint64{32} << 20;
// "32 MB": the limit as the messages state it.
QString PictureFileLimitText();
// True when the file is larger than kMaxPictureFileSize.
bool PictureFileTooLarge(const QString& fileName);

// The sizes pictures are decoded at, no larger than they are drawn: the
// start picture and the pictures of the sheets, and the full-size view of
// the Pictures tab.
inline constexpr QSize kStartPictureSize{2048, 2048};
inline constexpr QSize kSheetPictureSize{2048, 2048};
inline constexpr QSize kFullViewPictureSize{4096, 4096};

// Decodes a JPEG file or buffer; a null image when it is not a readable JPEG
// (or the file is larger than kMaxPictureFileSize). Given a size to fit, a
// larger picture is scaled down while it is decoded (the decoder's own
// scaling, so memory follows what is drawn) and then to fit that size,
// keeping its proportions; original receives the picture's own size.
QImage LoadJpeg(const QString& fileName, QSize fit = {}, QSize* original = nullptr);
QImage DecodeJpeg(const QByteArray& data, QSize fit = {}, QSize* original = nullptr);
// Whether data is a whole JPEG: it starts as one and goes on to its end
// mark, each segment as long as it says (what follows the end mark does not
// count). A JPEG cut short (one a writer killed half way left) is not,
// though what is there of it may still decode into a picture.
bool IsWholeJpeg(std::string_view data);
// Encodes at the given quality (the cards use 75).
QByteArray EncodeJpeg(const QImage& image, int quality = 75);
// Writes through a temporary file and a rename; false on failure.
bool SaveJpeg(const QImage& image, const QString& fileName, int quality = 75);
// Loads a picture the program can show: JPEG through libjpeg, others through
// Qt; fit and the file-size limit as for LoadJpeg.
QImage LoadPicture(const QString& fileName, QSize fit = {});
