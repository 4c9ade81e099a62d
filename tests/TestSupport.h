// Helpers shared by the tests: a captured message sink, a scratch folder and
// a fixed random state.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/Messages.h"

class CapturedMessages : public MessageSink {
public:
  CapturedMessages() { previous_ = SetMessageSink(this); }
  ~CapturedMessages() override { SetMessageSink(previous_); }
  void Show(MessageKind kind, const std::string& text) override { shown.emplace_back(kind, text); }
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  std::vector<std::pair<MessageKind, std::string>> shown;
  std::vector<std::string> asked;
  bool answer = false;

private:
  MessageSink* previous_;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir {
public:
  ScratchDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vesk_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string str() const { return path_.string() + "/"; }

private:
  std::filesystem::path path_;
};
