// The file layer's own: the system's reason for a failure, the messages a
// failed write throws, and what a failed read or check of a file throws.
#pragma once
#include <cerrno>

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

// What the writers of new files (and saves) throw when the folder written
// into is missing: removed under the writer, or being removed (its name may
// still be found for a moment then). The text names the file and the
// system's reason, as any failure's.
class TFolderMissingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a save throws when its rename failed after the file system had
// dropped the old file: the text says where the data saved is now (a kept
// copy, the temporary file, or nowhere). A caller that leaves other failures
// of a save unsaid (a settings file written on the way out) tells this one,
// since the file the user knows is gone.
class TOldFileGoneError : public std::runtime_error {
 public:
  // The text is situation (what became of the file, where the data saved
  // is) followed by way (what to do with the copy kept to use it; "" where
  // there is none).
  explicit TOldFileGoneError(const std::string& situation, const std::string& way = {},
                             std::string kept = {})
      : std::runtime_error(situation + way), situation_(situation), kept_(std::move(kept)) {}
  // The text without the way to use the copy, for a caller that knows what
  // else belongs with the file (and so the way that brings that too).
  const std::string& Situation() const { return situation_; }
  // The copy of the data saved kept beside the file; "" when there is none.
  const std::string& KeptPath() const { return kept_; }

 private:
  std::string situation_;
  std::string kept_;
};

// What a read of a file throws when the file cannot be checked, opened or
// read, or is no regular file: the text is what failed ("Cannot open file
// "), the file's name in quotes and the reason; Path() is the file and
// Reason() the reason alone ("Input/output error"), for a message that
// names the file its own way.
class TReadError : public std::runtime_error {
 public:
  TReadError(const std::string& what, std::string path, std::string reason)
      : std::runtime_error(what + "\"" + path + "\": " + reason),
        path_(std::move(path)),
        reason_(std::move(reason)) {}
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

namespace file_errors {

// The system's reason for errno, as "No space left on device".
inline std::string SystemReason(int error) {
  std::error_code ec(error, std::generic_category());
  return ec.message();
}

// A failure whose reason is ENOENT is a folder missing (TFolderMissingError).
[[noreturn]] inline void ThrowFailure(const std::string& text, int error) {
  if (error == ENOENT) throw TFolderMissingError(text + SystemReason(error));
  throw std::runtime_error(text + SystemReason(error));
}

[[noreturn]] inline void ThrowWriteError(const std::string& path, int error) {
  ThrowFailure("Cannot write \"" + path + "\": ", error);
}

[[noreturn]] inline void ThrowNotRegular(const std::string& path) {
  throw std::runtime_error("Cannot write \"" + path + "\": it is not a regular file");
}

[[noreturn]] inline void ThrowCreateError(const std::string& path, int error) {
  ThrowFailure("Cannot create file \"" + path + "\": ", error);
}

}  // namespace file_errors
