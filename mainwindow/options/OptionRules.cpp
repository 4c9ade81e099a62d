/*
 * Normalises folder and add-on names to the form the options record stores, each cut to 255
 * characters, and snaps a pair of class limits so the lowest never exceeds the highest.
 */
#include "mainwindow/options/OptionRules.h"

#include "model/TextUtils.h"

namespace {
std::string Cut255(const std::string& s) { return s.substr(0, 255); }
}  // namespace

std::string StoredFolder(const std::string& folder) {
  std::string s = Cut255(folder);
  // A 255-character folder without "/" stays as it was: the appended "/" is cut off again.
  if (s.empty() || s.back() != '/') s = Cut255(s + "/");
  return s;
}

void StoreFolders(TConfigRecord& c) {
  c.SavePath.set(StoredFolder(c.SavePath.str()));
  c.MultiPath.set(StoredFolder(c.MultiPath.str()));
}

bool HasAddonExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && UpperCaseAscii(name.substr(dot)) == ".ADD";
}

std::string StoredAddonName(const std::string& name) {
  std::string s = Cut255(name);
  if (!HasAddonExtension(s)) s = Cut255(s + ".add");
  return s;
}

void SnapLowestClass(int& lowest, int highest) {
  if (lowest > highest) lowest = highest;
}

void SnapHighestClass(int lowest, int& highest) {
  if (highest < lowest) highest = lowest;
}
