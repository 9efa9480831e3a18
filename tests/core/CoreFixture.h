#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A clean engine with one live scene for every test.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Instance().Reset();
    engine::SceneManager::CreateScene("test");
  }
  void TearDown() override { engine::Engine::Instance().Reset(); }
  // Recorders write here; it outlives the objects the test leaves behind.
  std::vector<std::string> j;
  static void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Instance().RunFrame(dt); }
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
};

// Writes every callback it receives into a shared journal.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string id = "r") : journal_(journal), id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal_->push_back(id_ + "." + what); }
  std::vector<std::string>* journal_;
  std::string id_;
};
