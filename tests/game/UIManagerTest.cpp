/*
 * Builds a small tree of panels under one root and checks that showing or hiding by name touches a
 * single panel. Probe components on the panels count enable and disable callbacks, which reveals
 * repeated calls that the active flag alone would hide.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/UIManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct PanelProbe : Component {
  int shows = 0, hides = 0;
  void OnEnable() override { ++shows; }
  void OnDisable() override { ++hides; }
};

class UIManagerTest : public EngineTest {};

}  // namespace

TEST_F(UIManagerTest, ShowPanelChangesExactlyTheNamedPanel) {
  FreshScene("ui");
  GameObject* root = GameObject::Create("UIRoot");
  GameObject* main = GameObject::Create("MainPanel", root->transform());
  GameObject* start = GameObject::Create("StartPanel", root->transform());
  GameObject* twin = GameObject::Create("StartPanel", root->transform());
  PanelProbe* mainProbe = main->AddComponent<PanelProbe>();
  // Hidden before its probe is added, so the probe's count of shows starts at zero and the single
  // show expected at the end comes from ShowPanel.
  start->SetActive(false);
  twin->SetActive(false);
  start->AddComponent<PanelProbe>();
  UIManager* ui = root->AddComponent<UIManager>();
  EXPECT_EQ(UIManager::Instance.get(), ui);

  ui->ShowPanel("StartPanel", true);  // a hidden panel is found; the first of two wins
  EXPECT_TRUE(start->activeSelf());
  EXPECT_FALSE(twin->activeSelf());
  EXPECT_TRUE(main->activeSelf());  // showing one never hides another

  ui->ShowPanel("MainPanel", false);
  ui->ShowPanel("MainPanel", false);  // already hidden: its hide logic does not run again
  EXPECT_EQ(mainProbe->hides, 1);
  ui->ShowPanel("NoSuchPanel", true);  // changes nothing
  // Still one after the later calls, so neither hiding MainPanel nor the unknown name enabled this
  // panel again.
  EXPECT_EQ(start->GetComponent<PanelProbe>()->shows, 1);
}
