#include "files/FileNaming.h"

#include "model/Errors.h"
#include "model/TextUtils.h"

namespace {
std::size_t NameStart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}
}  // namespace

std::string FileNameWithoutExt(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < NameStart(path))
    throw RangeError("file name without extension: " + path);
  return path.substr(0, dot);
}

std::string BackgroundFileName(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::string base =
      dot == std::string::npos || dot < NameStart(path) ? path : path.substr(0, dot);
  return base + ".bgnd";
}

std::string PictureFileName(const std::string& path, int k) {
  return FileNameWithoutExt(path) + "_" + IntToText(k) + ".jpg";
}

std::string SaveExtension(TSaveKind kind) {
  switch (kind) {
    case TSaveKind::Xml: return ".xml";
    case TSaveKind::Text: return ".txt";
    case TSaveKind::Character: break;
  }
  return ".vesk";
}

std::string WithSaveExtension(const std::string& path, TSaveKind kind) {
  const std::string ext = SaveExtension(kind);
  if (path.find(ext, NameStart(path)) != std::string::npos) return path;
  return path + ext;
}

std::string WithCharacterExtension(const std::string& path) {
  return WithSaveExtension(path, TSaveKind::Character);
}
